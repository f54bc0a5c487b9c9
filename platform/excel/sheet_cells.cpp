#include "platform/excel/sheet_cells.h"

#include <cctype>
#include <cmath>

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
    cell = Cell{};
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

}  // namespace excel
