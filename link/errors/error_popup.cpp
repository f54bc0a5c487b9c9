#include "link/errors/error_popup.h"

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
// Each pass of a popup's wait sleeps this long after processing events, so the wait uses
// next to no processor and, under a virtual clock, no real time. The error popup answers
// its button within 0.05 s; the self-closing popup's passes are shorter because its
// countdown is relabelled every 51 passes, about once a second.
constexpr double kErrorWaitSlice = 0.05;
constexpr double kCountdownWaitSlice = 0.02;
constexpr int kCountdownPasses = 51;

struct Popup {
  int panel = 0;
  int button = 0;
};

// The popup of both kinds: message at 18/20, the button centred under it, the panel as
// wide as the message needs (at least 130) and centred on the screen.
Popup BuildPopup(const char *title, const char *message, const char *caption, int *closed) {
  Popup p;
  *closed = 0;
  mensaje_cerrado = 0;
  p.panel = NewPanel(0, title, VAL_AUTO_CENTER, VAL_AUTO_CENTER, 95, 300);
  if (p.panel < 0) return p;
  p.button = NewCtrl(p.panel, CTRL_COMMAND_BUTTON, caption, 55, 87);
  // A text message built with its text is sized to it.
  int text = NewCtrl(p.panel, CTRL_TEXT_MSG, message ? message : "", 18, 20);
  int width = 0;
  GetCtrlAttribute(p.panel, text, ATTR_WIDTH, &width);
  if (width < 90) width = 90;
  SetPanelAttribute(p.panel, ATTR_WIDTH, width + 40);
  SetCtrlAttribute(p.panel, p.button, ATTR_WIDTH, 75);
  SetCtrlAttribute(p.panel, p.button, ATTR_HEIGHT, 25);
  SetCtrlAttribute(p.panel, p.button, ATTR_LEFT, static_cast<int>((width + 40) / 2 - 37.5));
  SetPanelAttribute(p.panel, ATTR_TOP, VAL_AUTO_CENTER);
  SetPanelAttribute(p.panel, ATTR_LEFT, VAL_AUTO_CENTER);
  InstallCtrlCallback(p.panel, p.button, valida_error_COM, closed);
  SetMouseCursor(VAL_DEFAULT_CURSOR);
  InstallPopup(p.panel);
  return p;
}

void TakeDown(const Popup &p) {
  RemovePopup(REMOVE_CURRENT_POPUP);
  DiscardPanel(p.panel);
}

}  // namespace

void Quorin_Visualiza_mensaje_de_error(const char *title, const char *message) {
  ProcessSystemEvents();
  bool linkFailure = IsLinkFailureMessage(message) != 0;
  if (QUORIN_Loggea_errores_comunicacion == 1 && linkFailure) AppendCommLog(message);
  if (QUORIN_Visualiza_errores_comunicacion == 0) {
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    if (linkFailure) return;
  }

  int closed = 0;
  Popup popup = BuildPopup(title, message, "OK", &closed);
  if (popup.panel < 0) return;
  double start = Timer();
  for (;;) {
    ProcessSystemEvents();
    if (closed || Timer() - start >= kErrorShowSeconds) break;
    Delay(kErrorWaitSlice);
  }
  if (!closed) TakeDown(popup);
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
  double start = Timer();
  double elapsedBefore = 0.0;  // the time elapsed at the previous pass
  for (int pass = 1;; ++pass) {
    ProcessSystemEvents();
    if (countdown && pass % kCountdownPasses == 0) {
      char label[256];
      std::snprintf(label, sizeof label, "%s (%02d s)", button ? button : "",
                    static_cast<int>(seconds - elapsedBefore));
      SetCtrlAttribute(popup.panel, popup.button, ATTR_LABEL_TEXT, label);
    }
    if (closed) return -1;
    elapsedBefore = Timer() - start;
    if (elapsedBefore >= seconds) break;
    Delay(kCountdownWaitSlice);
  }
  TakeDown(popup);
  return 0;
}
