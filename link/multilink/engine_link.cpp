/*
 * Prepares a COM port for one engine exchange and tracks who holds it. A direct line is opened
 * afresh and recorded in enginePorts until EngineCloseDirect; a modem line reuses the call in
 * modem_ultima_conexion when number, port and rate match, and otherwise hangs up and dials.
 * ComPortHeldElsewhere checks enginePorts, the live link's port and the modem state, so one user
 * never closes another's port. The GSM extra time-out is read from the registry once, then kept in
 * extra_gsm.
 */
#include "link/multilink/engine_link.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "link/errors/error_popup.h"
#include "link/live/link_state.h"
#include "link/modem/modem.h"
#include "link/modem/modem_answers.h"
#include "link/multilink/engine_switches.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial.h"
#include "services/texts/text_table.h"
#include "services/utils/registry_helpers.h"

int Quitar_ECO_232 = 0;
float extra_gsm = 2.0f;
int extra_gsm_leido = 0;

namespace {

constexpr int kOpenAttempts = 60;
constexpr double kOpenPause = 0.02;
constexpr int kQueueSize = 512;
constexpr int kTextPortFails = 22;
constexpr int kTextRate = 226;
constexpr int kTextBadNumber = 149;

// Ports an engine has opened for its exchange and not yet closed.
std::multiset<int> enginePorts;

// extra_gsm starts at 2.0 and gets the stored Extra_timeout added on the first call only: a stored
// 3 makes it 5.0 from then on.
float ExtraGsm() {
  if (!extra_gsm_leido) {
    int stored = 0;
    Quorin_GEN_Leer_int_REG("GSM", "Extra_timeout", &stored);
    extra_gsm += static_cast<float>(stored);
    extra_gsm_leido = 1;
  }
  return extra_gsm;
}

void ShowFormatted(int showErrors, int text, const char *place) {
  if (!showErrors) return;
  char message[512];
  std::snprintf(message, sizeof message, "%s\n(%s)", Texto(text), place);
  EngineShowError(message);
}

void ShowNumbered(int showErrors, int text, long value) {
  char place[32];
  std::snprintf(place, sizeof place, "%li", value);
  ShowFormatted(showErrors, text, place);
}

// The modem record names this port while a call is up, and a port held by that call is the
// modem's, not the live link's.
bool ModemHoldsPort(int port) { return modem_conectado && modem_ultima_conexion.puerto == port; }

// At most 60 opens with 0.02 s pauses between them, about 1.2 s in all, before giving up with -1.
int OpenWithAttempts(int port, const EngineLine &line) {
  for (int attempt = 1;; ++attempt) {
    if (OpenComConfig(port, "", line.baud, line.parity, line.dataBits, line.stopBits, kQueueSize,
                      kQueueSize) == 0) {
      return 0;
    }
    if (attempt == kOpenAttempts) return -1;
    Delay(kOpenPause);
  }
}

}  // namespace

double EngineTimeoutAdditions(const char *telefonoAsPassed, int port) {
  double seconds = 0.0;
  if (telefonoAsPassed && telefonoAsPassed[0] != '\0') {
    // A number beginning with 6 gets the GSM extra, any other number 1.0 s; such a number on port
    // 5 adds extra_gsm + 5.0 s.
    seconds += telefonoAsPassed[0] == '6' ? static_cast<double>(ExtraGsm()) : 1.0;
  }
  if (port > 3) seconds += 5.0;
  return seconds;
}

void EngineCutTelephone(char *telefono) {
  if (!telefono) return;
  if (char *blank = std::strchr(telefono, ' ')) *blank = '\0';
}

bool ComPortHeldElsewhere(int port) {
  if (!ComIsOpen(port)) return false;
  if (enginePorts.count(port)) return true;
  // The live link's port counts as held unless the open port belongs to the modem call.
  return port == Puerto && !ModemHoldsPort(port);
}

int EngineOpenLink(int port, const char *telefono, const EngineLine &line, int showErrors) {
  const bool direct = !telefono || telefono[0] == '\0';
  if (!direct && !ModemNumberAcceptable(telefono)) {
    ShowFormatted(showErrors, kTextBadNumber, telefono);
    return ENGINE_LINK_FAILED;
  }
  if (direct) {
    if (ComPortHeldElsewhere(port)) {
      ShowNumbered(showErrors, kTextPortFails, port);
      return ENGINE_LINK_FAILED;
    }
    // The direct port is closed first so the open below configures it with this line's settings.
    CloseCom(port);
  } else if (std::strcmp(telefono, modem_ultima_conexion.telefono) != 0 ||
             port != modem_ultima_conexion.puerto || line.baud != modem_ultima_conexion.velocidad) {
    // A different number, port or rate ends the call that is up; the record then names the new
    // call before the dial below.
    Quorin_Colgar_Modem();
    std::snprintf(modem_ultima_conexion.telefono, sizeof modem_ultima_conexion.telefono, "%s",
                  telefono);
    modem_ultima_conexion.puerto = port;
    modem_ultima_conexion.velocidad = static_cast<int>(line.baud);
  }

  // A direct line always opens; a modem line opens only when no call is up, since a live call's
  // port stays open between exchanges.
  if (direct || !modem_conectado) {
    if (!direct && ComPortHeldElsewhere(port)) {
      ShowNumbered(showErrors, kTextPortFails, port);
      return ENGINE_LINK_FAILED;
    }
    if (OpenWithAttempts(port, line) != 0) {
      ShowNumbered(showErrors, kTextPortFails, port);
      return ENGINE_LINK_FAILED;
    }
    if (direct) {
      enginePorts.insert(port);
      if (line.directLineControl) {
        SetComRTS(port, 0);
        SetComDTR(port, 1);
      }
    }
  }

  // A dial that fails or connects at a rate other than the line's hangs up, which leaves
  // modem_conectado at 0; a failed dial shows no message here.
  if (!direct && !modem_conectado) {
    const int rate = Quorin_Conectar_con_modem(port, telefono);
    if (rate < 0) {
      Quorin_Colgar_Modem();
      return ENGINE_LINK_FAILED;
    }
    if (rate != line.baud) {
      Quorin_Colgar_Modem();
      ShowNumbered(showErrors, kTextRate, line.baud);
      return ENGINE_LINK_FAILED;
    }
  }
  return ENGINE_LINK_READY;
}

void EngineCloseDirect(int port) {
  // Only one entry is erased, so a port counted by two exchanges stays held for the other one.
  auto it = enginePorts.find(port);
  if (it != enginePorts.end()) enginePorts.erase(it);
  CloseCom(port);
}

void EngineShowError(const char *message) {
  char title[256];
  std::snprintf(title, sizeof title, "%s - %s", Texto(21), nombre_programa);
  Quorin_Visualiza_mensaje_de_error(title, message);
}
