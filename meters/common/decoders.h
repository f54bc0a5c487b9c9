// Decodings of register data into the floats of a meter record. The data are the reply's
// bytes after the byte count, in wire order.
#pragma once

#include "meters/common/big_endian.h"

namespace meter {

enum class Decodificacion {
  kFloat,  // two registers per item
  kS16,    // one register, two's complement
  kU16,    // one register, no sign
};

inline constexpr int RegistrosPorItem(Decodificacion d) {
  return d == Decodificacion::kFloat ? 2 : 1;
}

// Items of one register are divided by `divisor` (1.0 leaves them unscaled).
inline void Decodificar(const unsigned char *datos, int items, Decodificacion d, double divisor,
                        float *out) {
  for (int i = 0; i < items; ++i) {
    switch (d) {
      case Decodificacion::kFloat:
        out[i] = meter_bytes::Float(datos + 4 * i);
        break;
      case Decodificacion::kS16:
        out[i] = static_cast<float>(meter_bytes::S16(datos + 2 * i) / divisor);
        break;
      case Decodificacion::kU16:
        out[i] = static_cast<float>(meter_bytes::U16(datos + 2 * i) / divisor);
        break;
    }
  }
}

}  // namespace meter
