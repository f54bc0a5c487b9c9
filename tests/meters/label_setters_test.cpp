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
  // All strings are built before any pointer is taken. A push_back that reallocates storage_ moves
  // its strings, and short strings keep their characters inside the object, so pointers taken
  // during filling could dangle.
  template <typename Make>
  explicit Texts(Make text) {
    for (int n = 0; n < kTextTableSize; ++n) storage_.push_back(text(n));
    for (auto &s : storage_) pointers_.push_back(s.data());
  }
  // Valid while this Texts lives. Entry n points at the n-th string made by the constructor.
  char **table() { return pointers_.data(); }

 private:
  std::vector<std::string> storage_;
  std::vector<char *> pointers_;
};

// Entry n reads "T" followed by n, so text 17 shows as "T17" and any caption names its text's
// number.
std::string Numbered(int n) { return "T" + std::to_string(n); }

// Every step of every setter, with the control numbers of the panel file written out, so a
// wrong number in the program's own tables shows. Rings are checked on their own below.
constexpr Read T = Read::kTitle, L = Read::kLabel, V = Read::kValue, M = Read::kMenu;

// Each case names a setter, the panel it runs on and the expected captions as (kind, control,
// text). {L, 2, "T17"} means control 2's label must read text 17. "T253 T394" and "T15 (T92)" are
// two texts joined by a pattern. Config_RELES is run on both the relays and the inputs panel.
const SetterCase kSetters[] = {
    {"PRINCIPAL",
     Zorvek1_Poner_Etiquetas_PRINCIPAL,
     PANEL_PRINCIPAL,
     {{L, 2, "T17"},
      {L, 3, "T7"},
      {L, 4, "T280"},
      {L, 5, "T393"},
      {L, 19, "T225"},
      {L, 20, "T406"},
      {L, 21, "T300"},
      {L, 7, "T1"},
      {L, 8, "T2"},
      {L, 12, "T319"},
      {L, 13, "T250"},
      {L, 14, "T402"},
      {L, 15, "T403"},
      {L, 16, "T15"},
      {L, 17, "T404"},
      {L, 18, "T405"},
      {L, 11, "T428"},
      {L, 9, "T30"},
      {M, 2, "T341"},
      {M, 8, "T18"},
      // The buttons this program adds: the events panel's text and the exit text.
      {L, 10, "T429"},
      {L, 6, "T5"}}},
    {"CALIDAD",
     Zorvek1_Poner_Etiquetas_CALIDAD,
     PANEL_CALIDAD,
     {{T, 0, "T402"}, {V, 17, "T407"}, {V, 16, "T408"}, {V, 19, "T409"}}},
    {"CONFIGURACION", Zorvek1_Poner_Etiquetas_CONFIGURACION, PANEL_CONFIGURACION, {{T, 0, "T1"}}},
    {"Config_RELES on relays", Zorvek1_Poner_Etiquetas_Config_RELES, PANEL_RELES, {{T, 0, "T1"}}},
    {"Config_RELES on inputs", Zorvek1_Poner_Etiquetas_Config_RELES, PANEL_INPUTS, {{T, 0, "T1"}}},
    {"DEMANDA",
     Zorvek1_Poner_Etiquetas_DEMANDA,
     PANEL_DEMANDA,
     {{T, 0, "T319"}, {V, 21, "T258"}, {V, 22, "T320"}, {V, 27, "T252"}, {L, 28, "T406"}}},
    {"ENERGIAS",
     Zorvek1_Poner_Etiquetas_ENERGIAS,
     PANEL_ENERGIAS,
     {{T, 0, "T15"},
      {V, 32, "T400"},
      {V, 34, "T410"},
      {L, 2, "T253 T394"},
      {L, 3, "T253 T15"},
      {L, 30, "T92"}}},
    {"Energias_TARIFAS",
     Zorvek1_Poner_Etiquetas_Energias_TARIFAS,
     PANEL_TARIFAS,
     {{T, 0, "T92"}, {L, 3, "T15 (T92)"}}},
    {"Energia_COSTES", Zorvek1_Poner_Etiquetas_Energia_COSTES, PANEL_ENERGIAS, {{T, 0, "T15"}}},
    {"Energias_CO2", Zorvek1_Poner_Etiquetas_Energias_CO2, PANEL_ENERGIAS, {{T, 0, "T15"}}},
    {"HARMONICOS",
     Zorvek1_Poner_Etiquetas_HARMONICOS,
     PANEL_HARMONICOS,
     {{T, 0, "T403"}, {L, 5, "T403 (%)"}}},
    {"Harmonicos_HARMGRAPH",
     Zorvek1_Poner_Etiquetas_Harmonicos_HARMGRAPH,
     PANEL_HARMGRAPH,
     {{T, 0, "T403"}}},
    {"MAXMIN", Zorvek1_Poner_Etiquetas_MAXMIN, PANEL_MAXMIN, {{T, 0, "T250"}}},
    {"MODULOS",
     Zorvek1_Poner_Etiquetas_MODULOS,
     PANEL_MODULOS,
     {{T, 0, "T404"}, {L, 7, "T72"}, {L, 6, "T72"}}},
    {"TOMADATOS",
     Zorvek1_Poner_Etiquetas_TOMADATOS,
     PANEL_TOMADATOS,
     {{T, 0, "T2"}, {V, 5, "T12 (V)"}, {V, 20, "T13 (A)"}, {V, 19, "T166"}}},
    {"VERSION", Zorvek1_Poner_Etiquetas_VERSION, PANEL_VERSION, {{T, 0, "T405"}}},
    {"XK1",
     Zorvek1_Poner_Etiquetas_XK1,
     PANEL_REGISTRADOR,
     {{T, 0, "T428"}, {V, 11, "T45"}, {V, 15, "T46"}, {L, 16, "T237 (min)"}}},
    {"INPUTS",
     Zorvek1_Poner_Etiquetas_INPUTS,
     PANEL_INPUTS,
     {{L, 7, "T72"}, {L, 6, "T72"}, {L, 8, "T72"}}},
    {"XK11",
     Zorvek1_Poner_Etiquetas_XK11,
     PANEL_ETHERNET,
     {{L, 29, "T381"},
      {Read::kOnText, 29, "T277"},
      {Read::kOffText, 29, "T282"},
      {L, 5, "T393"},
      {L, 27, "IP T412"},
      {L, 23, "IP T411"},
      {L, 19, "T413"}}},
};

