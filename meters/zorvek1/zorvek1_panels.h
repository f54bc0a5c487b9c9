// Panel and control numbers of the panel file "Zorvek1.uir". The numbers bind the program to
// the file: a control is reached as (panel handle, control number), and a panel is loaded by its
// number. Names follow PANELNAME_ROLE.
#pragma once

#include <array>

inline constexpr const char *kPanelFile = "Zorvek1.uir";
// Some openers name the file in capitals; the run time matches the name ignoring case.
inline constexpr const char *kPanelFileUpper = "Zorvek1.UIR";

// ---- panels ----------------------------------------------------------------------------
inline constexpr int PANEL_PRINCIPAL = 1;
inline constexpr int PANEL_CALIDAD = 2;
inline constexpr int PANEL_CONFIGURACION = 3;
inline constexpr int PANEL_DEMANDA = 4;
inline constexpr int PANEL_REGISTRADOR = 5;
inline constexpr int PANEL_ETHERNET = 6;
inline constexpr int PANEL_ENERGIAS = 7;
inline constexpr int PANEL_EVENTOS = 8;
inline constexpr int PANEL_HARMGRAPH = 9;
inline constexpr int PANEL_HARMONICOS = 10;
inline constexpr int PANEL_ACERCADE = 11;
inline constexpr int PANEL_HISTORICOS = 12;
inline constexpr int PANEL_INPUTS = 13;
inline constexpr int PANEL_CURVA_CARGA = 14;
inline constexpr int PANEL_MAXMIN = 15;
inline constexpr int PANEL_MODULOS = 16;
inline constexpr int PANEL_RELES = 17;
inline constexpr int PANEL_TARIFAS = 18;
inline constexpr int PANEL_TOMADATOS = 19;
inline constexpr int PANEL_VERSION = 20;
inline constexpr int kNumPanels = 20;

// One digital input, as shown by the inputs panel and by the input/output view.
struct ControlesEntrada {
  int estado;    // LED, 0/1
  int modo;      // ring, modes 0 to 4
  int contador;  // pulse counter
};

// One relay output, as shown by the relay panel and by the input/output view. The companions
// are captions dimmed together with the fields they belong to.
struct ControlesSalidaRele {
  int estado;            // binary switch; its label and image show the contact
  int modo;              // ring, modes 0 to 3
  int tiempo;            // seconds, one decimal
  int tiempo_companero;  // caption of the time
  int tipo_pulso;        // ring, pulse types 0 to 3
  int peso_pulso;        // pulses, 16-bit
  int unidad_pulso;      // text message: "Wh/pul" or "varh/pul"
  int variable;          // ring, variable codes 0 to 50
  int umbral1;
  int prefijo1;  // ring: 0, 3 (k) or 6 (M)
  int unidad1;   // text message
  int umbral2;
  int prefijo2;
  int unidad2;
  int decimas;  // tenths field
  int entero;   // integer field
  int umbrales_companero;
  int valor_unico;  // the single 32-bit value of code 50
  int valor_unico_companero;
};

// ---- PANEL_PRINCIPAL -------------------------------------------------------------------
inline constexpr int PRINCIPAL_PUERTO = 2;
inline constexpr int PRINCIPAL_IDENTIDAD = 3;
inline constexpr int PRINCIPAL_IP = 4;
inline constexpr int PRINCIPAL_TCP_PUERTO = 5;
inline constexpr int PRINCIPAL_SALIR = 6;
inline constexpr int PRINCIPAL_BOTON_CONFIGURACION = 7;
inline constexpr int PRINCIPAL_BOTON_TOMADATOS = 8;
inline constexpr int PRINCIPAL_BOTON_CURVA_CARGA = 9;
inline constexpr int PRINCIPAL_BOTON_EVENTOS = 10;
inline constexpr int PRINCIPAL_BOTON_REGISTRADOR = 11;
inline constexpr int PRINCIPAL_BOTON_DEMANDA = 12;
inline constexpr int PRINCIPAL_BOTON_MAXMIN = 13;
inline constexpr int PRINCIPAL_BOTON_CALIDAD = 14;
inline constexpr int PRINCIPAL_BOTON_HARMONICOS = 15;
inline constexpr int PRINCIPAL_BOTON_ENERGIAS = 16;
inline constexpr int PRINCIPAL_BOTON_MODULOS = 17;
inline constexpr int PRINCIPAL_BOTON_VERSION = 18;
inline constexpr int PRINCIPAL_VELOCIDAD = 19;
inline constexpr int PRINCIPAL_MODO = 20;
inline constexpr int PRINCIPAL_SWITCH = 21;

