// The panel file is read one panel at a time; a file with anything wrong anywhere in it is
// still read whole, so its problem is reported whichever panel is loaded.
#include "platform/ui/panel_file_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>
#include <string>

#include "platform/files/files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace {

QByteArray ReadFile(const std::string &path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every panel of the program's own files, cut out by the index, is the very object a read
// of the whole file gives.
TEST(PanelFileIndex, EachPanelCutOutIsThePanelOfTheWholeFile) {
  for (const char *name : {"Zorvek1.uir", "Zorvek3.uir"}) {
    const QByteArray bytes = ReadFile(JoinPath(ZORVEK_BIN_DIR, name));
    std::optional<ui::PanelFileIndex> index = ui::IndexPanelFile(bytes);
    ASSERT_TRUE(index) << name;
    const QJsonArray panels = QJsonDocument::fromJson(bytes).object().value("panels").toArray();
    ASSERT_GT(panels.size(), 1) << name;
    EXPECT_EQ(index->panels.size(), static_cast<std::size_t>(panels.size())) << name;
    for (const auto &p : panels) {
      const int number = p.toObject().value("number").toInt();
      ASSERT_TRUE(index->panels.count(number)) << name << " panel " << number;
      const auto [first, last] = index->panels.at(number);
      EXPECT_EQ(QJsonDocument::fromJson(bytes.mid(first, last - first)).object(), p.toObject())
          << name << " panel " << number;
    }
  }
}

TEST(PanelFileIndex, TheFirstOfTwoPanelsOfOneNumberAndNumbersAsQtReadsThem) {
  const QByteArray bytes = R"({"panels": [{"number": 4, "title": "first"}, {"title": "x",
    "number": 4}, {"number": 2.5}, {"number": "7"}, [1, 2], {"number": -3}]})";
  std::optional<ui::PanelFileIndex> index = ui::IndexPanelFile(bytes);
  ASSERT_TRUE(index);
  const auto [first, last] = index->panels.at(4);
  EXPECT_EQ(bytes.mid(first, last - first), R"({"number": 4, "title": "first"})");
  EXPECT_TRUE(index->panels.count(0));  // 2.5, "7" and the list read as panel 0
  EXPECT_TRUE(index->panels.count(-3));
  EXPECT_FALSE(index->panels.count(7));
}

struct Refused {
  const char *name;
  const char *text;
};
void PrintTo(const Refused &c, std::ostream *os) { *os << c.name; }

class RefusedByTheIndex : public ::testing::TestWithParam<Refused> {};

// Not JSON, or JSON whose reading the scan leaves to Qt: no index, so the file is read whole.
TEST_P(RefusedByTheIndex, IsReadWhole) { EXPECT_FALSE(ui::IndexPanelFile(GetParam().text)); }

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedByTheIndex,
    ::testing::Values(
        Refused{"error_in_a_later_panel", R"({"panels": [{"number": 1}, {"number": 2,}]})"},
        Refused{"error_deep_in_a_later_panel",
                R"({"panels": [{"number": 1}, {"number": 2, "controls": [{"a": 1,}]}]})"},
        Refused{"bad_utf8_in_a_later_panel", "{\"panels\": [{\"number\": 1}, {\"t\": \"\xC3\"}]}"},
        Refused{"overlong_utf8", "{\"panels\": [{\"t\": \"\xC0\xAF\"}]}"},
        Refused{"control_character", "{\"panels\": [{\"t\": \"a\x01\"}]}"},
        Refused{"leading_zero", R"({"panels": [{"number": 01}]})"},
        Refused{"bare_minus", R"({"panels": [{"v": -}]})"},
        Refused{"infinite_number", R"({"panels": [{"v": 1e999}]})"},
        Refused{"bad_escape", R"({"panels": [{"v": "\x"}]})"},
        Refused{"unterminated", R"({"panels": [{"number": 1})"},
        Refused{"garbage_after", R"({"panels": []} x)"},
        Refused{"panels_twice", R"({"panels": [], "panels": [{"number": 1}]})"},
        Refused{"escaped_key", R"({"pan\u0065ls": [{"number": 1}]})"},
        Refused{"number_twice", R"({"panels": [{"number": 1, "number": 2}]})"},
        Refused{"no_panels", R"({"format": "zorvek-panels/1"})"},
        Refused{"panels_not_a_list", R"({"panels": {"number": 1}})"},
        Refused{"not_an_object", R"([{"number": 1}])"}),
    [](const auto &param) { return std::string(param.param.name); });

// The main panel loads from a file whose later panel is broken: the load fails and names
// the problem, as when the whole file was read for every panel.
TEST(PanelFileIndex, AProblemInAnotherPanelStillFailsTheLoad) {
  const std::string folder =
      ::testing::TempDir() + "zorvek1-panel-index-" + std::to_string(getpid());
  MakeDir(folder);
  std::ofstream(folder + "/Broken.uir")
      << R"({"panels": [{"number": 1, "title": "Main"}, {"number": 2, "title": "Two",,}]})";
  SetProjectDir(folder);
  EXPECT_LT(LoadPanel(0, "Broken.uir", 1), 0);
  EXPECT_NE(std::string(ui::PanelFileProblem()).find("at offset"), std::string::npos)
      << ui::PanelFileProblem();
  SetProjectDir(ZORVEK_BIN_DIR);
}

}  // namespace
