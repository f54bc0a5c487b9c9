// Meter registers travel big-endian: a 32-bit value spans two registers, high word first,
// and a float is an IEEE single in 4 bytes, most significant first. Every conversion
// between wire bytes and host values goes through here, whatever the host's byte order.
#pragma once

#include <bit>
#include <cstdint>

namespace meter_bytes {

constexpr std::uint16_t U16(const unsigned char *p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

constexpr std::int16_t S16(const unsigned char *p) { return std::bit_cast<std::int16_t>(U16(p)); }

constexpr std::uint32_t U32(const unsigned char *p) {
  return (static_cast<std::uint32_t>(U16(p)) << 16) | U16(p + 2);
}

constexpr std::int32_t S32(const unsigned char *p) { return std::bit_cast<std::int32_t>(U32(p)); }

constexpr float Float(const unsigned char *p) { return std::bit_cast<float>(U32(p)); }

constexpr void PutU16(unsigned char *p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v & 0xFF);
}

constexpr void PutU32(unsigned char *p, std::uint32_t v) {
  PutU16(p, static_cast<std::uint16_t>(v >> 16));
  PutU16(p + 2, static_cast<std::uint16_t>(v & 0xFFFF));
}

constexpr void PutFloat(unsigned char *p, float v) { PutU32(p, std::bit_cast<std::uint32_t>(v)); }

}  // namespace meter_bytes
