// The Zorvek3 library's five language switchers: each stores its own language, rebuilds the
// texts and asks for a restart in that language, as the Zorvek1's do.
#include <gtest/gtest.h>

#include <string>

#include "meters/zorvek3/language/language_switch.h"
#include "platform/ui/ui_test.h"
#include "services/texts/text_table.h"
#include "tests/support/program_folder.h"

namespace {

using IdiomaZorvek3 = ProgramFolderTest;

TEST_F(IdiomaZorvek3, EachSwitcherChoosesItsLanguage) {
  struct Case {
    void (*choose)();
    int language;
    const char *title;
  };
  const Case cases[] = {
      {Zorvek3_Selecciona_Idioma_ESP, 1, "Advertencia!!!"},
      {Zorvek3_Selecciona_Idioma_ENG, 2, "Warning!!!"},
      {Zorvek3_Selecciona_Idioma_ALE, 3, "Warning!!!"},
      {Zorvek3_Selecciona_Idioma_POR, 4, "Atenção!!!"},
      {Zorvek3_Selecciona_Idioma_ITA, 5, "Avvertenza!!!"},
  };
  WriteLanguages(5);
  StoreLanguage("1");
  etiqueta = Quorin_AsignarIdioma();
  ASSERT_NE(etiqueta, nullptr);
  for (const Case &c : cases) {
    UiTest_ClearPopups();
    c.choose();
    EXPECT_EQ(StoredLanguage(), std::to_string(c.language));
    EXPECT_EQ(std::string(Texto(2)), "L" + std::to_string(c.language) + "-2");
    ASSERT_EQ(UiTest_Popups().size(), 1u) << c.language;
    EXPECT_EQ(UiTest_Popups()[0].title, c.title);
  }
}

}  // namespace
