// The language items of the main panel and the about box.
#include <gtest/gtest.h>

#include <ostream>

#include "meters/zorvek1/about/about_box.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/language/language_switch.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/texts/text_table.h"
#include "tests/support/program_folder.h"

namespace {

class LanguageSwitch : public ProgramFolderTest {
 protected:
  // Writes a language file with five sections, stores the given number as the choice, then loads
  // the texts through Quorin_AsignarIdioma. The texts read "L<language>-<n>", so after StartIn(1)
  // Texto(2) is "L1-2". A null label table stops the test at once.
  void StartIn(int language) {
    WriteLanguages(5);
    StoreLanguage(std::to_string(language).c_str());
    etiqueta = Quorin_AsignarIdioma();
    ASSERT_NE(etiqueta, nullptr);
  }
};

// One menu item: the language number it must store, and the restart popup's title and text
// expected in that language.
struct SwitchCase {
  // The item's callback, which the test calls with zeros and a null pointer.
  void (*choose)(int, int, void *, int);
  int language;
  const char *title;
  const char *text;
};

// Lets gtest name each case by its language number in failure output, not by the struct's raw
// bytes.
void PrintTo(const SwitchCase &c, std::ostream *os) { *os << c.language; }

class EachLanguage : public LanguageSwitch, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(EachLanguage, StoresRebuildsAndAsksForARestartInThatLanguage) {
  const SwitchCase &c = GetParam();
  // Starts in a language other than the one chosen (2 for item 1, 1 otherwise), so each choice is
  // a real change.
  StartIn(c.language == 1 ? 2 : 1);
  c.choose(0, 0, nullptr, 0);
  EXPECT_EQ(StoredLanguage(), std::to_string(c.language));
  // The texts are rebuilt at once: after choosing 3, Texto(2) reads "L3-2".
  EXPECT_EQ(std::string(Texto(2)), "L" + std::to_string(c.language) + "-2");
  ASSERT_EQ(UiTest_Popups().size(), 1u);
  EXPECT_EQ(UiTest_Popups()[0].title, c.title);
  EXPECT_EQ(UiTest_Popups()[0].text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Items, EachLanguage,
    ::testing::Values(
        SwitchCase{Zorvek1_Cambia_Idioma_ESP, 1, "Advertencia!!!",
                   "Reiniciar el programa para aplicar los cambios"},
        SwitchCase{Zorvek1_Cambia_Idioma_ENG, 2, "Warning!!!",
                   "Please, Restart the software to apply the changes"},
        SwitchCase{Zorvek1_Cambia_Idioma_ALE, 3, "Warning!!!",
                   "Bitte, Starten Sie die Software, um die Änderungen zu übernehmen"},
        SwitchCase{Zorvek1_Cambia_Idioma_POR, 4, "Atenção!!!",
                   "Por favor, Reinicie o software para aplicar as alterações"},
        SwitchCase{Zorvek1_Cambia_Idioma_ITA, 5, "Avvertenza!!!",
                   "Per favore, Riavviare il software per applicare le modifiche"}));

// With only three sections, choosing 5 still stores "5", but the texts stay in language 1. A popup
// names the file whose section is missing.
TEST_F(LanguageSwitch, FewerSectionsThanTheChoiceStoresItButKeepsTheTexts) {
  WriteLanguages(3);
  StoreLanguage("1");
  etiqueta = Quorin_AsignarIdioma();
  Zorvek1_Selecciona_Idioma_ITA();
  EXPECT_EQ(StoredLanguage(), "5");
  EXPECT_STREQ(Texto(2), "L1-2");
  ASSERT_EQ(UiTest_Popups().size(), 1u);
  EXPECT_EQ(UiTest_Popups()[0].text,
            "Language section not found at : " + folder_ + "/language.ini");

  // The next start finds the number above the count and asks again.
  AnswerLanguageDialog(2);
  ASSERT_NE(Quorin_AsignarIdioma(), nullptr);
  EXPECT_EQ(UiTest_PendingActions(), 0);
  EXPECT_EQ(StoredLanguage(), "2");
}

// With the file gone, nothing is stored, the texts are kept, and one popup names the missing file.
TEST_F(LanguageSwitch, MissingFileChangesNothing) {
  StartIn(1);
  RemoveLanguageFile();
  Zorvek1_Selecciona_Idioma_ENG();
  EXPECT_EQ(StoredLanguage(), "1");
  EXPECT_STREQ(Texto(2), "L1-2");
  ASSERT_EQ(UiTest_Popups().size(), 1u);
  EXPECT_EQ(UiTest_Popups()[0].text, "File not found : " + folder_ + "/language.ini");
}

// While a dialog font is set, the first choice only blanks both font names and shows a "Restart"
// popup, keeping language 1. The same choice made again then switches to 2.
TEST_F(LanguageSwitch, FontValueSetOnlyClearsTheFontsThenTheNextChoiceSwitches) {
  StartIn(1);
  SetDialogFont("Arial");
  Zorvek1_Selecciona_Idioma_ENG();
  EXPECT_EQ(StoredLanguage(), "1");
  EXPECT_STREQ(Texto(2), "L1-2");
  EXPECT_EQ(Font("DialogFontName"), "");
  EXPECT_EQ(Font("MenuFontName"), "");
  ASSERT_EQ(UiTest_Popups().size(), 1u);
  EXPECT_EQ(UiTest_Popups()[0].title, "Restart");

  Zorvek1_Selecciona_Idioma_ENG();
  EXPECT_EQ(StoredLanguage(), "2");
  EXPECT_STREQ(Texto(2), "L2-2");
}

// Labels are set once per panel. A panel loaded after the switch shows language 2, and the main
// panel, labelled before it, keeps "L1-17".
TEST_F(LanguageSwitch, PanelsOpenedAfterwardsShowTheNewTextsTheMainPanelKeepsItsOwn) {
  StartIn(1);
  int main = LoadPanel(0, kPanelFile, PANEL_PRINCIPAL);
  Zorvek1_Poner_Etiquetas_PRINCIPAL(main, etiqueta);
  Zorvek1_Selecciona_Idioma_ENG();

  int live = LoadPanel(0, kPanelFile, PANEL_TOMADATOS);
  Zorvek1_Poner_Etiquetas_TOMADATOS(live, etiqueta);
  char title[64], label[64];
  GetPanelAttribute(live, ATTR_TITLE, title, sizeof title);
  EXPECT_STREQ(title, "L2-2");
  GetCtrlAttribute(main, PRINCIPAL_PUERTO, ATTR_LABEL_TEXT, label, sizeof label);
  EXPECT_STREQ(label, "L1-17");
  DiscardPanel(live);
  DiscardPanel(main);
}

// The about box blocks the main panel while it is up. Closing it discards the box, and opening it
// again builds a new one in the current language.
TEST_F(LanguageSwitch, AboutBoxIsModalAndANewOneShowsTheCurrentLanguage) {
  StartIn(1);
  int main = LoadPanel(0, kPanelFile, PANEL_PRINCIPAL);
  DisplayPanel(main);
  int bar = GetPanelMenuBar(main);
  ASSERT_EQ(UiTest_SelectMenuItem(bar, PRINCIPAL_MENU_ACERCADE_HELP), 0);
  int about = GetActivePopup();
  ASSERT_GT(about, 0);
  char text[128];
  GetPanelAttribute(about, ATTR_TITLE, text, sizeof text);
  EXPECT_STREQ(text, "L1-18");
  GetCtrlVal(about, 4, text, sizeof text);
  EXPECT_STREQ(text, "Zorvek1");
  EXPECT_FALSE(UiTest_TakesInput(main));

  // Losing focus does not close it; only the close box does.
  UiTest_Focus(about, false);  // focus events leave it up
  EXPECT_EQ(GetActivePopup(), about);
  ASSERT_EQ(UiTest_CloseBox(about), 0);
  EXPECT_EQ(GetActivePopup(), 0);
  EXPECT_FALSE(IsPanelLoaded(about));  // closed boxes are not kept
  EXPECT_TRUE(UiTest_TakesInput(main));

  // After the switch, the box opened again reads "L2-18", because each opening builds it anew.
  Zorvek1_Selecciona_Idioma_ENG();
  UiTest_SelectMenuItem(bar, PRINCIPAL_MENU_ACERCADE_HELP);
  GetPanelAttribute(GetActivePopup(), ATTR_TITLE, text, sizeof text);
  EXPECT_STREQ(text, "L2-18");
  Zorvek1_Terminar_Visualizar_AcercaDe();
  DiscardPanel(main);
}

}  // namespace
