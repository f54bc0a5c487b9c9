/*
 * Runs the digital inputs configuration panel, opened from panel_configuracion, which reads the
 * inputs block into datos_modulo. A failed read abandons the opening; otherwise the panel is
 * labelled and filled once, since it has no timer. Changing a mode ring re-dims the counter at
 * once by the same rule used for display. Validate writes both modes, and reset clears the pulse
 * counters through Zorvek1_Secuencia_Borrado.
 */
#include "panels/inputs/inputs_panel.h"

#include <cstdio>

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/clear_commands.h"
#include "meters/zorvek1/commands/configuration_commands.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/inputs/input_rules.h"
#include "panels/navigation/clear_sequence.h"
#include "panels/navigation/control_values.h"
#include "panels/navigation/device_block.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

int panel_inputs = 0;

// Applies the display rule to an edit before it is written: the state control is undimmed, and the
// counter is undimmed only in pulse mode. modo starts at -1, so if it is not read the counter
// stays dimmed.
int CambiaModo(int panel, int event, const ControlesEntrada &c) {
  if (event != EVENT_COMMIT) return 0;
  int modo = -1;
  GetCtrlVal(panel, c.modo, &modo);
  SetCtrlAttribute(panel, c.contador, ATTR_DIMMED, 1);
  SetCtrlAttribute(panel, c.estado, ATTR_DIMMED, 0);
  if (modo == kModoEntradaPulsos) SetCtrlAttribute(panel, c.contador, ATTR_DIMMED, 0);
  return 0;
}

}  // namespace

void Zorvek1_Mostrar_Config_Inputs(int panel, const unsigned char *bloque) {
  Zorvek1_Poner_Etiquetas_INPUTS(panel, etiqueta);
  Zorvek1_Mostrar_Entradas(panel, INPUTS_DI1, INPUTS_DI2, bloque);
}

int Zorvek1_Configurar_Entradas(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // The panel is opened before the read and without a label setter; Zorvek1_Mostrar_Config_Inputs
  // labels it once the read has succeeded.
  panel_inputs = Zorvek1_Abrir_Panel(panel, PANEL_INPUTS, &panel_configuracion, nullptr);
  if (Quorin_Zorvek1_LeerConfigEntradas(Puerto, Identidad & 0xFF, datos_modulo, Telefono,
                                        TCP_Puerto, IP) != 1) {
    Zorvek1_Abandonar_Apertura(panel_inputs, panel);
    return 0;
  }
  Zorvek1_Mostrar_Config_Inputs(panel_inputs, datos_modulo);
  // The panel also carries relay labels, set after the input labels.
  Zorvek1_Poner_Etiquetas_Config_RELES(panel_inputs, etiqueta);
  DisplayPanel(panel_inputs);
  return 0;
}

int Zorvek1_Terminar_Config_Inputs(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Passes 0 for the timer because this panel has none.
  Zorvek1_Cerrar_Panel(panel, 0, panel_configuracion);
  return 0;
}

int Zorvek1_Validar_Config_Inputs(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Sends DI1's mode first and then DI2's, each narrowed to one byte.
  const unsigned char modos[2] = {
      static_cast<unsigned char>(Zorvek1_Valor_Sin_Signo(panel, INPUTS_MODO_DI1, 8)),
      static_cast<unsigned char>(Zorvek1_Valor_Sin_Signo(panel, INPUTS_MODO_DI2, 8))};
  // A refused write is reported by the link itself; the panel keeps the modes as entered,
  // so the operator can validate again.
  Quorin_Zorvek1_EscribirConfigEntradas(Puerto, Identidad & 0xFF, modos, Telefono, TCP_Puerto, IP);
  return 0;
}

int Quorin_Zorvek1_INPUTS_CambiaModoDI1(int panel, int, int event, void *, int, int) {
  return CambiaModo(panel, event, INPUTS_DI1);
}
int Quorin_Zorvek1_INPUTS_CambiaModoDI2(int panel, int, int event, void *, int, int) {
  return CambiaModo(panel, event, INPUTS_DI2);
}

int Zorvek1_Reset_Cont_Pulsos(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  char titulo[160] = {};
  // snprintf truncates the title to fit the 160-byte buffer and keeps it terminated.
  std::snprintf(titulo, sizeof titulo, "RESET %s", etiqueta[72]);
  // Passes the pulse-counter clearing command as the action, with etiqueta[151] as the message;
  // parent 0 is passed for the panel.
  Zorvek1_Secuencia_Borrado(panel, 0, titulo, etiqueta[151], Quorin_Zorvek1_BorrarContadoresPulsos);
  return 0;
}

void RegisterInputsCallbacks() {
  RegisterCtrlCallback("Zorvek1_Configurar_Entradas", Zorvek1_Configurar_Entradas);
  RegisterCtrlCallback("Zorvek1_Terminar_Config_Inputs", Zorvek1_Terminar_Config_Inputs);
  RegisterCtrlCallback("Zorvek1_Validar_Config_Inputs", Zorvek1_Validar_Config_Inputs);
  RegisterCtrlCallback("Quorin_Zorvek1_INPUTS_CambiaModoDI1", Quorin_Zorvek1_INPUTS_CambiaModoDI1);
  RegisterCtrlCallback("Quorin_Zorvek1_INPUTS_CambiaModoDI2", Quorin_Zorvek1_INPUTS_CambiaModoDI2);
  RegisterCtrlCallback("Zorvek1_Reset_Cont_Pulsos", Zorvek1_Reset_Cont_Pulsos);
}