// Every panel loaded in a test is discarded at its end. The failed-call count starts at zero for
// each test.
class LabelSetterTest : public ::testing::Test {
 protected:
  void SetUp() override { UiTest_ResetFailedCalls(); }
  void TearDown() override {
    for (int handle : loaded_) DiscardPanel(handle);
  }
  // Uses EXPECT rather than ASSERT, so a panel that fails to load is reported and skipped while
  // the other cases still run. A non-positive handle is not kept and so never discarded.
  int Load(int number) {
    const int handle = LoadPanel(0, kPanelFile, number);
    EXPECT_GT(handle, 0) << "panel " << number;
    if (handle > 0) loaded_.push_back(handle);
    return handle;
  }
  // Joins the UI layer's failed-call log with "; " so a failure shows which calls went wrong.
  std::string FailedCalls() {
    std::string log;
    for (const auto &line : UiTest_FailedCallLog()) log += line + "; ";
    return log;
  }
  std::vector<int> loaded_;
};

// The failed-call count is reset before each setter, so a nonzero count belongs to the setter that
// just ran.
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

// On both panels each of the two input-mode rings must hold exactly five items. Their labels are
// texts 300, 72, 410, 92 and 319 in that order, and their values are 0 to 4.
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
  // Collects the title and the label of every present control from 1 to EVENTOS_CERRAR, leaving
  // out timers. Running it before and after the setter shows any caption the setter changed.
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
  // 75 copies of a two-byte character make 150 bytes. Cutting at 111 would split the 56th
  // character, so composites keep 110 bytes, which is 55 whole characters.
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

  // The title is set from the text as it stands, so all 150 bytes arrive.
  EXPECT_EQ(ReadText(energies, Read::kTitle, 0), long_text);
  EXPECT_EQ(ReadText(energies, Read::kLabel, ENERGIAS_BORRAR_HORAS), cut);
  EXPECT_EQ(ReadText(live, Read::kValue, TOMADATOS_TEXTO_TENSION), cut);
  // "IP " takes 3 bytes, leaving 108 for the text: 3 + 108 = 111, and 108 bytes is 54 whole
  // characters.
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
  // a112 loses its last byte. The minutes pattern keeps a108 plus " (m", exactly 111 bytes. euro40
  // is 120 bytes, and 111 is 37 whole three-byte characters, so the volts suffix is dropped
  // entirely. clef30 keeps 27 four-byte characters, 108 bytes, since a 28th would end at byte 112.
  // A null text composes as empty, giving " " for the pair pattern.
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
    // The buffer is filled with 'x' first, so a result written without its terminator would show
    // up in the comparison.
    char out[kLabelTextSize];
    std::memset(out, 'x', sizeof out);
    ComposeLabelText(out, c.pattern, c.first, c.second);
    EXPECT_EQ(out, c.expected) << c.pattern << " with " << (c.first ? c.first : "(null)");
  }
}

}  // namespace
