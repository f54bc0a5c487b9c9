// The label setters on the real panels of "Zorvek1.uir", with a text table whose entry n reads
// "T<n>", so every caption shows which text reached it.
#include "meters/zorvek1/labels/label_setters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>
#include <string>
#include <vector>

#include "meters/common/label_steps.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "platform/files/files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/texts/text_table.h"
#include "tests/support/panel_texts.h"

namespace {

// A text table of kTextTableSize entries made by `text(n)`.
class Texts {
 public:
  template <typename Make>
  explicit Texts(Make text) {
    for (int n = 0; n < kTextTableSize; ++n) storage_.push_back(text(n));
    for (auto &s : storage_) pointers_.push_back(s.data());
  }
  char **table() { return pointers_.data(); }

 private:
  std::vector<std::string> storage_;
  std::vector<char *> pointers_;
};

std::string Numbered(int n) { return "T" + std::to_string(n); }

struct Caption {
  Read what;
  int control;
  const char *text;
};

struct SetterCase {
  const char *name;
  void (*setter)(int, char **);
  int panel;
  std::vector<Caption> captions;
};

const SetterCase kSetters[] = {
    {"PRINCIPAL",
     Zorvek1_Poner_Etiquetas_PRINCIPAL,
     PANEL_PRINCIPAL,
     {{Read::kLabel, PRINCIPAL_PUERTO, "T17"},
      {Read::kLabel, PRINCIPAL_MODO, "T406"},
      {Read::kLabel, PRINCIPAL_SWITCH, "T300"},
      {Read::kLabel, PRINCIPAL_BOTON_REGISTRADOR, "T428"},
      {Read::kLabel, PRINCIPAL_BOTON_CURVA_CARGA, "T30"},
      {Read::kMenu, PRINCIPAL_MENU_IDIOMA, "T341"},
      {Read::kMenu, PRINCIPAL_MENU_ACERCADE, "T18"}}},
    {"CALIDAD",
     Zorvek1_Poner_Etiquetas_CALIDAD,
     PANEL_CALIDAD,
     {{Read::kTitle, 0, "T402"}, {Read::kValue, CALIDAD_TEXTO_3, "T409"}}},
    {"CONFIGURACION",
     Zorvek1_Poner_Etiquetas_CONFIGURACION,
     PANEL_CONFIGURACION,
     {{Read::kTitle, 0, "T1"}}},
    {"Config_RELES on relays",
     Zorvek1_Poner_Etiquetas_Config_RELES,
     PANEL_RELES,
     {{Read::kTitle, 0, "T1"}}},
    {"Config_RELES on inputs",
     Zorvek1_Poner_Etiquetas_Config_RELES,
     PANEL_INPUTS,
     {{Read::kTitle, 0, "T1"}}},
    {"DEMANDA",
     Zorvek1_Poner_Etiquetas_DEMANDA,
     PANEL_DEMANDA,
     {{Read::kValue, DEMANDA_TEXTO_3, "T252"}, {Read::kLabel, DEMANDA_AJUSTE_1, "T406"}}},
    {"ENERGIAS",
     Zorvek1_Poner_Etiquetas_ENERGIAS,
     PANEL_ENERGIAS,
     {{Read::kLabel, ENERGIAS_BORRAR_HORAS, "T253 T394"},
      {Read::kLabel, ENERGIAS_BORRAR_ENERGIA, "T253 T15"},
      {Read::kLabel, ENERGIAS_BOTON_TARIFAS, "T92"},
      {Read::kValue, ENERGIAS_TEXTO_2, "T410"}}},
    {"Energias_TARIFAS",
     Zorvek1_Poner_Etiquetas_Energias_TARIFAS,
     PANEL_TARIFAS,
     {{Read::kTitle, 0, "T92"}, {Read::kLabel, TARIFAS_TABLA, "T15 (T92)"}}},
    {"Energia_COSTES",
     Zorvek1_Poner_Etiquetas_Energia_COSTES,
     PANEL_ENERGIAS,
     {{Read::kTitle, 0, "T15"}}},
    {"Energias_CO2",
     Zorvek1_Poner_Etiquetas_Energias_CO2,
     PANEL_ENERGIAS,
     {{Read::kTitle, 0, "T15"}}},
    {"HARMONICOS",
     Zorvek1_Poner_Etiquetas_HARMONICOS,
     PANEL_HARMONICOS,
     {{Read::kTitle, 0, "T403"}, {Read::kLabel, HARMONICOS_TABLA_ESPECTRO, "T403 (%)"}}},
    {"Harmonicos_HARMGRAPH",
     Zorvek1_Poner_Etiquetas_Harmonicos_HARMGRAPH,
     PANEL_HARMGRAPH,
     {{Read::kTitle, 0, "T403"}}},
    {"MAXMIN", Zorvek1_Poner_Etiquetas_MAXMIN, PANEL_MAXMIN, {{Read::kTitle, 0, "T250"}}},
    {"MODULOS",
     Zorvek1_Poner_Etiquetas_MODULOS,
     PANEL_MODULOS,
     {{Read::kTitle, 0, "T404"}, {Read::kLabel, MODULOS_CONTADOR_DI2, "T72"}}},
    {"TOMADATOS",
     Zorvek1_Poner_Etiquetas_TOMADATOS,
     PANEL_TOMADATOS,
     {{Read::kTitle, 0, "T2"},
      {Read::kValue, TOMADATOS_TEXTO_TENSION, "T12 (V)"},
      {Read::kValue, TOMADATOS_TEXTO_CORRIENTE, "T13 (A)"},
      {Read::kValue, TOMADATOS_TEXTO_POTENCIA, "T166"}}},
    {"VERSION", Zorvek1_Poner_Etiquetas_VERSION, PANEL_VERSION, {{Read::kTitle, 0, "T405"}}},
    {"XK1",
     Zorvek1_Poner_Etiquetas_XK1,
     PANEL_REGISTRADOR,
     {{Read::kTitle, 0, "T428"},
      {Read::kValue, REGISTRADOR_TEXTO_FECHA, "T45"},
      {Read::kLabel, REGISTRADOR_INTERVALO, "T237 (min)"}}},
    {"INPUTS",
     Zorvek1_Poner_Etiquetas_INPUTS,
     PANEL_INPUTS,
     {{Read::kLabel, INPUTS_CONTADOR_DI1, "T72"}, {Read::kLabel, INPUTS_RESET_PULSOS, "T72"}}},
    {"XK11",
     Zorvek1_Poner_Etiquetas_XK11,
     PANEL_ETHERNET,
     {{Read::kLabel, ETHERNET_SWITCH, "T381"},
      {Read::kOnText, ETHERNET_SWITCH, "T277"},
      {Read::kOffText, ETHERNET_SWITCH, "T282"},
      {Read::kLabel, ETHERNET_IP_1, "IP T412"},
      {Read::kLabel, ETHERNET_IP2_1, "IP T411"},
      {Read::kLabel, ETHERNET_AJUSTES[0], "T413"}}},
};

class LabelSetterTest : public ::testing::Test {
 protected:
  void SetUp() override { UiTest_ResetFailedCalls(); }
  void TearDown() override {
    for (int handle : loaded_) DiscardPanel(handle);
  }
  int Load(int number) {
    const int handle = LoadPanel(0, kPanelFile, number);
    EXPECT_GT(handle, 0) << "panel " << number;
    if (handle > 0) loaded_.push_back(handle);
    return handle;
  }
  std::string FailedCalls() {
    std::string log;
    for (const auto &line : UiTest_FailedCallLog()) log += line + "; ";
    return log;
  }
  std::vector<int> loaded_;
};

TEST_F(LabelSetterTest, EachSetterPutsItsTextsOnItsPanel) {
  Texts texts(Numbered);
  for (const SetterCase &c : kSetters) {
    SCOPED_TRACE(c.name);
    const int panel = Load(c.panel);
    if (panel <= 0) continue;
    UiTest_ResetFailedCalls();
    c.setter(panel, texts.table());
    EXPECT_EQ(UiTest_FailedCalls(), 0) << FailedCalls();
    for (const Caption &caption : c.captions)
      EXPECT_EQ(ReadText(panel, caption.what, caption.control), caption.text)
          << "control " << caption.control;
  }
}

TEST_F(LabelSetterTest, InputModeRingsKeepFiveItemsValuedByTheirIndex) {
  Texts texts(Numbered);
  const int modes[] = {300, 72, 410, 92, 319};
  struct Rings {
    int panel;
    void (*setter)(int, char **);
    int first, second;
  };
  for (const Rings &r :
       {Rings{PANEL_MODULOS, Zorvek1_Poner_Etiquetas_MODULOS, MODULOS_MODO_DI1, MODULOS_MODO_DI2},
        Rings{PANEL_INPUTS, Zorvek1_Poner_Etiquetas_INPUTS, INPUTS_MODO_DI1, INPUTS_MODO_DI2}}) {
    const int panel = Load(r.panel);
    if (panel <= 0) continue;
    r.setter(panel, texts.table());
    for (int ring : {r.first, r.second}) {
      int count = 0;
      GetNumListItems(panel, ring, &count);
      ASSERT_EQ(count, 5) << "panel " << r.panel << " ring " << ring;
      for (int i = 0; i < count; ++i) {
        char label[64] = "";
        int value = -1;
        GetLabelFromIndex(panel, ring, i, label, sizeof label);
        GetValueFromIndex(panel, ring, i, &value);
        EXPECT_EQ(label, Numbered(modes[i]));
        EXPECT_EQ(value, i);
      }
    }
  }
  EXPECT_EQ(UiTest_FailedCalls(), 0) << FailedCalls();
}

TEST_F(LabelSetterTest, EventsSetterLeavesThePanelFileCaptions) {
  Texts texts(Numbered);
  const int panel = Load(PANEL_EVENTOS);
  ASSERT_GT(panel, 0);
  auto captions = [&] {
    std::vector<std::string> all = {ReadText(panel, Read::kTitle, 0)};
    for (int control = 1; control <= EVENTOS_CERRAR; ++control) {
      int kind = 0;
      if (IsCtrlPresent(panel, control) == 1 &&
          GetCtrlAttribute(panel, control, ATTR_CTRL_KIND, &kind) == 0 && kind != CTRL_TIMER)
        all.push_back(ReadText(panel, Read::kLabel, control));
    }
    return all;
  };
  const auto before = captions();
  Zorvek1_Poner_Etiquetas_EVENTOS(panel, texts.table());
  EXPECT_EQ(captions(), before);
  EXPECT_EQ(UiTest_FailedCalls(), 0) << FailedCalls();
}

// Texts of 150 bytes of two-byte characters: composites stop at the last whole character within
// 111 bytes; texts set as they stand are not cut.
TEST_F(LabelSetterTest, LongTextsAreCutAtACharacterBoundary) {
  std::string long_text;
  for (int i = 0; i < 75; ++i) long_text += "\xC3\xA9";  // é
  Texts texts([&](int) { return long_text; });
  const std::string cut(long_text, 0, 110);

  const int energies = Load(PANEL_ENERGIAS);
  const int live = Load(PANEL_TOMADATOS);
  const int ethernet = Load(PANEL_ETHERNET);
  ASSERT_TRUE(energies > 0 && live > 0 && ethernet > 0);
  Zorvek1_Poner_Etiquetas_ENERGIAS(energies, texts.table());
  Zorvek1_Poner_Etiquetas_TOMADATOS(live, texts.table());
  Zorvek1_Poner_Etiquetas_XK11(ethernet, texts.table());
  EXPECT_EQ(UiTest_FailedCalls(), 0) << FailedCalls();

  EXPECT_EQ(ReadText(energies, Read::kTitle, 0), long_text);
  EXPECT_EQ(ReadText(energies, Read::kLabel, ENERGIAS_BORRAR_HORAS), cut);
  EXPECT_EQ(ReadText(live, Read::kValue, TOMADATOS_TEXTO_TENSION), cut);
  EXPECT_EQ(ReadText(ethernet, Read::kLabel, ETHERNET_IP_1), "IP " + cut.substr(0, 108));
}

TEST(ComposeLabelText, FillsTheFixedPatternsAndCutsWholeCharacters) {
  const std::string a111(111, 'a'), a112(112, 'a'), a108(108, 'a');
  std::string euro40, clef30;
  for (int i = 0; i < 40; ++i) euro40 += "\xE2\x82\xAC";      // three bytes each
  for (int i = 0; i < 30; ++i) clef30 += "\xF0\x9D\x84\x9E";  // four bytes each
  struct Case {
    const char *pattern;
    const char *first;
    const char *second;
    std::string expected;
  };
  const Case cases[] = {
      {kPatternPair, "T253", "T394", "T253 T394"},
      {kPatternBracket, "T15", "T92", "T15 (T92)"},
      {kPatternPercent, "T403", nullptr, "T403 (%)"},
      {kPatternIp, "T412", nullptr, "IP T412"},
      {kPatternPair, "%s%n", "x", "%s%n x"},  // a table text is never a format
      {kPatternPair, nullptr, nullptr, " "},
      {kPatternPlain, a111.c_str(), nullptr, a111},
      {kPatternPlain, a112.c_str(), nullptr, a111},
      {kPatternMinutes, a108.c_str(), nullptr, a108 + " (m"},
      {kPatternPlain, euro40.c_str(), nullptr, euro40.substr(0, 111)},
      {kPatternVolts, euro40.c_str(), nullptr, euro40.substr(0, 111)},
      {kPatternAmps, clef30.c_str(), nullptr, clef30.substr(0, 108)},
  };
  for (const Case &c : cases) {
    char out[kLabelTextSize];
    std::memset(out, 'x', sizeof out);
    ComposeLabelText(out, c.pattern, c.first, c.second);
    EXPECT_EQ(out, c.expected) << c.pattern << " with " << (c.first ? c.first : "(null)");
  }
}

}  // namespace
