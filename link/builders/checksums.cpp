// CRC-16/MODBUS and CRC-32/JAMCRC, each from a table built at compile time from its
// reflected polynomial.
#include <array>
#include <cstdint>

#include "link/builders/request_builders.h"

namespace {

// Each entry is the CRC of one byte value after eight right shifts, XORing the reflected
// polynomial whenever a 1 bit falls out; built at compile time, so no run-time setup is needed.
template <typename T>
constexpr std::array<T, 256> ReflectedTable(T polynomial) {
  std::array<T, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    T crc = static_cast<T>(byte);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1u) ? static_cast<T>((crc >> 1) ^ polynomial) : static_cast<T>(crc >> 1);
    }
    table[byte] = crc;
  }
  return table;
}

constexpr auto kCrc16Table = ReflectedTable<std::uint16_t>(0xA001);
constexpr auto kCrc32Table = ReflectedTable<std::uint32_t>(0xEDB88320u);

}  // namespace

std::uint16_t ModbusCrc16(const unsigned char *bytes, int n) {
  std::uint16_t crc = 0xFFFF;
  for (int i = 0; i < n; ++i) {
    // Table-driven: the low byte of crc XOR the input byte picks the entry, the remaining high
    // byte shifts down. Starts at 0xFFFF with no final XOR.
    crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ bytes[i]) & 0xFFu]);
  }
  return crc;
}

void Quorin_CalculoCRC_2(unsigned char *buffer, int n) {
  std::uint16_t crc = ModbusCrc16(buffer, n);
  // Low byte first, as Modbus sends its CRC; the buffer needs n + 2 bytes.
  buffer[n] = static_cast<unsigned char>(crc & 0xFFu);
  buffer[n + 1] = static_cast<unsigned char>(crc >> 8);
}

std::uint32_t Quorin_CalculoCRC32(unsigned char *buffer, int n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (int i = 0; i < n; ++i) crc = (crc >> 8) ^ kCrc32Table[(crc ^ buffer[i]) & 0xFFu];
  // No final inversion; the four bytes go low first at buffer[n..n+3], so the buffer needs n + 4
  // bytes.
  for (int i = 0; i < 4; ++i) buffer[n + i] = static_cast<unsigned char>(crc >> (8 * i));
  return crc;
}