// Menu bar of the main panel: menus and items share one numbering.
inline constexpr int PRINCIPAL_MENU_IDIOMA = 2;
inline constexpr int PRINCIPAL_MENU_IDIOMA_ESP = 3;
inline constexpr int PRINCIPAL_MENU_IDIOMA_ENG = 4;
inline constexpr int PRINCIPAL_MENU_IDIOMA_ALE = 5;
inline constexpr int PRINCIPAL_MENU_IDIOMA_POR = 6;
inline constexpr int PRINCIPAL_MENU_IDIOMA_ITA = 7;
inline constexpr int PRINCIPAL_MENU_ACERCADE = 8;
inline constexpr int PRINCIPAL_MENU_ACERCADE_HELP = 9;
// The port selector's value for the TCP link.
inline constexpr int PRINCIPAL_PUERTO_TCP = 99;

// ---- PANEL_CALIDAD ---------------------------------------------------------------------
inline constexpr int CALIDAD_TEXTO_2 = 16;
inline constexpr int CALIDAD_TEXTO_1 = 17;
inline constexpr int CALIDAD_TEXTO_3 = 19;
inline constexpr int CALIDAD_TIMER = 22;
inline constexpr int CALIDAD_CERRAR = 23;
// Value control of each item of the quality record; 0: the item is not shown.
inline constexpr std::array<int, 15> CALIDAD_VALORES = {7,  3,  2, 6,  5,  4, 15, 14,
                                                        13, 12, 0, 11, 10, 9, 8};

// ---- PANEL_CONFIGURACION ---------------------------------------------------------------
inline constexpr int CONFIGURACION_AJUSTE_1 = 3;
inline constexpr int CONFIGURACION_AJUSTE_2 = 4;
inline constexpr int CONFIGURACION_AJUSTE_3 = 5;
inline constexpr int CONFIGURACION_INTERVALO = 6;
inline constexpr int CONFIGURACION_VELOCIDAD = 7;
inline constexpr int CONFIGURACION_IDENTIDAD = 8;
inline constexpr int CONFIGURACION_PARIDAD = 9;
inline constexpr int CONFIGURACION_CONEXION = 13;
inline constexpr int CONFIGURACION_DEN_B = 14;
inline constexpr int CONFIGURACION_NUM_B = 15;
inline constexpr int CONFIGURACION_DEN_A = 16;
inline constexpr int CONFIGURACION_NUM_A = 17;
inline constexpr int CONFIGURACION_VARAUX_6 = 19;
inline constexpr int CONFIGURACION_VARAUX_5 = 20;
inline constexpr int CONFIGURACION_VARAUX_4 = 21;
inline constexpr int CONFIGURACION_VARAUX_3 = 22;
inline constexpr int CONFIGURACION_VARAUX_2 = 23;
inline constexpr int CONFIGURACION_VARAUX_1 = 24;
inline constexpr int CONFIGURACION_PASSWORD = 25;
inline constexpr int CONFIGURACION_VALIDAR = 26;
inline constexpr int CONFIGURACION_BOTON_RELES = 27;
inline constexpr int CONFIGURACION_BOTON_ENTRADAS = 28;
inline constexpr int CONFIGURACION_BOTON_ETHERNET = 29;
inline constexpr int CONFIGURACION_CERRAR = 30;

