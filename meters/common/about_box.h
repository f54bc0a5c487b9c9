// The about box of either meter model: a panel of the model's panel file shown as a modal
// popup over its parent, with the program's name and the maker's two fixed lines.
#pragma once

// Loads panel `number` of `panelFile` as a child of `parent`, fills it and installs it as
// the modal popup. Returns its handle (negative when it could not be loaded).
int ShowAboutBox(int parent, const char *panelFile, int number);
// Removes the popup and discards the box `*handle`, then sets it to 0: each showing loads
// a new box, so the one just closed is not kept.
void CloseAboutBox(int *handle);
