// A sheet written as an .xlsx file by the workbook writer's module.
#pragma once

#include <string>

#include "platform/excel/sheet_cells.h"
#include "platform/modules/xlsx_writer_abi.h"

namespace excel {

// Writes the sheet as the only sheet of a new .xlsx file at `path` through `writer`, the
// module's entry loaded beforehand: EXCELRPT_OK, or EXCELRPT_WRITE_FAILED (also without a
// writer). Reads only the sheet and the table cells it shares: it may run on any thread.
int WriteXlsx(const Sheet &sheet, const std::string &path, ZkXlsxWrite writer);

}  // namespace excel
