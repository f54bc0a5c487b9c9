// Building the text table: the stored language, the first-start dialog, the file's keys.
#include "services/texts/text_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "tests/support/program_folder.h"

namespace {

// Adds nothing of its own: each test builds its language file and stored language through the
// ProgramFolderTest helpers, then calls the text-table functions.
class TextTable : public ProgramFolderTest {};

// One stored language value: `dialog` says whether the first-start dialog must appear, and
// `language` says whose texts the table must then hold.
struct StoredValueCase {
  const char *name;
  const char *stored;  // nullptr: no value
  bool dialog;
  int language;
};

// Makes gtest name the case by its `name` in its output, instead of printing the struct's bytes.
void PrintTo(const StoredValueCase &c, std::ostream *os) { *os << c.name; }

class LanguageValue : public TextTable, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(LanguageValue, DecidesWhetherTheDialogIsAsked) {
  const StoredValueCase &c = GetParam();
  WriteLanguages(3);
  if (c.stored) StoreLanguage(c.stored);
  // The answer is queued only when the dialog is expected, so a pending action left afterwards
  // means an expected dialog never came.
  if (c.dialog) AnswerLanguageDialog(3);

  char **table = Quorin_AsignarIdioma();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(UiTest_PendingActions(), 0) << "dialog shown: " << !c.dialog;
  // The table must hold the chosen language's "L<language>-<index>" texts at 12 and 428, and the
  // placeholder NO DEF at 429.
  EXPECT_EQ(std::string(table[12]), "L" + std::to_string(c.language) + "-12");
  EXPECT_EQ(std::string(table[428]), "L" + std::to_string(c.language) + "-428");
  EXPECT_STREQ(table[429], "NO DEF");
  if (c.dialog) {
    EXPECT_EQ(StoredLanguage(), "3");
  } else {
    EXPECT_EQ(StoredLanguage(), c.stored);
  }
  EXPECT_TRUE(UiTest_Popups().empty());
}

// The stored value is read from its leading digits, so "2x" gives 2 and "  1" gives 1. Zero, no
// digits, a number above the three languages, or a sixteen-character text all bring the dialog
// back, while the same number in fifteen characters is taken.
INSTANTIATE_TEST_SUITE_P(
    Values, LanguageValue,
    ::testing::Values(StoredValueCase{"missing", nullptr, true, 3},
                      StoredValueCase{"zero", "0", true, 3},
                      StoredValueCase{"no_digits", "abc", true, 3},
                      StoredValueCase{"leading_digits", "2x", false, 2},
                      StoredValueCase{"leading_blanks", "  1", false, 1},
                      StoredValueCase{"above_count", "4", true, 3},
                      StoredValueCase{"sixteen_chars", "0000000000000002", true, 3},
                      StoredValueCase{"fifteen_chars", "000000000000002", false, 2}),
    [](const auto &p) { return std::string(p.param.name); });

// `section` is the key lines placed under the single "[Only]" section; `lastLoaded` is the last
// index expected to be filled, and `probe`/`probeText` check one index past it.
struct KeyCase {
  const char *name;
  std::string section;
  int lastLoaded;  // -1: nothing
  int probe;
  const char *probeText;
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class SectionKeys : public TextTable, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SectionKeys, FillTheTableUpToTheFirstGap) {
  const KeyCase &c = GetParam();
  WriteLanguageFile("[Only]\n" + c.section);
  StoreLanguage("1");
  char **table = Quorin_AsignarIdioma();
  ASSERT_NE(table, nullptr);
  // Every index up to `lastLoaded` holds a text; the index after it must be the NO DEF
  // placeholder.
  for (int i = 0; i <= c.lastLoaded; ++i) ASSERT_STRNE(table[i], "NO DEF") << i;
  // With 600 keys, loading ends at 499, so 500 would lie past the table's 500 slots.
  if (c.lastLoaded + 1 < 500) {
    EXPECT_STREQ(table[c.lastLoaded + 1], "NO DEF");
  }
  EXPECT_STREQ(table[c.probe], c.probeText);
}

// Builds zero-padded key lines, e.g. Keys(3, 4) gives "0003=t3\n0004=t4\n".
std::string Keys(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%04d=t%d\n", i, i);
    s += line;
  }
  return s;
}

