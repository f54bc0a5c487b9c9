// Label setters are tables of steps run by one applier: each step puts one text of the text
// table (or a composite of one or two texts) on a panel's title, a control, a ring or a menu.
#pragma once

#include <cstddef>
#include <span>

// Composite texts are built in a local text of this size (at most 111 bytes and the NUL).
inline constexpr std::size_t kLabelTextSize = 112;

// The fixed patterns of composite texts: "%s" stands for a table text, nothing else is special,
// so a table text is only ever an argument.
inline constexpr const char *kPatternPair = "%s %s";
inline constexpr const char *kPatternBracket = "%s (%s)";
inline constexpr const char *kPatternVolts = "%s (V)";
inline constexpr const char *kPatternAmps = "%s (A)";
inline constexpr const char *kPatternPlain = "%s";
inline constexpr const char *kPatternMinutes = "%s (min)";
inline constexpr const char *kPatternIp = "IP %s";
inline constexpr const char *kPatternPercent = "%s (%)";

enum class LabelTarget { kTitle, kLabel, kValue, kOnText, kOffText, kRing, kMenu };

struct LabelStep {
  LabelTarget target;
  int control;                  // control, or menu of the panel's menu bar; unused for the title
  int text;                     // text number, or the first text of the pattern
  const char *pattern;          // nullptr: the table text as it stands
  int text2;                    // second text of a two-text pattern
  std::span<const int> items;   // ring: the text of item i, which also gets the value i
  std::span<const int> values;  // ring: item i's value instead of i, when given
};

constexpr LabelStep Title(int text) { return {LabelTarget::kTitle, 0, text, nullptr, 0, {}, {}}; }
constexpr LabelStep Label(int control, int text, const char *pattern = nullptr, int text2 = 0) {
  return {LabelTarget::kLabel, control, text, pattern, text2, {}, {}};
}
constexpr LabelStep Value(int control, int text, const char *pattern = nullptr) {
  return {LabelTarget::kValue, control, text, pattern, 0, {}, {}};
}
constexpr LabelStep OnText(int control, int text) {
  return {LabelTarget::kOnText, control, text, nullptr, 0, {}, {}};
}
constexpr LabelStep OffText(int control, int text) {
  return {LabelTarget::kOffText, control, text, nullptr, 0, {}, {}};
}
constexpr LabelStep Ring(int control, std::span<const int> items) {
  return {LabelTarget::kRing, control, 0, nullptr, 0, items, {}};
}
// A ring whose items keep values of their own: item i gets items[i] and values[i].
constexpr LabelStep RingValued(int control, std::span<const int> items,
                               std::span<const int> values) {
  return {LabelTarget::kRing, control, 0, nullptr, 0, items, values};
}
constexpr LabelStep Menu(int menu, int text) {
  return {LabelTarget::kMenu, menu, text, nullptr, 0, {}, {}};
}

// Formats `pattern` with `first` and `second` into `out`, cut at the last whole UTF-8
// character that fits in kLabelTextSize - 1 bytes. Null arguments count as empty texts.
void ComposeLabelText(char (&out)[kLabelTextSize], const char *pattern, const char *first,
                      const char *second);

// Runs the steps in order on `panel` with texts from `texts`. A null table sets nothing.
void ApplyLabelSteps(int panel, char **texts, std::span<const LabelStep> steps);
