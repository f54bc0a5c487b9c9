/*
 * Decodes the meter's 4-byte number into a double.
 */
#include "services/utils/micro_float.h"

#include <cmath>
#include <cstdint>

double Quorin_GEN_convierte_float_micro(const unsigned char *bytes) {
  if (bytes == nullptr) return 0.0;
  const bool negative = (bytes[0] & 1u) != 0;
  const unsigned mantissa = bytes[1] + 256u * bytes[2];
  const int exponent = static_cast<std::int8_t>(bytes[3]);
  // Example: bytes {0, 0x00, 0x80, 1} give mantissa 32768, 32768 / 65536 = 0.5, times 2^1 = 1.0.
  const double magnitude = std::ldexp(static_cast<double>(mantissa) / 65536.0, exponent);
  return negative ? -magnitude : magnitude;
}
