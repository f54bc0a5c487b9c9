// The program's side of the workbook writer: the call goes on to the module.
#include "platform/excel/excel_report.h"
#include "platform/modules/module_loader.h"
#include "platform/modules/xlsx_writer_module.h"

namespace excel {

int WriteXlsx(const Sheet &sheet, const std::string &path) {
  const auto *writer = modules::ModuleTable<modules::XlsxWriterTable>(modules::kXlsxWriterModule,
                                                                      modules::kXlsxWriterEntry);
  return writer ? writer->writeXlsx(sheet, path) : EXCELRPT_WRITE_FAILED;
}

}  // namespace excel
