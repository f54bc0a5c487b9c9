/*
 * Reads the relay block from the meter when the panel opens, shows each output's part of it
 * through the shared relay rules, and writes each output back from its controls on validation.
 * Each output is described once by a Salida record: its controls, its scale variable, its first
 * register, its mode and switch commands and its state bit. Every per-output handler is then a
 * one-line wrapper that passes kDO1 or kDO2 to a common routine. The scale that a variable change
 * stores in escala_DO1 or escala_DO2 is the one the next validation builds that output's image
 * with. Switching a toggle talks to the meter at once, apart from validation.
 */
#include "panels/relays/relays_panel.h"

#include <cstdio>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "meters/common/block_read.h"
#include "meters/zorvek1/commands/configuration_commands.h"
#include "meters/zorvek1/commands/link_values_zorvek1.h"
#include "meters/zorvek1/commands/zorvek1_register_map.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/navigation/panel_navigation.h"
#include "panels/relays/relay_rules.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

// Handle of the relay panel from the latest opening; 0 before any opening.
int panel_reles = 0;

// Modbus function code for writing multiple registers, used when an image spans more than one
// register.
constexpr int kFuncionEscritura = 16;
// Seconds passed to Delay, so the pause sleeps on the current clock and costs no real time under a
// VirtualClock.
constexpr double kPausaEntreSalidas = 1.0;

using EscribirModo = int (*)(int, int, const unsigned char *, const char *, int, const char *);
using CambiarEstado = int (*)(int, int, int, const char *, int, const char *);

// Everything that differs between the two outputs. The members are references to the controls and
// to the global scale, so writing through escala from a const Salida still changes escala_DO1 or
// escala_DO2.
struct Salida {
  const ControlesSalidaRele &controles;
  float &escala;
  int primerRegistro;
  EscribirModo escribirModo;
  CambiarEstado cambiarEstado;
  int bit;  // of the output states byte
  const char *pulsoActiva;
  const char *pulsoReactiva;
};

// DO1's registers start at 2077 and DO2's at 2086, nine registers apart, which is the 18 bytes of
// one output image. DO1 is bit 0 of the states byte and DO2 is bit 1.
const Salida kDO1{RELES_DO1,
                  escala_DO1,
                  2077,
                  Quorin_Zorvek1_EscribirModoDO1,
                  Quorin_Zorvek1_Cambia_Estado_DO1,
                  0,
                  "Wh/Pul",
                  "varh/Pul"};
const Salida kDO2{RELES_DO2,
                  escala_DO2,
                  2086,
                  Quorin_Zorvek1_EscribirModoDO2,
                  Quorin_Zorvek1_Cambia_Estado_DO2,
                  1,
                  "Wh/Pul",
                  "varh/pul"};

// Picks the write by the image's size. For 0 registers it writes nothing and returns 1, as a
// success. For 1 register it uses the output's own mode command. Otherwise it does a function 16
// write of that many registers from the output's first register. Only the low byte of Identidad is
// passed.
int Escribir(const Salida &s, const ImagenSalida &img) {
  if (img.registros == 0) return 1;
  if (img.registros == 1)
    return s.escribirModo(Puerto, Identidad & 0xFF, img.bytes, Telefono, TCP_Puerto, IP);
  return Quorin_EscribirRegistrosModbus(Puerto, Identidad & 0xFF, img.bytes, kFuncionEscritura,
                                        img.registros, s.primerRegistro, Telefono, TCP_Puerto, IP);
}

// Names the offending control by its label text in a popup; snprintf cuts any text that overflows
// its buffer.
void AvisarFueraDeRango(int panel, int control) {
  char campo[128] = {};
  GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, campo, sizeof campo);
  char titulo[160] = {};
  std::snprintf(titulo, sizeof titulo, "%s - %s", etiqueta[21], nombre_programa);
  char texto[200] = {};
  std::snprintf(texto, sizeof texto, "%s: out of range", campo);
  MessagePopup(titulo, texto);
}

// The outputs' real states, read back from the meter: register 293's low byte.
int LeerEstados(int *estados) {
  unsigned char registro[2] = {};
  // Returns -1 when the block read fails and leaves *estados untouched.
  if (meter::LeerBloque(zorvek1::E(Puerto, Identidad, Telefono, TCP_Puerto, IP),
                        zorvek1::kConfigReles[2].bloque, registro) != 1)
    return -1;
  *estados = registro[1];
  return 1;
}

