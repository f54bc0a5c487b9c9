/*
 * Describes each Zorvek3 panel's labelling as a constant table of label steps and hands the chosen
 * table, with the panel and the text table, to the shared ApplyLabelSteps. The second number of a
 * step picks a text of `texts`: the same number on a main-panel button and in a panel's Title step
 * puts one text on both, as 319 does for demand. Panels that need only a title share one-step
 * tables, so several setters apply the same table. The patterns here wrap texts on the module
 * panels; the others come from the shared label steps.
 */
#include "meters/zorvek3/labels/label_setters.h"

#include "meters/common/label_steps.h"
#include "meters/zorvek3/zorvek3_panels.h"

namespace {

// Patterns only the Zorvek3's module panels use.
constexpr const char *kPatternIo1 = "%s IO1";
// Prefixes a text with "GPRS. "; the XK13 panel uses it on texts 406 and 381.
constexpr const char *kPatternGprs = "GPRS. %s";
constexpr const char *kPatternNumber1 = "%s #1";
constexpr const char *kPatternNumber2 = "%s #2";
constexpr const char *kPatternNumber3 = "%s #3";

// The five input modes in the order of the Zorvek1's input-mode rings, item and value 0-4.
constexpr int kInputModes[] = {300, 72, 410, 92, 319};
// The XK9 offers two of them, modes 0 and 2, keeping their values.
constexpr int kXk9Modes[] = {300, 410};
// Ring item 0 carries value 0 and item 1 value 2, so a stored mode selects the same text as on the
// five-mode rings: 300 pairs with 0 and 410 with 2.
constexpr int kXk9ModeValues[] = {0, 2};
// Three items for the XK12 ring on control 17, given with no value array.
constexpr int kXk12Modes[] = {414, 415, 416};

// Main panel: the connection controls, one button per sub-panel, the link switch and two menus.
constexpr LabelStep kPrincipal[] = {
    Label(ZK3_PRINCIPAL_PUERTO, 17),
    Label(ZK3_PRINCIPAL_IDENTIDAD, 7),
    Label(ZK3_PRINCIPAL_IP, 280),
    Label(ZK3_PRINCIPAL_TCP_PUERTO, 393),
    // Each button carries the title text of the panel it stands for.
    Label(ZK3_PRINCIPAL_BOTON_CONFIGURACION, 1),
    Label(ZK3_PRINCIPAL_BOTON_TOMADATOS, 2),
    Label(ZK3_PRINCIPAL_BOTON_DEMANDA, 319),
    Label(ZK3_PRINCIPAL_BOTON_MAXMIN, 250),
    Label(ZK3_PRINCIPAL_BOTON_CALIDAD, 402),
    Label(ZK3_PRINCIPAL_BOTON_HARMONICOS, 403),
    Label(ZK3_PRINCIPAL_BOTON_ENERGIAS, 15),
    Label(ZK3_PRINCIPAL_BOTON_MODULOS, 404),
    Label(ZK3_PRINCIPAL_BOTON_VERSION, 405),
    Label(ZK3_PRINCIPAL_VELOCIDAD, 225),
    Label(ZK3_PRINCIPAL_MODO, 406),
    Label(ZK3_PRINCIPAL_SWITCH, 300),
    Menu(ZK3_PRINCIPAL_MENU_IDIOMA, 341),
    Menu(ZK3_PRINCIPAL_MENU_ACERCADE, 18),
};

constexpr LabelStep kCalidad[] = {Title(402), Value(17, 407), Value(16, 408), Value(19, 409)};
constexpr LabelStep kTitleConfiguration[] = {Title(1)};
// The title is the same text as the main panel's demand button; control 28 takes a Label step
// while 21, 22 and 27 take Value steps.
constexpr LabelStep kDemanda[] = {Title(319), Value(21, 258), Value(22, 320), Value(27, 252),
                                  Label(28, 406)};
// Controls 2 and 3 both join text 253 with a second text through kPatternPair, 394 on the first
// and 15 on the second.
constexpr LabelStep kEnergias[] = {
    Title(15),
    Value(32, 400),
    Value(34, 410),
    Label(2, 253, kPatternPair, 394),
    Label(3, 253, kPatternPair, 15),
    Label(30, 92),
};
// Text 92 is both the title and, in brackets after the energies text, the label of control 5.
constexpr LabelStep kTarifas[] = {Title(92), Label(5, 15, kPatternBracket, 92)};
constexpr LabelStep kTitleEnergies[] = {Title(15)};
constexpr LabelStep kHarmonicos[] = {Title(403), Label(5, 403, kPatternPercent)};
// The graph panel shares the harmonics title but gets no percent-patterned label.
constexpr LabelStep kHarmgraph[] = {Title(403)};
constexpr LabelStep kMaxMin[] = {Title(250)};
constexpr LabelStep kModulos[] = {Title(404)};
constexpr LabelStep kTomaDatos[] = {
    Title(2),
    Value(5, 12, kPatternVolts),
    Value(20, 13, kPatternAmps),
    Value(19, 166, kPatternPlain),
};
constexpr LabelStep kVersion[] = {Title(405)};
constexpr LabelStep kXk1[] = {Value(11, 45), Value(15, 46), Label(16, 237, kPatternMinutes)};
constexpr LabelStep kXk5[] = {Label(11, 406), Label(5, 406)};
// Controls 4 and 3 are the two input-mode rings, items 0-4 in kInputModes order; 12, 11 and 25
// take text 72.
constexpr LabelStep kXk6[] = {
    Ring(4, kInputModes), Label(12, 72), Ring(3, kInputModes), Label(11, 72), Label(25, 72),
};
// The steps run in groups of three controls: ring 14 with 13 (text 72) and 12 (text 300), and
// likewise 11/10/9, 8/7/6 and 5/4/3; control 15 takes text 72 alone.
constexpr LabelStep kXk7[] = {
    Ring(14, kInputModes), Ring(11, kInputModes), Ring(8, kInputModes), Ring(5, kInputModes),
    Label(13, 72),         Label(10, 72),         Label(7, 72),         Label(4, 72),
    Label(12, 300),        Label(9, 300),         Label(6, 300),        Label(3, 300),
    Label(15, 72),
};
// Only two items, yet their values stay 0 and 2, so a stored setting of 2 selects the second item.
constexpr LabelStep kXk9[] = {RingValued(4, kXk9Modes, kXk9ModeValues), Label(6, 300)};
// The module switches are labelled as the Zorvek1's Ethernet switch: label, then the
// texts of its on and off states.
constexpr LabelStep kXk11[] = {
    Label(29, 381),
    OnText(29, 277),
    OffText(29, 282),
    Label(5, 393),
    Label(27, 412, kPatternIp),
    Label(23, 411, kPatternIp),
    Label(19, 413),
};
// Control 13 is switched like the others; control 17 gets a label and then the three XK12 items.
constexpr LabelStep kXk12[] = {
    Label(13, 381),
    OnText(13, 277),
    OffText(13, 282),
    Label(5, 393),
    Label(17, 406),
    Ring(17, kXk12Modes),
    Label(16, 406, kPatternIo1),
    Label(15, 417),
};
// Control 10 is the switch; controls 7 and 8 take the GPRS prefix, and 13, 12 and 11 show text 420
// followed by #1, #2 and #3.
constexpr LabelStep kXk13[] = {
    Label(10, 381),
    OnText(10, 277),
    OffText(10, 282),
    Label(5, 393),
    Label(7, 406, kPatternGprs),
    Label(8, 381, kPatternGprs),
    Label(22, 418),
    Label(21, 419),
    Label(13, 420, kPatternNumber1),
    Label(12, 420, kPatternNumber2),
    Label(11, 420, kPatternNumber3),
    Label(23, 421),
    Label(20, 422),
    Label(19, 423),
    Label(18, 424),
    Label(17, 425),
    Label(16, 426),
    Label(15, 427),
    Label(14, 211),
};

}  // namespace

