#include "link/errors/error_popup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "link/errors/comm_log.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"

int QUORIN_Loggea_errores_comunicacion = 0;
int QUORIN_Visualiza_errores_comunicacion = 0;
int mensaje_cerrado = 0;

namespace {

constexpr double kErrorShowSeconds = 2.0;
// The self-closing popup's countdown is relabelled as each whole second passes.
constexpr double kCountdownRelabelSeconds = 1.0;

struct Popup {
  int panel = 0;
  int button = 0;
  int text = 0;
};

// Fits the panel to its message: as wide as the message needs (at least 130), the button
// centred under it, the panel centred on the screen.
void FitToMessage(const Popup &p) {
  int width = 0;
  GetCtrlAttribute(p.panel, p.text, ATTR_WIDTH, &width);
  if (width < 90) width = 90;
  SetPanelAttribute(p.panel, ATTR_WIDTH, width + 40);
  SetCtrlAttribute(p.panel, p.button, ATTR_WIDTH, 75);
  SetCtrlAttribute(p.panel, p.button, ATTR_HEIGHT, 25);
  SetCtrlAttribute(p.panel, p.button, ATTR_LEFT, static_cast<int>((width + 40) / 2 - 37.5));
  SetPanelAttribute(p.panel, ATTR_TOP, VAL_AUTO_CENTER);
  SetPanelAttribute(p.panel, ATTR_LEFT, VAL_AUTO_CENTER);
}

// A text message built with its text is sized to it.
int NewMessage(int panel, const char *message) {
  return NewCtrl(panel, CTRL_TEXT_MSG, message ? message : "", 18, 20);
}

// The popup of both kinds: message at 18/20, the button under it.
Popup BuildPopup(const char *title, const char *message, const char *caption, int *closed) {
  Popup p;
  *closed = 0;
  mensaje_cerrado = 0;
  p.panel = NewPanel(0, title, VAL_AUTO_CENTER, VAL_AUTO_CENTER, 95, 300);
  if (p.panel < 0) return p;
  p.button = NewCtrl(p.panel, CTRL_COMMAND_BUTTON, caption, 55, 87);
  p.text = NewMessage(p.panel, message);
  FitToMessage(p);
  InstallCtrlCallback(p.panel, p.button, valida_error_COM, closed);
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  InstallPopup(p.panel);
  return p;
}

void TakeDown(const Popup &p) {
  RemovePopup(REMOVE_CURRENT_POPUP);
  DiscardPanel(p.panel);
}

// Logs the message when the switch asks for it; false when the filter keeps it off the
// screen.
bool LogAndFilter(const char *message) {
  const bool linkFailure = IsLinkFailureMessage(message) != 0;
  if (QUORIN_Loggea_errores_comunicacion == 1 && linkFailure) AppendCommLog(message);
  if (QUORIN_Visualiza_errores_comunicacion == 0) {
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    if (linkFailure) return false;
  }
  return true;
}

// Shows the popup for its 2 s, or until the operator presses OK. Each pass runs what is
// pending and then waits for the next event or the end, whichever is first.
void ShowForItsTime(const Popup &popup, const int &closed) {
  const double end = Timer() + kErrorShowSeconds;
  do {
    ProcessSystemEventsUntil(end);
  } while (!closed && Timer() < end);
  if (!closed) TakeDown(popup);
}

// The one popup of ShowErrorWithoutNesting while it is up: the latest title and message,
// and the popup once it is built.
struct Unnested {
  bool up = false;
  std::string title, message;
  Popup popup;
  const int *closed = nullptr;
};
Unnested unnested;

void Replace(const char *title, const char *message) {
  unnested.title = title ? title : "";
  unnested.message = message ? message : "";
  const Popup &p = unnested.popup;
  // Before it is built the popup takes the latest texts; once OK has closed it, the panel
  // is gone and the wait ends at its next pass.
  if (p.panel <= 0 || !unnested.closed || *unnested.closed) return;
  SetPanelAttribute(p.panel, ATTR_TITLE, unnested.title.c_str());
  DiscardCtrl(p.panel, p.text);
  unnested.popup.text = NewMessage(p.panel, unnested.message.c_str());
  FitToMessage(unnested.popup);
}

}  // namespace

void Quorin_Visualiza_mensaje_de_error(const char *title, const char *message) {
  ProcessSystemEvents();
  if (!LogAndFilter(message)) return;
  int closed = 0;
  Popup popup = BuildPopup(title, message, "OK", &closed);
  if (popup.panel < 0) return;
  ShowForItsTime(popup, closed);
}

void ShowErrorWithoutNesting(const char *title, const char *message) {
  if (!LogAndFilter(message)) return;
  if (unnested.up) {
    // Nothing here processes events: a burst of messages never nests calls.
    Replace(title, message);
    return;
  }
  unnested.up = true;
  unnested.title = title ? title : "";
  unnested.message = message ? message : "";
  ProcessSystemEvents();
  int closed = 0;
  unnested.popup = BuildPopup(unnested.title.c_str(), unnested.message.c_str(), "OK", &closed);
  unnested.closed = &closed;
  if (unnested.popup.panel >= 0) ShowForItsTime(unnested.popup, closed);
  unnested = Unnested{};
}

int valida_error_COM(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2) {
  (void)control;
  (void)eventData1;
  (void)eventData2;
  if (event != EVENT_COMMIT) return 0;
  RemovePopup(REMOVE_CURRENT_POPUP);
  DiscardPanel(panel);
  mensaje_cerrado = 1;
  if (callbackData) *static_cast<int *>(callbackData) = 1;
  return 0;
}

int Quorin_GEN_Visualiza_mensaje_de_AUTODESTRUCCION(const char *title, const char *message,
                                                    const char *button, double seconds,
                                                    int countdown) {
  ProcessSystemEvents();
  int closed = 0;
  Popup popup = BuildPopup(title, message, button, &closed);
  if (popup.panel < 0) return 0;
  const double start = Timer();
  const double end = start + seconds;
  int secondsShown = 0;  // whole seconds gone when the button was last relabelled
  for (;;) {
    const double nextRelabel = start + (secondsShown + 1) * kCountdownRelabelSeconds;
    ProcessSystemEventsUntil(countdown ? std::min(end, nextRelabel) : end);
    if (closed) return -1;
    const double now = Timer();
    if (now >= end) break;
    if (countdown && now >= nextRelabel) {
      // A pass held up by a callback shows the time left as it is now, not each second
      // it missed.
      while (start + (secondsShown + 1) * kCountdownRelabelSeconds <= now) ++secondsShown;
      char label[256];
      std::snprintf(label, sizeof label, "%s (%02d s)", button ? button : "",
                    static_cast<int>(seconds - secondsShown * kCountdownRelabelSeconds));
      SetCtrlAttribute(popup.panel, popup.button, ATTR_LABEL_TEXT, label);
    }
  }
  TakeDown(popup);
  return 0;
}
