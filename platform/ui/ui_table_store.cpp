/*
 * Stores a table's cells in blocks of kBlockRows rows each, held through shared_ptr. Each cell has
 * a type byte and a double, and for a text cell the double is the index of its string in the
 * block's texts. Snapshot copies only the block pointers, and Writable copies a block before
 * changing it if anything else still holds it, so a snapshot never sees later changes. Inserting
 * or removing rows or columns rebuilds the whole store through Reshape, except for inserts at the
 * end, which append.
 */
#include "platform/ui/ui_table_store.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace ui {

namespace {

// A lasting empty string, so that text() can return a reference for cells that are not text.
const std::string &NoText() {
  static const std::string none;
  return none;
}

std::size_t Index(double number) { return static_cast<std::size_t>(number); }

// Puts `value` into slot `slot` of `block`; a text cell keeps its text's place.
void Put(TableBlock &block, std::size_t slot, const UiCellValue &value) {
  const auto old = static_cast<UiCellType>(block.types[slot]);
  block.types[slot] = static_cast<std::uint8_t>(value.type);
  if (value.type != VAL_CELL_TEXT) {
    // A text cell that stops being text clears its string but keeps its entry, so the indices held
    // by other cells stay valid.
    if (old == VAL_CELL_TEXT) block.texts[Index(block.numbers[slot])].clear();
    block.numbers[slot] = value.type == VAL_CELL_EMPTY ? 0.0 : value.number;
    return;
  }
  if (old == VAL_CELL_TEXT) {
    block.texts[Index(block.numbers[slot])] = value.text;
    return;
  }
  // A new text goes at the end of the texts, and its index is stored in the cell's double.
  block.numbers[slot] = static_cast<double>(block.texts.size());
  block.texts.push_back(value.text);
}

UiCellValue Read(const TableBlock &block, std::size_t slot) {
  UiCellValue v;
  v.type = static_cast<UiCellType>(block.types[slot]);
  if (v.type == VAL_CELL_TEXT)
    v.text = block.texts[Index(block.numbers[slot])];
  else if (v.type != VAL_CELL_EMPTY)
    v.number = block.numbers[slot];
  return v;
}

std::shared_ptr<TableBlock> NewBlock(int columns, int rows) {
  // Every cell starts empty, with no texts.
  auto block = std::make_shared<TableBlock>();
  const auto cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  block->numbers.assign(cells, 0.0);
  block->types.assign(cells, VAL_CELL_EMPTY);
  return block;
}

}  // namespace

UiCellType TableSnapshot::type(int row, int column) const {
  return static_cast<UiCellType>(Block(row).types[Slot(row, column)]);
}

double TableSnapshot::number(int row, int column) const {
  return Block(row).numbers[Slot(row, column)];
}

const std::string &TableSnapshot::text(int row, int column) const {
  const TableBlock &b = Block(row);
  const std::size_t slot = Slot(row, column);
  // Cells that are not text return the shared empty string.
  return b.types[slot] == VAL_CELL_TEXT ? b.texts[Index(b.numbers[slot])] : NoText();
}

TableBlock &TableStore::Writable(int row) {
  std::shared_ptr<TableBlock> &block = blocks_[static_cast<std::size_t>(row / kBlockRows)];
  // If another holder, such as a snapshot, shares the block, it is copied and the store's pointer
  // is replaced, so the holder keeps the old cells.
  if (block.use_count() != 1) {
    block = std::make_shared<TableBlock>(*block);
  } else {
    // A snapshot read on another thread has let go of the block: its reads came first.
    std::atomic_thread_fence(std::memory_order_acquire);
  }
  return *block;
}

void TableStore::Append(const UiCellValue *values, int rows, int stride) {
  // Values beyond the table's columns are ignored, and a shorter row leaves its last cells empty.
  const int width = std::min(stride, columns_);
  for (int r = 0; r < rows; ++r, ++rows_) {
    const int inBlock = rows_ % kBlockRows;
    if (inBlock == 0) {
      auto block = std::make_shared<TableBlock>();
      const auto cells = static_cast<std::size_t>(kBlockRows) * static_cast<std::size_t>(columns_);
      // Space is reserved for the rest of the batch or a full block, whichever is smaller. For
      // example, 3 rows of 4 columns into a fresh block reserve 12 cells.
      block->numbers.reserve(std::min<std::size_t>(
          cells, static_cast<std::size_t>(rows - r) * static_cast<std::size_t>(columns_)));
      block->types.reserve(block->numbers.capacity());
      blocks_.push_back(std::move(block));
    }
    TableBlock &block = Writable(rows_);
    const std::size_t first = block.numbers.size();
    block.numbers.resize(first + static_cast<std::size_t>(columns_), 0.0);
    block.types.resize(first + static_cast<std::size_t>(columns_), VAL_CELL_EMPTY);
    const UiCellValue *row =
        values + static_cast<std::size_t>(r) * static_cast<std::size_t>(stride);
    for (int c = 0; c < width; ++c)
      if (row[c].type != VAL_CELL_EMPTY) Put(block, first + static_cast<std::size_t>(c), row[c]);
  }
}