// Acts only on a committed choice, with the mode read back from the ring.
int CambiaModo(int panel, int event, const Salida &s) {
  if (event != EVENT_COMMIT) return 0;
  int modo = -1;
  GetCtrlVal(panel, s.controles.modo, &modo);
  Zorvek1_Dimar_Por_Modo(panel, s.controles, modo);
  return 0;
}

// The scale lands in escala_DO1 or escala_DO2 through the Salida's reference, and
// Zorvek1_Validar_Config_Reles later builds the image from that variable.
int CambiaVariable(int panel, int event, const Salida &s) {
  if (event != EVENT_COMMIT) return 0;
  int codigo = -1;
  GetCtrlVal(panel, s.controles.variable, &codigo);
  Zorvek1_Poner_Unidades(panel, s.controles, codigo, &s.escala);
  return 0;
}

// Pulse types 0 and 1 show the active-energy unit and types 2 and 3 the reactive one; any other
// type leaves the unit text as it was.
int CambiaPulso(int panel, int event, const Salida &s) {
  if (event != EVENT_COMMIT) return 0;
  int tipo = -1;
  GetCtrlVal(panel, s.controles.tipo_pulso, &tipo);
  if (tipo == 0 || tipo == 1) SetCtrlVal(panel, s.controles.unidad_pulso, s.pulsoActiva);
  if (tipo == 2 || tipo == 3) SetCtrlVal(panel, s.controles.unidad_pulso, s.pulsoReactiva);
  return 0;
}

int CambiaEstado(int panel, int event, const Salida &s) {
  if (event != EVENT_VAL_CHANGED) return 0;
  int pedido = 0;
  GetCtrlVal(panel, s.controles.estado, &pedido);
  // The toggle's label and picture follow the request at once, before the meter answers.
  Zorvek1_Mostrar_Estado_Salida(panel, s.controles.estado, pedido);
  if (s.cambiarEstado(Puerto, Identidad & 0xFF, pedido & 0xFF, Telefono, TCP_Puerto, IP) == 1)
    return 0;
  // The switch did not go through: show what the output really is, not what was asked.
  int estados = 0;
  // Bit s.bit picks this output, so estados 0b10 means DO2 is on and DO1 is off. If the read-back
  // also fails, the output is taken as not switched: a request for ON (1) shows 0, OFF.
  const int real = LeerEstados(&estados) == 1 ? (estados >> s.bit) & 1 : pedido == 0;
  Zorvek1_Mostrar_Estado_Salida(panel, s.controles.estado, real);
  return 0;
}

}  // namespace

void Zorvek1_Mostrar_Config_Reles(int panel, const unsigned char *bloque) {
  // DO1's bytes are 0 to 17 and DO2's are 18 to 35, followed by the states byte with DO1 in bit 0
  // and DO2 in bit 1. Each output's scale variable is passed along with its bytes.
  const unsigned char estados = bloque[kByteEstadosSalidas];
  Zorvek1_Mostrar_Salida(panel, RELES_DO1, bloque, estados & 1, &escala_DO1);
  Zorvek1_Mostrar_Salida(panel, RELES_DO2, bloque + kBytesSalidaRele, (estados >> 1) & 1,
                         &escala_DO2);
}

int Zorvek1_Configurar_Reles(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // The panel is opened before the read so that a failed read can be undone with
  // Zorvek1_Abandonar_Apertura. It is displayed only after its values and labels are set.
  panel_reles = Zorvek1_Abrir_Panel(panel, PANEL_RELES, &panel_configuracion, nullptr);
  ConfigReles bloque{};
  if (Quorin_Zorvek1_LeerConfigRelesZorvek1(Puerto, Identidad & 0xFF, bloque.bytes, Telefono,
                                            TCP_Puerto, IP) != 1) {
    Zorvek1_Abandonar_Apertura(panel_reles, panel);
    return 0;
  }
  Zorvek1_Mostrar_Config_Reles(panel_reles, bloque.bytes);
  Zorvek1_Poner_Etiquetas_Config_RELES(panel_reles, etiqueta);
  DisplayPanel(panel_reles);
  return 0;
}

