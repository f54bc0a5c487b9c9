/*
 * Casts the loader's untyped entry to the writer's function type.
 */
#include "platform/modules/xlsx_writer_module.h"

#include "platform/modules/module_loader.h"

namespace modules {

ZkXlsxWrite XlsxWriter() {
  return reinterpret_cast<ZkXlsxWrite>(ModuleEntry(kXlsxWriterModule, kXlsxWriterEntry));
}

}  // namespace modules
