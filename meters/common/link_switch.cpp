/*
 * Drives the main panel's link switch. Off undims every link control and closes the current port.
 * On reads port, baud rate and mode into shared link globals, then opens either the TCP link or a
 * COM port. Each open's status goes to the optional record, and a failure raises a popup.
 */
#include "meters/common/link_switch.h"

#include <cstdint>
#include <cstdio>

#include "link/live/link_state.h"
#include "platform/serial/serial.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kTcpPortValue = 99;

struct LineSettings {
  int bits, parity, stops;
};
// Framing modes 0 to 3 of the main panel.
constexpr LineSettings kModes[] = {{8, 0, 1}, {8, 1, 1}, {8, 2, 1}, {8, 0, 2}};

void Dim(int panel, std::initializer_list<int> controls, int dimmed) {
  for (int control : controls) SetCtrlAttribute(panel, control, ATTR_DIMMED, dimmed);
}

void Record(LinkOpenRecord *last, int status, const char *error) {
  if (!last) return;
  last->status = status;
  std::snprintf(last->error, sizeof last->error, "%s", error);
}

void SwitchOnTcp(int panel, const LinkSwitchControls &c, LinkOpenRecord *last) {
  Dim(panel, {c.mode, c.baudRate, c.port}, 1);
  Dim(panel, {c.ip, c.tcpPort}, 0);
  GetCtrlVal(panel, c.ip, IP, sizeof IP);
  GetCtrlVal(panel, c.tcpPort, &TCP_Puerto);
  // The TCP open passes Bits, Paridad and Stops as they stand; only the COM path refreshes them
  // from the mode.
  const int status = Quorin_Abrir_Puerto(Puerto, Velocidad, Bits, Paridad, Stops,
                                         static_cast<std::uint16_t>(TCP_Puerto), IP);
  Record(last, status, "");
  if (status < 0) MessagePopup("TCP Client", "Connection to server failed !");
}

void SwitchOnComPort(int panel, const LinkSwitchControls &c, LinkOpenRecord *last) {
  // A mode outside 0 to 3 keeps the previous framing.
  if (Modo >= 0 && Modo <= 3) {
    Bits = kModes[Modo].bits;
    Paridad = kModes[Modo].parity;
    Stops = kModes[Modo].stops;
  }
  TCP_Puerto = 0;
  IP[0] = '\0';
  const int status = Quorin_Abrir_Puerto(Puerto, Velocidad, Bits, Paridad, Stops, 0, IP);
  const char *error = status < 0 ? GetRS232ErrorString(status) : "";
  Record(last, status, error);
  if (status < 0) MessagePopup("Apertura del Puerto", error);
  Dim(panel, {c.mode, c.baudRate, c.port}, 0);
  Dim(panel, {c.ip, c.tcpPort}, 1);
}

}  // namespace

void RunLinkSwitch(int panel, const LinkSwitchControls &c, LinkOpenRecord *last) {
  int on = 0;
  GetCtrlVal(panel, c.identity, &Identidad);
  GetCtrlVal(panel, c.onOff, &on);
  // Puerto is not re-read on this path, so the close acts on the port that the last switch-on
  // stored.
  if (on != 1) {
    Dim(panel, {c.mode, c.baudRate, c.port, c.ip, c.tcpPort}, 0);
    Quorin_Cerrar_Puerto(Puerto);
    return;
  }
  GetCtrlVal(panel, c.port, &Puerto);
  GetCtrlVal(panel, c.baudRate, &Velocidad);
  GetCtrlVal(panel, c.mode, &Modo);
  if (Puerto == kTcpPortValue) {
    SwitchOnTcp(panel, c, last);
  } else {
    SwitchOnComPort(panel, c, last);
  }
}