int Zorvek1_Terminar_Config_Reles(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Returns to panel_configuracion, which Zorvek1_Abrir_Panel received by address at opening.
  Zorvek1_Cerrar_Panel(panel, 0, panel_configuracion);
  return 0;
}

int Zorvek1_Validar_Config_Reles(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Both images are built before either is written, so an out-of-range entry in DO2 also stops
  // DO1's write. DO1 is checked first, and only the first offending control is named.
  const ImagenSalida do1 = Zorvek1_Imagen_Salida(panel, kDO1.controles, kDO1.escala);
  const ImagenSalida do2 = Zorvek1_Imagen_Salida(panel, kDO2.controles, kDO2.escala);
  // An entry that does not fit its field would reach the meter cut to another value.
  for (const ImagenSalida *img : {&do1, &do2}) {
    if (img->fuera_de_rango != 0) {
      AvisarFueraDeRango(panel, img->fuera_de_rango);
      return 0;
    }
  }
  Escribir(kDO1, do1);
  Delay(kPausaEntreSalidas);
  Escribir(kDO2, do2);
  return 0;
}

// Each wrapper binds a shared handler to one output; the control, callback data and event data
// arguments are not used.
int Zorvek1_ConfigRelesCambiaModo_DO1(int panel, int, int event, void *, int, int) {
  return CambiaModo(panel, event, kDO1);
}
int Zorvek1_ConfigRelesCambiaModo_DO2(int panel, int, int event, void *, int, int) {
  return CambiaModo(panel, event, kDO2);
}
int Zorvek1_ConfigRelesCambiaVarUnidades_DO1(int panel, int, int event, void *, int, int) {
  return CambiaVariable(panel, event, kDO1);
}
int Zorvek1_ConfigRelesCambiaVarUnidades_DO2(int panel, int, int event, void *, int, int) {
  return CambiaVariable(panel, event, kDO2);
}
int Zorvek1_ConfigRelesCambiaPulsoUnidades_DO1(int panel, int, int event, void *, int, int) {
  return CambiaPulso(panel, event, kDO1);
}
int Zorvek1_ConfigRelesCambiaPulsoUnidades_DO2(int panel, int, int event, void *, int, int) {
  return CambiaPulso(panel, event, kDO2);
}
int Zorvek1_Config_Cambia_Estado_DO1(int panel, int, int event, void *, int, int) {
  return CambiaEstado(panel, event, kDO1);
}
int Zorvek1_Config_Cambia_Estado_DO2(int panel, int, int event, void *, int, int) {
  return CambiaEstado(panel, event, kDO2);
}

// Registers each handler under a name that matches its function name.
void RegisterRelaysCallbacks() {
  RegisterCtrlCallback("Zorvek1_Configurar_Reles", Zorvek1_Configurar_Reles);
  RegisterCtrlCallback("Zorvek1_Terminar_Config_Reles", Zorvek1_Terminar_Config_Reles);
  RegisterCtrlCallback("Zorvek1_Validar_Config_Reles", Zorvek1_Validar_Config_Reles);
  RegisterCtrlCallback("Zorvek1_ConfigRelesCambiaModo_DO1", Zorvek1_ConfigRelesCambiaModo_DO1);
  RegisterCtrlCallback("Zorvek1_ConfigRelesCambiaModo_DO2", Zorvek1_ConfigRelesCambiaModo_DO2);
  RegisterCtrlCallback("Zorvek1_ConfigRelesCambiaVarUnidades_DO1",
                       Zorvek1_ConfigRelesCambiaVarUnidades_DO1);
  RegisterCtrlCallback("Zorvek1_ConfigRelesCambiaVarUnidades_DO2",
                       Zorvek1_ConfigRelesCambiaVarUnidades_DO2);
  RegisterCtrlCallback("Zorvek1_ConfigRelesCambiaPulsoUnidades_DO1",
                       Zorvek1_ConfigRelesCambiaPulsoUnidades_DO1);
  RegisterCtrlCallback("Zorvek1_ConfigRelesCambiaPulsoUnidades_DO2",
                       Zorvek1_ConfigRelesCambiaPulsoUnidades_DO2);
  RegisterCtrlCallback("Zorvek1_Config_Cambia_Estado_DO1", Zorvek1_Config_Cambia_Estado_DO1);
  RegisterCtrlCallback("Zorvek1_Config_Cambia_Estado_DO2", Zorvek1_Config_Cambia_Estado_DO2);
}
