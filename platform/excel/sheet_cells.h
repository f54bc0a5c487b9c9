// A sheet held in memory: rows of typed cells, kept compact (a workbook of ten thousand
// table rows holds hundreds of thousands of cells), and the cell names that address them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  enum Kind : std::uint8_t { kEmpty, kNumber, kText };
  Kind kind = kEmpty;
  std::uint32_t text = 0;  // index into Sheet::texts
  double number = 0.0;
};

struct Sheet {
  std::vector<std::vector<Cell>> rows;
  std::vector<std::string> texts;

  // NaN and infinities leave the cell empty: the format has no way to hold them.
  void SetNumber(CellRef at, double value);
  void SetText(CellRef at, const std::string &value);

 private:
  Cell &At(CellRef at);
};

// Writes the sheet as the only sheet of a new .xlsx file at `path`. Returns 0 or a
// negative status of the instrument.
int WriteXlsx(const Sheet &sheet, const std::string &path);

}  // namespace excel
