/*
 * Drives each CZ2000 dialogue on a COM port: OpenDialogue takes the line from the modem and opens
 * it at 2400 baud 8N1, then FC, a session (FB with the access code, FF twice) that yields a token,
 * FD page requests carrying that token, and FC and FE before the port is closed. Every command
 * passes through Command into CZ_TransmitirDatos, which maps it, appends its CRC, frames it
 * between STX and EOT, writes it and, if asked, reads up to EOT, retrying once. Page replies are
 * gathered in static buffers that each call clears first and are parsed by the cz2000_text
 * functions.
 */
#include <cstdio>
#include <cstring>

#include "link/cz2000/cz2000.h"
#include "link/modem/modem_state.h"
#include "link/multilink/engine_link.h"
#include "link/tray/traffic_light.h"
#include "platform/clock/clock.h"
#include "platform/crypt/password_hash.h"
#include "platform/serial/serial.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"
#include "services/utils/registry_helpers.h"

namespace {

constexpr int kBaud = 2400;
// Seconds given to SetComTime before each write and each read.
constexpr double kTimeout = 3.0;
constexpr char kStx = 0x02;
constexpr char kEot = 0x04;
// A read of fewer characters counts as no reply and is retried.
constexpr int kMinimumReply = 5;
constexpr char kDefaultCode[] = "5QRWZ7160";
constexpr int kCodeLength = 9;
// Seconds waited after the port is closed, both before opening and after a dialogue.
constexpr double kPortSettle = 2.0;
constexpr int kPages = 8;
constexpr int kCommandSize = 64;

void FlushBoth(int port) {
  FlushInQ(port);
  FlushOutQ(port);
}

// Empty, longer than nine characters, or any character outside 0-9 and A-Z (lower case included)
// rejects the stored code, and the default is used.
bool CodeAcceptable(const char *code) {
  const std::size_t length = std::strlen(code);
  if (length == 0 || length > kCodeLength) return false;
  for (const char *c = code; *c; ++c) {
    if (!((*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'Z'))) return false;
  }
  return true;
}

void Report(int showErrors, const char *message) {
  if (showErrors) EngineShowError(message);
}

// The modem record must name no number, this port and 2400 baud: a call on the port is
// hung up while the port is still its, before the reader opens it for itself.
void TakeLineFromModem(int port) {
  if (modem_ultima_conexion.telefono[0] == '\0' && modem_ultima_conexion.puerto == port &&
      modem_ultima_conexion.velocidad == kBaud) {
    return;
  }
  Quorin_Colgar_Modem();
  modem_ultima_conexion.telefono[0] = '\0';
  modem_ultima_conexion.puerto = port;
  modem_ultima_conexion.velocidad = kBaud;
}

// Steps 1 and 2 of every dialogue: 0, or 1 when the port cannot be had.
int OpenDialogue(int port, int showErrors) {
  TakeLineFromModem(port);
  // A port held elsewhere reports text 22 with the port number and is never opened.
  if (ComPortHeldElsewhere(port)) {
    char message[256];
    std::snprintf(message, sizeof message, "%s\n(%i)", Texto(22), port);
    Report(showErrors, message);
    return 1;
  }
  // Any handle still open on the port is closed and given time to settle before the link opens it
  // again.
  CloseCom(port);
  Delay(kPortSettle);
  const EngineLine line{kBaud, COM_PARITY_NONE, 8, 1, false};
  // No phone number, 2400 baud, no parity, 8 data bits, 1 stop bit; any result but ready is a
  // failure.
  return EngineOpenLink(port, "", line, showErrors) == ENGINE_LINK_READY ? 0 : 1;
}

void CloseDialogue(int port) {
  EngineCloseDirect(port);
  Delay(kPortSettle);
}

// The frame is built in a copy of the command, which may carry the access code: the copy
// is wiped once sent.
int Command(int port, const char *command, char *reply, int showErrors) {
  char text[kCommandSize];
  // A copy, because CZ_TransmitirDatos rewrites its text in place (mapping, CRC, STX shift); the
  // caller's string stays as it was.
  std::snprintf(text, sizeof text, "%s", command);
  char scratch[kCzReplySize];
  // Without a reply buffer the scratch buffer takes the reply's cleared first byte, and readReply
  // 0 makes the exchange end once the write is whole.
  const int result =
      CZ_TransmitirDatos(port, text, reply ? reply : scratch, reply ? 1 : 0, showErrors);
  WipeSecret(text, sizeof text);
  return result;
}

void CommandThenWait(int port, const char *command, int showErrors, double seconds) {
  Command(port, command, nullptr, showErrors);
  Delay(seconds);
}

// FB with the access code, then FF twice: the token in token (6 bytes); false when FB
// got no answer.
bool OpenSession(int port, int showErrors, char *token) {
  char code[kCodeLength + 1];
  CZ_CodigoAcceso(code);
  char command[kCommandSize];
  std::snprintf(command, sizeof command, "FB%s", code);
  char reply[kCzReplySize];
  // The command and the code are wiped before the result is checked, so a failed FB leaves no copy
  // behind either.
  const int failed = Command(port, command, reply, showErrors);
  WipeSecret(command, sizeof command);
  WipeSecret(code, sizeof code);
  if (failed) return false;
  // The token is up to five characters from position 7 of the FB reply.
  CZ_TokenDialogo(reply, token);
  // The FF replies are not read; the waits of 0.5 and 0.1 s pace the meter.
  CommandThenWait(port, "FF", showErrors, 0.5);
  CommandThenWait(port, "FF", showErrors, 0.1);
  return true;
}

void RequestPage(int port, int page, const char *token, char *pageReply, int showErrors) {
  char command[kCommandSize];
  // Page 3 with token AB12C gives FD3AB12C.
  std::snprintf(command, sizeof command, "FD%i%s", page, token);
  Command(port, command, pageReply, showErrors);
}

int ReadOneMeter(int port, int page, int serial, int *value, int showErrors) {
  *value = 0;
  // A port that cannot be had returns 1 with *value 0 and sends nothing.
  if (OpenDialogue(port, showErrors) != 0) return 1;
  static char pageReply[kCzPageReplySize];
  std::memset(pageReply, 0, sizeof pageReply);
  CommandThenWait(port, "FC", showErrors, 0.5);
  char token[6] = "";
  // Without a session pageReply stays empty, so the search below finds nothing and text 24 is
  // reported.
  if (OpenSession(port, showErrors, token)) RequestPage(port, page, token, pageReply, showErrors);
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  // FC and FE close every dialogue, whether or not the page came.
  CommandThenWait(port, "FC", showErrors, 0.1);
  Command(port, "FE", nullptr, showErrors);
  CloseDialogue(port);

  const int found = CZ_BuscarContador(pageReply, serial, value);
  if (found == 0) return 0;
  // -2 (found, bad CRC) reports text 25; -1 (not found) reports text 24.
  Report(showErrors, Texto(found == -2 ? 25 : 24));
  return -1;
}

}  // namespace

