// The workbook stand-in: cells addressed by name, numbers kept as numbers, files that never
// replace an earlier one, read back with openpyxl.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/excel/excel_report.h"
#include "platform/excel/sheet_cells.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_table_rows.h"
#include "tests/support/register_map_peer.h"

namespace {

namespace fs = std::filesystem;

class Workbook : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zorvek1-workbook-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    setenv("ZORVEK_DOCUMENTS_DIR", (folder_ / "Documents").c_str(), 1);
    setenv("ZORVEK_OPEN_WORKBOOKS", "0", 1);
  }
  void TearDown() override {
    unsetenv("ZORVEK_DOCUMENTS_DIR");
    fs::remove_all(folder_);
  }
  // A new application, workbook and sheet 1.
  void Start() {
    ASSERT_EQ(ExcelRpt_ApplicationNew(1, &app_), 0);
    ASSERT_EQ(ExcelRpt_WorkbookNew(app_, &book_), 0);
    ASSERT_EQ(ExcelRpt_GetWorksheetFromIndex(book_, 1, &sheet_), 0);
  }
  void Finish() {
    CA_DiscardObjHandle(sheet_);
    ExcelRpt_WorkbookClose(book_, 1);
    CA_DiscardObjHandle(book_);
    ExcelRpt_ApplicationQuit(app_);
    CA_DiscardObjHandle(app_);
  }
  std::string Path() {
    char path[512] = {};
    ExcelRpt_GetWorkbookPath(book_, path, sizeof path);
    return path;
  }
  fs::path folder_;
  CAObjHandle app_ = 0, book_ = 0, sheet_ = 0;
};

TEST(CellNames, NamesAndRanges) {
  struct Caso {
    const char *texto;
    bool valido;
    int fila, columna;
  };
  const Caso celdas[] = {{"A1", true, 0, 0},       {"Z1", true, 0, 25},  {"AA1", true, 0, 26},
                         {"AJ151", true, 150, 35}, {"aj2", true, 1, 35}, {"A0", false, 0, 0},
                         {"1A", false, 0, 0},      {"A", false, 0, 0},   {"A1:", false, 0, 0},
                         {"", false, 0, 0},        {"XFE1", false, 0, 0}};
  for (const Caso &c : celdas) {
    excel::CellRef at;
    EXPECT_EQ(excel::ParseCell(c.texto, &at), c.valido) << c.texto;
    if (c.valido) {
      EXPECT_EQ((std::pair{at.row, at.column}), (std::pair{c.fila, c.columna})) << c.texto;
    }
  }
  excel::CellRef first, last;
  ASSERT_TRUE(excel::ParseRange("A2:AJ151", &first, &last));
  EXPECT_EQ((std::pair{first.row, last.row}), (std::pair{1, 150}));
  EXPECT_EQ(last.column, 35);
  ASSERT_TRUE(excel::ParseRange("A2:K1", &first, &last)) << "the body of an empty table";
  EXPECT_LT(last.row, first.row);
}

TEST_F(Workbook, CellsComeBackTypedAndNoFileIsReplaced) {
  Start();
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataString, "Año"), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "B1", ExRConst_dataDouble, 4294967295.0), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "C1", ExRConst_dataDouble, -0.125), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "D1", ExRConst_dataDouble, std::nan("")), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "E1", ExRConst_dataDouble, HUGE_VAL), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "F1", ExRConst_dataDouble, 7.0), 0);
  EXPECT_EQ(ExcelRpt_SetCellValue(sheet_, "A0", ExRConst_dataDouble, 1.0), EXCELRPT_BAD_ARGUMENT);
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "XK1_03-05-2020_10_0", ExRConst_DefaultFileFormat), 0);
  const std::string first = Path();
  EXPECT_EQ(first, (folder_ / "Documents" / "XK1_03-05-2020_10_0.xlsx").string());

  const QJsonObject read = ReadWorkbook(first).object();
  const QJsonArray row = read["sheet"].toArray()[0].toArray();
  ASSERT_EQ(row.size(), 6);
  EXPECT_EQ(row[0].toString(), QString::fromUtf8("Año"));
  EXPECT_EQ(row[1].toDouble(), 4294967295.0);
  EXPECT_EQ(row[2].toDouble(), -0.125);
  EXPECT_TRUE(row[3].isNull()) << "NaN is an empty cell, never a damaged file";
  EXPECT_TRUE(row[4].isNull());
  const QJsonArray types = read["types"].toArray()[0].toArray();
  EXPECT_EQ(types[5].toString(), "int") << "a number, not a text";
  Finish();

  // A second workbook under the same name takes the next free one.
  Start();
  ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataString, "second");
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "XK1_03-05-2020_10_0", ExRConst_DefaultFileFormat), 0);
  EXPECT_EQ(Path(), (folder_ / "Documents" / "XK1_03-05-2020_10_0 (2).xlsx").string());
  EXPECT_EQ(ReadWorkbook(first).object()["sheet"].toArray()[0].toArray()[0].toString(), "Año");
  Finish();
}

TEST_F(Workbook, CloseSavesOnlyAChangedWorkbook) {
  Start();
  ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataDouble, 1.0);
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "kept", ExRConst_DefaultFileFormat), 0);
  const std::string path = Path();
  { std::ofstream(path, std::ios::trunc) << "edited by the operator"; }
  ASSERT_EQ(ExcelRpt_WorkbookClose(book_, 1), 0);
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "edited by the operator");
  EXPECT_EQ(ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataDouble, 2.0), EXCELRPT_CLOSED);
  Finish();

  Start();
  ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataDouble, 1.0);
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "changed", ExRConst_DefaultFileFormat), 0);
  ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataDouble, 2.0);
  ASSERT_EQ(ExcelRpt_WorkbookClose(book_, 1), 0);
  EXPECT_EQ(ReadWorkbook(Path()).object()["sheet"].toArray()[0].toArray()[0].toDouble(), 2.0);
  Finish();
  EXPECT_EQ(ExcelRpt_CountHandles(), 0);
}

