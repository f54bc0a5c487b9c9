// Callbacks that the panel file names for panels the program does not offer yet. They are
// bound to one function that does nothing, so the panel file loads whole.
#include "panels/panels_to_come.h"

#include "platform/ui/ui.h"

namespace {

int NotAvailableYet(int, int, int, void *, int, int) { return 0; }

constexpr const char *kPanelsToCome[] = {
    // opening buttons of the main panel
    "Zorvek1_Calidad",
    "Zorvek1_Energias",
    "Zorvek1_Harmonicos",
    "Zorvek1_MaxDemanda",
    "Zorvek1_MaxMin",
    // quality
    "Zorvek1_Calidad_Visualizar_Timer",
    "Zorvek1_Terminar_Visualizar_Calidad",
    // maximum demand
    "Zorvek1_Actualizar_Max_Demanda_Timer",
    "Zorvek1_Reset_Max_Demanda",
    "Zorvek1_Terminar_Max_Demanda",
    "Zorvek1_Validar_Max_Demanda",
    // energies and tariffs
    "Zorvek1_Actualizar_Energia_Timer",
    "Zorvek1_Borrar_Contadores_Energia",
    "Zorvek1_Borrar_Contadores_Horas",
    "Zorvek1_Terminar_Energias",
    "Zorvek1_Visualizar_Tarifas",
    "Zorvek1_Tarifas_Visualizar_Timer",
    "Zorvek1_Terminar_Tarifas",
    // harmonics
    "Zorvek1_Harmonicos_Modo_Grafico_Timer",
    "Zorvek1_Terminar_Harmonicos_Grafico",
    "Zorvek1_Harmonicos_Modo_Grafico",
    "Zorvek1_Harmonicos_Visualizar_Timer",
    "Zorvek1_Terminar_Harmonicos",
    // maximum and minimum
    "Zorvek1_MaxMin_Visualizar_Timer",
    "Zorvek1_Reset_Max_Min",
    "Zorvek1_Terminar_Max_Min",
};

}  // namespace

void RegisterPanelsToCome() {
  for (const char *name : kPanelsToCome)
    if (!IsCallbackRegistered(name)) RegisterCtrlCallback(name, NotAvailableYet);
}
