// Built into the workbook writer's module only: its one exported symbol.
#include "platform/modules/xlsx_writer_module.h"

extern "C" __attribute__((visibility("default"))) const modules::XlsxWriterTable *
zorvek_xlsx_writer_table() {
  static const modules::XlsxWriterTable table{&excel::WriteXlsx};
  return &table;
}
