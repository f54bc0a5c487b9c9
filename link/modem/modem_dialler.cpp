#include "link/modem/modem_dialler.h"

#include <cstdio>
#include <string>

#include "link/modem/dump_switches.h"
#include "link/modem/modem_answers.h"
#include "link/modem/modem_inactivity.h"
#include "link/modem/modem_state.h"
#include "link/tray/tray_icons.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial.h"
#include "platform/tray/tray.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

int modem_marcacion_cancelada = 0;

namespace {

constexpr double kCommandTimeout = 5.0;
constexpr double kOkWindow = 5.0;
constexpr double kDialWindow = 300.0;
constexpr double kPoll = 1.0;
// Modems send "CONNECT" and its rate as one line, but the line may still be arriving when
// the word is seen; the rest comes within milliseconds, so two seconds is ample.
constexpr double kRateWait = 2.0;
constexpr double kRatePoll = 0.1;
constexpr double kFailureDisplay = 5.0;
constexpr double kFailurePoll = 0.1;
constexpr int kReadChunk = 256;
constexpr int kMaxChunksPerPoll = 16;

ModemDialPopup popup = {0, 0, 0};

// Keeps the inactivity tick away while a dial runs, on every way out of it.
class DialHold {
 public:
  DialHold() { ModemInactivityHold(true); }
  ~DialHold() { ModemInactivityHold(false); }
  DialHold(const DialHold &) = delete;
  DialHold &operator=(const DialHold &) = delete;
};

void BuildPopup() {
  popup.panel = NewPanel(0, Texto(138), VAL_AUTO_CENTER, VAL_AUTO_CENTER, 88, 298);
  if (popup.panel < 0) {
    popup = {0, 0, 0};
    return;
  }
  const int picture = NewCtrl(popup.panel, CTRL_PICTURE, "", 15, 20);
  SetCtrlAttribute(popup.panel, picture, ATTR_IMAGE_FILE, "phone_a.ico");
  popup.status = NewCtrl(popup.panel, CTRL_TEXT_MSG, "", 20, 78);
  SetCtrlAttribute(popup.panel, popup.status, ATTR_WIDTH, 200);
  SetCtrlAttribute(popup.panel, popup.status, ATTR_HEIGHT, 35);
  popup.button = NewCtrl(popup.panel, CTRL_COMMAND_BUTTON, Texto(86), 54, 213);
  SetCtrlAttribute(popup.panel, popup.button, ATTR_WIDTH, 75);
  InstallCtrlCallback(popup.panel, popup.button, cancelar_modem_conectado, nullptr);
}

void ShowStatus(const char *line) {
  if (popup.panel > 0) SetCtrlVal(popup.panel, popup.status, line);
}

void ClosePopup() {
  if (popup.panel <= 0) return;
  // Only this popup is removed; another one the operator opened above it stays.
  if (GetActivePopup() == popup.panel) RemovePopup(REMOVE_CURRENT_POPUP);
  DiscardPanel(popup.panel);
  popup = {0, 0, 0};
}

// Whether the operator closed the popup during the events just processed.
bool CancelledAfterEvents() {
  ProcessSystemEvents();
  return modem_marcacion_cancelada != 0;
}

void WriteCommand(int port, const std::string &command) {
  ComWrt(port, command.data(), static_cast<int>(command.size()));
}

void TakeQueuedAnswer(int port, ModemAnswer &answer) {
  char bytes[kReadChunk];
  for (int chunk = 0; chunk < kMaxChunksPerPoll; ++chunk) {
    const int queued = GetInQLen(port);
    if (queued <= 0) return;
    const int got = ComRd(port, bytes, queued < kReadChunk ? queued : kReadChunk);
    if (got <= 0) return;
    answer.Append(bytes, static_cast<std::size_t>(got));
  }
}

void DumpAnswer(const char *caption, const ModemAnswer &answer) {
  if (!volcado_decimal && !volcado_hexadecimal) return;
  std::fputs(caption, stdout);
  std::fwrite(answer.Text().data(), 1, answer.Text().size(), stdout);
  std::fputc('\n', stdout);
}

// The failure's status line stays up while the failure display runs.
int Fail(int result, int text) {
  ShowStatus(Texto(text));
  if (popup.panel > 0) SetCtrlAttribute(popup.panel, popup.button, ATTR_LABEL_TEXT, Texto(5));
  retardo_de_salida();
  return result;
}

void FlushBoth(int port) {
  FlushInQ(port);
  FlushOutQ(port);
}

}  // namespace

