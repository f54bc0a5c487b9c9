#include "meters/zorvek1/connection/connection_switch.h"

#include <cstdint>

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

void SwitchOnTcp(int panel) {
  Dim(panel, {PRINCIPAL_MODO, PRINCIPAL_VELOCIDAD, PRINCIPAL_PUERTO}, 1);
  Dim(panel, {PRINCIPAL_IP, PRINCIPAL_TCP_PUERTO}, 0);
  GetCtrlVal(panel, PRINCIPAL_IP, IP, sizeof IP);
  GetCtrlVal(panel, PRINCIPAL_TCP_PUERTO, &TCP_Puerto);
  if (Quorin_Abrir_Puerto(Puerto, Velocidad, Bits, Paridad, Stops,
                          static_cast<std::uint16_t>(TCP_Puerto), IP) < 0) {
    MessagePopup("TCP Client", "Connection to server failed !");
  }
}

void SwitchOnComPort(int panel) {
  if (Modo >= 0 && Modo <= 3) {
    Bits = kModes[Modo].bits;
    Paridad = kModes[Modo].parity;
    Stops = kModes[Modo].stops;
  }
  TCP_Puerto = 0;
  IP[0] = '\0';
  int status = Quorin_Abrir_Puerto(Puerto, Velocidad, Bits, Paridad, Stops, 0, IP);
  if (status < 0) MessagePopup("Apertura del Puerto", GetRS232ErrorString(status));
  Dim(panel, {PRINCIPAL_MODO, PRINCIPAL_VELOCIDAD, PRINCIPAL_PUERTO}, 0);
  Dim(panel, {PRINCIPAL_IP, PRINCIPAL_TCP_PUERTO}, 1);
}

}  // namespace

void Zorvek1_Comunicaciones_On_Off(int panel) {
  int on = 0;
  GetCtrlVal(panel, PRINCIPAL_IDENTIDAD, &Identidad);
  GetCtrlVal(panel, PRINCIPAL_SWITCH, &on);
  if (on != 1) {
    Dim(panel,
        {PRINCIPAL_MODO, PRINCIPAL_VELOCIDAD, PRINCIPAL_PUERTO, PRINCIPAL_IP, PRINCIPAL_TCP_PUERTO},
        0);
    Quorin_Cerrar_Puerto(Puerto);
    return;
  }
  GetCtrlVal(panel, PRINCIPAL_PUERTO, &Puerto);
  GetCtrlVal(panel, PRINCIPAL_VELOCIDAD, &Velocidad);
  GetCtrlVal(panel, PRINCIPAL_MODO, &Modo);
  if (Puerto == kTcpPortValue) {
    SwitchOnTcp(panel);
  } else {
    SwitchOnComPort(panel);
  }
}

int Zorvek1_Seleccionar_Puerto(int panel, int control, int event, void *callbackData,
                               int eventData1, int eventData2) {
  (void)control;
  (void)callbackData;
  (void)eventData1;
  (void)eventData2;
  if (event == EVENT_COMMIT) Zorvek1_Comunicaciones_On_Off(panel);
  return 0;
}
