#include "link/modem/modem_state.h"

#include "link/live/link_state.h"
#include "link/tray/tray_icons.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial.h"
#include "platform/tray/tray.h"

int modem_conectado = 0;
ConexionModem modem_ultima_conexion = {"", 0, 0};

namespace {

// Port opened for the modem by the engine that dialled, until the hang-up closes it.
// Kept apart from modem_ultima_conexion.puerto, which outlives the call and may by then
// name a port somebody else has opened.
int ownedPort = 0;

constexpr double kHangUpPause = 0.1;

}  // namespace

void ModemTakesPort(int port) {
  ownedPort = port;
  Quorin_Enlace_Pierde_Puerto(port);
}

void Quorin_Colgar_Modem() {
  if (modem_conectado && ownedPort != 0) {
    FlushInQ(ownedPort);
    FlushOutQ(ownedPort);
    CloseCom(ownedPort);
  }
  ownedPort = 0;
  Delay(kHangUpPause);
  WT_SetTrayIconAttr(icono_modem_barra_tareas, ATTR_TRAY_ICONFILE, "phone_c.ico");
  modem_ultima_conexion.telefono[0] = '\0';
  modem_conectado = 0;
}

int Quorin_Estado_del_Modem() { return modem_conectado; }

void Quorin_Colgar_Modem_Bandeja() {
  // A port the live link has reopened since the call is the live link's now; the connection
  // switch closes it. Any other port the call holds is closed here.
  if (ownedPort != 0 && ownedPort == Quorin_Puerto_Enlace_Abierto()) ownedPort = 0;
  Quorin_Colgar_Modem();
}
