// The CZ2000 readers' page and bus parsing and the dialogue token, on any reply text.
// Input: a flags byte, a 24-bit serial number, then the text. Flags: 1 writes the right
// CRC characters into every record of the text, so the records a reader keeps are reached
// as well as the ones it skips; 2 looks for the serial number of the text's last record;
// a high nibble of 0xB also reads a bus text made of the text's records over and over, so
// the bus arrays fill up (costly, so one flags value in 16).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "link/cz2000/cz2000.h"

namespace {

constexpr std::uint8_t kFixCrcs = 1;
constexpr std::uint8_t kSeekLastSerial = 2;
constexpr std::uint8_t kFillBusMask = 0xF0;
constexpr std::uint8_t kFillBus = 0xB0;
constexpr std::size_t kRecord = kCzRecordLength;

// The records as the readers cut them: from the end, whole records only.
std::size_t Records(const std::vector<char> &text) { return (text.size() - 1) / kRecord; }

void FixRecordCrcs(std::vector<char> &text) {
  const std::size_t length = text.size() - 1;
  for (std::size_t end = length; end >= kRecord; end -= kRecord) {
    char record[kRecord + 1] = {};
    std::memcpy(record, text.data() + end - kRecord, kRecord - 4);
    CZ_CalculoCRC(record);  // maps its copy; the text keeps its own characters
    std::memcpy(text.data() + end - 4, record + kRecord - 4, 4);
  }
}

// Every stored entry is a record with a good CRC; with every CRC put right, every record
// is stored, up to what the arrays hold.
void ReadBus(const std::vector<char> &text, bool crcsFixed) {
  int serials[kCzBusEntries];
  int values[kCzBusEntries];
  int badCrc = 0;
  const int stored = CZ_LeerBus(text.data(), serials, values, &badCrc);
  if (stored > kCzBusEntries) __builtin_trap();
  const std::size_t records = Records(text);
  if (crcsFixed && records > 0) {
    const int all = records < kCzBusEntries ? static_cast<int>(records) : kCzBusEntries;
    if (badCrc || stored != all) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 5) return 0;
  const std::uint8_t flags = data[0];
  const bool fixCrcs = flags & kFixCrcs;
  int serial = static_cast<int>(data[1] | (data[2] << 8) | (data[3] << 16));
  std::vector<char> text(data + 4, std::find(data + 4, data + size, 0));
  if (text.size() >= static_cast<std::size_t>(kCzBusTextSize)) text.resize(kCzBusTextSize - 1);
  text.push_back('\0');
  if (fixCrcs) FixRecordCrcs(text);
  if (flags & kSeekLastSerial && Records(text) > 0) {
    serial = CZ_LeerRegistro(text.data() + text.size() - 1 - kRecord).serial;
  }

  int value = 0;
  if (CZ_BuscarContador(text.data(), serial, &value) != 0 && value != 0) __builtin_trap();
  ReadBus(text, fixCrcs);
  if ((flags & kFillBusMask) == kFillBus && Records(text) > 0) {
    const std::size_t whole = Records(text) * kRecord;
    const std::vector<char> records(text.end() - 1 - static_cast<std::ptrdiff_t>(whole),
                                    text.end() - 1);
    std::vector<char> bus;
    while (bus.size() + whole < static_cast<std::size_t>(kCzBusTextSize)) {
      bus.insert(bus.end(), records.begin(), records.end());
    }
    bus.push_back('\0');
    ReadBus(bus, fixCrcs);
  }
  char token[6];
  CZ_TokenDialogo(text.data(), token);
  if (std::strlen(token) > 5) __builtin_trap();
  // A command text with its CRC appended.
  char command[64] = "";
  const std::size_t commandLength = std::min<std::size_t>(text.size() - 1, 40);
  std::memcpy(command, text.data(), commandLength);
  CZ_CalculoCRC(command);
  return 0;
}
