#include "platform/excel/sheet_cells.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/ui/ui_cell_text.h"

namespace excel {

namespace {

// Reads a cell name at p; returns the character after it, nullptr when there is none.
// `rowZero` lets the row be 0 (row -1 once 0-based): the last cell of an empty range.
const char *ReadCell(const char *p, CellRef *cell, bool rowZero) {
  int column = 0;
  int letters = 0;
  while (std::isalpha(static_cast<unsigned char>(*p))) {
    column = column * 26 + (std::toupper(static_cast<unsigned char>(*p)) - 'A' + 1);
    if (++letters > 3) return nullptr;
    ++p;
  }
  long row = 0;
  int digits = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    row = row * 10 + (*p - '0');
    if (++digits > 7) return nullptr;
    ++p;
  }
  if (letters == 0 || digits == 0 || row < (rowZero ? 0 : 1) || row > kMaxRows ||
      column > kMaxColumns)
    return nullptr;
  cell->row = static_cast<int>(row - 1);
  cell->column = column - 1;
  return p;
}

// A table's double as the table shows it without a precision: a meter's single widened to
// a double reads 9.34 there, not 9.34000015258789, and so it reads in the workbook. Any
// other double comes back unchanged, since the table shows the fewest digits that give it
// back.
double AsTheTableShowsIt(double value) {
  const std::string shown =
      ui::CellText(VAL_CELL_DOUBLE, value, {}, {}, QLocale::c()).toStdString();
  double read = value;
  const auto end = shown.data() + shown.size();
  if (std::from_chars(shown.data(), end, read).ptr != end) return value;
  return read;
}

}  // namespace

bool ParseCell(const char *text, CellRef *cell) {
  if (!text) return false;
  const char *end = ReadCell(text, cell, false);
  return end && *end == '\0';
}

bool ParseRange(const char *text, CellRef *first, CellRef *last) {
  if (!text) return false;
  const char *p = ReadCell(text, first, false);
  if (!p) return false;
  if (*p == '\0') {
    *last = *first;
    return true;
  }
  if (*p != ':') return false;
  // The last row may come before the first: "A2:AJ1" is the body of an empty table.
  const char *end = ReadCell(p + 1, last, true);
  return end && *end == '\0';
}

Cell &Sheet::At(CellRef at) {
  const auto r = static_cast<std::size_t>(at.row);
  const auto c = static_cast<std::size_t>(at.column);
  if (rows.size() <= r) rows.resize(r + 1);
  if (rows[r].size() <= c) rows[r].resize(c + 1);
  return rows[r][c];
}

void Sheet::SetNumber(CellRef at, double value) {
  Cell &cell = At(at);
  if (!std::isfinite(value)) {
    cell = Cell{Cell::kBlank};
    return;
  }
  cell.kind = Cell::kNumber;
  cell.number = value;
}

void Sheet::SetText(CellRef at, const std::string &value) {
  Cell &cell = At(at);
  cell.kind = Cell::kText;
  cell.text = static_cast<std::uint32_t>(texts.size());
  texts.push_back(value);
}

void Sheet::AddTable(CellRef first, int tableRows, int columns, ui::TableSnapshot cells) {
  tableRows = std::min(tableRows, cells.rows());
  columns = std::min(columns, cells.columns());
  if (tableRows <= 0 || columns <= 0) return;
  // What was written before under the table's cells is covered by them; only its empty
  // cells let it through.
  for (int r = 0; r < tableRows; ++r) {
    const auto row = static_cast<std::size_t>(first.row + r);
    if (row >= rows.size()) break;
    auto &line = rows[row];
    for (int c = 0; c < columns; ++c) {
      const auto column = static_cast<std::size_t>(first.column + c);
      if (column < line.size() && cells.type(r, c) != VAL_CELL_EMPTY) line[column] = Cell{};
    }
  }
  tables.push_back({first, tableRows, columns, std::move(cells)});
}

Sheet::Resolved Sheet::At(int row, int column) const {
  const auto r = static_cast<std::size_t>(row);
  const auto c = static_cast<std::size_t>(column);
  if (r < rows.size() && c < rows[r].size() && rows[r][c].kind != Cell::kEmpty) {
    const Cell &cell = rows[r][c];
    if (cell.kind == Cell::kNumber) return {Cell::kNumber, cell.number, nullptr};
    if (cell.kind == Cell::kText) return {Cell::kText, 0.0, &texts[cell.text]};
    return {};
  }
  for (auto t = tables.rbegin(); t != tables.rend(); ++t) {
    const int tr = row - t->first.row, tc = column - t->first.column;
    if (tr < 0 || tc < 0 || tr >= t->rows || tc >= t->columns) continue;
    switch (t->cells.type(tr, tc)) {
      case VAL_CELL_EMPTY:
        continue;
      case VAL_CELL_TEXT:
        return {Cell::kText, 0.0, &t->cells.text(tr, tc)};
      default: {
        const double v = t->cells.number(tr, tc);
        if (!std::isfinite(v)) return {};
        // Integer cells are exact as they are.
        const bool asShown = t->cells.type(tr, tc) == VAL_CELL_DOUBLE;
        return {Cell::kNumber, asShown ? AsTheTableShowsIt(v) : v, nullptr};
      }
    }
  }
  return {};
}

int Sheet::RowCount() const {
  int n = static_cast<int>(rows.size());
  for (const SheetTable &t : tables) n = std::max(n, t.first.row + t.rows);
  return n;
}

int Sheet::ColumnCount(int row) const {
  const auto r = static_cast<std::size_t>(row);
  int n = r < rows.size() ? static_cast<int>(rows[r].size()) : 0;
  for (const SheetTable &t : tables)
    if (row >= t.first.row && row < t.first.row + t.rows)
      n = std::max(n, t.first.column + t.columns);
  return n;
}

}  // namespace excel
