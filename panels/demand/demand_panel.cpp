/*
 * Shows the meter's maximum-demand values and settings, refreshed on each tick of DEMANDA_TIMER
 * once the panel opens. On request it writes the settings back or clears the maximum demand. The
 * file-local panel_demanda lets Validar and Reset reach the panel from whichever control calls
 * them. Validar disables the timer around its write and enables it again afterwards, whether or
 * not the write was taken.
 */
#include "panels/demand/demand_panel.h"

#include <cstddef>
#include <cstdint>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "meters/common/big_endian.h"
#include "meters/zorvek1/commands/clear_commands.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/commands/zorvek1_register_map.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/common/label_steps.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/navigation/clear_sequence.h"
#include "panels/navigation/panel_navigation.h"
#include "panels/navigation/show_values.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_editing.h"
#include "services/texts/text_table.h"

namespace {

// Set on opening and back to 0 on closing; Validar and Reset use it rather than the panel they are
// called from.
int panel_demanda = 0;

// Ties the control count to the block's register count, so the image Validar builds has exactly as
// many words as the write declares.
static_assert(DEMANDA_AJUSTES.size() == zorvek1::kAjustesMaximaDemanda.cuenta);

void Mostrar_Ajustes(int panel, const ConfigMaximaDemanda &ajustes) {
  for (std::size_t k = 0; k < DEMANDA_AJUSTES.size(); ++k) {
    // Overwriting a field the operator is typing in would make a new setting impossible to
    // enter: the meter's value waits until the edit is validated or dropped.
    if (IsCtrlBeingEdited(panel, DEMANDA_AJUSTES[k]) != 0) continue;
    // Setting k is word k+1 of the block, and word 0 is not shown. For example, the third control,
    // k = 2, gets palabra[3].
    SetCtrlVal(panel, DEMANDA_AJUSTES[k], static_cast<int>(ajustes.palabra[k + 1]));
  }
}

}  // namespace

int Zorvek1_MaxDemanda(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  panel_demanda =
      Zorvek1_Abrir_Panel(panel, PANEL_DEMANDA, &panel_anterior, Zorvek1_Poner_Etiquetas_DEMANDA);
  Zorvek1_Arrancar_Temporizador(panel_demanda, DEMANDA_TIMER);
  DisplayPanel(panel_demanda);
  return 0;
}

int Zorvek1_Actualizar_Max_Demanda_Timer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  DatosMaximaDemanda valores{};
  ConfigMaximaDemanda ajustes{};
  Zorvek1_Refrescar(
      panel, control, TrasFallo::kParar,
      [&] {
        // On a failed values read, -1 reports the failure to Zorvek1_Refrescar, and the settings
        // read is not tried.
        if (Quorin_Zorvek1_LeerMaximaDemanda(Puerto, Identidad & 0xFF, &valores, Telefono,
                                             TCP_Puerto, IP) != 1)
          return -1;
        // The values stay shown even when the settings read then fails.
        Zorvek1_Mostrar_Valores(panel, DEMANDA_VALORES, valores.valor);
        return Quorin_Zorvek1_LeerConfigMaximaDemanda(Puerto, Identidad & 0xFF, &ajustes, Telefono,
                                                      TCP_Puerto, IP);
      },
      [&] { Mostrar_Ajustes(panel, ajustes); });
  return 0;
}

int Zorvek1_Validar_Max_Demanda(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SetCtrlAttribute(panel_demanda, DEMANDA_TIMER, ATTR_ENABLED, 0);
  unsigned char imagen[2 * DEMANDA_AJUSTES.size()] = {};
  for (std::size_t k = 0; k < DEMANDA_AJUSTES.size(); ++k) {
    int valor = 0;
    GetCtrlVal(panel_demanda, DEMANDA_AJUSTES[k], &valor);
    // Only the low 16 bits are kept, so an entry of 70000 is written as 4464.
    meter_bytes::PutU16(imagen + 2 * k, static_cast<std::uint16_t>(valor));
  }
  // Function 16 writes the whole settings block starting at the same first register it is read
  // from; its result is not checked.
  Quorin_EscribirRegistrosModbus(Puerto, Identidad & 0xFF, imagen, 16,
                                 zorvek1::kAjustesMaximaDemanda.cuenta,
                                 zorvek1::kAjustesMaximaDemanda.primero, Telefono, TCP_Puerto, IP);
  // Written or not, the next tick shows what the meter holds.
  for (int ajuste : DEMANDA_AJUSTES) AcceptCtrlEdit(panel_demanda, ajuste);
  SetCtrlAttribute(panel_demanda, DEMANDA_TIMER, ATTR_ENABLED, 1);
  return 0;
}

int Zorvek1_Reset_Max_Demanda(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  char titulo[kLabelTextSize];
  // The title is RESET followed by text 319; the rest of the clear is left to
  // Zorvek1_Secuencia_Borrado, with this panel's timer.
  ComposeLabelText(titulo, "RESET %s", Texto(319), nullptr);
  Zorvek1_Secuencia_Borrado(panel_demanda, DEMANDA_TIMER, titulo, Texto(151),
                            Quorin_Zorvek1_BorrarMaxDemanda);
  return 0;
}

int Zorvek1_Terminar_Max_Demanda(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Cerrar_Panel(panel, DEMANDA_TIMER, panel_anterior);
  // Zeroed so Validar and Reset do not keep the handle of a closed panel.
  panel_demanda = 0;
  return 0;
}

void RegisterDemandCallbacks() {
  RegisterCtrlCallback("Zorvek1_MaxDemanda", Zorvek1_MaxDemanda);
  RegisterCtrlCallback("Zorvek1_Actualizar_Max_Demanda_Timer",
                       Zorvek1_Actualizar_Max_Demanda_Timer);
  RegisterCtrlCallback("Zorvek1_Validar_Max_Demanda", Zorvek1_Validar_Max_Demanda);
  RegisterCtrlCallback("Zorvek1_Reset_Max_Demanda", Zorvek1_Reset_Max_Demanda);
  RegisterCtrlCallback("Zorvek1_Terminar_Max_Demanda", Zorvek1_Terminar_Max_Demanda);
}
