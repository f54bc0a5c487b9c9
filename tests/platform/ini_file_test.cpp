// The reader of "language.ini": one row per rule of the file's syntax.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "platform/ini/ini_file.h"

namespace {

// Each case holds the rule, used as its label; the file text; the section and tag to look up; the
// expected found flag; and the text expected when found.
struct IniCase {
  const char *rule;
  std::string file;
  const char *section;
  const char *tag;
  int found;
  std::string text;
};

// PrintTo makes gtest label each parameter by its rule instead of dumping its bytes.
void PrintTo(const IniCase &c, std::ostream *os) { *os << c.rule; }

class IniRules : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniRules, ReadsTheTextAsTheRuleSays) {
  const IniCase &c = GetParam();
  IniText ini = Ini_New(0);
  ASSERT_EQ(Ini_ReadFromText(ini, c.file), 0);
  // The text is compared only when the lookup reports it found.
  std::string text = "untouched";
  EXPECT_EQ(Ini_GetStringCopy(ini, c.section, c.tag, &text), c.found) << c.rule;
  if (c.found) {
    EXPECT_EQ(text, c.text) << c.rule;
  }
  Ini_Dispose(ini);
}

using namespace std::string_literals;

// Files with an embedded NUL are built with the ""s literal, so the bytes after \0 stay in the
// string. In the 1024-byte case, "k=" plus 1022 x's fills the line, so TAIL is dropped. An escape
// with an unknown letter such as \q yields the letter, and a backslash at the end of the line is
// dropped. Continuation numbers may carry leading zeros.
INSTANTIATE_TEST_SUITE_P(
    Syntax, IniRules,
    ::testing::Values(
        IniCase{"bytes as they stand, no byte-order-mark handling",
                "\xEF\xBB\xBF[A]\nk=v\n[B]\nk=\xC3\xA9\n", "B", "k", 1, "\xC3\xA9"},
        IniCase{"a byte-order mark hides the first header", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", 0,
                ""},
        IniCase{"CR, LF, CRLF, LFCR and NUL end lines", "[A]\ra=1\n\rb=2\r\nc=3\0d=4"s, "A", "d",
                1, "4"},
        IniCase{"LF LF is two line ends", "[A]\n\nb=2\n", "A", "b", 1, "2"},
        IniCase{"only the first 1024 bytes of a line count",
                "[A]\nk=" + std::string(1022, 'x') + "TAIL\n", "A", "k", 1,
                std::string(1022, 'x')},
        IniCase{"leading blanks skipped", "  \t[A]\n   k = v\n", "A", "k", 1, "v"},
        IniCase{"comment lines", "[A]\n;k=v\n", "A", ";k", 0, ""},
        IniCase{"header name between [ and the last ], trimmed", "[ a]b ]  \nk=v\n", "a]b", "k",
                1, "v"},
        IniCase{"header with text after ] is ignored", "[A]\nk=1\n[B] x=2\n", "A", "[B] x", 0, ""},
        IniCase{"items after an ignored header stay in the section before", "[A]\n[B] x\nk=2\n",
                "A", "k", 1, "2"},
        IniCase{"header with an empty name is ignored", "[A]\n[  ]\nk=2\n", "A", "k", 1, "2"},
        IniCase{"tag before the first =, value after it, trimmed", "[A]\n k = a=b \n", "A", "k",
                1, "a=b"},
        IniCase{"empty value is no item", "[A]\nk=\n", "A", "k", 0, ""},
        IniCase{"empty tag is no item", "[A]\n=v\n", "A", "", 0, ""},
        IniCase{"two double quotes give an empty text", "[A]\nk=\"\"\n", "A", "k", 1, ""},
        IniCase{"surrounding quotes removed", "[A]\nk=\" padded \"\n", "A", "k", 1, " padded "},
        IniCase{"a lone quote stays", "[A]\nk=\"\n", "A", "k", 1, "\""},
        IniCase{"items before the first header ignored", "k=v\n[A]\n", "A", "k", 0, ""},
        IniCase{"lines without = ignored", "[A]\njunk\nk=v\n", "A", "k", 1, "v"},
        IniCase{"names matched ignoring case and blanks", "[Español]\nTag=v\n", " español ",
                " TAG ", 1, "v"},
        IniCase{"first section of a repeated name is found", "[A]\nk=1\n[a]\nk=2\n", "A", "k", 1,
                "1"},
        IniCase{"first item of a repeated tag is found", "[A]\nk=1\nk=2\n", "A", "k", 1, "1"},
        IniCase{"escapes decoded", "[A]\nk=a\\nb\\tc\\rd\\x41\\q\\\\e\\\n", "A", "k", 1,
                "a\nb\tc\rdAq\\e"},
        IniCase{"\\x without two hex digits is an x", "[A]\nk=\\xZ1\n", "A", "k", 1, "xZ1"},
        IniCase{"continuation lines joined", "[A]\nk Line1=ab\nk Line0002=cd\nk Line3=ef\n", "A",
                "k", 1, "abcdef"},
        IniCase{"a run must start at 1", "[A]\nk Line2=cd\n", "A", "k", 0, ""}));

TEST(IniSections, CountsAndNamesEveryHeaderInFileOrder) {
  IniText ini = Ini_New(0);
  // "[ ]" has an empty name and is ignored, while both "[One]" headers count, which gives three
  // sections.
  Ini_ReadFromText(ini, "[One]\nk=1\n[Two]\n[One]\nbad line\n[ ]\n");
  EXPECT_EQ(Ini_NumberOfSections(ini), 3);
  std::string name;
  // Section numbers are 1-based. Asking for 0 or past the last one returns 0.
  EXPECT_EQ(Ini_NthSectionName(ini, 2, &name), 1);
  EXPECT_EQ(name, "Two");
  EXPECT_EQ(Ini_NthSectionName(ini, 4, &name), 0);
  EXPECT_EQ(Ini_NthSectionName(ini, 0, &name), 0);
  // "one" finds "[One]" because names match regardless of case.
  EXPECT_EQ(Ini_NumberOfItems(ini, "one"), 1);
  Ini_Dispose(ini);
}

TEST(IniSections, MissingFileFailsAndLeavesNoSections) {
  IniText ini = Ini_New(0);
  // A failed read returns a negative result and leaves no sections.
  EXPECT_LT(Ini_ReadFromFile(ini, "/nonexistent/language.ini"), 0);
  EXPECT_EQ(Ini_NumberOfSections(ini), 0);
  Ini_Dispose(ini);
}

}  // namespace
