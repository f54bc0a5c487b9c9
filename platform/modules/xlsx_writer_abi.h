// Where the program and the workbook writer's module meet: one C function over plain data.
// Nothing of the program's own is built into the module, nor anything of the module's into
// the program, so no definition and no static of either is ever held twice.
#pragma once

extern "C" {

enum ZkXlsxCellKind { ZK_XLSX_EMPTY = 0, ZK_XLSX_NUMBER = 1, ZK_XLSX_TEXT = 2 };

struct ZkXlsxCell {
  int kind;          // ZkXlsxCellKind
  double number;     // of a number
  const char *text;  // of a text, ended by a 0 byte
};

// A sheet as the writer reads it: row by row, each row asked for once, in order.
struct ZkXlsxSheet {
  int rows;
  void *source;
  // The cells of row `row` (0-based) from column A into *cells, valid until the next call;
  // returns how many, or -1 when the row cannot be given.
  int (*row)(void *source, int row, const ZkXlsxCell **cells);
};

// Writes the sheet as the only sheet of a new .xlsx file at `path`: 0, or -1 when it could
// not be written. Reads nothing but the sheet: it may run on any thread.
typedef int (*ZkXlsxWrite)(const ZkXlsxSheet *sheet, const char *path);
}

namespace modules {

inline constexpr const char *kXlsxWriterModule = "zk_xlsx_writer";
inline constexpr const char *kXlsxWriterEntry = "zk_xlsx_write";  // a ZkXlsxWrite

}  // namespace modules
