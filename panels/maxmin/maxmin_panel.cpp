/*
 * Shows the meter's maximum and minimum values and clears them. Opening hides the caller and
 * starts the refresh timer. Each tick reads one record and fills the controls, and a failed read
 * stops the timer until the panel is opened again. The reset pauses that timer around a
 * password-confirmed clear, and closing discards the panel and shows its caller again.
 * panel_maxmin ties the reset and the close to the panel that is open.
 */
#include "panels/maxmin/maxmin_panel.h"

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/clear_commands.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/common/label_steps.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/navigation/clear_sequence.h"
#include "panels/navigation/panel_navigation.h"
#include "panels/navigation/show_values.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

// This is 0 while the panel is not open.
int panel_maxmin = 0;

}  // namespace

int Zorvek1_MaxMin(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  panel_maxmin =
      Zorvek1_Abrir_Panel(panel, PANEL_MAXMIN, &panel_anterior, Zorvek1_Poner_Etiquetas_MAXMIN);
  Zorvek1_Arrancar_Temporizador(panel_maxmin, MAXMIN_TIMER);
  DisplayPanel(panel_maxmin);
  return 0;
}

int Zorvek1_MaxMin_Visualizar_Timer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  ValoresMaxMin datos{};
  Zorvek1_Refrescar(
      panel, control, TrasFallo::kParar,
      [&] {
        // Only the low byte of Identidad is sent as the meter's address.
        return Quorin_Zorvek1_LeerMaxMin(Puerto, Identidad & 0xFF, &datos, Telefono, TCP_Puerto,
                                         IP);
      },
      [&] { Zorvek1_Mostrar_Valores(panel, MAXMIN_VALORES, datos.valor); });
  return 0;
}

int Zorvek1_Reset_Max_Min(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  char titulo[kLabelTextSize];
  ComposeLabelText(titulo, "%s. RESET", Texto(250), nullptr);
  // After a failed password read the timer stays off, so the panel stops refreshing until it is
  // opened again.
  Zorvek1_Secuencia_Borrado(panel_maxmin, MAXMIN_TIMER, titulo, Texto(151),
                            Quorin_Zorvek1_BorrarMaxMin);
  return 0;
}

int Zorvek1_Terminar_Max_Min(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Zorvek1_Cerrar_Panel switches the timer off before it discards the panel.
  Zorvek1_Cerrar_Panel(panel_maxmin, MAXMIN_TIMER, panel_anterior);
  panel_maxmin = 0;
  return 0;
}

void RegisterMaxMinCallbacks() {
  RegisterCtrlCallback("Zorvek1_MaxMin", Zorvek1_MaxMin);
  RegisterCtrlCallback("Zorvek1_MaxMin_Visualizar_Timer", Zorvek1_MaxMin_Visualizar_Timer);
  RegisterCtrlCallback("Zorvek1_Reset_Max_Min", Zorvek1_Reset_Max_Min);
  RegisterCtrlCallback("Zorvek1_Terminar_Max_Min", Zorvek1_Terminar_Max_Min);
}
