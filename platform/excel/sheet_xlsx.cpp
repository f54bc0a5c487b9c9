#include "platform/excel/sheet_xlsx.h"

#include <exception>
#include <vector>

#include "platform/excel/excel_report.h"

namespace excel {

namespace {

// The sheet handed to the writer one row at a time, so only one row is ever copied.
struct RowSource {
  const Sheet &sheet;
  std::vector<ZkXlsxCell> cells;
};

int ReadRow(void *source, int row, const ZkXlsxCell **cells) {
  auto &from = *static_cast<RowSource *>(source);
  // Nothing may be thrown into the module's C code.
  try {
    const int columns = from.sheet.ColumnCount(row);
    from.cells.assign(static_cast<std::size_t>(columns), ZkXlsxCell{ZK_XLSX_EMPTY, 0.0, nullptr});
    for (int c = 0; c < columns; ++c) {
      const Sheet::Resolved cell = from.sheet.At(row, c);
      ZkXlsxCell &to = from.cells[static_cast<std::size_t>(c)];
      if (cell.kind == Cell::kNumber) {
        to.kind = ZK_XLSX_NUMBER;
        to.number = cell.number;
      } else if (cell.kind == Cell::kText) {
        to.kind = ZK_XLSX_TEXT;
        to.text = cell.text->c_str();
      }
    }
    *cells = from.cells.data();
    return columns;
  } catch (const std::exception &) {
    return -1;
  }
}

}  // namespace

int WriteXlsx(const Sheet &sheet, const std::string &path, ZkXlsxWrite writer) {
  if (!writer) return EXCELRPT_WRITE_FAILED;
  RowSource source{sheet, {}};
  const ZkXlsxSheet description{sheet.RowCount(), &source, &ReadRow};
  return writer(&description, path.c_str()) == 0 ? EXCELRPT_OK : EXCELRPT_WRITE_FAILED;
}

}  // namespace excel
