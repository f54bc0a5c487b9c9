// A panel file the program cannot use ends the start with a message box and a line on
// standard error, both naming the file, the panel and what is wrong; nothing freezes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "panels/main/program_shell.h"
#include "platform/ui/ui_test.h"
#include "tests/support/program_folder.h"

namespace {

// One case of the parameterized test: the name shown in the test's name, the text written as the
// panel file, and a fragment the message must contain.
struct BadPanelFile {
  const char *name;
  std::string contents;  // empty: the file is a folder, so it cannot be read
  const char *problem;   // what the message says is wrong
};

// Lets googletest print a failing case by its name instead of dumping the bytes of the struct.
void PrintTo(const BadPanelFile &c, std::ostream *os) { *os << c.name; }

class PanelFileProblem : public ProgramFolderTest,
                         public ::testing::WithParamInterface<BadPanelFile> {};

TEST_P(PanelFileProblem, EndsTheStartWithAMessageNamingFilePanelAndProblem) {
  const BadPanelFile &c = GetParam();
  // The test writes the file the program loads at start, "Zorvek1.uir" in the program folder.
  const std::string file = folder_ + "/Zorvek1.uir";
  // Clears what an earlier case left at this path: a leftover file would stop create_directory,
  // and a leftover folder would stop the write.
  std::filesystem::remove(file);
  if (c.contents.empty()) {
    std::filesystem::create_directory(file);
  } else {
    std::ofstream(file) << c.contents;
  }
  WriteLanguages(5);
  StoreLanguage("2");

  char name[] = "zorvek1";
  char *argv[] = {name, nullptr};
  ::testing::internal::CaptureStderr();
  const int result = ProgramMain(1, argv);
  const std::string standardError = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(result, -1);
  // Exactly one box, so the start must stop at the bad file instead of raising a second message.
  ASSERT_EQ(UiTest_Popups().size(), 1u);
  const std::string text = UiTest_Popups()[0].text;
  EXPECT_EQ(UiTest_Popups()[0].title, "Panel file - Zorvek1");
  EXPECT_NE(text.find(file), std::string::npos) << text;
  EXPECT_NE(text.find("panel 1"), std::string::npos) << text;
  EXPECT_NE(text.find(c.problem), std::string::npos) << text;
  // The whole box text must appear on standard error, so both carry the same message.
  EXPECT_NE(standardError.find(text), std::string::npos) << standardError;
}

// Opening shared by the JSON cases; each case appends the value of "panels" and the closing brace.
const std::string kTop = R"({"format": "zorvek-panels/1", "panels": )";

INSTANTIATE_TEST_SUITE_P(
    Files, PanelFileProblem,
    ::testing::Values(
        BadPanelFile{"no_main_panel", kTop + R"([{"number": 2, "title": "Two"}]})",
                     "no such panel"},
        BadPanelFile{"panels_not_a_list", kTop + "7}", "holds no list of panels"},
        BadPanelFile{"not_json", "panels = 1, 2, 3", "at offset"},
        BadPanelFile{"unreadable", "", "cannot be read"},
        BadPanelFile{"table_of_millions", kTop + R"([{"number": 1, "title": "Main", "controls": [
                       {"number": 2, "type": "table", "rows": 5000000, "columns": 3}]}]})",
                     "a table beyond"},
        BadPanelFile{"grid_of_millions",
                     kTop + R"([{"number": 1, "title": "Main", "columns": 4000000}]})", "columns"},
        BadPanelFile{"unknown_callback", kTop + R"([{"number": 1, "title": "Main", "controls": [
                       {"number": 2, "type": "command_button", "callback": "Nadie"}]}]})",
                     "'Nadie'"}),
    [](const auto &param) { return std::string(param.param.name); });

}  // namespace
