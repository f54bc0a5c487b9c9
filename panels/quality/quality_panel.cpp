/*
 * Shows the meter's power-quality record in a panel that a timer refreshes. Opening hides the
 * caller and starts the timer. Each tick reads one record and divides each item by its divisor
 * into the controls, and a failed read stops the refresh. Closing discards the panel and shows its
 * caller again.
 */
#include "panels/quality/quality_panel.h"

#include <array>

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/navigation/panel_navigation.h"
#include "panels/navigation/show_values.h"
#include "platform/ui/ui.h"

namespace {

int panel_calidad = 0;

// The meter keeps tenths, and thousandths for items 11 to 13; item 10 is not shown.
constexpr std::array<double, 15> kDivisores = {10, 10, 10, 10,   10,   10,   10, 10,
                                               10, 10, 1,  1000, 1000, 1000, 10};

}  // namespace

int Zorvek1_Calidad(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  panel_calidad =
      Zorvek1_Abrir_Panel(panel, PANEL_CALIDAD, &panel_anterior, Zorvek1_Poner_Etiquetas_CALIDAD);
  Zorvek1_Arrancar_Temporizador(panel_calidad, CALIDAD_TIMER);
  DisplayPanel(panel_calidad);
  return 0;
}

int Zorvek1_Calidad_Visualizar_Timer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  DatosCalidad datos{};
  Zorvek1_Refrescar(
      panel, control, TrasFallo::kParar,
      [&] {
        return Quorin_Zorvek1_LeerCalidad(Puerto, Identidad & 0xFF, &datos, Telefono, TCP_Puerto,
                                          IP);
      },
      [&] { Zorvek1_Mostrar_Valores(panel, CALIDAD_VALORES, datos.valor, kDivisores); });
  return 0;
}

int Zorvek1_Terminar_Visualizar_Calidad(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // This uses the panel passed in, not panel_calidad, so the close acts on the panel whose button
  // was pressed.
  Zorvek1_Cerrar_Panel(panel, CALIDAD_TIMER, panel_anterior);
  panel_calidad = 0;
  return 0;
}

void RegisterQualityCallbacks() {
  RegisterCtrlCallback("Zorvek1_Calidad", Zorvek1_Calidad);
  RegisterCtrlCallback("Zorvek1_Calidad_Visualizar_Timer", Zorvek1_Calidad_Visualizar_Timer);
  RegisterCtrlCallback("Zorvek1_Terminar_Visualizar_Calidad", Zorvek1_Terminar_Visualizar_Calidad);
}