template <typename From>
void TableStore::Reshape(int rows, int columns, From from) {
  // Builds a fresh store from the old cells, read through Get before *this is replaced. `from`
  // maps each new cell to its old position, or to -1 for a new empty cell. Texts are repacked in
  // the process, and old blocks still held by snapshots stay as they are.
  TableStore shaped;
  shaped.columns_ = columns;
  for (int start = 0; start < rows; start += kBlockRows) {
    const int n = std::min(kBlockRows, rows - start);
    auto block = NewBlock(columns, n);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < columns; ++c) {
        const auto [oldRow, oldColumn] = from(start + r, c);
        if (oldRow < 0) continue;
        const UiCellValue v = Get(oldRow, oldColumn);
        if (v.type != VAL_CELL_EMPTY) Put(*block, static_cast<std::size_t>(r * columns + c), v);
      }
    shaped.blocks_.push_back(std::move(block));
  }
  shaped.rows_ = rows;
  *this = std::move(shaped);
}

void TableStore::InsertRows(int at, int count) {
  if (count <= 0) return;
  at = std::clamp(at, 0, rows_);
  if (at == rows_) {
    // Empty rows at the end: the common case, without a rebuild.
    const std::vector<UiCellValue> none(static_cast<std::size_t>(columns_ > 0 ? columns_ : 1));
    for (int i = 0; i < count; ++i) Append(none.data(), 1, columns_);
    return;
  }
  // For example, 5 rows with 2 inserted at 1: new row 0 is old row 0, rows 1 and 2 are empty, and
  // row 3 is old row 1.
  Reshape(rows_ + count, columns_, [at, count](int r, int c) {
    return r < at ? std::pair{r, c} : r < at + count ? std::pair{-1, -1} : std::pair{r - count, c};
  });
}

void TableStore::RemoveRows(int at, int count) {
  if (at < 0 || at >= rows_ || count <= 0) return;
  // Removal is clamped to the rows that exist from `at` onward.
  count = std::min(count, rows_ - at);
  Reshape(rows_ - count, columns_, [at, count](int r, int c) {
    return r < at ? std::pair{r, c} : std::pair{r + count, c};
  });
}

void TableStore::InsertColumns(int at, int count) {
  if (count <= 0) return;
  at = std::clamp(at, 0, columns_);
  Reshape(rows_, columns_ + count, [at, count](int r, int c) {
    return c < at ? std::pair{r, c} : c < at + count ? std::pair{-1, -1} : std::pair{r, c - count};
  });
}

void TableStore::RemoveColumns(int at, int count) {
  if (at < 0 || at >= columns_ || count <= 0) return;
  count = std::min(count, columns_ - at);
  Reshape(rows_, columns_ - count, [at, count](int r, int c) {
    return c < at ? std::pair{r, c} : std::pair{r, c + count};
  });
}

void TableStore::Set(int row, int column, const UiCellValue &value) {
  TableBlock &block = Writable(row);
  // The slot within the block is the row's place in its block times the column count, plus the
  // column.
  Put(block,
      static_cast<std::size_t>(row % kBlockRows) * static_cast<std::size_t>(columns_) +
          static_cast<std::size_t>(column),
      value);
}

UiCellValue TableStore::Get(int row, int column) const {
  const TableBlock &block = *blocks_[static_cast<std::size_t>(row / kBlockRows)];
  return Read(block,
              static_cast<std::size_t>(row % kBlockRows) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column));
}

TableSnapshot TableStore::Snapshot() const {
  TableSnapshot s;
  s.rows_ = rows_;
  s.columns_ = columns_;
  // Only the pointers are copied. This raises each block's use count, so the store's next write to
  // a block copies it first.
  s.blocks_.assign(blocks_.begin(), blocks_.end());
  return s;
}

}  // namespace ui
