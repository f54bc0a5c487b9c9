/*
 * Shows the Zorvek1 about box over a parent panel and keeps its handle in aboutPanel for the close
 * callback.
 */
#include "meters/zorvek1/about/about_box.h"

#include "meters/common/about_box.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kAboutPanel = 11;

int aboutPanel = 0;

}  // namespace

void Zorvek1_Visualiza_Pantalla_AcercaDe(int /*menuBar*/, int parentPanel) {
  aboutPanel = ShowAboutBox(parentPanel, "Zorvek1.uir", kAboutPanel);
}

void Zorvek1_Terminar_Visualizar_AcercaDe() { CloseAboutBox(&aboutPanel); }

void Zorvek1_Pantalla_HELP(int menuBar, int, void *, int panel) {
  Zorvek1_Visualiza_Pantalla_AcercaDe(menuBar, panel);
}

int Zorvek1_Terminar_Help(int, int event, void *, int, int) {
  // Only EVENT_CLOSE closes the box; every event returns 0.
  if (event == EVENT_CLOSE) Zorvek1_Terminar_Visualizar_AcercaDe();
  return 0;
}
