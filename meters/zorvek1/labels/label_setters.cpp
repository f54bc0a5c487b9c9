/*
 * Holds one step table per panel and hands it, with the panel and the text table, to
 * ApplyLabelSteps; every number in a step is an index into that text table. A Title step sets the
 * panel's title, Label a control's caption, Value a text control's contents, Ring a list's items,
 * Menu a menu-bar entry, and OnText or OffText a switch's two states. Several panels share one
 * table, and the events setter applies none.
 */
#include "meters/zorvek1/labels/label_setters.h"

#include "meters/common/label_steps.h"
#include "meters/zorvek1/zorvek1_panels.h"

namespace {

// The five input modes, item and value 0 to 4: state, pulses, 410, tariffs, maximum demand.
constexpr int kInputModes[] = {300, 72, 410, 92, 319};

// Menu steps use the menu bar's own numbering, which overlaps control numbers (menu 2 and
// PRINCIPAL_PUERTO are both 2); it is their Menu target that sends them to the menu bar rather
// than to a control.
constexpr LabelStep kPrincipal[] = {
    Label(PRINCIPAL_PUERTO, 17),
    Label(PRINCIPAL_IDENTIDAD, 7),
    Label(PRINCIPAL_IP, 280),
    Label(PRINCIPAL_TCP_PUERTO, 393),
    Label(PRINCIPAL_VELOCIDAD, 225),
    Label(PRINCIPAL_MODO, 406),
    Label(PRINCIPAL_SWITCH, 300),
    // Each opening button carries the title text of the panel it opens.
    Label(PRINCIPAL_BOTON_CONFIGURACION, 1),
    Label(PRINCIPAL_BOTON_TOMADATOS, 2),
    Label(PRINCIPAL_BOTON_DEMANDA, 319),
    Label(PRINCIPAL_BOTON_MAXMIN, 250),
    Label(PRINCIPAL_BOTON_CALIDAD, 402),
    Label(PRINCIPAL_BOTON_HARMONICOS, 403),
    Label(PRINCIPAL_BOTON_ENERGIAS, 15),
    Label(PRINCIPAL_BOTON_MODULOS, 404),
    Label(PRINCIPAL_BOTON_VERSION, 405),
    Label(PRINCIPAL_BOTON_REGISTRADOR, 428),
    Label(PRINCIPAL_BOTON_CURVA_CARGA, 30),
    Label(PRINCIPAL_BOTON_EVENTOS, 429),
    Label(PRINCIPAL_SALIR, 5),
    Menu(PRINCIPAL_MENU_IDIOMA, 341),
    Menu(PRINCIPAL_MENU_ACERCADE, 18),
};

// These texts are written as the values of text controls, so they replace the controls' contents
// rather than their captions.
constexpr LabelStep kCalidad[] = {
    Title(402),
    Value(CALIDAD_TEXTO_1, 407),
    Value(CALIDAD_TEXTO_2, 408),
    Value(CALIDAD_TEXTO_3, 409),
};

// Shared by the configuration setter and the relay setter, so both panels show the same title.
constexpr LabelStep kTitleConfiguration[] = {Title(1)};

constexpr LabelStep kDemanda[] = {
    Title(319),
    Value(DEMANDA_TEXTO_1, 258),
    Value(DEMANDA_TEXTO_2, 320),
    Value(DEMANDA_TEXTO_3, 252),
    Label(DEMANDA_AJUSTE_1, 406),
};

// Each clear button's caption is text 253 joined with a second text (394 or 15) through the
// pattern; a result longer than the label buffer is cut at a whole character.
constexpr LabelStep kEnergias[] = {
    Title(15),
    Value(ENERGIAS_TEXTO_1, 400),
    Value(ENERGIAS_TEXTO_2, 410),
    Label(ENERGIAS_BORRAR_HORAS, 253, kPatternPair, 394),
    Label(ENERGIAS_BORRAR_ENERGIA, 253, kPatternPair, 15),
    Label(ENERGIAS_BOTON_TARIFAS, 92),
};

// The table's caption joins text 15 and text 92 through the bracket pattern.
constexpr LabelStep kTarifas[] = {
    Title(92),
    Label(TARIFAS_TABLA, 15, kPatternBracket, 92),
};

constexpr LabelStep kTitleEnergies[] = {Title(15)};

// The spectrum table's caption is text 403 passed through the percent pattern.
constexpr LabelStep kHarmonicos[] = {
    Title(403),
    Label(HARMONICOS_TABLA_ESPECTRO, 403, kPatternPercent),
};

constexpr LabelStep kHarmgraph[] = {Title(403)};

constexpr LabelStep kMaxMin[] = {Title(250)};

// Each ring's items 0 to 4 get the kInputModes texts with values 0 to 4, so a mode read from the
// meter selects the item at that position; reordering kInputModes changes which text each mode
// shows.
constexpr LabelStep kModulos[] = {
    Title(404),
    Ring(MODULOS_MODO_DI1, kInputModes),
    Label(MODULOS_CONTADOR_DI1, 72),
    Ring(MODULOS_MODO_DI2, kInputModes),
    Label(MODULOS_CONTADOR_DI2, 72),
};

constexpr LabelStep kTomaDatos[] = {
    Title(2),
    Value(TOMADATOS_TEXTO_TENSION, 12, kPatternVolts),
    Value(TOMADATOS_TEXTO_CORRIENTE, 13, kPatternAmps),
    Value(TOMADATOS_TEXTO_POTENCIA, 166, kPatternPlain),
};

constexpr LabelStep kVersion[] = {Title(405)};

constexpr LabelStep kXk1[] = {
    Title(428),
    Value(REGISTRADOR_TEXTO_FECHA, 45),
    Value(REGISTRADOR_TEXTO_HORA, 46),
    Label(REGISTRADOR_INTERVALO, 237, kPatternMinutes),
};

// Uses the same mode ring table as the modules panel, so both panels list the modes alike.
constexpr LabelStep kInputs[] = {
    Ring(INPUTS_MODO_DI1, kInputModes), Label(INPUTS_CONTADOR_DI1, 72),
    Ring(INPUTS_MODO_DI2, kInputModes), Label(INPUTS_CONTADOR_DI2, 72),
    Label(INPUTS_RESET_PULSOS, 72),
};

// Only the first of the fourteen Ethernet settings (control 19) gets a caption; the switch gets a
// caption plus separate on and off texts.
constexpr LabelStep kXk11[] = {
    Label(ETHERNET_SWITCH, 381),           OnText(ETHERNET_SWITCH, 277),
    OffText(ETHERNET_SWITCH, 282),         Label(ETHERNET_TCP_PUERTO, 393),
    Label(ETHERNET_IP_1, 412, kPatternIp), Label(ETHERNET_IP2_1, 411, kPatternIp),
    Label(ETHERNET_AJUSTES[0], 413),
};

}  // namespace

