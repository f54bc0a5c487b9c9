// The workbook writer is a module loaded by the first export: a program that never exports
// never loads libxlsxwriter and the libraries behind it.
#include "platform/modules/module_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/excel/excel_report.h"
#include "platform/excel/sheet_cells.h"

namespace {

bool Mapped(const char *library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(library) != std::string::npos) return true;
  return false;
}

TEST(Modules, TheWorkbookLibraryComesWithTheFirstWorkbookOnly) {
  // What an earlier test of the same process loaded would hide what this one looks for.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP();
  EXPECT_FALSE(Mapped("libxlsxwriter"));
  const std::string path =
      ::testing::TempDir() + "zorvek1-module-" + std::to_string(getpid()) + ".xlsx";
  excel::Sheet sheet;
  sheet.SetText({0, 0}, "V1");
  sheet.SetNumber({0, 1}, 230.5);
  EXPECT_EQ(excel::WriteXlsx(sheet, path), EXCELRPT_OK);
  EXPECT_TRUE(Mapped("libxlsxwriter"));
  std::ifstream written(path, std::ios::binary);
  char magic[2] = {};
  written.read(magic, 2);
  EXPECT_EQ(std::string(magic, 2), "PK");  // a zip container, as every .xlsx
  unlink(path.c_str());
}

TEST(Modules, AMissingModuleOrEntryIsNoCrash) {
  EXPECT_EQ(modules::ModuleEntry("zk_no_such_module", "entry"), nullptr);
  EXPECT_EQ(modules::ModuleEntry("zk_xlsx_writer", "no_such_entry"), nullptr);
  EXPECT_NE(modules::ModuleEntry("zk_xlsx_writer", "zorvek_xlsx_writer_table"), nullptr);
}

}  // namespace
