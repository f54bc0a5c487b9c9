// Callbacks that the panel file names for panels the program does not offer yet. They are
// bound to one function that does nothing, so the panel file loads whole.
#include "panels/panels_to_come.h"

#include "platform/ui/ui.h"

namespace {

int NotAvailableYet(int, int, int, void *, int, int) { return 0; }

constexpr const char *kPanelsToCome[] = {
    // opening buttons of the main panel
    "Zorvek1_Configuracion", "Zorvek1_Curva_Carga", "Zorvek1_Eventos", "Zorvek1_Modulos",
    "Zorvek1_Registrador", "Zorvek1_Versiones",
    // basic configuration
    "Zorvek1_Configurar_Entradas", "Zorvek1_Configurar_Ethernet", "Zorvek1_Configurar_Reles",
    "Zorvek1_Terminar_Configuracion", "Zorvek1_Validar_Configuracion",
    // logger module
    "Zorvek1_Actualizar_Registrador", "Zorvek1_Descarga_Eventos", "Zorvek1_Descarga_Registrador",
    "Zorvek1_Sincronizar_Hora_PC", "Zorvek1_Terminar_Registrador", "Zorvek1_Validar_Registrador",
    // Ethernet module
    "Zorvek1_Ethernet_Terminar", "Zorvek1_Ethernet_Timer", "Zorvek1_Ethernet_Validar",
    // events
    "Quorin_Zorvek1_Eventos_Timer", "Zorvek1_Eventos_Terminar",
    // historic records
    "Zorvek1_Borrar_Historicos", "Zorvek1_Descargar_Historicos", "Zorvek1_Exportar_Historicos",
    "Zorvek1_Historicos_Cambiar_Fecha", "Zorvek1_Historicos_Cambiar_Regs",
    "Zorvek1_Terminar_Historicos",
    // digital inputs
    "Quorin_Zorvek1_INPUTS_CambiaModoDI1", "Quorin_Zorvek1_INPUTS_CambiaModoDI2",
    "Zorvek1_Reset_Cont_Pulsos", "Zorvek1_Terminar_Config_Inputs",
    "Zorvek1_Validar_Config_Inputs",
    // load curve
    "Zorvek1_Borrar_Curva_Carga", "Zorvek1_Curva_Carga_Cambiar_Fecha",
    "Zorvek1_Curva_Carga_Cambiar_Regs", "Zorvek1_Descargar_Curva_Carga",
    "Zorvek1_Exportar_Curva_Carga", "Zorvek1_Terminar_Curva_Carga",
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
