/*
 * Binds each callback name of the panel file to its function for the whole logger family: the
 * module panel, the historic and load-curve download panels, and their exports and clears.
 */
#include "panels/logger/logger_callbacks.h"

#include "panels/logger/historic_download.h"
#include "panels/logger/load_curve_download.h"
#include "panels/logger/logger_clear.h"
#include "panels/logger/logger_module.h"
#include "panels/logger/table_export.h"
#include "platform/ui/ui.h"

void RegisterLoggerCallbacks() {
  struct Nombre {
    const char *nombre;
    CtrlCallbackPtr funcion;
  };
  // Twenty name-function pairs, each string identical to its function's name. A static constexpr
  // table needs no setup at run time.
  static constexpr Nombre kNombres[] = {
      {"Zorvek1_Registrador", Zorvek1_Registrador},
      {"Zorvek1_Terminar_Registrador", Zorvek1_Terminar_Registrador},
      {"Zorvek1_Sincronizar_Hora_PC", Zorvek1_Sincronizar_Hora_PC},
      {"Zorvek1_Validar_Registrador", Zorvek1_Validar_Registrador},
      {"Zorvek1_Descarga_Eventos", Zorvek1_Descarga_Eventos},
      {"Zorvek1_Actualizar_Registrador", Zorvek1_Actualizar_Registrador},
      {"Zorvek1_Descarga_Registrador", Zorvek1_Descarga_Registrador},
      {"Zorvek1_Descargar_Historicos", Zorvek1_Descargar_Historicos},
      {"Zorvek1_Historicos_Cambiar_Regs", Zorvek1_Historicos_Cambiar_Regs},
      {"Zorvek1_Historicos_Cambiar_Fecha", Zorvek1_Historicos_Cambiar_Fecha},
      {"Zorvek1_Terminar_Historicos", Zorvek1_Terminar_Historicos},
      {"Zorvek1_Exportar_Historicos", Zorvek1_Exportar_Historicos},
      {"Zorvek1_Borrar_Historicos", Zorvek1_Borrar_Historicos},
      {"Zorvek1_Curva_Carga", Zorvek1_Curva_Carga},
      {"Zorvek1_Descargar_Curva_Carga", Zorvek1_Descargar_Curva_Carga},
      {"Zorvek1_Curva_Carga_Cambiar_Regs", Zorvek1_Curva_Carga_Cambiar_Regs},
      {"Zorvek1_Curva_Carga_Cambiar_Fecha", Zorvek1_Curva_Carga_Cambiar_Fecha},
      {"Zorvek1_Terminar_Curva_Carga", Zorvek1_Terminar_Curva_Carga},
      {"Zorvek1_Exportar_Curva_Carga", Zorvek1_Exportar_Curva_Carga},
      {"Zorvek1_Borrar_Curva_Carga", Zorvek1_Borrar_Curva_Carga},
  };
  // One registration per pair, in table order.
  for (const Nombre &n : kNombres) RegisterCtrlCallback(n.nombre, n.funcion);
}