void CZ_CodigoAcceso(char *out) {
  char stored[kRegTextSize] = "";
  const bool usable =
      Quorin_GEN_Leer_char_REG("CZ2000", "AccessCode", stored) == 0 && CodeAcceptable(stored);
  // The code is at most kCodeLength characters, whatever the stored text holds.
  const char *code = usable ? stored : kDefaultCode;
  // At most nine characters are copied, so out needs 10 bytes.
  const std::size_t length = strnlen(code, kCodeLength);
  std::memcpy(out, code, length);
  out[length] = '\0';
  WipeSecret(stored, sizeof stored);
}

int CZ_TransmitirDatos(int port, char *text, char *reply, int readReply, int showErrors) {
  // Emptied first, so every failure leaves an empty reply.
  reply[0] = '\0';
  TakeLineFromModem(port);
  SetTrafficLight(kLightSending);
  FlushBoth(port);
  // Worked: FC maps to ?<, gains 4 CRC characters (6 in all), then moves right one place for STX
  // and gets EOT and a NUL behind it: 8 bytes sent, so text needs 6 more than the command.
  CZ_CalculoCRC(text);
  const std::size_t length = std::strlen(text);
  std::memmove(text + 1, text, length);
  text[0] = kStx;
  text[length + 1] = kEot;
  text[length + 2] = '\0';
  const int frameLength = static_cast<int>(length + 2);

  int writeFailures = 0;
  int readFailures = 0;
  // The write and read failure counters are separate and the second failure of either kind ends
  // the loop, so there are at most three passes.
  for (;;) {
    SetTrafficLight(kLightSending);
    FlushBoth(port);
    SetComTime(port, kTimeout);
    const bool written = ComWrt(port, text, frameLength) == frameLength;
    if (written && !readReply) {
      SetTrafficLight(kLightIdle);
      return 0;
    }
    int got = 0;
    if (written) {
      SetComTime(port, kTimeout);
      // At most kCzReplySize - 1 characters, so the NUL always fits; a negative count is taken as
      // nothing read.
      got = ComRdTerm(port, reply, kCzReplySize - 1, kEot);
      if (got < 0) got = 0;
      reply[got] = '\0';
      if (got >= kMinimumReply) {
        SetTrafficLight(kLightReply);
        FlushBoth(port);
        SetTrafficLight(kLightIdle);
        return 0;
      }
    }
    SetTrafficLight(kLightFailure);
    FlushBoth(port);
    // The failure is counted against the write if the write came short, otherwise against the
    // read.
    int &failures = written ? readFailures : writeFailures;
    if (++failures < 2) continue;
    char message[256];
    if (written) {
      // A read failure reports text 24 tagged CONTAZARA, a write failure text 23.
      std::snprintf(message, sizeof message, "%s\n(CONTAZARA %i)", Texto(24), port);
    } else {
      std::snprintf(message, sizeof message, "%s\n(%i)", Texto(23), port);
    }
    Report(showErrors, message);
    SetTrafficLight(kLightIdle);
    return 1;
  }
}

