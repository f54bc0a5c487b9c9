/*
 * Runs the live-readings panel. Opening starts its timer at kIntervaloTomaDatos without an initial
 * read, so the panel appears at once and its values arrive with the first tick. Each tick reads
 * all instantaneous items into a local buffer and shows them as doubles. TrasFallo::kSeguir keeps
 * the polling going after a failure.
 */
#include "panels/live_readings/live_readings.h"

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/ui/ui.h"

namespace {

// Mostrar indexes TOMADATOS_VALORES with every item index, so there must be exactly one control
// per item.
static_assert(TOMADATOS_VALORES.size() == kItemsInstantaneos);

void Mostrar(int panel, const DatosInstantaneos &datos) {
  for (int k = 0; k < kItemsInstantaneos; ++k) {
    SetCtrlVal(panel, TOMADATOS_VALORES[k], static_cast<double>(datos.valor[k]));
  }
}

}  // namespace

int Zorvek1_Toma_Datos(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // The handle is kept only here; later callbacks receive the panel as their argument, so no
  // file-level variable is needed.
  const int propio = Zorvek1_Abrir_Panel(panel, PANEL_TOMADATOS, &panel_anterior,
                                         Zorvek1_Poner_Etiquetas_TOMADATOS);
  // Passing the interval explicitly overrides the panel file's timer setting.
  Zorvek1_Arrancar_Temporizador(propio, TOMADATOS_TIMER, kIntervaloTomaDatos);
  DisplayPanel(propio);
  return 0;
}

int Zorvek1_Toma_Datos_Timer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  DatosInstantaneos datos{};
  Zorvek1_Refrescar(
      panel, control, TrasFallo::kSeguir,
      [&] {
        return Quorin_Zorvek1_LeerDatosInstantaneos(Puerto, Identidad & 0xFF, &datos, Telefono,
                                                    TCP_Puerto, IP);
      },
      [&] { Mostrar(panel, datos); });
  return 0;
}

int Zorvek1_Terminar_Toma_Datos(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Cerrar_Panel(panel, TOMADATOS_TIMER, panel_anterior);
  return 0;
}

void RegisterLiveReadingsCallbacks() {
  RegisterCtrlCallback("Zorvek1_Toma_Datos", Zorvek1_Toma_Datos);
  RegisterCtrlCallback("Zorvek1_Toma_Datos_Timer", Zorvek1_Toma_Datos_Timer);
  RegisterCtrlCallback("Zorvek1_Terminar_Toma_Datos", Zorvek1_Terminar_Toma_Datos);
}