// Loading stops at the first missing key (11 stops it though 12 exists), at a missing 0000, at an
// empty value, and at "5" written for 0005. A quoted empty value is a text, so loading goes on.
INSTANTIATE_TEST_SUITE_P(
    Keys, SectionKeys,
    ::testing::Values(
        KeyCase{"gap_at_11", Keys(0, 10) + Keys(12, 12), 10, 12, "NO DEF"},
        KeyCase{"no_0000", Keys(1, 20), -1, 1, "NO DEF"},
        KeyCase{"six_hundred_keys", Keys(0, 599), 499, 499, "t499"},
        KeyCase{"empty_value_stops", Keys(0, 4) + "0005=\n" + Keys(6, 9), 4, 6, "NO DEF"},
        KeyCase{"quoted_empty_goes_on", Keys(0, 4) + "0005=\"\"\n" + Keys(6, 9), 9, 5, ""},
        KeyCase{"key_without_zeros", Keys(0, 4) + "5=five\n", 4, 5, "NO DEF"}),
    [](const auto &p) { return std::string(p.param.name); });

TEST_F(TextTable, SectionNamesAreCutForTheDialogAndOnlyTwentyShown) {
  // First a name whose 99-byte cut would split its first two-byte character.
  std::string bytes = "[" + std::string(98, 'z') + "\xC3\xA9\xC3\xA9" + "]\n0000=x\n";
  for (int k = 0; k < 25; ++k)
    bytes += "[" + std::string(150, static_cast<char>('a' + k % 26)) + "]\n0000=x\n";
  WriteLanguageFile(bytes);
  char names[20][100];
  // Filling with 0x7F means a slot left unwritten or unterminated cannot pass for an expected
  // name.
  std::memset(names, 0x7F, sizeof names);
  Quorin_ObtenerIdiomas(names);
  EXPECT_EQ(std::string(names[0]), std::string(98, 'z')) << "cut before the split character";
  EXPECT_EQ(std::strlen(names[1]), 99u);
  EXPECT_EQ(std::strlen(names[19]), 99u);
  int count = 0;
  // The count covers all 26 sections, although only 20 names fit in `names`.
  Quorin_NumeroDeIdiomas(&count);
  EXPECT_EQ(count, 26);

  // The first section has only key 0000, so choosing it must give "x" at index 0.
  AnswerLanguageDialog(0);  // OK on the first item
  char **table = Quorin_AsignarIdioma();
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(table[0], "x");
}

// `held` points into the first table; reading it after the second build shows that the rebuild
// left the first table's texts intact.
TEST_F(TextTable, ARebuildNeverFreesATableStillInUse) {
  WriteLanguages(2);
  StoreLanguage("1");
  char **first = Quorin_AsignarIdioma();
  const char *held = first[12];
  StoreLanguage("2");
  char **second = Quorin_AsignarIdioma();
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(held, "L1-12");
  EXPECT_STREQ(second[12], "L2-12");
}

TEST_F(TextTable, BuiltInRussianTableAsksForACyrillicFontFirst) {
  // The flag is cleared before the ASSERT below, so a failing check cannot leave it set for later
  // tests. The first call only writes the two font settings, shows one "Restart" popup and returns
  // nullptr; the second returns the built-in table.
  QUORIN_Idioma_RUSO = 1;
  EXPECT_EQ(Quorin_AsignarIdioma(), nullptr);
  EXPECT_EQ(Font("MessageBoxFontName"), "Arial CYR");
  EXPECT_EQ(Font("EditorFontName"), "Arial CYR");
  ASSERT_EQ(UiTest_Popups().size(), 1u);
  EXPECT_EQ(UiTest_Popups()[0].title, "Restart");

  char **table = Quorin_AsignarIdioma();
  QUORIN_Idioma_RUSO = 0;
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(table[341], "Язык");
  EXPECT_STREQ(table[24], "Нет ответа");
  // Index 378 has no text in the built-in table.
  EXPECT_STREQ(table[378], "NO DEF");
}

// A file that lost its sections leaves the first-start dialog empty: its OK chooses
// nothing, and the language stored for the file's repair stays.
TEST_F(TextTable, AFileWithoutSectionsKeepsTheStoredLanguage) {
  // A key with no section line, so the dialog lists nothing; its OK yields no table and one
  // "Error" popup.
  WriteLanguageFile("; the sections are gone\n0000=x\n");
  StoreLanguage("2");
  AnswerLanguageDialog(0);
  EXPECT_EQ(Quorin_AsignarIdioma(), nullptr);
  EXPECT_EQ(UiTest_PendingActions(), 0) << "the dialog was shown";
  EXPECT_EQ(StoredLanguage(), "2");
  ASSERT_EQ(UiTest_Popups().size(), 1u);
  EXPECT_EQ(UiTest_Popups()[0].title, "Error");
}

}  // namespace