// ---- PANEL_DEMANDA ---------------------------------------------------------------------
inline constexpr int DEMANDA_TEXTO_1 = 21;
inline constexpr int DEMANDA_TEXTO_2 = 22;
inline constexpr int DEMANDA_AJUSTE_3 = 23;
inline constexpr int DEMANDA_AJUSTE_2 = 24;
inline constexpr int DEMANDA_TEXTO_3 = 27;
inline constexpr int DEMANDA_AJUSTE_1 = 28;
inline constexpr int DEMANDA_TIMER = 31;
inline constexpr int DEMANDA_VALIDAR = 32;
inline constexpr int DEMANDA_RESET = 33;
inline constexpr int DEMANDA_CERRAR = 34;
// Value control of each item of the maximum-demand record; 0: the item is not shown.
inline constexpr std::array<int, 22> DEMANDA_VALORES = {8,  7,  6,  5, 4, 3,  0,  0,  20, 19, 18,
                                                        17, 16, 15, 0, 0, 14, 13, 12, 11, 10, 9};
// The three settings, items 1 to 3 of the maximum-demand settings (registers 2073-2075).
inline constexpr std::array<int, 3> DEMANDA_AJUSTES = {DEMANDA_AJUSTE_1, DEMANDA_AJUSTE_2,
                                                       DEMANDA_AJUSTE_3};

// ---- PANEL_REGISTRADOR -----------------------------------------------------------------
inline constexpr int REGISTRADOR_TIMER = 4;
inline constexpr int REGISTRADOR_ANIO = 5;
inline constexpr int REGISTRADOR_MES = 6;
inline constexpr int REGISTRADOR_SEGUNDO = 7;
inline constexpr int REGISTRADOR_MINUTO = 8;
inline constexpr int REGISTRADOR_HORA = 9;
inline constexpr int REGISTRADOR_DIA = 10;
inline constexpr int REGISTRADOR_TEXTO_FECHA = 11;
inline constexpr int REGISTRADOR_TEXTO_HORA = 15;
inline constexpr int REGISTRADOR_INTERVALO = 16;
inline constexpr int REGISTRADOR_CERRAR = 17;
inline constexpr int REGISTRADOR_HORA_PC = 18;
inline constexpr int REGISTRADOR_VALIDAR = 19;
inline constexpr int REGISTRADOR_DESCARGA_EVENTOS = 20;
inline constexpr int REGISTRADOR_DESCARGA = 21;

// ---- PANEL_ETHERNET --------------------------------------------------------------------
inline constexpr int ETHERNET_TIMER = 4;
inline constexpr int ETHERNET_TCP_PUERTO = 5;
inline constexpr int ETHERNET_IP2_4 = 20;
inline constexpr int ETHERNET_IP2_3 = 21;
inline constexpr int ETHERNET_IP2_2 = 22;
inline constexpr int ETHERNET_IP2_1 = 23;
inline constexpr int ETHERNET_IP_4 = 24;
inline constexpr int ETHERNET_IP_3 = 25;
inline constexpr int ETHERNET_IP_2 = 26;
inline constexpr int ETHERNET_IP_1 = 27;
inline constexpr int ETHERNET_AJUSTE_16BIT = 28;
inline constexpr int ETHERNET_SWITCH = 29;
inline constexpr int ETHERNET_VALIDAR = 30;
inline constexpr int ETHERNET_CERRAR = 31;
// Offered after a failed read of the module: arms the timer for another read.
inline constexpr int ETHERNET_RELEER = 32;
// The fourteen one-byte settings, in the order of bytes 4 to 17 of the module block.
inline constexpr std::array<int, 14> ETHERNET_AJUSTES = {19, 18, 17, 16, 15, 14, 13,
                                                         12, 11, 10, 9,  8,  7,  6};

