// The workbook writer is a module loaded by the first export: a program that never exports
// never loads libxlsxwriter and the libraries behind it. What one test of a process loaded
// stays for the others, so the tests of a first load run alone in a fresh process.
#include "platform/modules/module_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/excel/excel_report.h"
#include "platform/excel/sheet_cells.h"
#include "platform/excel/sheet_xlsx.h"
#include "platform/modules/xlsx_writer_module.h"
#include "platform/process/process.h"
#include "tests/support/kept_state.h"
#include "tests/support/register_map_peer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char *kFreshProcess = "ZORVEK_TEST_FRESH_PROCESS";

bool Mapped(const char *library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(library) != std::string::npos) return true;
  return false;
}

std::string ThisProgram() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// Returns true in a fresh process of this test program that runs the calling test alone,
// where the test's body goes on; in the calling process, starts that run, checks that it
// ran the test and passed, and returns false.
bool InAFreshProcess() {
  if (std::getenv(kFreshProcess)) return true;
  const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const KeptEnvironment fresh(kFreshProcess, "1");
  // The run is the calling test's alone: no shard of a larger run, no report file of its own.
  const KeptEnvironment shards("GTEST_TOTAL_SHARDS", nullptr), shard("GTEST_SHARD_INDEX", nullptr),
      report("GTEST_OUTPUT", nullptr);
  ProgramRun run;
  run.timeoutSeconds = 120;
  EXPECT_EQ(RunProgram(ThisProgram(), {filter}, &run), 0) << run.output;
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
  return false;
}

TEST(Modules, TheWorkbookLibraryComesWithTheFirstWorkbookOnly) {
  if (!InAFreshProcess()) return;
  EXPECT_FALSE(Mapped("libxlsxwriter"));
  EXPECT_FALSE(Mapped("libzk_xlsx_writer"));
  const std::string path =
      ::testing::TempDir() + "zorvek1-module-" + std::to_string(getpid()) + ".xlsx";
  excel::Sheet sheet;
  sheet.SetText({0, 0}, "V1");
  sheet.SetNumber({0, 1}, 230.5);
  EXPECT_FALSE(Mapped("libxlsxwriter")) << "a sheet is the program's own";
  EXPECT_EQ(excel::WriteXlsx(sheet, path, modules::XlsxWriter()), EXCELRPT_OK);
  EXPECT_TRUE(Mapped("libxlsxwriter"));
  std::ifstream written(path, std::ios::binary);
  char magic[2] = {};
  written.read(magic, 2);
  EXPECT_EQ(std::string(magic, 2), "PK");  // a zip container, as every .xlsx
  unlink(path.c_str());
}

TEST(Modules, TwoThreadsAskingAtOnceLoadTheModuleOnce) {
  if (!InAFreshProcess()) return;
  void *found[2] = {};
  std::thread first([&] {
    found[0] = modules::ModuleEntry(modules::kXlsxWriterModule, modules::kXlsxWriterEntry);
  });
  std::thread second([&] {
    found[1] = modules::ModuleEntry(modules::kXlsxWriterModule, modules::kXlsxWriterEntry);
  });
  first.join();
  second.join();
  EXPECT_NE(found[0], nullptr);
  EXPECT_EQ(found[0], found[1]);
}

// Two exports whose saves run at the same time, the first of the process: each file holds
// its own workbook.
TEST(Modules, TwoWorkbooksSavedAtOnceAsTheFirstUse) {
  if (!InAFreshProcess()) return;
  ASSERT_FALSE(Mapped("libzk_xlsx_writer"));
  const fs::path folder =
      fs::temp_directory_path() / ("zorvek1-modules-" + std::to_string(getpid()));
  fs::remove_all(folder);
  const KeptEnvironment documents("ZORVEK_DOCUMENTS_DIR", folder.c_str());
  const KeptEnvironment opening("ZORVEK_OPEN_WORKBOOKS", "0");
  CAObjHandle application = 0, books[2] = {}, sheets[2] = {};
  ASSERT_EQ(ExcelRpt_ApplicationNew(1, &application), 0);
  const double values[2] = {101.5, -202.25};
  const char *names[2] = {"first", "second"};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(ExcelRpt_WorkbookNew(application, &books[i]), 0);
    ASSERT_EQ(ExcelRpt_GetWorksheetFromIndex(books[i], 1, &sheets[i]), 0);
    ASSERT_EQ(ExcelRpt_SetCellValue(sheets[i], "A1", ExRConst_dataDouble, values[i]), 0);
  }
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(ExcelRpt_WorkbookSaveStart(books[i], names[i], ExRConst_DefaultFileFormat), 0);
  for (int i = 0; i < 2; ++i) {
    int status = 1;
    for (int waited = 0; ExcelRpt_WorkbookSaveFinished(books[i], &status) == 0 && waited < 60000;
         ++waited)
      usleep(1000);
    EXPECT_EQ(status, EXCELRPT_OK) << names[i];
    const fs::path file = folder / (std::string(names[i]) + ".xlsx");
    EXPECT_EQ(ReadWorkbook(file.string()).object()["sheet"].toArray()[0].toArray()[0].toDouble(),
              values[i])
        << names[i];
  }
  for (int i = 0; i < 2; ++i) {
    CA_DiscardObjHandle(sheets[i]);
    CA_DiscardObjHandle(books[i]);
  }
  ExcelRpt_ApplicationQuit(application);
  CA_DiscardObjHandle(application);
  fs::remove_all(folder);
}

TEST(Modules, AMissingModuleOrEntryIsNoCrash) {
  EXPECT_EQ(modules::ModuleEntry("zk_no_such_module", "entry"), nullptr);
  EXPECT_EQ(modules::ModuleEntry(modules::kXlsxWriterModule, "no_such_entry"), nullptr);
  EXPECT_NE(modules::ModuleEntry(modules::kXlsxWriterModule, modules::kXlsxWriterEntry), nullptr);
}

}  // namespace
