// The ini reader on any file contents, with a look-up of every section's first items.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ini/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  IniText ini = Ini_New(0);
  Ini_ReadFromText(ini, std::string(reinterpret_cast<const char *>(data), size));
  const int sections = Ini_NumberOfSections(ini);
  for (int n = 1; n <= sections && n <= 8; ++n) {
    std::string name;
    if (!Ini_NthSectionName(ini, n, &name)) continue;
    Ini_NumberOfItems(ini, name.c_str());
    std::string text;
    Ini_GetStringCopy(ini, name.c_str(), "0000", &text);
    Ini_GetStringCopy(ini, name.c_str(), "0001", &text);
  }
  Ini_Dispose(ini);
  return 0;
}
