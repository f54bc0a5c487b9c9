// Whole table rows at once, typed: appending the rows a download receives and reading them
// back for an export, without one lookup per cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What one table cell holds.
enum UiCellType : int {
  VAL_CELL_EMPTY = 0,
  VAL_CELL_INTEGER = 1,   // a signed 32-bit integer
  VAL_CELL_UNSIGNED = 2,  // an unsigned 32-bit integer
  VAL_CELL_DOUBLE = 3,
  VAL_CELL_TEXT = 4,
};

struct UiCellValue {
  UiCellType type = VAL_CELL_EMPTY;
  double number = 0.0;  // the value of a numeric cell (integers are exact in a double)
  std::string text;     // the text of a text cell

  static UiCellValue Integer(std::int32_t v) {
    return {VAL_CELL_INTEGER, static_cast<double>(v), {}};
  }
  static UiCellValue Unsigned(std::uint32_t v) {
    return {VAL_CELL_UNSIGNED, static_cast<double>(v), {}};
  }
  static UiCellValue Double(double v) { return {VAL_CELL_DOUBLE, v, {}}; }
};

namespace ui {
class TableSnapshot;
}

// Appends `rows` rows of `columns` cells each at the end of the table (cells given row by
// row; a row shorter than the table leaves its last cells empty). Returns 0 or a UiError.
int AppendTableRows(int panel, int control, const UiCellValue *cells, int rows, int columns);

// Row `row` (1-based), one value per column, as the cells hold it.
int GetTableRowValues(int panel, int control, int row, std::vector<UiCellValue> *values);

// Every cell of the table as it is now, shared rather than copied (ui_table_store.h): it
// stays as it is whatever the table does later, and may be read from any thread.
int GetTableSnapshot(int panel, int control, ui::TableSnapshot *snapshot);
