// Every function of the program that the panel file names, bound by name.
#include "panels/callback_table.h"

#include "meters/zorvek1/about/about_box.h"
#include "meters/zorvek1/connection/connection_switch.h"
#include "meters/zorvek1/language/language_switch.h"
#include "panels/configuration/configuration_panel.h"
#include "panels/demand/demand_panel.h"
#include "panels/energies/energies_panels.h"
#include "panels/ethernet/ethernet_panel.h"
#include "panels/events/events_panel.h"
#include "panels/harmonics/harmonics_panels.h"
#include "panels/inputs/inputs_panel.h"
#include "panels/io_view/io_view.h"
#include "panels/live_readings/live_readings.h"
#include "panels/logger/logger_callbacks.h"
#include "panels/main/program_shell.h"
#include "panels/maxmin/maxmin_panel.h"
#include "panels/quality/quality_panel.h"
#include "panels/relays/relays_panel.h"
#include "panels/versions/versions_panel.h"
#include "platform/ui/ui.h"

// Binds each callback name the panel file uses to a function. panelCB and Zorvek1_Terminar_Help
// are bound as panel callbacks, the five language items and the help item as menu callbacks, and
// the rest as control callbacks.
void RegisterAllCallbacks() {
  RegisterPanelCallback("panelCB", panelCB);
  RegisterCtrlCallback("Terminar_Programa", Terminar_Programa);
  RegisterMenuCallback("Zorvek1_Cambia_Idioma_ESP", Zorvek1_Cambia_Idioma_ESP);
  RegisterMenuCallback("Zorvek1_Cambia_Idioma_ENG", Zorvek1_Cambia_Idioma_ENG);
  RegisterMenuCallback("Zorvek1_Cambia_Idioma_ALE", Zorvek1_Cambia_Idioma_ALE);
  RegisterMenuCallback("Zorvek1_Cambia_Idioma_POR", Zorvek1_Cambia_Idioma_POR);
  RegisterMenuCallback("Zorvek1_Cambia_Idioma_ITA", Zorvek1_Cambia_Idioma_ITA);
  RegisterMenuCallback("Zorvek1_Pantalla_HELP", Zorvek1_Pantalla_HELP);
  RegisterPanelCallback("Zorvek1_Terminar_Help", Zorvek1_Terminar_Help);
  RegisterCtrlCallback("Zorvek1_Seleccionar_Puerto", Zorvek1_Seleccionar_Puerto);
  // The remaining names are bound by each panel's own register function. RegisterEnergiesCallbacks
  // also binds the tariffs panel's three callbacks, so that panel has no register call of its own
  // here.
  RegisterLiveReadingsCallbacks();
  RegisterConfigurationCallbacks();
  RegisterRelaysCallbacks();
  RegisterInputsCallbacks();
  RegisterIoViewCallbacks();
  RegisterVersionsCallbacks();
  RegisterEthernetCallbacks();
  RegisterEventsCallbacks();
  RegisterLoggerCallbacks();
  RegisterQualityCallbacks();
  RegisterDemandCallbacks();
  RegisterEnergiesCallbacks();
  RegisterHarmonicsCallbacks();
  RegisterMaxMinCallbacks();
}
