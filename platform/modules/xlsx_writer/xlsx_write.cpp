// The module's one entry: the sheet as an .xlsx file, through libxlsxwriter in its
// constant-memory mode: rows go to the file one by one as the program gives them, so
// writing a large sheet needs little more than the sheet itself.
#include <xlsxwriter.h>

#include <mutex>
#include <type_traits>

#include "platform/modules/xlsx_writer_abi.h"

extern "C" __attribute__((visibility("default"))) int zk_xlsx_write(const ZkXlsxSheet *sheet,
                                                                    const char *path) {
  if (!sheet || !sheet->row || !path) return -1;
  // libxlsxwriter stamps each workbook with its time through gmtime(), whose result the
  // whole process shares: two workbooks written at once go one after the other.
  static std::mutex oneAtATime;
  const std::lock_guard<std::mutex> held(oneAtATime);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook *book = workbook_new_opt(path, &options);
  if (!book) return -1;
  lxw_worksheet *ws = workbook_add_worksheet(book, nullptr);
  bool ok = ws != nullptr;
  for (int r = 0; ok && r < sheet->rows; ++r) {
    const ZkXlsxCell *cells = nullptr;
    const int columns = sheet->row(sheet->source, r, &cells);
    ok = columns >= 0;
    for (int c = 0; ok && c < columns; ++c) {
      const auto rr = static_cast<lxw_row_t>(r);
      const auto cc = static_cast<lxw_col_t>(c);
      if (cells[c].kind == ZK_XLSX_NUMBER)
        ok = worksheet_write_number(ws, rr, cc, cells[c].number, nullptr) == LXW_NO_ERROR;
      else if (cells[c].kind == ZK_XLSX_TEXT)
        ok = worksheet_write_string(ws, rr, cc, cells[c].text, nullptr) == LXW_NO_ERROR;
    }
  }
  // The workbook is freed by its close whatever happened before.
  const bool closed = workbook_close(book) == LXW_NO_ERROR;
  return ok && closed ? 0 : -1;
}

static_assert(std::is_same_v<decltype(&zk_xlsx_write), ZkXlsxWrite>);
