// Register reads shared by the meter models: one block into a caller's bytes, one block
// decoded into floats, and a list of blocks copied into a byte image.
#pragma once

#include <cstdint>
#include <cstring>

#include "link/builders/request_builders.h"
#include "link/live/modbus_exchange.h"
#include "meters/common/big_endian.h"
#include "meters/common/decoders.h"
#include "meters/common/link_values.h"
#include "meters/common/register_block.h"
#include "meters/common/reply_checks.h"

namespace meter {

// Reads block `b` and copies its 2 x count data bytes to `datos`. 1, or -1 for a failed
// exchange or a reply that is not the answer to this read (then `datos` is untouched).
inline int LeerBloque(const Enlace &e, const Bloque &b, unsigned char *datos) {
  if (b.cuenta < 1 || b.cuenta > kMaxRegistrosLectura) return -1;
  unsigned char peticion[6 + 2] = {};
  unsigned char respuesta[kReplyBufferSize] = {};
  Quorin_Comando_Lectura(e.Direccion(), b.funcion, b.primero, b.cuenta, peticion);
  if (Quorin_Transmitir_Modbus(e.puerto, peticion, 6, respuesta, b.Bytes(), b.mostrar, e.telefono,
                               e.tcpPuerto, e.ip) != 1)
    return -1;
  if (!EsRespuestaLectura(respuesta, b.funcion, b.cuenta)) return -1;
  std::memcpy(datos, respuesta + 3, static_cast<std::size_t>(b.Bytes()));
  return 1;
}

// Reads block `b` and decodes all of it into out[0..]: count / 2 floats, or count
// 16-bit items divided by `divisor`.
inline int LeerDecodificado(const Enlace &e, const Bloque &b, Decodificacion d, float *out,
                            double divisor = 1.0) {
  unsigned char datos[2 * kMaxRegistrosLectura];
  if (LeerBloque(e, b, datos) != 1) return -1;
  Decodificar(datos, b.cuenta / RegistrosPorItem(d), d, divisor, out);
  return 1;
}

// Reads block `b` into host-order 16-bit words, one per register.
inline int LeerPalabras(const Enlace &e, const Bloque &b, std::uint16_t *out) {
  unsigned char datos[2 * kMaxRegistrosLectura];
  if (LeerBloque(e, b, datos) != 1) return -1;
  for (int i = 0; i < b.cuenta; ++i) out[i] = meter_bytes::U16(datos + 2 * i);
  return 1;
}

// Reads the blocks in order into their offsets of `imagen`; stops with -1 at the first
// failure, leaving the bytes of the blocks read before it.
template <int N>
int CopiarTramos(const Enlace &e, const Tramo (&tramos)[N], unsigned char *imagen) {
  for (const Tramo &t : tramos) {
    if (LeerBloque(e, t.bloque, imagen + t.desplazamiento) != 1) return -1;
  }
  return 1;
}

}  // namespace meter