// ---- PANEL_ENERGIAS --------------------------------------------------------------------
inline constexpr int ENERGIAS_BORRAR_HORAS = 2;
inline constexpr int ENERGIAS_BORRAR_ENERGIA = 3;
inline constexpr int ENERGIAS_TIMER = 5;
inline constexpr int ENERGIAS_BOTON_TARIFAS = 30;
inline constexpr int ENERGIAS_TEXTO_1 = 32;
inline constexpr int ENERGIAS_TEXTO_2 = 34;
inline constexpr int ENERGIAS_CERRAR = 37;
// Energy counters in the order of the energies record (items 0 to 8, then 11 to 19).
inline constexpr std::array<int, 18> ENERGIAS_CONTADORES = {23, 21, 20, 15, 22, 19, 18, 17, 16,
                                                            14, 12, 11, 6,  13, 10, 9,  8,  7};
struct ControlesContadorHoras {
  int item;  // item of the energies record, seconds
  int horas;
  int minutos;
};
inline constexpr std::array<ControlesContadorHoras, 4> ENERGIAS_HORAS = {
    {{9, 28, 36}, {10, 29, 35}, {20, 25, 24}, {21, 27, 26}}};

// ---- PANEL_EVENTOS ---------------------------------------------------------------------
inline constexpr int EVENTOS_NUM_REGISTROS = 3;
inline constexpr int EVENTOS_REG_1750 = 4;
inline constexpr int EVENTOS_TIMER = 58;
inline constexpr int EVENTOS_CERRAR = 59;
// Fields f1 to f7 of each of the six events of the event block.
inline constexpr int kCamposEvento = 7;
inline constexpr std::array<std::array<int, kCamposEvento>, 6> EVENTOS_CAMPOS = {{
    {49, 50, 51, 48, 46, 45, 44},
    {41, 42, 43, 40, 38, 37, 36},
    {33, 34, 35, 32, 30, 29, 28},
    {25, 26, 27, 24, 22, 21, 20},
    {17, 18, 19, 16, 14, 13, 12},
    {9, 10, 11, 8, 7, 6, 5},
}};

// ---- PANEL_HARMGRAPH -------------------------------------------------------------------
inline constexpr int HARMGRAPH_TIMER = 3;
inline constexpr int HARMGRAPH_GRAFICO_I = 4;
inline constexpr int HARMGRAPH_GRAFICO_V = 5;
inline constexpr int HARMGRAPH_CERRAR = 6;

// ---- PANEL_HARMONICOS ------------------------------------------------------------------
inline constexpr int HARMONICOS_TABLA_THD = 3;
inline constexpr int HARMONICOS_TABLA_VALORES = 4;
inline constexpr int HARMONICOS_TABLA_ESPECTRO = 5;
inline constexpr int HARMONICOS_TIMER = 7;
inline constexpr int HARMONICOS_BOTON_GRAFICO = 8;
inline constexpr int HARMONICOS_CERRAR = 9;

// ---- PANEL_ACERCADE --------------------------------------------------------------------
inline constexpr int ACERCADE_EMPRESA = 3;
inline constexpr int ACERCADE_PROGRAMA = 4;
inline constexpr int ACERCADE_VERSION = 5;

