/*
 * Runs the program from start to end: the user interface is set up, the callbacks are registered,
 * and the main panel is loaded, labelled and shown. The event loop then runs until a quit. The
 * panel's close event and the quit command end the loop in the same way, so the port, both tray
 * icons and the main panel are released in one place once the loop returns.
 */
#include "panels/main/program_shell.h"

#include "link/live/link_state.h"
#include "link/tray/tray_icons.h"
#include "meters/zorvek1/connection/port_devices.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/callback_table.h"
#include "platform/settings/settings_store.h"
#include "platform/tray/tray.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

int panel_principal = 0;

namespace {

// Told before the text table exists, so in fixed English texts.
void ShowSettingsProblem(const char *text) { MessagePopup("Settings - Zorvek1", text); }

void ShutDown() {
  Quorin_Cerrar_Puerto(Puerto);
  WT_RemoveSysTrayIcon(icono_comunicaciones_barra_tareas);
  WT_RemoveSysTrayIcon(icono_modem_barra_tareas);
  DiscardPanel(panel_principal);
}

}  // namespace

int ProgramMain(int argc, char *argv[]) {
  if (InitUserInterface(argc, argv) < 0) return -1;
  // This is set before any later step can report a settings problem, because the text table is
  // loaded only afterwards.
  SetSettingsProblemReporter(ShowSettingsProblem);
  RegisterAllCallbacks();
  panel_principal = LoadPanel(0, kPanelFile, PANEL_PRINCIPAL);
  if (panel_principal < 0) {
    // The loader has printed the problem on standard error already.
    MessagePopup("Panel file - Zorvek1", GetPanelFileProblem());
    return -1;
  }
  SetCtrlVal(panel_principal, PRINCIPAL_SWITCH, 0);
  ShowPortDevices(panel_principal, PRINCIPAL_PUERTO);
  // etiqueta holds the translated texts that every panel's label setter takes; a null result ends
  // the start.
  etiqueta = Quorin_AsignarIdioma();
  if (!etiqueta) {
    // A start that ends here leaves nothing loaded behind it.
    DiscardPanel(panel_principal);
    return -1;
  }
  Zorvek1_Poner_Etiquetas_PRINCIPAL(panel_principal, etiqueta);
  Quorin_GEN_Presenta_iconos_comunicaciones();
  DisplayPanel(panel_principal);
  // This returns only after QuitUserInterface, called from panelCB or Terminar_Programa.
  RunUserInterface();
  ShutDown();
  return 0;
}

int panelCB(int, int event, void *, int, int) {
  if (event == EVENT_CLOSE) QuitUserInterface(0);
  return 0;
}

int Terminar_Programa(int, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) QuitUserInterface(0);
  return 0;
}
