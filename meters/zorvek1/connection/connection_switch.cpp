/*
 * Connects the main panel's link switch to the shared link-switch routine, passing it the table of
 * main-panel controls that hold the link values. The switch's callback acts only on a commit.
 */
#include "meters/zorvek1/connection/connection_switch.h"

#include "meters/common/link_switch.h"
#include "platform/ui/ui.h"

namespace {

// Its entries are read in the order of LinkSwitchControls' fields, so a control placed out of
// order is read or dimmed as another one.
constexpr LinkSwitchControls kControls = {
    PRINCIPAL_IDENTIDAD, PRINCIPAL_SWITCH, PRINCIPAL_PUERTO,     PRINCIPAL_VELOCIDAD,
    PRINCIPAL_MODO,      PRINCIPAL_IP,     PRINCIPAL_TCP_PUERTO,
};

}  // namespace

void Zorvek1_Comunicaciones_On_Off(int panel) { RunLinkSwitch(panel, kControls, nullptr); }

int Zorvek1_Seleccionar_Puerto(int panel, int control, int event, void *callbackData,
                               int eventData1, int eventData2) {
  (void)control;
  (void)callbackData;
  (void)eventData1;
  (void)eventData2;
  // Every other event falls through and returns 0 without touching the link.
  if (event == EVENT_COMMIT) Zorvek1_Comunicaciones_On_Off(panel);
  return 0;
}
