// The sheet as an .xlsx file, through libxlsxwriter in its constant-memory mode: rows go
// to the file one by one, so writing a large sheet needs little more than the sheet itself.
// Only the sheet and the table cells it shares are read: it may run on any thread.
#include <xlsxwriter.h>

#include "platform/excel/excel_report.h"
#include "platform/excel/sheet_cells.h"

namespace excel {

int WriteXlsx(const Sheet &sheet, const std::string &path) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook *book = workbook_new_opt(path.c_str(), &options);
  if (!book) return EXCELRPT_WRITE_FAILED;
  lxw_worksheet *ws = workbook_add_worksheet(book, nullptr);
  bool ok = ws != nullptr;
  const int rows = sheet.RowCount();
  for (int r = 0; ok && r < rows; ++r) {
    const int columns = sheet.ColumnCount(r);
    for (int c = 0; ok && c < columns; ++c) {
      const Sheet::Resolved cell = sheet.At(r, c);
      const auto rr = static_cast<lxw_row_t>(r);
      const auto cc = static_cast<lxw_col_t>(c);
      if (cell.kind == Cell::kNumber)
        ok = worksheet_write_number(ws, rr, cc, cell.number, nullptr) == LXW_NO_ERROR;
      else if (cell.kind == Cell::kText)
        ok = worksheet_write_string(ws, rr, cc, cell.text->c_str(), nullptr) == LXW_NO_ERROR;
    }
  }
  // The workbook is freed by its close whatever happened before.
  const bool closed = workbook_close(book) == LXW_NO_ERROR;
  return ok && closed ? EXCELRPT_OK : EXCELRPT_WRITE_FAILED;
}

}  // namespace excel
