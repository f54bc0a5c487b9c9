// Workbooks saved into a folder whose file system has no hard links (FAT, exFAT: a USB
// stick). The kernel here has no FAT driver to mount, so the test program itself stands in
// for such a file system: while `refuseLinks` is set, link() fails with EPERM, as vfat's
// does. It replaces the C library's link() for this program only.
#include "platform/files/exclusive_create.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/excel/excel_report.h"

namespace {
bool refuseLinks = false;
}

extern "C" int link(const char *from, const char *to) {
  if (refuseLinks) {
    errno = EPERM;
    return -1;
  }
  return static_cast<int>(syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class NoHardLinks : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zorvek1-nolinks-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Documents");
    setenv("ZORVEK_DOCUMENTS_DIR", (folder_ / "Documents").c_str(), 1);
    setenv("ZORVEK_OPEN_WORKBOOKS", "0", 1);
    refuseLinks = GetParam();
  }
  void TearDown() override {
    refuseLinks = false;
    unsetenv("ZORVEK_DOCUMENTS_DIR");
    fs::remove_all(folder_);
  }
  // Saves a new workbook whose cell A1 holds `text` under `name`; the path it went to.
  std::string Save(const char *name, const char *text) {
    CAObjHandle app = 0, book = 0, sheet = 0;
    EXPECT_EQ(ExcelRpt_ApplicationNew(1, &app), 0);
    EXPECT_EQ(ExcelRpt_WorkbookNew(app, &book), 0);
    EXPECT_EQ(ExcelRpt_GetWorksheetFromIndex(book, 1, &sheet), 0);
    ExcelRpt_SetCellValue(sheet, "A1", ExRConst_dataString, text);
    char path[512] = {};
    if (ExcelRpt_WorkbookSave(book, name, ExRConst_DefaultFileFormat) == 0)
      ExcelRpt_GetWorkbookPath(book, path, sizeof path);
    CA_DiscardObjHandle(sheet);
    ExcelRpt_WorkbookClose(book, 0);
    CA_DiscardObjHandle(book);
    ExcelRpt_ApplicationQuit(app);
    CA_DiscardObjHandle(app);
    return path;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto &e : fs::directory_iterator(folder_ / "Documents"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path folder_;
};

TEST_P(NoHardLinks, ExportsNeverReplaceAFileAndTakeTheNextFreeName) {
  const fs::path documents = folder_ / "Documents";
  EXPECT_EQ(Save("XK1_12-14-2026_9_5", "first"), (documents / "XK1_12-14-2026_9_5.xlsx").string());
  const std::string first = Read(documents / "XK1_12-14-2026_9_5.xlsx");
  ASSERT_FALSE(first.empty());
  // Someone else's file already holds the third name.
  { std::ofstream(documents / "XK1_12-14-2026_9_5 (3).xlsx") << "not ours"; }

  EXPECT_EQ(Save("XK1_12-14-2026_9_5", "second"),
            (documents / "XK1_12-14-2026_9_5 (2).xlsx").string());
  EXPECT_EQ(Save("XK1_12-14-2026_9_5", "third"),
            (documents / "XK1_12-14-2026_9_5 (4).xlsx").string());
  EXPECT_EQ(Read(documents / "XK1_12-14-2026_9_5.xlsx"), first);
  EXPECT_EQ(Read(documents / "XK1_12-14-2026_9_5 (3).xlsx"), "not ours");
  EXPECT_NE(Read(documents / "XK1_12-14-2026_9_5 (2).xlsx"), first);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"XK1_12-14-2026_9_5 (2).xlsx", "XK1_12-14-2026_9_5 (3).xlsx",
                                      "XK1_12-14-2026_9_5 (4).xlsx", "XK1_12-14-2026_9_5.xlsx"}))
      << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(FileSystems, NoHardLinks, ::testing::Values(false, true),
                         [](const auto &p) { return p.param ? "without_links" : "with_links"; });

TEST(PlaceUnderFreeName, AFolderThatRefusesEverythingLeavesTheFileAndFails) {
  const fs::path folder = fs::temp_directory_path() / ("zorvek1-place-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string finished = (folder / "done").string();
  { std::ofstream(finished) << "bytes"; }
  refuseLinks = true;
  std::string placed = "unchanged";
  const auto elsewhere = [&](int n) { return (folder / "missing" / std::to_string(n)).string(); };
  EXPECT_FALSE(PlaceUnderFreeName(finished, elsewhere, 3, &placed));
  refuseLinks = false;
  EXPECT_EQ(placed, "unchanged");
  EXPECT_EQ(Read(finished), "bytes");
  fs::remove_all(folder);
}

}  // namespace
