#include "link/modem/modem_inactivity.h"

#include "link/modem/modem_state.h"
#include "platform/ui/ui.h"

namespace {

int timerPanel = 0;
int timerControl = 0;
bool dialWaiting = false;

int BuildTimer() {
  const int panel = NewPanel(0, "", 0, 0, 100, 100);
  if (panel < 0) return panel;
  const int control = NewCtrl(panel, CTRL_TIMER, "", 0, 0);
  if (control < 0) {
    DiscardPanel(panel);
    return control;
  }
  InstallCtrlCallback(panel, control, deshabilita_timer_inactividad_modem, nullptr);
  timerPanel = panel;
  timerControl = control;
  return 0;
}

}  // namespace

int Resetea_inactividad_modem() {
  if (timerPanel == 0) {
    const int status = BuildTimer();
    if (status < 0) return status;
  }
  SetCtrlAttribute(timerPanel, timerControl, ATTR_ENABLED, 1);
  SetCtrlAttribute(timerPanel, timerControl, ATTR_INTERVAL, kModemInactivitySeconds);
  ResetTimer(timerPanel, timerControl);
  return 0;
}

int deshabilita_timer_inactividad_modem(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  // A dial may wait up to 300 s for the modem's answer, longer than the idle period. The
  // timer stays on, so the next tick comes one full period later.
  if (dialWaiting) return 0;
  Quorin_Colgar_Modem();
  SetCtrlAttribute(panel, control, ATTR_ENABLED, 0);
  return 0;
}

void ModemInactivityHold(bool dialling) { dialWaiting = dialling; }

int ModemInactivityTimerPanel() { return timerPanel; }
int ModemInactivityTimerControl() { return timerControl; }