int Quorin_Conectar_con_modem(int port, const char *number) {
  DialHold hold;
  Resetea_inactividad_modem();
  modem_conectado = 1;
  ModemTakesPort(port);
  WT_SetTrayIconAttr(icono_modem_barra_tareas, ATTR_TRAY_ICONFILE, "phone_b.ico");
  SetMouseCursor(VAL_DEFAULT_CURSOR);

  BuildPopup();
  if (popup.panel > 0) InstallPopup(popup.panel);
  modem_marcacion_cancelada = 0;
  ShowStatus(Texto(141));

  // The number becomes part of a modem command line: refuse what could carry a command of
  // its own before any byte reaches the modem.
  if (!ModemNumberAcceptable(number)) return Fail(MODEM_ERROR, 149);

  // Reset to profile 0, result codes on, as words, extended (busy and dial-tone detection).
  SetComTime(port, kCommandTimeout);
  WriteCommand(port, "ATZ0\r");
  Delay(0.2);
  for (const char *setting : {"ATQ0\r", "ATV1\r", "ATX4\r"}) {
    WriteCommand(port, setting);
    Delay(0.1);
  }

  FlushBoth(port);
  WriteCommand(port, "AT\r");
  if (CancelledAfterEvents()) return MODEM_CANCELLED;

  ModemAnswer answer;
  double start = Timer();
  bool ok = false;
  for (;;) {
    Delay(kPoll);
    if (CancelledAfterEvents()) return MODEM_CANCELLED;
    TakeQueuedAnswer(port, answer);
    if (answer.Contains("OK")) {
      ok = true;
      break;
    }
    if (Timer() - start >= kOkWindow) break;
  }
  DumpAnswer("Respuesta inicialización del módem : ", answer);
  if (!ok) return Fail(MODEM_NO_OK, 140);

  Resetea_inactividad_modem();
  ShowStatus(Texto(142));
  FlushBoth(port);
  if (CancelledAfterEvents()) return MODEM_CANCELLED;

  FlushBoth(port);
  SetComTime(port, kCommandTimeout);
  WriteCommand(port, ModemDialCommand(number));

  {
    std::string line = std::string(Texto(143)) + " " + number;
    ShowStatus(line.c_str());
  }
  answer.Clear();
  ProcessSystemEvents();
  Resetea_inactividad_modem();
  if (modem_marcacion_cancelada) return MODEM_CANCELLED;

  start = Timer();
  bool ended = false;
  for (;;) {
    Delay(kPoll);
    if (CancelledAfterEvents()) return MODEM_CANCELLED;
    TakeQueuedAnswer(port, answer);
    if (ModemDialEnded(answer)) {
      ended = true;
      break;
    }
    if (Timer() - start >= kDialWindow) break;
  }
  // The rate may still be on its way behind the word.
  if (ended && ModemFailureWord(answer) == nullptr) {
    for (const double rateStart = Timer();
         !ModemConnectLineComplete(answer) && Timer() - rateStart < kRateWait;) {
      Delay(kRatePoll);
      if (CancelledAfterEvents()) return MODEM_CANCELLED;
      TakeQueuedAnswer(port, answer);
    }
  }
  DumpAnswer("Respuesta módem : ", answer);

  if (!ended) return Fail(MODEM_NO_RESULT, 139);
  if (const ModemResultWord *failure = ModemFailureWord(answer)) {
    return Fail(failure->result, failure->text);
  }

  Resetea_inactividad_modem();
  const int rate = ModemConnectRate(answer);
  char line[160];
  std::snprintf(line, sizeof line, "%s %i bps", Texto(kConnectWord.text), rate);
  ShowStatus(line);
  if (CancelledAfterEvents()) return MODEM_CANCELLED;

  modem_conectado = 1;
  FlushBoth(port);
  Delay(1.0);
  ClosePopup();
  Resetea_inactividad_modem();
  return rate;
}

int cancelar_modem_conectado(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Quorin_Colgar_Modem();
  ClosePopup();
  modem_marcacion_cancelada = 1;
  return 0;
}

void retardo_de_salida() {
  const double start = Timer();
  for (;;) {
    // The button's callback has already hung up and closed the popup.
    if (CancelledAfterEvents()) return;
    if (Timer() - start >= kFailureDisplay) break;
    Delay(kFailurePoll);
  }
  Quorin_Colgar_Modem();
  ClosePopup();
  modem_marcacion_cancelada = 1;
}

ModemDialPopup ModemDialPopupNow() { return popup; }
