// Measurement reads that both meter models make the same way, each over its own blocks.
#pragma once

#include <cstdint>

#include "meters/common/big_endian.h"
#include "meters/common/block_read.h"
#include "meters/common/meter_records.h"

namespace meter {

// One float of two registers from `primero` (input registers, errors shown), into out[0].
inline int LeerValorFlotante(const Enlace &e, int primero, float *out) {
  const Bloque b{kLeerInput, static_cast<std::uint16_t>(primero), 2, kMostrar};
  return LeerDecodificado(e, b, Decodificacion::kFloat, out);
}

// The distortion of one phase: signed hundredths of a percent in one input register.
inline int LeerDistorsionFase(const Enlace &e, int registro, float *out) {
  const Bloque b{kLeerInput, static_cast<std::uint16_t>(registro), 1, kMostrar};
  return LeerDecodificado(e, b, Decodificacion::kS16, out, 100.0);
}

// Energy counters as floats widened to double; the running times (items 9, 10, 20, 21)
// are whole seconds, the same four bytes read as a signed 32-bit integer.
inline int LeerEnergiasTiempos(const Enlace &e, const Bloque &b, EnergiasTiempos *out) {
  unsigned char datos[2 * kMaxRegistrosLectura];
  if (LeerBloque(e, b, datos) != 1) return -1;
  for (int k = 0; k < kItemsEnergias; ++k) {
    const unsigned char *item = datos + 4 * k;
    const bool horas = k == 9 || k == 10 || k == 20 || k == 21;
    out->valor[k] = horas ? static_cast<double>(meter_bytes::S32(item))
                          : static_cast<double>(meter_bytes::Float(item));
  }
  return 1;
}

// The totals: P123, Q123, S123 and PF close their groups of four in the powers block, then
// the four floats of the energies block; the second read only after the first succeeded.
inline int LeerTotales(const Enlace &e, const Bloque &potencias, const Bloque &energias,
                       float *out) {
  float p[16];
  if (LeerDecodificado(e, potencias, Decodificacion::kFloat, p) != 1) return -1;
  for (int i = 0; i < 4; ++i) out[i] = p[4 * i + 3];
  return LeerDecodificado(e, energias, Decodificacion::kFloat, out + 4);
}

// One read per row of the spectrum, unsigned and unscaled; the first failure leaves the
// rows already written and the rest as they were.
template <int N>
int LeerEspectro(const Enlace &e, const Bloque (&bloques)[N], EspectroFFT *out) {
  static_assert(N == kFilasEspectro);
  for (int k = 0; k < N; ++k) {
    if (LeerDecodificado(e, bloques[k], Decodificacion::kU16, out->fila[k]) != 1) return -1;
  }
  return 1;
}

}  // namespace meter