// ---- PANEL_HISTORICOS ------------------------------------------------------------------
inline constexpr int HISTORICOS_PARAR = 2;
inline constexpr int HISTORICOS_DESCARGAR = 3;
inline constexpr int HISTORICOS_EXPORTAR = 4;
inline constexpr int HISTORICOS_BORRAR = 5;
inline constexpr int HISTORICOS_CERRAR = 6;
inline constexpr int HISTORICOS_TABLA = 7;
inline constexpr int HISTORICOS_NUMERO = 8;
inline constexpr int HISTORICOS_NUM_REGISTROS = 9;
inline constexpr int HISTORICOS_POR_FECHA = 10;
inline constexpr int HISTORICOS_POR_NUMERO = 11;
inline constexpr int HISTORICOS_ANIO_HASTA = 12;
inline constexpr int HISTORICOS_MES_HASTA = 15;
inline constexpr int HISTORICOS_DIA_HASTA = 16;
inline constexpr int HISTORICOS_ANIO_DESDE = 17;
inline constexpr int HISTORICOS_MES_DESDE = 20;
inline constexpr int HISTORICOS_DIA_DESDE = 21;
inline constexpr int HISTORICOS_ANIO_INICIO = 22;
inline constexpr int HISTORICOS_MES_INICIO = 25;
inline constexpr int HISTORICOS_DIA_INICIO = 26;
inline constexpr int HISTORICOS_TEXTO_DESDE = 27;
inline constexpr int HISTORICOS_TEXTO_INICIO = 28;
inline constexpr int HISTORICOS_TEXTO_HASTA = 29;

// ---- PANEL_INPUTS ----------------------------------------------------------------------
inline constexpr int INPUTS_MODO_DI2 = 3;
inline constexpr int INPUTS_MODO_DI1 = 4;
inline constexpr int INPUTS_ESTADO_DI1 = 5;
inline constexpr int INPUTS_CONTADOR_DI2 = 6;
inline constexpr int INPUTS_CONTADOR_DI1 = 7;
inline constexpr int INPUTS_RESET_PULSOS = 8;
inline constexpr int INPUTS_ESTADO_DI2 = 10;
inline constexpr int INPUTS_VALIDAR = 11;
inline constexpr int INPUTS_CERRAR = 12;
inline constexpr ControlesEntrada INPUTS_DI1 = {5, 4, 7};
inline constexpr ControlesEntrada INPUTS_DI2 = {10, 3, 6};

// ---- PANEL_CURVA_CARGA -----------------------------------------------------------------
inline constexpr int CURVA_CARGA_PARAR = 2;
inline constexpr int CURVA_CARGA_DESCARGAR = 3;
inline constexpr int CURVA_CARGA_EXPORTAR = 4;
inline constexpr int CURVA_CARGA_BORRAR = 5;
inline constexpr int CURVA_CARGA_CERRAR = 6;
inline constexpr int CURVA_CARGA_TABLA = 7;
inline constexpr int CURVA_CARGA_NUMERO = 8;
inline constexpr int CURVA_CARGA_NUM_REGISTROS = 9;
inline constexpr int CURVA_CARGA_POR_FECHA = 10;
inline constexpr int CURVA_CARGA_POR_NUMERO = 11;
inline constexpr int CURVA_CARGA_HORA_HASTA = 12;
inline constexpr int CURVA_CARGA_MES_HASTA = 13;
inline constexpr int CURVA_CARGA_DIA_HASTA = 14;
inline constexpr int CURVA_CARGA_HORA_DESDE = 15;
inline constexpr int CURVA_CARGA_MES_DESDE = 16;
inline constexpr int CURVA_CARGA_DIA_DESDE = 17;
inline constexpr int CURVA_CARGA_HORA_INICIO = 18;
inline constexpr int CURVA_CARGA_MES_INICIO = 19;
inline constexpr int CURVA_CARGA_DIA_INICIO = 20;
inline constexpr int CURVA_CARGA_TEXTO_HASTA = 21;
inline constexpr int CURVA_CARGA_TEXTO_INICIO = 22;
inline constexpr int CURVA_CARGA_TEXTO_DESDE = 23;

