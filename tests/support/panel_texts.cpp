/*
 * Reads one text of a panel, control or menu into a string of at most 511 characters.
 */
#include "tests/support/panel_texts.h"

#include "platform/ui/ui.h"

std::string ReadText(int panel, Read what, int control) {
  // A Read value the switch does not handle returns an empty string.
  char text[512] = "";
  switch (what) {
    case Read::kTitle:
      GetPanelAttribute(panel, ATTR_TITLE, text, sizeof text);
      break;
    case Read::kLabel:
      GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, text, sizeof text);
      break;
    case Read::kValue:
      GetCtrlVal(panel, control, text, sizeof text);
      break;
    case Read::kOnText:
      GetCtrlAttribute(panel, control, ATTR_ON_TEXT, text, sizeof text);
      break;
    case Read::kOffText:
      GetCtrlAttribute(panel, control, ATTR_OFF_TEXT, text, sizeof text);
      break;
    case Read::kMenu:
      // For kMenu, control names an item of the panel's menu bar.
      GetMenuBarAttribute(GetPanelMenuBar(panel), control, ATTR_MENU_NAME, text, sizeof text);
      break;
  }
  return text;
}
