// What the panel benchmarks share: a numbered text table for the label setters ("T0",
// "T1", ...), and the start of a benchmark that drives panels as the operator does, with
// popups answered from a script and timers ticked only by the benchmark.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <cstdlib>
#include <string>

#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/callback_table.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/texts/text_table.h"

namespace panelbench {

inline char **TablaDeTextos() {
  static std::string textos[kTextTableSize];
  static char *punteros[kTextTableSize];
  for (int n = 0; n < kTextTableSize; ++n) {
    textos[n] = "T" + std::to_string(n);
    punteros[n] = textos[n].data();
  }
  return punteros;
}

// The program's callbacks return to the event loop, where the panels they discarded are
// deleted; a benchmark runs outside any loop, so it deletes them itself, or every panel it
// ever opened would stay behind and slow the later ones down.
inline void BorrarPanelesDescartados() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Offscreen interface in its scripted mode, every callback of the panel file bound, the
// numbered texts; returns the main panel, shown.
inline int IniciarPanelesGuiados(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  InitUserInterface(argc, argv);
  UiTest_Enable(true);
  RegisterAllCallbacks();
  etiqueta = TablaDeTextos();
  const int principal = LoadPanel(0, kPanelFile, PANEL_PRINCIPAL);
  DisplayPanel(principal);
  return principal;
}

}  // namespace panelbench