void Zorvek3_Poner_Etiquetas_PRINCIPAL(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kPrincipal);
}
void Zorvek3_Poner_Etiquetas_CALIDAD(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kCalidad);
}
void Zorvek3_Poner_Etiquetas_CONFIGURACION(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTitleConfiguration);
}
// The relay panel takes the same one-step title table as the configuration panel.
void Zorvek3_Poner_Etiquetas_Config_RELES(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTitleConfiguration);
}
void Zorvek3_Poner_Etiquetas_DEMANDA(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kDemanda);
}
void Zorvek3_Poner_Etiquetas_ENERGIAS(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kEnergias);
}
void Zorvek3_Poner_Etiquetas_Energias_TARIFAS(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTarifas);
}
// Costs and CO2 both show only the energies title, text 15.
void Zorvek3_Poner_Etiquetas_Energia_COSTES(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTitleEnergies);
}
void Zorvek3_Poner_Etiquetas_Energias_CO2(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTitleEnergies);
}
void Zorvek3_Poner_Etiquetas_HARMONICOS(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kHarmonicos);
}
void Zorvek3_Poner_Etiquetas_Harmonicos_HARMGRAPH(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kHarmgraph);
}
void Zorvek3_Poner_Etiquetas_MAXMIN(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kMaxMin);
}
void Zorvek3_Poner_Etiquetas_MODULOS(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kModulos);
}
void Zorvek3_Poner_Etiquetas_TOMADATOS(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kTomaDatos);
}
void Zorvek3_Poner_Etiquetas_VERSION(int panel, char **texts) {
  ApplyLabelSteps(panel, texts, kVersion);
}
void Zorvek3_Poner_Etiquetas_XK1(int panel, char **texts) { ApplyLabelSteps(panel, texts, kXk1); }
void Zorvek3_Poner_Etiquetas_XK5(int panel, char **texts) { ApplyLabelSteps(panel, texts, kXk5); }
void Zorvek3_Poner_Etiquetas_XK6(int panel, char **texts) { ApplyLabelSteps(panel, texts, kXk6); }
void Zorvek3_Poner_Etiquetas_XK7(int panel, char **texts) { ApplyLabelSteps(panel, texts, kXk7); }
void Zorvek3_Poner_Etiquetas_XK9(int panel, char **texts) { ApplyLabelSteps(panel, texts, kXk9); }
void Zorvek3_Poner_Etiquetas_XK11(int panel, char **texts) { ApplyLabelSteps(panel, texts, kXk11); }
void Zorvek3_Poner_Etiquetas_XK12(int panel, char **texts) { ApplyLabelSteps(panel, texts, kXk12); }
void Zorvek3_Poner_Etiquetas_XK13(int panel, char **texts) { ApplyLabelSteps(panel, texts, kXk13); }
