/*
 * Reads the inputs configuration and the relay configuration into one combined block in
 * datos_modulo, with the inputs at offset 0 and the relays at kOffsetRelesEnBloqueModulos. It
 * shows both on the modules panel and re-reads the block on each tick of the panel's timer, with
 * TrasFallo::kParar. The timer is held off until the first read has succeeded and the panel is
 * shown. If that read fails, the opening is abandoned and the timer is never started.
 */
#include "panels/io_view/io_view.h"

#include <cstring>

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/configuration_commands.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/inputs/input_rules.h"
#include "panels/navigation/device_block.h"
#include "panels/navigation/panel_navigation.h"
#include "panels/relays/relay_rules.h"
#include "platform/ui/ui.h"

// The combined block is copied into datos_modulo, so it must fit in that buffer.
static_assert(kBytesBloqueModulos <= kBytesDatosModulo);

namespace {

int Leer() {
  return Zorvek1_Leer_Bloque_Modulos(Puerto, Identidad & 0xFF, datos_modulo, Telefono, TCP_Puerto,
                                     IP);
}

}  // namespace

int Zorvek1_Leer_Bloque_Modulos(int puerto, int identidad, unsigned char *bloque,
                                const char *telefono, int tcpPuerto, const char *ip) {
  // The reads go into locals, so bloque is only written once both have succeeded.
  ConfigEntradas entradas{};
  ConfigReles reles{};
  if (Quorin_Zorvek1_LeerConfigEntradas(puerto, identidad, entradas.bytes, telefono, tcpPuerto,
                                        ip) != 1)
    return -1;
  if (Quorin_Zorvek1_LeerConfigRelesZorvek1(puerto, identidad, reles.bytes, telefono, tcpPuerto,
                                            ip) != 1)
    return -1;
  std::memcpy(bloque, entradas.bytes, kBytesConfigEntradas);
  std::memcpy(bloque + kOffsetRelesEnBloqueModulos, reles.bytes, kBytesConfigReles);
  return 1;
}

void Zorvek1_Mostrar_Modulos(int panel, const unsigned char *bloque) {
  Zorvek1_Mostrar_Entradas(panel, MODULOS_DI1, MODULOS_DI2, bloque);
  const unsigned char *reles = bloque + kOffsetRelesEnBloqueModulos;
  // Bit 0 of this byte is DO1's state and bit 1 is DO2's; for example, a byte of 2 shows DO1 off
  // and DO2 on.
  const unsigned char estados = reles[kByteEstadosSalidas];
  Zorvek1_Mostrar_Salida(panel, MODULOS_DO1, reles, estados & 1, &escala_DO1);
  // The second relay's record follows the first relay's record by kBytesSalidaRele bytes.
  Zorvek1_Mostrar_Salida(panel, MODULOS_DO2, reles + kBytesSalidaRele, (estados >> 1) & 1,
                         &escala_DO2);
}

int Zorvek1_Modulos(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  panel_modulo =
      Zorvek1_Abrir_Panel(panel, PANEL_MODULOS, &panel_anterior, Zorvek1_Poner_Etiquetas_MODULOS);
  // Turned off before the read and started only after the display, so no tick runs on a panel that
  // has not been filled.
  SetCtrlAttribute(panel_modulo, MODULOS_TIMER, ATTR_ENABLED, 0);
  if (Leer() != 1) {
    Zorvek1_Abandonar_Apertura(panel_modulo, panel);
    return 0;
  }
  Zorvek1_Mostrar_Modulos(panel_modulo, datos_modulo);
  DisplayPanel(panel_modulo);
  Zorvek1_Arrancar_Temporizador(panel_modulo, MODULOS_TIMER);
  return 0;
}

int Quorin_Zorvek1_ModulosTimer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  Zorvek1_Refrescar(panel, control, TrasFallo::kParar, Leer,
                    [panel] { Zorvek1_Mostrar_Modulos(panel, datos_modulo); });
  return 0;
}

int Zorvek1_Terminar_Modulos(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // The timer is turned off directly, as well as being passed to Zorvek1_Cerrar_Panel.
  SetCtrlAttribute(panel_modulo, MODULOS_TIMER, ATTR_ENABLED, 0);
  Zorvek1_Cerrar_Panel(panel, MODULOS_TIMER, panel_anterior);
  return 0;
}

void RegisterIoViewCallbacks() {
  RegisterCtrlCallback("Zorvek1_Modulos", Zorvek1_Modulos);
  RegisterCtrlCallback("Quorin_Zorvek1_ModulosTimer", Quorin_Zorvek1_ModulosTimer);
  RegisterCtrlCallback("Zorvek1_Terminar_Modulos", Zorvek1_Terminar_Modulos);
}
