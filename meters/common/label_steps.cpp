/*
 * Turns tables of label steps into panel texts. Each step's text number is looked up in the
 * caller's text table, optionally run through a fixed pattern, and written to the target the step
 * names.
 */
#include "meters/common/label_steps.h"

#include <cstring>
#include <string>

#include "platform/ui/ui.h"
#include "services/texts/text_bounds.h"

namespace {

const char *TextOf(char **texts, int number) {
  const char *text = texts[number];
  // A missing table entry counts as an empty text, so the setters never get null.
  return text ? text : "";
}

}  // namespace

void ComposeLabelText(char (&out)[kLabelTextSize], const char *pattern, const char *first,
                      const char *second) {
  // The table texts are arguments of the fixed pattern, never a format of their own.
  const char *arguments[2] = {first ? first : "", second ? second : ""};
  std::string composed;
  std::size_t next = 0;
  for (const char *p = pattern; *p != '\0'; ++p) {
    // Only "%s" is replaced, each by the next argument and any third by nothing; other '%' are
    // copied, so "%s (%)" with "Load" gives "Load (%)".
    if (p[0] == '%' && p[1] == 's') {
      composed += next < 2 ? arguments[next] : "";
      ++next;
      ++p;
    } else {
      composed += *p;
    }
  }
  CopyTextBounded(composed, out, kLabelTextSize);
}

void ApplyLabelSteps(int panel, char **texts, std::span<const LabelStep> steps) {
  if (!texts) return;
  int menuBar = 0;
  for (const LabelStep &step : steps) {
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
          // Without values, item i's value is its index, so a ring of three items gets values 0, 1
          // and 2.
          const int value = i < step.values.size() ? step.values[i] : index;
          ReplaceListItem(panel, step.control, index, TextOf(texts, step.items[i]), value);
        }
        break;
      case LabelTarget::kMenu:
        // The menu bar is fetched once, at the first menu step, and reused by later menu steps.
        if (menuBar == 0) menuBar = GetPanelMenuBar(panel);
        SetMenuBarAttribute(menuBar, step.control, ATTR_MENU_NAME, text);
        break;
    }
  }
}
