/*
 * Shows the Zorvek3 about panel over a given panel and keeps its handle in aboutPanel, so the
 * closing call can find it.
 */
#include "meters/zorvek3/about/about_box.h"

#include "meters/common/about_box.h"
#include "meters/zorvek3/zorvek3_panels.h"

namespace {

int aboutPanel = 0;

}  // namespace

void Zorvek3_Visualiza_Pantalla_AcercaDe(int /*menuBar*/, int parentPanel) {
  aboutPanel = ShowAboutBox(parentPanel, kPanelFileZorvek3, ZK3_PANEL_ACERCADE);
}

void Zorvek3_Terminar_Visualizar_AcercaDe() { CloseAboutBox(&aboutPanel); }