// Each setter returns without effect when texts is null, because ApplyLabelSteps checks it first.
void Zorvek1_Poner_Etiquetas_PRINCIPAL(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kPrincipal);
}
void Zorvek1_Poner_Etiquetas_CALIDAD(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kCalidad);
}
void Zorvek1_Poner_Etiquetas_CONFIGURACION(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTitleConfiguration);
}
void Zorvek1_Poner_Etiquetas_Config_RELES(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTitleConfiguration);
}
void Zorvek1_Poner_Etiquetas_DEMANDA(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kDemanda);
}
void Zorvek1_Poner_Etiquetas_ENERGIAS(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kEnergias);
}
void Zorvek1_Poner_Etiquetas_Energias_TARIFAS(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTarifas);
}
// The costs and CO2 setters only put the energies title on their panel.
void Zorvek1_Poner_Etiquetas_Energia_COSTES(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTitleEnergies);
}
void Zorvek1_Poner_Etiquetas_Energias_CO2(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTitleEnergies);
}
void Zorvek1_Poner_Etiquetas_HARMONICOS(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kHarmonicos);
}
void Zorvek1_Poner_Etiquetas_Harmonicos_HARMGRAPH(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kHarmgraph);
}
void Zorvek1_Poner_Etiquetas_MAXMIN(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kMaxMin);
}
void Zorvek1_Poner_Etiquetas_MODULOS(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kModulos);
}
void Zorvek1_Poner_Etiquetas_TOMADATOS(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTomaDatos);
}
void Zorvek1_Poner_Etiquetas_VERSION(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kVersion);
}
void Zorvek1_Poner_Etiquetas_XK1(int panel, char **texts) { ApplyLabelSteps(panel, texts, kXk1); }
void Zorvek1_Poner_Etiquetas_INPUTS(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kInputs);
}
void Zorvek1_Poner_Etiquetas_XK11(int panel, char **texts) { ApplyLabelSteps(panel, texts, kXk11); }
// Has no steps, so the panel keeps the captions it was loaded with.
void Zorvek1_Poner_Etiquetas_EVENTOS(int, char **) {}