int CZ_CZ2000_LeerContador(int port, int page, int serial, int *value) {
  return ReadOneMeter(port, page, serial, value, 1);
}

int CZ_CZ2000_LeerContadorCont(int port, int page, int serial, int *value) {
  return ReadOneMeter(port, page, serial, value, 0);
}

int CZ_CZ2000_LeerBUS(int port, int *serials, int *values) {
  // Cleared first, so entries beyond the records read stay 0.
  for (int i = 0; i < kCzBusEntries; ++i) serials[i] = values[i] = 0;
  // The bus reader reports only a port that does not open and bad CRCs.
  if (OpenDialogue(port, 1) != 0) return 1;
  static char busText[kCzBusTextSize];
  std::memset(busText, 0, sizeof busText);
  CommandThenWait(port, "FC", 0, 0.5);
  char token[6] = "";
  // Without a session busText stays empty and CZ_LeerBus returns -1.
  if (OpenSession(port, 0, token)) {
    static char pageReply[kCzPageReplySize];
    for (int page = 0; page < kPages; ++page) {
      std::memset(pageReply, 0, sizeof pageReply);
      RequestPage(port, page, token, pageReply, 0);
      SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
      CommandThenWait(port, "FC", 0, 0.1);
      // Pages beyond what the bus text holds are dropped whole, never cut into a record.
      const std::size_t used = std::strlen(busText);
      const std::size_t adding = std::strlen(pageReply);
      if (used + adding < sizeof busText) std::memcpy(busText + used, pageReply, adding + 1);
    }
  }
  SetMouseCursor(VAL_HOUR_GLASS_CURSOR);
  Command(port, "FE", nullptr, 0);
  CloseDialogue(port);

  int badCrc = 0;
  // -1 only for a text shorter than one record; bad CRCs are reported once, after the port is
  // closed.
  if (CZ_LeerBus(busText, serials, values, &badCrc) < 0) return -1;
  if (badCrc) Report(1, Texto(25));
  return 0;
}
