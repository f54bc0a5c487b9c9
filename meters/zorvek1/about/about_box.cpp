#include "meters/zorvek1/about/about_box.h"

#include "meters/zorvek1/about/build_texts.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

constexpr int kAboutPanel = 11;
constexpr int kCompanyText = 3;
constexpr int kProgramName = 4;
constexpr int kMakerLine = 5;

int aboutPanel = 0;

}  // namespace

void Zorvek1_Visualiza_Pantalla_AcercaDe(int /*menuBar*/, int parentPanel) {
  aboutPanel = LoadPanel(parentPanel, "Zorvek1.uir", kAboutPanel);
  SetPanelAttribute(aboutPanel, ATTR_TITLE, Texto(18));
  SetCtrlVal(aboutPanel, kProgramName, nombre_programa);
  SetCtrlVal(aboutPanel, kCompanyText, kMakerCompanyName);
  SetCtrlVal(aboutPanel, kMakerLine, kMakerShortLine);
  InstallPopup(aboutPanel);
}

void Zorvek1_Terminar_Visualizar_AcercaDe() {
  RemovePopup(REMOVE_CURRENT_POPUP);
  // Each showing loads a new box, so the one just closed is not kept.
  if (aboutPanel > 0) DiscardPanel(aboutPanel);
  aboutPanel = 0;
}

void Zorvek1_Pantalla_HELP(int menuBar, int, void *, int panel) {
  Zorvek1_Visualiza_Pantalla_AcercaDe(menuBar, panel);
}

int Zorvek1_Terminar_Help(int, int event, void *, int, int) {
  if (event == EVENT_CLOSE) Zorvek1_Terminar_Visualizar_AcercaDe();
  return 0;
}
