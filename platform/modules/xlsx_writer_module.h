// The workbook writer's module: writing .xlsx files through libxlsxwriter (and the zip and
// crypto libraries it brings) happens in libzk_xlsx_writer.so, loaded at the first export.
#pragma once

#include <string>

#include "platform/excel/sheet_cells.h"

namespace modules {

struct XlsxWriterTable {
  int (*writeXlsx)(const excel::Sheet &sheet, const std::string &path);
};

inline constexpr const char *kXlsxWriterModule = "zk_xlsx_writer";
inline constexpr const char *kXlsxWriterEntry = "zorvek_xlsx_writer_table";

}  // namespace modules
