// Reads back the texts a label setter puts on a panel: its title, a control's label, a text
// control's value, a switch's state texts, a menu's name.
#pragma once

#include <string>
#include <vector>

enum class Read { kTitle, kLabel, kValue, kOnText, kOffText, kMenu };

// `control` is the control, or the menu of the panel's menu bar; unused for the title.
std::string ReadText(int panel, Read what, int control);

// What a label setter must have put on its panel, caption by caption.
struct Caption {
  Read what;
  int control;
  const char *text;
};

struct SetterCase {
  const char *name;
  void (*setter)(int, char **);
  int panel;
  std::vector<Caption> captions;
};
