// Callbacks that the panel file names for panels the program does not offer yet. They are
// bound to one function that does nothing, so the panel file loads whole.
#include "panels/panels_to_come.h"

#include "platform/ui/ui.h"

namespace {

int NotAvailableYet(int, int, int, void *, int, int) { return 0; }

constexpr const char *kPanelsToCome[] = {
    // opening buttons of the main panel
    "Zorvek1_Calidad", "Zorvek1_Configuracion", "Zorvek1_Energias",
    "Zorvek1_Eventos", "Zorvek1_Harmonicos", "Zorvek1_MaxDemanda", "Zorvek1_MaxMin",
    "Zorvek1_Modulos", "Zorvek1_Versiones",
    // quality
    "Zorvek1_Calidad_Visualizar_Timer", "Zorvek1_Terminar_Visualizar_Calidad",
    // basic configuration
    "Zorvek1_Configurar_Entradas", "Zorvek1_Configurar_Ethernet", "Zorvek1_Configurar_Reles",
    "Zorvek1_Terminar_Configuracion", "Zorvek1_Validar_Configuracion",
    // maximum demand
    "Zorvek1_Actualizar_Max_Demanda_Timer", "Zorvek1_Reset_Max_Demanda",
    "Zorvek1_Terminar_Max_Demanda", "Zorvek1_Validar_Max_Demanda",
    // Ethernet module
    "Zorvek1_Ethernet_Terminar", "Zorvek1_Ethernet_Timer", "Zorvek1_Ethernet_Validar",
    // energies and tariffs
    "Zorvek1_Actualizar_Energia_Timer", "Zorvek1_Borrar_Contadores_Energia",
    "Zorvek1_Borrar_Contadores_Horas", "Zorvek1_Terminar_Energias", "Zorvek1_Visualizar_Tarifas",
    "Zorvek1_Tarifas_Visualizar_Timer", "Zorvek1_Terminar_Tarifas",
    // events
    "Quorin_Zorvek1_Eventos_Timer", "Zorvek1_Eventos_Terminar",
    // harmonics
    "Zorvek1_Harmonicos_Modo_Grafico_Timer", "Zorvek1_Terminar_Harmonicos_Grafico",
    "Zorvek1_Harmonicos_Modo_Grafico", "Zorvek1_Harmonicos_Visualizar_Timer",
    "Zorvek1_Terminar_Harmonicos",
    // digital inputs
    "Quorin_Zorvek1_INPUTS_CambiaModoDI1", "Quorin_Zorvek1_INPUTS_CambiaModoDI2",
    "Zorvek1_Reset_Cont_Pulsos", "Zorvek1_Terminar_Config_Inputs",
    "Zorvek1_Validar_Config_Inputs",
    // maximum and minimum
    "Zorvek1_MaxMin_Visualizar_Timer", "Zorvek1_Reset_Max_Min", "Zorvek1_Terminar_Max_Min",
    // input/output view
    "Quorin_Zorvek1_ModulosTimer", "Zorvek1_Terminar_Modulos",
    // relay outputs
    "Zorvek1_ConfigRelesCambiaModo_DO1", "Zorvek1_ConfigRelesCambiaModo_DO2",
    "Zorvek1_ConfigRelesCambiaPulsoUnidades_DO1", "Zorvek1_ConfigRelesCambiaPulsoUnidades_DO2",
    "Zorvek1_ConfigRelesCambiaVarUnidades_DO1", "Zorvek1_ConfigRelesCambiaVarUnidades_DO2",
    "Zorvek1_Config_Cambia_Estado_DO1", "Zorvek1_Config_Cambia_Estado_DO2",
    "Zorvek1_Terminar_Config_Reles", "Zorvek1_Validar_Config_Reles",
    // firmware versions
    "Zorvek1_Terminar_Versiones",
};

}  // namespace

void RegisterPanelsToCome() {
  for (const char *name : kPanelsToCome)
    if (!IsCallbackRegistered(name)) RegisterCtrlCallback(name, NotAvailableYet);
}