TEST_F(Workbook, NamesStayInTheFolderAndAnUnusableFolderStartsNothing) {
  Start();
  for (const char *name : {"../escape", "/tmp/x", "", ".hidden", "a/b"})
    EXPECT_EQ(ExcelRpt_WorkbookSave(book_, name, ExRConst_DefaultFileFormat),
              EXCELRPT_BAD_FILE_NAME)
        << name;
  EXPECT_FALSE(fs::exists(folder_ / "escape.xlsx"));
  Finish();

  fs::remove_all(folder_ / "Documents");
  { std::ofstream(folder_ / "Documents") << "a file where the folder should be"; }
  CAObjHandle app = 12345;
  EXPECT_EQ(ExcelRpt_ApplicationNew(1, &app), EXCELRPT_NO_FOLDER);
  EXPECT_EQ(app, 12345) << "the handle is not written on failure";
  char text[128];
  CA_GetAutomationErrorString(EXCELRPT_NO_FOLDER, text, sizeof text);
  EXPECT_NE(std::string(text).find("folder"), std::string::npos);
}

TEST_F(Workbook, TableDataFillsTheRangeOnly) {
  const int panel = NewPanel(0, "table", 0, 0, 200, 200);
  const int table = NewCtrl(panel, CTRL_TABLE, "t", 0, 0);
  ASSERT_EQ(InsertTableColumns(panel, table, -1, 3), 0);
  const UiCellValue cells[] = {UiCellValue::Integer(-5),   UiCellValue::Unsigned(4000000000u),
                               UiCellValue::Double(1.5),   UiCellValue::Integer(7),
                               UiCellValue::Double(-2.25), UiCellValue::Double(std::nan("")),
                               UiCellValue::Integer(9),    UiCellValue::Integer(10),
                               UiCellValue::Integer(11)};
  ASSERT_EQ(AppendTableRows(panel, table, cells, 3, 3), 0);
  Start();
  ASSERT_EQ(ExcelRpt_WriteDataFromTableControl(sheet_, "A2:B3", panel, table), 0);
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "range", ExRConst_DefaultFileFormat), 0);
  const QJsonArray sheet = ReadWorkbook(Path()).object()["sheet"].toArray();
  ASSERT_EQ(sheet.size(), 3) << "row 1 empty, then two rows of the table";
  EXPECT_EQ(sheet[1].toArray()[0].toDouble(), -5.0);
  EXPECT_EQ(sheet[1].toArray()[1].toDouble(), 4000000000.0);
  EXPECT_EQ(sheet[2].toArray()[1].toDouble(), -2.25);
  EXPECT_EQ(sheet[1].toArray().size(), 2) << "the third column is outside the range";
  Finish();
  DiscardPanel(panel);
}

// The sheet takes the table's cells as they are when written into it: what the table does
// later (a cell changed, rows added, the table gone) never reaches the file. Cells written
// by name over them count in the order written.
TEST_F(Workbook, TheTableAsItWasWhenWrittenAndTheLaterWriteOnTop) {
  const int panel = NewPanel(0, "table", 0, 0, 200, 200);
  const int table = NewCtrl(panel, CTRL_TABLE, "t", 0, 0);
  ASSERT_EQ(InsertTableColumns(panel, table, -1, 2), 0);
  std::vector<UiCellValue> cells;
  for (int r = 0; r < 300; ++r)  // beyond one block of rows
    for (int c = 0; c < 2; ++c) cells.push_back(UiCellValue::Integer(10 * r + c));
  cells[2 * 299 + 1] = UiCellValue{};  // an empty cell lets what is under it through
  ASSERT_EQ(AppendTableRows(panel, table, cells.data(), 300, 2), 0);
  Start();
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "A2", ExRConst_dataDouble, -1.0), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "B301", ExRConst_dataString, "under"), 0);
  ASSERT_EQ(ExcelRpt_WriteDataFromTableControl(sheet_, "A2:B301", panel, table), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "B3", ExRConst_dataDouble, std::nan("")), 0);
  ASSERT_EQ(SetTableCellVal(panel, table, UiCell{1, 1}, 555), 0);
  ASSERT_EQ(SetTableCellVal(panel, table, UiCell{2, 300}, 666), 0);
  ASSERT_EQ(AppendTableRows(panel, table, cells.data(), 1, 2), 0);
  DiscardPanel(panel);
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "later", ExRConst_DefaultFileFormat), 0);
  const QJsonArray sheet = ReadWorkbook(Path()).object()["sheet"].toArray();
  ASSERT_EQ(sheet.size(), 301);
  EXPECT_EQ(sheet[1].toArray()[0].toDouble(), 0.0) << "the table over the earlier A2";
  EXPECT_EQ(sheet[1].toArray()[1].toDouble(), 1.0);
  EXPECT_TRUE(sheet[2].toArray()[1].isNull()) << "the later NaN over the table";
  EXPECT_EQ(sheet[2].toArray()[0].toDouble(), 10.0);
  EXPECT_EQ(sheet[300].toArray()[0].toDouble(), 2990.0);
  EXPECT_EQ(sheet[300].toArray()[1].toString(), "under");
  Finish();
}

}  // namespace
