// The panel file against the program: every panel, control number, kind and callback name
// the code relies on is in "Zorvek1.uir", and every name the file binds is a function of the
// program.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "meters/zorvek1/zorvek1_panels.h"
#include "platform/files/files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"

namespace {

// One control the code names directly: its panel and control constants, the CTRL_ kind the file
// must give it, and the exact callback name the file must bind to it.
struct Expected {
  int panel;
  int control;
  int kind;
  const char *callback;  // "" when the control has none
};

// Controls named one by one in the code, with the callback the file must bind to each.
const Expected kControls[] = {
    // main panel
    {PANEL_PRINCIPAL, PRINCIPAL_PUERTO, CTRL_RING, ""},
    {PANEL_PRINCIPAL, PRINCIPAL_IDENTIDAD, CTRL_NUMERIC, ""},
    {PANEL_PRINCIPAL, PRINCIPAL_IP, CTRL_STRING, ""},
    {PANEL_PRINCIPAL, PRINCIPAL_TCP_PUERTO, CTRL_NUMERIC, ""},
    {PANEL_PRINCIPAL, PRINCIPAL_VELOCIDAD, CTRL_RING, ""},
    {PANEL_PRINCIPAL, PRINCIPAL_MODO, CTRL_RING, ""},
    {PANEL_PRINCIPAL, PRINCIPAL_SWITCH, CTRL_BINARY_SWITCH, "Zorvek1_Seleccionar_Puerto"},
    {PANEL_PRINCIPAL, PRINCIPAL_SALIR, CTRL_COMMAND_BUTTON, "Terminar_Programa"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_CONFIGURACION, CTRL_COMMAND_BUTTON, "Zorvek1_Configuracion"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_TOMADATOS, CTRL_COMMAND_BUTTON, "Zorvek1_Toma_Datos"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_CURVA_CARGA, CTRL_COMMAND_BUTTON, "Zorvek1_Curva_Carga"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_EVENTOS, CTRL_COMMAND_BUTTON, "Zorvek1_Eventos"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_REGISTRADOR, CTRL_COMMAND_BUTTON, "Zorvek1_Registrador"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_DEMANDA, CTRL_COMMAND_BUTTON, "Zorvek1_MaxDemanda"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_MAXMIN, CTRL_COMMAND_BUTTON, "Zorvek1_MaxMin"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_CALIDAD, CTRL_COMMAND_BUTTON, "Zorvek1_Calidad"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_HARMONICOS, CTRL_COMMAND_BUTTON, "Zorvek1_Harmonicos"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_ENERGIAS, CTRL_COMMAND_BUTTON, "Zorvek1_Energias"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_MODULOS, CTRL_COMMAND_BUTTON, "Zorvek1_Modulos"},
    {PANEL_PRINCIPAL, PRINCIPAL_BOTON_VERSION, CTRL_COMMAND_BUTTON, "Zorvek1_Versiones"},
    // quality
    {PANEL_CALIDAD, CALIDAD_TEXTO_1, CTRL_TEXT_MSG, ""},
    {PANEL_CALIDAD, CALIDAD_TEXTO_2, CTRL_TEXT_MSG, ""},
    {PANEL_CALIDAD, CALIDAD_TEXTO_3, CTRL_TEXT_MSG, ""},
    {PANEL_CALIDAD, CALIDAD_TIMER, CTRL_TIMER, "Zorvek1_Calidad_Visualizar_Timer"},
    {PANEL_CALIDAD, CALIDAD_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Visualizar_Calidad"},
    // basic configuration
    {PANEL_CONFIGURACION, CONFIGURACION_AJUSTE_1, CTRL_NUMERIC, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_AJUSTE_2, CTRL_NUMERIC, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_AJUSTE_3, CTRL_NUMERIC, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_INTERVALO, CTRL_NUMERIC, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_VELOCIDAD, CTRL_RING, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_IDENTIDAD, CTRL_NUMERIC, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_PARIDAD, CTRL_RING, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_CONEXION, CTRL_RING, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_DEN_B, CTRL_NUMERIC, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_NUM_B, CTRL_NUMERIC, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_DEN_A, CTRL_NUMERIC, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_NUM_A, CTRL_NUMERIC, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_VARAUX_1, CTRL_RING, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_VARAUX_2, CTRL_RING, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_VARAUX_3, CTRL_RING, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_VARAUX_4, CTRL_RING, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_VARAUX_5, CTRL_RING, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_VARAUX_6, CTRL_RING, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_PASSWORD, CTRL_NUMERIC, ""},
    {PANEL_CONFIGURACION, CONFIGURACION_VALIDAR, CTRL_COMMAND_BUTTON,
     "Zorvek1_Validar_Configuracion"},
    {PANEL_CONFIGURACION, CONFIGURACION_BOTON_RELES, CTRL_COMMAND_BUTTON,
     "Zorvek1_Configurar_Reles"},
    {PANEL_CONFIGURACION, CONFIGURACION_BOTON_ENTRADAS, CTRL_COMMAND_BUTTON,
     "Zorvek1_Configurar_Entradas"},
    {PANEL_CONFIGURACION, CONFIGURACION_BOTON_ETHERNET, CTRL_COMMAND_BUTTON,
     "Zorvek1_Configurar_Ethernet"},
    {PANEL_CONFIGURACION, CONFIGURACION_CERRAR, CTRL_COMMAND_BUTTON,
     "Zorvek1_Terminar_Configuracion"},
    // maximum demand
    {PANEL_DEMANDA, DEMANDA_TEXTO_1, CTRL_TEXT_MSG, ""},
    {PANEL_DEMANDA, DEMANDA_TEXTO_2, CTRL_TEXT_MSG, ""},
    {PANEL_DEMANDA, DEMANDA_TEXTO_3, CTRL_TEXT_MSG, ""},
    {PANEL_DEMANDA, DEMANDA_AJUSTE_1, CTRL_NUMERIC, ""},
    {PANEL_DEMANDA, DEMANDA_AJUSTE_2, CTRL_NUMERIC, ""},
    {PANEL_DEMANDA, DEMANDA_AJUSTE_3, CTRL_NUMERIC, ""},
    {PANEL_DEMANDA, DEMANDA_TIMER, CTRL_TIMER, "Zorvek1_Actualizar_Max_Demanda_Timer"},
    {PANEL_DEMANDA, DEMANDA_VALIDAR, CTRL_COMMAND_BUTTON, "Zorvek1_Validar_Max_Demanda"},
    {PANEL_DEMANDA, DEMANDA_RESET, CTRL_COMMAND_BUTTON, "Zorvek1_Reset_Max_Demanda"},
    {PANEL_DEMANDA, DEMANDA_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Max_Demanda"},
    // logger module
    {PANEL_REGISTRADOR, REGISTRADOR_TIMER, CTRL_TIMER, "Zorvek1_Actualizar_Registrador"},
    {PANEL_REGISTRADOR, REGISTRADOR_ANIO, CTRL_NUMERIC, ""},
    {PANEL_REGISTRADOR, REGISTRADOR_MES, CTRL_NUMERIC, ""},
    {PANEL_REGISTRADOR, REGISTRADOR_DIA, CTRL_NUMERIC, ""},
    {PANEL_REGISTRADOR, REGISTRADOR_HORA, CTRL_NUMERIC, ""},
    {PANEL_REGISTRADOR, REGISTRADOR_MINUTO, CTRL_NUMERIC, ""},
    {PANEL_REGISTRADOR, REGISTRADOR_SEGUNDO, CTRL_NUMERIC, ""},
    {PANEL_REGISTRADOR, REGISTRADOR_TEXTO_FECHA, CTRL_TEXT_MSG, ""},
    {PANEL_REGISTRADOR, REGISTRADOR_TEXTO_HORA, CTRL_TEXT_MSG, ""},
    {PANEL_REGISTRADOR, REGISTRADOR_INTERVALO, CTRL_NUMERIC, ""},
    {PANEL_REGISTRADOR, REGISTRADOR_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Registrador"},
    {PANEL_REGISTRADOR, REGISTRADOR_HORA_PC, CTRL_COMMAND_BUTTON, "Zorvek1_Sincronizar_Hora_PC"},
    {PANEL_REGISTRADOR, REGISTRADOR_VALIDAR, CTRL_COMMAND_BUTTON, "Zorvek1_Validar_Registrador"},
    {PANEL_REGISTRADOR, REGISTRADOR_DESCARGA_EVENTOS, CTRL_COMMAND_BUTTON,
     "Zorvek1_Descarga_Eventos"},
    {PANEL_REGISTRADOR, REGISTRADOR_DESCARGA, CTRL_COMMAND_BUTTON, "Zorvek1_Descarga_Registrador"},
    // Ethernet module
    {PANEL_ETHERNET, ETHERNET_TIMER, CTRL_TIMER, "Zorvek1_Ethernet_Timer"},
    {PANEL_ETHERNET, ETHERNET_TCP_PUERTO, CTRL_NUMERIC, ""},
    {PANEL_ETHERNET, ETHERNET_IP_1, CTRL_NUMERIC, ""},
    {PANEL_ETHERNET, ETHERNET_IP_2, CTRL_NUMERIC, ""},
    {PANEL_ETHERNET, ETHERNET_IP_3, CTRL_NUMERIC, ""},
    {PANEL_ETHERNET, ETHERNET_IP_4, CTRL_NUMERIC, ""},
    {PANEL_ETHERNET, ETHERNET_IP2_1, CTRL_NUMERIC, ""},
    {PANEL_ETHERNET, ETHERNET_IP2_2, CTRL_NUMERIC, ""},
    {PANEL_ETHERNET, ETHERNET_IP2_3, CTRL_NUMERIC, ""},
    {PANEL_ETHERNET, ETHERNET_IP2_4, CTRL_NUMERIC, ""},
    {PANEL_ETHERNET, ETHERNET_AJUSTE_16BIT, CTRL_NUMERIC, ""},
    {PANEL_ETHERNET, ETHERNET_SWITCH, CTRL_BINARY_SWITCH, ""},
    {PANEL_ETHERNET, ETHERNET_VALIDAR, CTRL_COMMAND_BUTTON, "Zorvek1_Ethernet_Validar"},
    {PANEL_ETHERNET, ETHERNET_RELEER, CTRL_COMMAND_BUTTON, "Zorvek1_Ethernet_Releer"},
    {PANEL_ETHERNET, ETHERNET_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Ethernet_Terminar"},
    // energies and tariffs
    {PANEL_ENERGIAS, ENERGIAS_TIMER, CTRL_TIMER, "Zorvek1_Actualizar_Energia_Timer"},
    {PANEL_ENERGIAS, ENERGIAS_TEXTO_1, CTRL_TEXT_MSG, ""},
    {PANEL_ENERGIAS, ENERGIAS_TEXTO_2, CTRL_TEXT_MSG, ""},
    {PANEL_ENERGIAS, ENERGIAS_BORRAR_ENERGIA, CTRL_COMMAND_BUTTON,
     "Zorvek1_Borrar_Contadores_Energia"},
    {PANEL_ENERGIAS, ENERGIAS_BORRAR_HORAS, CTRL_COMMAND_BUTTON, "Zorvek1_Borrar_Contadores_Horas"},
    {PANEL_ENERGIAS, ENERGIAS_BOTON_TARIFAS, CTRL_COMMAND_BUTTON, "Zorvek1_Visualizar_Tarifas"},
    {PANEL_ENERGIAS, ENERGIAS_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Energias"},
    {PANEL_TARIFAS, TARIFAS_TABLA, CTRL_TABLE, ""},
    {PANEL_TARIFAS, TARIFAS_TIMER, CTRL_TIMER, "Zorvek1_Tarifas_Visualizar_Timer"},
    {PANEL_TARIFAS, TARIFAS_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Tarifas"},
    // events
    {PANEL_EVENTOS, EVENTOS_NUM_REGISTROS, CTRL_NUMERIC, ""},
    {PANEL_EVENTOS, EVENTOS_REG_1750, CTRL_NUMERIC, ""},
    {PANEL_EVENTOS, EVENTOS_TIMER, CTRL_TIMER, "Quorin_Zorvek1_Eventos_Timer"},
    {PANEL_EVENTOS, EVENTOS_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Eventos_Terminar"},
    // harmonics
    {PANEL_HARMGRAPH, HARMGRAPH_TIMER, CTRL_TIMER, "Zorvek1_Harmonicos_Modo_Grafico_Timer"},
    {PANEL_HARMGRAPH, HARMGRAPH_GRAFICO_V, CTRL_GRAPH, ""},
    {PANEL_HARMGRAPH, HARMGRAPH_GRAFICO_I, CTRL_GRAPH, ""},
    {PANEL_HARMGRAPH, HARMGRAPH_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Harmonicos_Grafico"},
    {PANEL_HARMONICOS, HARMONICOS_TABLA_THD, CTRL_TABLE, ""},
    {PANEL_HARMONICOS, HARMONICOS_TABLA_VALORES, CTRL_TABLE, ""},
    {PANEL_HARMONICOS, HARMONICOS_TABLA_ESPECTRO, CTRL_TABLE, ""},
    {PANEL_HARMONICOS, HARMONICOS_TIMER, CTRL_TIMER, "Zorvek1_Harmonicos_Visualizar_Timer"},
    {PANEL_HARMONICOS, HARMONICOS_BOTON_GRAFICO, CTRL_COMMAND_BUTTON,
     "Zorvek1_Harmonicos_Modo_Grafico"},
    {PANEL_HARMONICOS, HARMONICOS_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Harmonicos"},
    // about box
    {PANEL_ACERCADE, ACERCADE_EMPRESA, CTRL_TEXT_MSG, ""},
    {PANEL_ACERCADE, ACERCADE_PROGRAMA, CTRL_TEXT_MSG, ""},
    {PANEL_ACERCADE, ACERCADE_VERSION, CTRL_TEXT_MSG, ""},
    // historic records; the stop button has no callback: the download polls for its commit
    {PANEL_HISTORICOS, HISTORICOS_PARAR, CTRL_COMMAND_BUTTON, ""},
    {PANEL_HISTORICOS, HISTORICOS_DESCARGAR, CTRL_COMMAND_BUTTON, "Zorvek1_Descargar_Historicos"},
    {PANEL_HISTORICOS, HISTORICOS_EXPORTAR, CTRL_COMMAND_BUTTON, "Zorvek1_Exportar_Historicos"},
    {PANEL_HISTORICOS, HISTORICOS_BORRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Borrar_Historicos"},
    {PANEL_HISTORICOS, HISTORICOS_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Historicos"},
    {PANEL_HISTORICOS, HISTORICOS_TABLA, CTRL_TABLE, ""},
    {PANEL_HISTORICOS, HISTORICOS_NUMERO, CTRL_NUMERIC, ""},
    {PANEL_HISTORICOS, HISTORICOS_NUM_REGISTROS, CTRL_NUMERIC, ""},
    {PANEL_HISTORICOS, HISTORICOS_POR_FECHA, CTRL_BINARY_SWITCH,
     "Zorvek1_Historicos_Cambiar_Fecha"},
    {PANEL_HISTORICOS, HISTORICOS_POR_NUMERO, CTRL_BINARY_SWITCH,
     "Zorvek1_Historicos_Cambiar_Regs"},
    {PANEL_HISTORICOS, HISTORICOS_DIA_DESDE, CTRL_NUMERIC, ""},
    {PANEL_HISTORICOS, HISTORICOS_MES_DESDE, CTRL_NUMERIC, ""},
    {PANEL_HISTORICOS, HISTORICOS_ANIO_DESDE, CTRL_NUMERIC, ""},
    {PANEL_HISTORICOS, HISTORICOS_DIA_HASTA, CTRL_NUMERIC, ""},
    {PANEL_HISTORICOS, HISTORICOS_MES_HASTA, CTRL_NUMERIC, ""},
    {PANEL_HISTORICOS, HISTORICOS_ANIO_HASTA, CTRL_NUMERIC, ""},
    {PANEL_HISTORICOS, HISTORICOS_DIA_INICIO, CTRL_NUMERIC, ""},
    {PANEL_HISTORICOS, HISTORICOS_MES_INICIO, CTRL_NUMERIC, ""},
    {PANEL_HISTORICOS, HISTORICOS_ANIO_INICIO, CTRL_NUMERIC, ""},
    {PANEL_HISTORICOS, HISTORICOS_TEXTO_DESDE, CTRL_TEXT_MSG, ""},
    {PANEL_HISTORICOS, HISTORICOS_TEXTO_INICIO, CTRL_TEXT_MSG, ""},
    {PANEL_HISTORICOS, HISTORICOS_TEXTO_HASTA, CTRL_TEXT_MSG, ""},
    // digital inputs
    {PANEL_INPUTS, INPUTS_MODO_DI1, CTRL_RING, "Quorin_Zorvek1_INPUTS_CambiaModoDI1"},
    {PANEL_INPUTS, INPUTS_MODO_DI2, CTRL_RING, "Quorin_Zorvek1_INPUTS_CambiaModoDI2"},
    {PANEL_INPUTS, INPUTS_ESTADO_DI1, CTRL_LED, ""},
    {PANEL_INPUTS, INPUTS_ESTADO_DI2, CTRL_LED, ""},
    {PANEL_INPUTS, INPUTS_CONTADOR_DI1, CTRL_NUMERIC, ""},
    {PANEL_INPUTS, INPUTS_CONTADOR_DI2, CTRL_NUMERIC, ""},
    {PANEL_INPUTS, INPUTS_RESET_PULSOS, CTRL_COMMAND_BUTTON, "Zorvek1_Reset_Cont_Pulsos"},
    {PANEL_INPUTS, INPUTS_VALIDAR, CTRL_COMMAND_BUTTON, "Zorvek1_Validar_Config_Inputs"},
    {PANEL_INPUTS, INPUTS_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Config_Inputs"},
    // load curve
    {PANEL_CURVA_CARGA, CURVA_CARGA_PARAR, CTRL_COMMAND_BUTTON, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_DESCARGAR, CTRL_COMMAND_BUTTON,
     "Zorvek1_Descargar_Curva_Carga"},
    {PANEL_CURVA_CARGA, CURVA_CARGA_EXPORTAR, CTRL_COMMAND_BUTTON, "Zorvek1_Exportar_Curva_Carga"},
    {PANEL_CURVA_CARGA, CURVA_CARGA_BORRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Borrar_Curva_Carga"},
    {PANEL_CURVA_CARGA, CURVA_CARGA_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Curva_Carga"},
    {PANEL_CURVA_CARGA, CURVA_CARGA_TABLA, CTRL_TABLE, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_NUMERO, CTRL_NUMERIC, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_NUM_REGISTROS, CTRL_NUMERIC, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_POR_FECHA, CTRL_BINARY_SWITCH,
     "Zorvek1_Curva_Carga_Cambiar_Fecha"},
    {PANEL_CURVA_CARGA, CURVA_CARGA_POR_NUMERO, CTRL_BINARY_SWITCH,
     "Zorvek1_Curva_Carga_Cambiar_Regs"},
    {PANEL_CURVA_CARGA, CURVA_CARGA_DIA_DESDE, CTRL_NUMERIC, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_MES_DESDE, CTRL_NUMERIC, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_HORA_DESDE, CTRL_NUMERIC, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_DIA_HASTA, CTRL_NUMERIC, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_MES_HASTA, CTRL_NUMERIC, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_HORA_HASTA, CTRL_NUMERIC, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_DIA_INICIO, CTRL_NUMERIC, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_MES_INICIO, CTRL_NUMERIC, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_HORA_INICIO, CTRL_NUMERIC, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_TEXTO_HASTA, CTRL_TEXT_MSG, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_TEXTO_INICIO, CTRL_TEXT_MSG, ""},
    {PANEL_CURVA_CARGA, CURVA_CARGA_TEXTO_DESDE, CTRL_TEXT_MSG, ""},
    // maximum and minimum
    {PANEL_MAXMIN, MAXMIN_TIMER, CTRL_TIMER, "Zorvek1_MaxMin_Visualizar_Timer"},
    {PANEL_MAXMIN, MAXMIN_RESET, CTRL_COMMAND_BUTTON, "Zorvek1_Reset_Max_Min"},
    {PANEL_MAXMIN, MAXMIN_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Max_Min"},
    // input/output view: it only shows, so its rings and toggles carry no callbacks
    {PANEL_MODULOS, MODULOS_TIMER, CTRL_TIMER, "Quorin_Zorvek1_ModulosTimer"},
    {PANEL_MODULOS, MODULOS_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Modulos"},
    // relay outputs
    {PANEL_RELES, RELES_DO1.estado, CTRL_BINARY_SWITCH, "Zorvek1_Config_Cambia_Estado_DO1"},
    {PANEL_RELES, RELES_DO2.estado, CTRL_BINARY_SWITCH, "Zorvek1_Config_Cambia_Estado_DO2"},
    {PANEL_RELES, RELES_DO1.modo, CTRL_RING, "Zorvek1_ConfigRelesCambiaModo_DO1"},
    {PANEL_RELES, RELES_DO2.modo, CTRL_RING, "Zorvek1_ConfigRelesCambiaModo_DO2"},
    {PANEL_RELES, RELES_DO1.variable, CTRL_RING, "Zorvek1_ConfigRelesCambiaVarUnidades_DO1"},
    {PANEL_RELES, RELES_DO2.variable, CTRL_RING, "Zorvek1_ConfigRelesCambiaVarUnidades_DO2"},
    {PANEL_RELES, RELES_DO1.tipo_pulso, CTRL_RING, "Zorvek1_ConfigRelesCambiaPulsoUnidades_DO1"},
    {PANEL_RELES, RELES_DO2.tipo_pulso, CTRL_RING, "Zorvek1_ConfigRelesCambiaPulsoUnidades_DO2"},
    {PANEL_RELES, RELES_VALIDAR, CTRL_COMMAND_BUTTON, "Zorvek1_Validar_Config_Reles"},
    {PANEL_RELES, RELES_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Config_Reles"},
    // live readings
    {PANEL_TOMADATOS, TOMADATOS_TIMER, CTRL_TIMER, "Zorvek1_Toma_Datos_Timer"},
    {PANEL_TOMADATOS, TOMADATOS_TEXTO_TENSION, CTRL_TEXT_MSG, ""},
    {PANEL_TOMADATOS, TOMADATOS_TEXTO_CORRIENTE, CTRL_TEXT_MSG, ""},
    {PANEL_TOMADATOS, TOMADATOS_TEXTO_POTENCIA, CTRL_TEXT_MSG, ""},
    {PANEL_TOMADATOS, TOMADATOS_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Toma_Datos"},
    // firmware versions
    {PANEL_VERSION, VERSION_1, CTRL_STRING, ""},
    {PANEL_VERSION, VERSION_2, CTRL_STRING, ""},
    {PANEL_VERSION, VERSION_CERRAR, CTRL_COMMAND_BUTTON, "Zorvek1_Terminar_Versiones"},
};

// Controls the code reaches through a map of a record, all of one kind.
struct ExpectedMap {
  // Panel that every control in the list belongs to.
  int panel;
  // Control numbers taken from a map record, all checked for one kind.
  std::vector<int> controls;
  // The CTRL_ kind each listed control must have.
  int kind;
};

// Keeps the nonzero numbers in their order, so {5, 0, 7} gives {5, 7}; items a panel does not show
// are never looked up.
std::vector<int> Shown(std::span<const int> controls) {
  std::vector<int> shown;
  for (int c : controls)
    if (c != 0) shown.push_back(c);  // 0: an item the panel does not show
  return shown;
}

// Joins the event rows into one list in row order: two rows of kCamposEvento numbers give twice
// kCamposEvento entries. Unlike Shown it keeps zeros, so every field of every event row must be a
// control.
std::vector<int> Flatten(std::span<const std::array<int, kCamposEvento>> rows) {
  std::vector<int> all;
  for (const auto &row : rows) all.insert(all.end(), row.begin(), row.end());
  return all;
}

// Builds the kind checks for controls the code reaches through map records, not by name. Each
// entry pairs one panel with one kind, so a record whose fields have several kinds is split into
// several entries.
std::vector<ExpectedMap> Maps() {
  std::vector<ExpectedMap> maps = {
      {PANEL_TOMADATOS, Shown(TOMADATOS_VALORES), CTRL_NUMERIC},
      {PANEL_CALIDAD, Shown(CALIDAD_VALORES), CTRL_NUMERIC},
      {PANEL_DEMANDA, Shown(DEMANDA_VALORES), CTRL_NUMERIC},
      {PANEL_ENERGIAS, Shown(ENERGIAS_CONTADORES), CTRL_NUMERIC},
      {PANEL_MAXMIN, Shown(MAXMIN_VALORES), CTRL_NUMERIC},
      {PANEL_ETHERNET, Shown(ETHERNET_AJUSTES), CTRL_NUMERIC},
      {PANEL_EVENTOS, Flatten(EVENTOS_CAMPOS), CTRL_NUMERIC},
  };
  // Each hours counter shows its hours and its minutes as two numeric controls on the energies
  // panel.
  for (const auto &h : ENERGIAS_HORAS)
    maps.push_back({PANEL_ENERGIAS, {h.horas, h.minutos}, CTRL_NUMERIC});
  // The inputs panel and the modules panel use the same record shape for both digital inputs, so
  // one loop covers all four records, three entries each, twelve in all.
  for (const auto &[panel, in] : {std::pair{PANEL_INPUTS, INPUTS_DI1},
                                  {PANEL_INPUTS, INPUTS_DI2},
                                  {PANEL_MODULOS, MODULOS_DI1},
                                  {PANEL_MODULOS, MODULOS_DI2}}) {
    // State is shown as a LED, mode as a ring and the pulse count as a numeric.
    maps.push_back({panel, {in.estado}, CTRL_LED});
    maps.push_back({panel, {in.modo}, CTRL_RING});
    maps.push_back({panel, {in.contador}, CTRL_NUMERIC});
  }
  // Likewise for the relay outputs on the relays and modules panels: four entries per output,
  // sixteen in all.
  for (const auto &[panel, o] : {std::pair{PANEL_RELES, RELES_DO1},
                                 {PANEL_RELES, RELES_DO2},
                                 {PANEL_MODULOS, MODULOS_DO1},
                                 {PANEL_MODULOS, MODULOS_DO2}}) {
    maps.push_back({panel, {o.estado}, CTRL_BINARY_SWITCH});
    // The fields that hold a choice must be rings.
    maps.push_back({panel, {o.modo, o.tipo_pulso, o.variable, o.prefijo1, o.prefijo2}, CTRL_RING});
    maps.push_back(
        {panel,
         {o.tiempo, o.peso_pulso, o.umbral1, o.umbral2, o.decimas, o.entero, o.valor_unico},
         CTRL_NUMERIC});
    // The companion and unit fields are text messages shown beside the numerics.
    maps.push_back({panel,
                    {o.tiempo_companero, o.unidad_pulso, o.unidad1, o.unidad2, o.umbrales_companero,
                     o.valor_unico_companero},
                    CTRL_TEXT_MSG});
  }
  return maps;
}

// What the panel file itself says, read with Qt's JSON reader.
struct FileFacts {
  std::vector<std::string> callbacks;  // every callback name, wherever it is bound
  // Panel number to its panel callback name; a missing "callback" key gives an empty string.
  std::map<int, std::string> panelCallback;
  // Panel number to its "close_control" value, 0 when the key is missing or not a number.
  std::map<int, int> closeControl;
};

// Reads the file straight from the project folder, not through the UI library, so the names
// checked are exactly what the file holds. A file that does not open returns empty facts; JSON
// that does not parse yields an empty root object and so empty facts too.
FileFacts ReadPanelFile() {
  FileFacts facts;
  QFile file(QString::fromStdString(JoinPath(GetProjectDir(), kPanelFile)));
  if (!file.open(QIODevice::ReadOnly)) return facts;
  // A document whose root is not an object also gives an empty object here, and the loop below
  // then finds no panels.
  const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
  // Records a callback only where the key is present, so unbound items add nothing; a present key
  // whose value is not a string records an empty name.
  auto note = [&](const QJsonObject &o) {
    if (o.contains("callback"))
      facts.callbacks.push_back(o.value("callback").toString().toStdString());
  };
  for (const auto &p : root.value("panels").toArray()) {
    const QJsonObject panel = p.toObject();
    // toInt gives 0 for a missing or non-numeric number, so such a panel is filed under 0.
    const int number = panel.value("number").toInt();
    note(panel);
    // Written for every panel, even one without a callback, so the map's size counts distinct
    // panel numbers; two panels sharing a number leave only the later one's values.
    facts.panelCallback[number] = panel.value("callback").toString().toStdString();
    facts.closeControl[number] = panel.value("close_control").toInt(0);
    // Panel, control and menu item callbacks all feed the same list, so one registration check
    // covers every place a name is bound.
    for (const auto &c : panel.value("controls").toArray()) note(c.toObject());
    // Menu items sit two levels down: menubar, then menus, then items.
    for (const auto &m : panel.value("menubar").toObject().value("menus").toArray())
      for (const auto &item : m.toObject().value("items").toArray()) note(item.toObject());
  }
  return facts;
}

// Reads the callback name bound to a control. The buffer starts empty, so a control with no
// callback compares equal to "".
std::string CtrlCallbackName(int panel, int control) {
  char name[128] = "";
  GetCtrlAttribute(panel, control, ATTR_CALLBACK_NAME, name, sizeof name);
  return name;
}

class PanelFileTest : public ::testing::Test {
 protected:
  // Resets the failed-call count so that UiTest_FailedCalls reports only this test's calls.
  void SetUp() override { UiTest_ResetFailedCalls(); }
  void TearDown() override {
    // Discards each panel this test loaded through Panel.
    for (auto &[number, handle] : loaded_) DiscardPanel(handle);
  }
  // The panel loaded once per test; 0 when it does not load.
  int Panel(int number) {
    auto it = loaded_.find(number);
    if (it != loaded_.end()) return it->second;
    const int handle = LoadPanel(0, kPanelFile, number);
    // Any handle not above 0 counts as a failure, and its value is printed in the message.
    EXPECT_GT(handle, 0) << "panel " << number << " does not load (" << handle << ")";
    return loaded_[number] = handle > 0 ? handle : 0;
  }
  // Panel number to handle, 0 for a panel that failed to load.
  std::map<int, int> loaded_;
};

// Every callback name found anywhere in the file must be registered by the program.
TEST_F(PanelFileTest, EveryCallbackNameInTheFileIsAFunctionOfTheProgram) {
  const FileFacts facts = ReadPanelFile();
  // Stops when nothing was read, so a missing or unparsable file cannot pass with nothing to
  // check.
  ASSERT_FALSE(facts.callbacks.empty()) << "no callbacks read from " << kPanelFile;
  std::string missing;
  // Gathers all unregistered names into one string, a space before each, so a single failure lists
  // them all.
  for (const auto &name : facts.callbacks)
    if (!IsCallbackRegistered(name.c_str())) missing += " " + name;
  EXPECT_EQ(missing, "") << "named in the panel file but not registered by the program";
}

// Each panel must load under both spellings of the file name and give the same panel number and
// title.
TEST_F(PanelFileTest, EveryPanelLoadsByBothSpellingsOfTheFileName) {
  for (int number = 1; number <= kNumPanels; ++number) {
    // The lower-case handle comes from the cache and stays there for TearDown.
    const int lower = Panel(number);
    // The upper-case spelling bypasses the cache and is discarded at the end of each pass.
    const int upper = LoadPanel(0, kPanelFileUpper, number);
    ASSERT_GT(upper, 0) << "panel " << number;
    int lowerNumber = 0, upperNumber = 0;
    GetPanelAttribute(lower, ATTR_PANEL_NUMBER, &lowerNumber);
    GetPanelAttribute(upper, ATTR_PANEL_NUMBER, &upperNumber);
    char lowerTitle[256] = "", upperTitle[256] = "";
    GetPanelAttribute(lower, ATTR_TITLE, lowerTitle, sizeof lowerTitle);
    GetPanelAttribute(upper, ATTR_TITLE, upperTitle, sizeof upperTitle);
    EXPECT_EQ(lowerNumber, number);
    EXPECT_EQ(upperNumber, number);
    EXPECT_STREQ(lowerTitle, upperTitle) << "panel " << number;
    DiscardPanel(upper);
  }
  // The number after the last panel must not load, so the file holds no panel numbered kNumPanels
  // + 1 that the loop above would miss.
  EXPECT_EQ(LoadPanel(0, kPanelFile, kNumPanels + 1), UIE_NO_SUCH_PANEL);
}

// Checks the kind and callback of each named control, then the kind of each control reached
// through a map.
TEST_F(PanelFileTest, ControlsTheCodeUsesHaveTheirKindAndCallback) {
  for (const Expected &e : kControls) {
    const int panel = Panel(e.panel);
    // A panel that failed to load was already reported by Panel; skipping it avoids one more
    // failure per control.
    if (panel == 0) continue;
    int kind = 0;
    // A nonzero return means the control is absent; continuing keeps the initial 0 in kind from
    // being compared.
    if (GetCtrlAttribute(panel, e.control, ATTR_CTRL_KIND, &kind) != 0) {
      ADD_FAILURE() << "panel " << e.panel << " has no control " << e.control;
      continue;
    }
    EXPECT_EQ(kind, e.kind) << "panel " << e.panel << " control " << e.control;
    // Compares the whole name, so an empty expected callback requires that the control has none
    // bound.
    EXPECT_EQ(CtrlCallbackName(panel, e.control), e.callback)
        << "panel " << e.panel << " control " << e.control;
  }
  // Controls reached through maps are checked for kind only; their callbacks are not compared.
  for (const ExpectedMap &m : Maps()) {
    const int panel = Panel(m.panel);
    if (panel == 0) continue;
    for (int control : m.controls) {
      int kind = 0;
      // Same absence handling as above: one failure per missing control, and no kind comparison
      // for it.
      if (GetCtrlAttribute(panel, control, ATTR_CTRL_KIND, &kind) != 0) {
        ADD_FAILURE() << "panel " << m.panel << " has no control " << control;
        continue;
      }
      EXPECT_EQ(kind, m.kind) << "panel " << m.panel << " control " << control;
    }
  }
}

// Each panel must be closable: either by its own panel callback or by a close button named in the
// file.
TEST_F(PanelFileTest, PanelsCloseThroughTheirPanelCallbackOrACloseButton) {
  const FileFacts facts = ReadPanelFile();
  // The number of distinct panel numbers read from the file must equal kNumPanels, so a missing
  // panel or a repeated number fails here.
  ASSERT_EQ(facts.panelCallback.size(), static_cast<std::size_t>(kNumPanels));
  for (int number = 1; number <= kNumPanels; ++number) {
    const int panel = Panel(number);
    if (panel == 0) continue;
    char name[128] = "";
    GetPanelAttribute(panel, ATTR_CALLBACK_NAME, name, sizeof name);
    // Only the main panel and the about panel have a panel callback, each with its own name; every
    // other panel must have none.
    const std::string expected = number == PANEL_PRINCIPAL  ? "panelCB"
                                 : number == PANEL_ACERCADE ? "Zorvek1_Terminar_Help"
                                                            : "";
    EXPECT_EQ(name, expected) << "panel " << number;
    // A panel with a panel callback closes through it and needs no close button.
    if (!expected.empty()) continue;
    // Every other panel must name in "close_control" a command button that has a callback.
    const int close = facts.closeControl.at(number);
    int kind = 0;
    // ASSERT ends the test on a missing close control, since the kind and callback checks after it
    // need the control.
    ASSERT_EQ(GetCtrlAttribute(panel, close, ATTR_CTRL_KIND, &kind), 0) << "panel " << number;
    EXPECT_EQ(kind, CTRL_COMMAND_BUTTON) << "panel " << number;
    EXPECT_NE(CtrlCallbackName(panel, close), "") << "panel " << number;
  }
}

TEST_F(PanelFileTest, MainPanelMenusCarryTheLanguageAndAboutItems) {
  const int panel = Panel(PANEL_PRINCIPAL);
  ASSERT_GT(panel, 0);
  // The main panel must have a menu bar; its handle is used for every item and menu lookup below.
  const int bar = GetPanelMenuBar(panel);
  ASSERT_GT(bar, 0);
  const std::pair<int, const char *> items[] = {
      {PRINCIPAL_MENU_IDIOMA_ESP, "Zorvek1_Cambia_Idioma_ESP"},
      {PRINCIPAL_MENU_IDIOMA_ENG, "Zorvek1_Cambia_Idioma_ENG"},
      {PRINCIPAL_MENU_IDIOMA_ALE, "Zorvek1_Cambia_Idioma_ALE"},
      {PRINCIPAL_MENU_IDIOMA_POR, "Zorvek1_Cambia_Idioma_POR"},
      {PRINCIPAL_MENU_IDIOMA_ITA, "Zorvek1_Cambia_Idioma_ITA"},
      {PRINCIPAL_MENU_ACERCADE_HELP, "Zorvek1_Pantalla_HELP"},
  };
  // Each language item and the help item must exist and carry exactly its callback.
  for (const auto &[item, callback] : items) {
    char name[128] = "";
    EXPECT_EQ(GetMenuBarAttribute(bar, item, ATTR_CALLBACK_NAME, name, sizeof name), 0);
    EXPECT_STREQ(name, callback);
  }
  // The captions are read only to show that both menus exist; their text is not compared, and one
  // buffer serves both reads.
  char caption[64] = "";
  EXPECT_EQ(
      GetMenuBarAttribute(bar, PRINCIPAL_MENU_IDIOMA, ATTR_MENU_NAME, caption, sizeof caption), 0);
  EXPECT_EQ(
      GetMenuBarAttribute(bar, PRINCIPAL_MENU_ACERCADE, ATTR_MENU_NAME, caption, sizeof caption),
      0);
  // No UI call in this test may have failed, including those whose results are not checked.
  EXPECT_EQ(UiTest_FailedCalls(), 0);
}

// The connection switch copies these controls into the link values, so their ranges bind.
TEST_F(PanelFileTest, MainPanelLinkSettingsOfferWhatTheLinkTakes) {
  const int panel = Panel(PANEL_PRINCIPAL);
  ASSERT_GT(panel, 0);
  int length = 0, items = 0, last = 0, sw = -1;
  EXPECT_EQ(GetCtrlAttribute(panel, PRINCIPAL_IP, ATTR_MAX_ENTRY_LENGTH, &length), 0);
  EXPECT_EQ(length, 15);  // the size of the IP address text of the link
  // Index items - 1 is the last entry of the port ring, and its value must be the TCP choice.
  GetNumListItems(panel, PRINCIPAL_PUERTO, &items);
  GetValueFromIndex(panel, PRINCIPAL_PUERTO, items - 1, &last);
  EXPECT_EQ(last, PRINCIPAL_PUERTO_TCP);
  EXPECT_EQ(SetCtrlVal(panel, PRINCIPAL_VELOCIDAD, 115200), 0);  // the baud rate itself
  // Each of the modes 0 to 3 must be accepted by the mode ring.
  for (int mode = 0; mode <= 3; ++mode) EXPECT_EQ(SetCtrlVal(panel, PRINCIPAL_MODO, mode), 0);
  // sw starts at -1, so a read that writes nothing cannot pass as 0; the switch must start off.
  GetCtrlVal(panel, PRINCIPAL_SWITCH, &sw);
  EXPECT_EQ(sw, 0);
  // A meter identity is a Modbus address, 1 to 247: the control holds no other.
  for (auto [set, held] : {std::pair{1, 1}, {247, 247}, {0, 1}, {248, 247}, {-3, 1}, {300, 247}}) {
    int identity = -1;
    SetCtrlVal(panel, PRINCIPAL_IDENTIDAD, set);
    GetCtrlVal(panel, PRINCIPAL_IDENTIDAD, &identity);
    EXPECT_EQ(identity, held) << "set " << set;
  }
  // Requires that no call here counted as failed, the out-of-range identity sets included.
  EXPECT_EQ(UiTest_FailedCalls(), 0);
}

// Each of the twelve listed timers must start disabled with a positive interval; the live readings
// timer must fire every 1.0 second.
TEST_F(PanelFileTest, TimersStartOffAndLiveReadingsTickEverySecond) {
  struct Timer {
    int panel, control;
  };
  const Timer timers[] = {
      {PANEL_CALIDAD, CALIDAD_TIMER},         {PANEL_DEMANDA, DEMANDA_TIMER},
      {PANEL_REGISTRADOR, REGISTRADOR_TIMER}, {PANEL_ETHERNET, ETHERNET_TIMER},
      {PANEL_ENERGIAS, ENERGIAS_TIMER},       {PANEL_EVENTOS, EVENTOS_TIMER},
      {PANEL_HARMGRAPH, HARMGRAPH_TIMER},     {PANEL_HARMONICOS, HARMONICOS_TIMER},
      {PANEL_MAXMIN, MAXMIN_TIMER},           {PANEL_MODULOS, MODULOS_TIMER},
      {PANEL_TARIFAS, TARIFAS_TIMER},         {PANEL_TOMADATOS, TOMADATOS_TIMER}};
  for (const Timer &t : timers) {
    const int panel = Panel(t.panel);
    if (panel == 0) continue;
    // enabled starts at -1, so an unwritten value cannot pass as 0.
    int enabled = -1;
    double interval = 0;
    GetCtrlAttribute(panel, t.control, ATTR_ENABLED, &enabled);
    GetCtrlAttribute(panel, t.control, ATTR_INTERVAL, &interval);
    EXPECT_EQ(enabled, 0) << "panel " << t.panel;
    // A zero or negative interval fails, whatever the panel.
    EXPECT_GT(interval, 0.0) << "panel " << t.panel;
    if (t.panel == PANEL_TOMADATOS) {
      // EXPECT_DOUBLE_EQ tolerates rounding in the stored interval.
      EXPECT_DOUBLE_EQ(interval, 1.0);
    }
  }
  // No attribute read on any timer may have counted as a failed call.
  EXPECT_EQ(UiTest_FailedCalls(), 0);
}

}  // namespace
