/*
 * Shows and closes the about box: the box is filled before InstallPopup makes it modal, and
 * closing removes the popup before discarding the panel.
 */
#include "meters/common/about_box.h"

#include "meters/common/build_texts.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

constexpr int kCompanyText = 3;
constexpr int kProgramName = 4;
constexpr int kMakerLine = 5;

}  // namespace

int ShowAboutBox(int parent, const char *panelFile, int number) {
  const int box = LoadPanel(parent, panelFile, number);
  SetPanelAttribute(box, ATTR_TITLE, Texto(18));
  SetCtrlVal(box, kProgramName, nombre_programa);
  SetCtrlVal(box, kCompanyText, kMakerCompanyName);
  SetCtrlVal(box, kMakerLine, kMakerShortLine);
  InstallPopup(box);
  return box;
}

void CloseAboutBox(int *handle) {
  RemovePopup(REMOVE_CURRENT_POPUP);
  // Zeroing the handle makes a repeated close skip the discard.
  if (*handle > 0) DiscardPanel(*handle);
  *handle = 0;
}
