/*
 * Reads the communication module's block on a one-shot timer, shows it, and writes the operator's
 * values back as a whole block. Opening dims Validate and Reread and enables the timer. Each tick
 * disables it again; a successful read enables Validate, while a failed one offers Reread.
 * Validate and Reread both rearm the timer through Armar, so each write or reread request is
 * followed by one read-back.
 */
#include "panels/ethernet/ethernet_panel.h"

#include "link/live/link_state.h"
#include "meters/common/big_endian.h"
#include "meters/zorvek1/commands/module_commands.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/navigation/control_values.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

int panel_ethernet = 0;

// The module block's octets of the IP address, first octet first.
constexpr int kControlesIP[] = {ETHERNET_IP_1, ETHERNET_IP_2, ETHERNET_IP_3, ETHERNET_IP_4};
// The per-byte settings follow the four IP octets from byte 4 on, one control each.
constexpr int kByteAjustes = 4;
// The 16-bit setting takes bytes 18 and 19.
constexpr int kByteAjuste16 = 18;
// The port control always shows 502, the Modbus TCP port; it is never read from the block or
// written to it.
constexpr int kPuertoModbusTcp = 502;

void Rellenar(int panel, const unsigned char *b) {
  // Labels are set here on every fill, because opening passes no label setter.
  Zorvek1_Poner_Etiquetas_XK11(panel, etiqueta);
  SetCtrlVal(panel, ETHERNET_AJUSTE_16BIT, static_cast<int>(meter_bytes::U16(b + kByteAjuste16)));
  SetCtrlVal(panel, ETHERNET_TCP_PUERTO, kPuertoModbusTcp);
  for (int i = 0; i < 4; ++i) SetCtrlVal(panel, kControlesIP[i], static_cast<int>(b[i]));
  for (std::size_t i = 0; i < ETHERNET_AJUSTES.size(); ++i)
    SetCtrlVal(panel, ETHERNET_AJUSTES[i], static_cast<int>(b[kByteAjustes + i]));
}

// Validate writes what the panel holds; until a read has filled it, that would be the
// panel file's defaults, a wrong IP address among them.
void PanelLeido(int panel) {
  SetCtrlAttribute(panel, ETHERNET_VALIDAR, ATTR_DIMMED, 0);
  SetCtrlAttribute(panel, ETHERNET_RELEER, ATTR_DIMMED, 1);
}

void Armar(int panel) {
  // Restarting the interval makes the read come one full period after arming, rather than after
  // whatever part of a period was left.
  ResetTimer(panel, ETHERNET_TIMER);
  SetCtrlAttribute(panel, ETHERNET_TIMER, ATTR_ENABLED, 1);
}

}  // namespace

int Zorvek1_Configurar_Ethernet(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  panel_ethernet = Zorvek1_Abrir_Panel(panel, PANEL_ETHERNET, &panel_modulo, nullptr);
  SetCtrlAttribute(panel_ethernet, ETHERNET_VALIDAR, ATTR_DIMMED, 1);
  SetCtrlAttribute(panel_ethernet, ETHERNET_RELEER, ATTR_DIMMED, 1);
  SetCtrlAttribute(panel_ethernet, ETHERNET_TIMER, ATTR_ENABLED, 1);
  DisplayPanel(panel_ethernet);
  return 0;
}

int Zorvek1_Ethernet_Timer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  // Disabled at once, so each arming gives a single read whatever its outcome.
  SetCtrlAttribute(panel, control, ATTR_ENABLED, 0);
  ConfigModuloXK11 bloque{};
  const bool leido = Quorin_Zorvek1_LeerConfigModuloXK11(Puerto, Identidad & 0xFF, bloque.bytes,
                                                         Telefono, TCP_Puerto, IP) == 1;
  if (leido) {
    Rellenar(panel, bloque.bytes);
    ResetTimer(panel, control);
    PanelLeido(panel);
  } else {
    // After a failed read-back the operator's entries stay and may be written again.
    SetCtrlAttribute(panel, ETHERNET_RELEER, ATTR_DIMMED, 0);
  }
  return 0;
}

int Zorvek1_Ethernet_Validar(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Starts at 1, so the block is written only when the attribute reads back as 0 (undimmed).
  int dimado = 1;
  GetCtrlAttribute(panel, ETHERNET_VALIDAR, ATTR_DIMMED, &dimado);
  if (dimado != 0) return 0;
  // Zeroed, so any byte of the block that no control fills is written as 0.
  ConfigModuloXK11 bloque{};
  for (int i = 0; i < 4; ++i)
    bloque.bytes[i] =
        static_cast<unsigned char>(Zorvek1_Valor_Sin_Signo(panel, kControlesIP[i], 8));
  for (std::size_t i = 0; i < ETHERNET_AJUSTES.size(); ++i)
    bloque.bytes[kByteAjustes + i] =
        static_cast<unsigned char>(Zorvek1_Valor_Sin_Signo(panel, ETHERNET_AJUSTES[i], 8));
  // Both bytes of the 16-bit setting: a value above 255 must not lose its high byte.
  meter_bytes::PutU16(
      bloque.bytes + kByteAjuste16,
      static_cast<std::uint16_t>(Zorvek1_Valor_Sin_Signo(panel, ETHERNET_AJUSTE_16BIT, 16)));
  // The write's result is not checked; the read-back that Armar arms shows what the module then
  // holds.
  Quorin_Zorvek1_EscribirConfigModuloXK11(Puerto, Identidad & 0xFF, bloque.bytes, Telefono,
                                          TCP_Puerto, IP);
  Armar(panel);
  return 0;
}

int Zorvek1_Ethernet_Releer(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SetCtrlAttribute(panel, ETHERNET_RELEER, ATTR_DIMMED, 1);
  Armar(panel);
  return 0;
}

int Zorvek1_Ethernet_Terminar(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Stops ETHERNET_TIMER and returns to panel_modulo, the panel this one was opened from.
  Zorvek1_Cerrar_Panel(panel, ETHERNET_TIMER, panel_modulo);
  return 0;
}

void RegisterEthernetCallbacks() {
  RegisterCtrlCallback("Zorvek1_Configurar_Ethernet", Zorvek1_Configurar_Ethernet);
  RegisterCtrlCallback("Zorvek1_Ethernet_Timer", Zorvek1_Ethernet_Timer);
  RegisterCtrlCallback("Zorvek1_Ethernet_Validar", Zorvek1_Ethernet_Validar);
  RegisterCtrlCallback("Zorvek1_Ethernet_Releer", Zorvek1_Ethernet_Releer);
  RegisterCtrlCallback("Zorvek1_Ethernet_Terminar", Zorvek1_Ethernet_Terminar);
}
