/*
 * Holds one download's state in a Descarga. Starting a download dims the command buttons and
 * empties the user-event queue. Each Zorvek1_Traer_Registro call fetches one record and may clear
 * corriendo, and further passes refill it through Zorvek1_Empezar_Pasada. Zorvek1_Acabar_Descarga
 * undims the buttons and runs any close that Zorvek1_Pedir_Cierre put off while enCurso was set.
 */
#include "panels/logger/download_loop.h"

#include "platform/clock/clock.h"
#include "platform/ui/ui.h"

namespace {

void Atenuar(const Descarga &d, int atenuado) {
  for (int i = 0; i < d.numBotones; ++i)
    SetCtrlAttribute(d.panel, d.botones[i], ATTR_DIMMED, atenuado);
}

}  // namespace

bool Zorvek1_Empezar_Descarga(Descarga &d, int panel) {
  if (d.enCurso) return false;
  d.panel = panel;
  d.enCurso = true;
  d.cerrarAlAcabar = false;
  Atenuar(d, 1);
  int p = 0, c = 0;
  // Empties the queue so that a stale event cannot end the first pass at its first poll.
  while (GetUserEvent(0, &p, &c) > 0) {
  }
  Zorvek1_Empezar_Pasada(d);
  return true;
}

void Zorvek1_Empezar_Pasada(Descarga &d) {
  d.corriendo = true;
  d.reintentos = kReintentosTiempoAgotado;
}

void Zorvek1_Acabar_Descarga(Descarga &d, const std::function<void(int panel)> &cerrar) {
  d.enCurso = false;
  d.corriendo = false;
  // If the panel is already unloaded, there are no buttons to undim and nothing to close.
  if (!IsPanelLoaded(d.panel)) return;
  Atenuar(d, 0);
  if (d.cerrarAlAcabar) {
    d.cerrarAlAcabar = false;
    cerrar(d.panel);
  }
}

bool Zorvek1_Pedir_Cierre(Descarga &d) {
  if (!d.enCurso) return true;
  d.cerrarAlAcabar = true;
  d.corriendo = false;
  return false;
}

bool Zorvek1_Descarga_Abandonada(const Descarga &d) {
  return d.cerrarAlAcabar || IsPanelLoaded(d.panel) != 1;
}

void Zorvek1_Traer_Registro(Descarga &d, int *indice, const std::function<int(int)> &fetch,
                            const std::function<void()> &guardar) {
  Delay(kPausaEntreRegistros);
  const int resultado = fetch(*indice);
  // The index advances and is stepped back on a time-out, so the same record is requested again.
  // With 3 retries, the third time-out in a row ends the pass, and any record that arrives refills
  // the count.
  ++*indice;
  if (resultado == kTiempoAgotadoTcp) {
    --*indice;
    if (--d.reintentos <= 0) d.corriendo = false;
  } else if (resultado != 1) {
    d.corriendo = false;
  } else {
    d.reintentos = kReintentosTiempoAgotado;
    guardar();
  }
  // The pause before each request is the download's wait; servicing the events adds none.
  ProcessPendingEvents();
  int panel = 0, control = 0;
  // Any panel's stop: the download is the only reader of the queue while it runs.
  if (GetUserEvent(0, &panel, &control) == d.parar) d.corriendo = false;
  // Catches a close requested, or a panel unloaded, while the fetch or event servicing ran.
  if (Zorvek1_Descarga_Abandonada(d)) d.corriendo = false;
}