// ---- PANEL_MAXMIN ----------------------------------------------------------------------
inline constexpr int MAXMIN_TIMER = 82;
inline constexpr int MAXMIN_RESET = 83;
inline constexpr int MAXMIN_CERRAR = 84;
// Value control of each item of the maximum and minimum record.
inline constexpr std::array<int, 54> MAXMIN_VALORES = {
    72, 71, 70, 66, 65, 64, 61, 48, 47, 46, 60, 59, 58, 55, 57, 56, 54, 52,
    53, 51, 50, 49, 45, 44, 63, 62, 43, 33, 32, 31, 27, 26, 25, 22, 9,  8,
    7,  21, 20, 19, 16, 18, 17, 15, 13, 14, 12, 11, 10, 6,  5,  24, 23, 4};

// ---- PANEL_MODULOS ---------------------------------------------------------------------
inline constexpr int MODULOS_MODO_DI2 = 3;
inline constexpr int MODULOS_MODO_DI1 = 4;
inline constexpr int MODULOS_ESTADO_DI1 = 5;
inline constexpr int MODULOS_CONTADOR_DI2 = 6;
inline constexpr int MODULOS_CONTADOR_DI1 = 7;
inline constexpr int MODULOS_ESTADO_DI2 = 10;
inline constexpr int MODULOS_CERRAR = 50;
inline constexpr int MODULOS_TIMER = 54;
inline constexpr ControlesEntrada MODULOS_DI1 = {5, 4, 7};
inline constexpr ControlesEntrada MODULOS_DI2 = {10, 3, 6};
inline constexpr ControlesSalidaRele MODULOS_DO1 = {47, 11, 14, 48, 21, 29, 34, 31, 37, 41,
                                                    32, 36, 40, 39, 35, 38, 45, 30, 33};
inline constexpr ControlesSalidaRele MODULOS_DO2 = {42, 8,  12, 49, 13, 15, 27, 17, 23, 28,
                                                    18, 22, 26, 25, 20, 24, 46, 16, 19};

// ---- PANEL_RELES -----------------------------------------------------------------------
inline constexpr int RELES_CERRAR = 45;
inline constexpr int RELES_VALIDAR = 46;
inline constexpr ControlesSalidaRele RELES_DO1 = {42, 4,  7,  43, 14, 22, 29, 26, 32, 36,
                                                  27, 31, 35, 34, 30, 33, 40, 25, 28};
inline constexpr ControlesSalidaRele RELES_DO2 = {37, 3,  5,  44, 6,  8,  20, 10, 16, 21,
                                                  11, 15, 19, 18, 13, 17, 41, 9,  12};

// ---- PANEL_TARIFAS ---------------------------------------------------------------------
inline constexpr int TARIFAS_TABLA = 3;
inline constexpr int TARIFAS_TIMER = 4;
inline constexpr int TARIFAS_CERRAR = 5;

// ---- PANEL_TOMADATOS -------------------------------------------------------------------
inline constexpr int TOMADATOS_TEXTO_TENSION = 5;
inline constexpr int TOMADATOS_TIMER = 6;
inline constexpr int TOMADATOS_TEXTO_POTENCIA = 19;
inline constexpr int TOMADATOS_TEXTO_CORRIENTE = 20;
inline constexpr int TOMADATOS_CERRAR = 45;
// Value control of each item of the instantaneous-values record (V1, V2, V3, V12, V23, V31,
// IL1, IL2, IL3, IFN, P1, P2, P3, P123, Q1, Q2, Q3, Q123, S1, S2, S3, S123, PF1, PF2, PF3, PF,
// FR, VFMEDIA, VLMEDIA, IMEDIA).
inline constexpr std::array<int, 30> TOMADATOS_VALORES = {7,  8,  12, 2,  3,  4,  18, 17, 16, 15,
                                                          44, 37, 30, 25, 43, 36, 29, 24, 42, 35,
                                                          28, 23, 41, 34, 27, 22, 9,  11, 10, 14};

// ---- PANEL_VERSION ---------------------------------------------------------------------
inline constexpr int VERSION_2 = 3;
inline constexpr int VERSION_1 = 4;
inline constexpr int VERSION_CERRAR = 5;
