// A sheet held in memory: rows of typed cells, kept compact (a workbook of ten thousand
// table rows holds hundreds of thousands of cells), and the cell names that address them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/ui_table_store.h"

namespace excel {

// Sheet limits of the .xlsx format.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

struct CellRef {
  int row = 0;     // 0-based
  int column = 0;  // 0-based
};

// "A1" -> {0, 0}, "AJ151" -> {150, 35}; false for anything else (lower case accepted).
bool ParseCell(const char *text, CellRef *cell);
// "A2:AJ151" -> first and last cell; a single cell name is a range of one.
bool ParseRange(const char *text, CellRef *first, CellRef *last);

struct Cell {
  // kBlank: written as nothing (a NaN or an infinity), hiding what a table below holds.
  enum Kind : std::uint8_t { kEmpty, kNumber, kText, kBlank };
  Kind kind = kEmpty;
  std::uint32_t text = 0;  // index into Sheet::texts
  double number = 0.0;
};

// A table control's cells placed on the sheet: shared with the table, not copied.
struct SheetTable {
  CellRef first;
  int rows = 0, columns = 0;  // of the table, as far as the range reaches
  ui::TableSnapshot cells;
};

struct Sheet {
  std::vector<std::vector<Cell>> rows;
  std::vector<std::string> texts;
  std::vector<SheetTable> tables;  // in the order written: a later one covers an earlier

  // NaN and infinities leave the cell empty: the format has no way to hold them.
  void SetNumber(CellRef at, double value);
  void SetText(CellRef at, const std::string &value);
  // The table's cells from `first` on, `rows` x `columns` of them at most. Its empty cells
  // leave what was written there before; its other cells replace it. Its doubles read as
  // the table shows them: a single widened to a double by the fewest digits that give the
  // single back.
  void AddTable(CellRef first, int rows, int columns, ui::TableSnapshot cells);

  // What the cell holds once everything written is laid over each other.
  struct Resolved {
    Cell::Kind kind = Cell::kEmpty;  // kEmpty, kNumber or kText
    double number = 0.0;
    const std::string *text = nullptr;
  };
  Resolved At(int row, int column) const;
  int RowCount() const;            // rows up to the last one anything was written in
  int ColumnCount(int row) const;  // columns of `row` up to the last one written

 private:
  Cell &At(CellRef at);
};

}  // namespace excel
