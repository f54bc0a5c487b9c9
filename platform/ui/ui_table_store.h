// The cells of a table kept compactly: nine bytes a cell (a number and its type), texts
// apart, in blocks of rows. A snapshot shares the blocks instead of copying them; a block
// that a snapshot still holds is copied before the table changes it, so a snapshot keeps
// the cells as they were, even read from another thread, while the table goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui_table_rows.h"

namespace ui {

// Up to kBlockRows rows of a table, row after row.
struct TableBlock {
  std::vector<double> numbers;      // a text cell holds the index of its text here
  std::vector<std::uint8_t> types;  // UiCellType
  std::vector<std::string> texts;
};

inline constexpr int kBlockRows = 256;

class TableStore;

// The cells of a table at one moment, read-only; cheap to make and to copy.
class TableSnapshot {
 public:
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // 0-based; the cell must exist.
  UiCellType type(int row, int column) const;
  double number(int row, int column) const;
  const std::string &text(int row, int column) const;

 private:
  friend class TableStore;
  const TableBlock &Block(int row) const {
    return *blocks_[static_cast<std::size_t>(row / kBlockRows)];
  }
  std::size_t Slot(int row, int column) const {
    return static_cast<std::size_t>(row % kBlockRows) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }
  int rows_ = 0, columns_ = 0;
  std::vector<std::shared_ptr<const TableBlock>> blocks_;
};

class TableStore {
 public:
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // `rows` rows of `stride` values each after the last row; values beyond the table's
  // columns are left out, missing ones leave their cells empty.
  void Append(const UiCellValue *values, int rows, int stride);
  void InsertRows(int at, int count);  // empty rows before row `at` (0-based)
  void RemoveRows(int at, int count);
  void InsertColumns(int at, int count);  // empty columns before column `at`
  void RemoveColumns(int at, int count);

  // 0-based; the cell must exist.
  void Set(int row, int column, const UiCellValue &value);
  UiCellValue Get(int row, int column) const;

  TableSnapshot Snapshot() const;

 private:
  TableBlock &Writable(int row);  // the block of `row`, copied first when shared
  // Rebuilds the blocks with another shape; `from(row, column)` gives the old cell of a new
  // one, or {-1, -1} for an empty one.
  template <typename From>
  void Reshape(int rows, int columns, From from);

  int rows_ = 0, columns_ = 0;
  std::vector<std::shared_ptr<TableBlock>> blocks_;
};

}  // namespace ui
