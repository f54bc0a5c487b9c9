// The workbook writer's module: writing .xlsx files through libxlsxwriter (and the zip and
// crypto libraries it brings) happens in libzk_xlsx_writer.so, loaded at the first export.
#pragma once

#include "platform/modules/xlsx_writer_abi.h"

namespace modules {

// The module's writer, the module loaded at the first call; nullptr when it cannot be
// loaded.
ZkXlsxWrite XlsxWriter();

}  // namespace modules
