// The CZ2000 readers' page and bus parsing and the dialogue token, on any reply text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "link/cz2000/cz2000.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 4) return 0;
  if (size > kCzBusTextSize) size = kCzBusTextSize;
  const int serial = static_cast<int>(data[0] | (data[1] << 8) | (data[2] << 16));
  std::vector<char> text(data + 3, data + size);
  text.push_back('\0');
  int value = 0;
  CZ_BuscarContador(text.data(), serial, &value);
  int serials[kCzBusEntries];
  int values[kCzBusEntries];
  int badCrc = 0;
  if (CZ_LeerBus(text.data(), serials, values, &badCrc) > kCzBusEntries) __builtin_trap();
  char token[6];
  CZ_TokenDialogo(text.data(), token);
  if (std::strlen(token) > 5) __builtin_trap();
  // A command text with its CRC appended.
  char command[64] = "";
  std::size_t length = std::strlen(text.data());
  if (length > 40) length = 40;
  std::memcpy(command, text.data(), length);
  command[length] = '\0';
  CZ_CalculoCRC(command);
  return 0;
}
