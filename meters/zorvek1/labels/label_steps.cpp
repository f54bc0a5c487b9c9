/*
 * Builds label texts from a pattern with up to two %s, cutting them at whole UTF-8 characters to
 * fit kLabelTextSize, and applies a table of label steps to a panel. ApplyLabelSteps looks up each
 * step's text, composes it when the step has a pattern, then sends it to the title, control, list
 * or menu bar the step names.
 */
#include "meters/zorvek1/labels/label_steps.h"

#include <cstring>

#include "platform/ui/ui.h"

namespace {

// Bytes of the UTF-8 character that starts at `s`; a malformed sequence counts byte by byte,
// so a cut never runs past a NUL.
std::size_t CharacterLength(const char *s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 1;
  // Lead bytes 0xF8 to 0xFF and stray continuation bytes 0x80 to 0xBF fall through to length 1.
  if (lead >= 0xF0 && lead <= 0xF7) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = lead <= 0xEF ? 3 : 1;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  for (std::size_t i = 1; i < length; ++i) {
    // Example: 0xC3 0xA9 gives 2, but 0xC3 followed by 'A' gives 1; a NUL never passes as a
    // continuation byte, so the scan stops at it.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// Appends as much of `piece` as fits in whole characters; false once something did not fit,
// so that the rest of the composite is left out too.
bool AppendWhole(char (&out)[kLabelTextSize], std::size_t &used, const char *piece,
                 std::size_t pieceLength) {
  std::size_t at = 0;
  while (at < pieceLength) {
    const std::size_t length = CharacterLength(piece + at);
    // One byte is always kept for the terminator, so at most kLabelTextSize - 1 bytes are copied.
    if (used + length > kLabelTextSize - 1) return false;
    std::memcpy(out + used, piece + at, length);
    used += length;
    at += length;
  }
  return true;
}

const char *TextOf(char **texts, int number) {
  const char *text = texts[number];
  // A missing entry in the text table becomes an empty string.
  return text ? text : "";
}

}  // namespace

void ComposeLabelText(char (&out)[kLabelTextSize], const char *pattern, const char *first,
                      const char *second) {
  // Null arguments become empty, and any %s after the second also inserts nothing.
  const char *arguments[2] = {first ? first : "", second ? second : ""};
  std::size_t next = 0;
  std::size_t used = 0;
  bool fits = true;
  for (const char *p = pattern; *p != '\0' && fits;) {
    // Only "%s" is replaced; a lone '%' is copied as text.
    if (p[0] == '%' && p[1] == 's') {
      const char *argument = next < 2 ? arguments[next] : "";
      ++next;
      fits = AppendWhole(out, used, argument, std::strlen(argument));
      p += 2;
    } else {
      const std::size_t length = CharacterLength(p);
      fits = AppendWhole(out, used, p, length);
      p += length;
    }
  }
  out[used] = '\0';
}

void ApplyLabelSteps(int panel, char **texts, std::span<const LabelStep> steps) {
  if (!texts) return;
  int menuBar = 0;
  for (const LabelStep &step : steps) {
    // Refilled for every step; text may point into it, so it is used only within this iteration.
    char composed[kLabelTextSize] = "";
    const char *text = TextOf(texts, step.text);
    if (step.pattern) {
      ComposeLabelText(composed, step.pattern, text, TextOf(texts, step.text2));
      text = composed;
    }
    switch (step.target) {
      case LabelTarget::kTitle:
        SetPanelAttribute(panel, ATTR_TITLE, text);
        break;
      case LabelTarget::kLabel:
        SetCtrlAttribute(panel, step.control, ATTR_LABEL_TEXT, text);
        break;
      case LabelTarget::kValue:
        SetCtrlVal(panel, step.control, text);
        break;
      case LabelTarget::kOnText:
        SetCtrlAttribute(panel, step.control, ATTR_ON_TEXT, text);
        break;
      case LabelTarget::kOffText:
        SetCtrlAttribute(panel, step.control, ATTR_OFF_TEXT, text);
        break;
      case LabelTarget::kRing:
        for (std::size_t i = 0; i < step.items.size(); ++i) {
          const int index = static_cast<int>(i);
          // Item i gets the text of items[i] and the value i.
          ReplaceListItem(panel, step.control, index, TextOf(texts, step.items[i]), index);
        }
        break;
      case LabelTarget::kMenu:
        // The menu bar is fetched only once, and only when the table has a menu step.
        if (menuBar == 0) menuBar = GetPanelMenuBar(panel);
        SetMenuBarAttribute(menuBar, step.control, ATTR_MENU_NAME, text);
        break;
    }
  }
}
