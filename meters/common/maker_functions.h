// The maker's functions shared by the meter models: command 14, which clears what its
// code names once the meter's user password is given, and the logger's file records.
#pragma once

#include <cstdint>
#include <cstring>

#include "link/builders/request_builders.h"
#include "link/live/modbus_exchange.h"
#include "meters/common/clear_codes.h"
#include "meters/common/link_values.h"
#include "meters/common/reply_checks.h"
#include "meters/common/secret.h"

namespace meter {

// The meter answers command 14 with 10 bytes in all, checksum included.
inline constexpr int kLongitudRespuestaBorrado = 10;

// One file record reply must fit the reply buffer: 5 header bytes, the data, 2 CRC bytes,
// and its response length (data + 2) must fit its one byte.
inline constexpr int kMaxRegistrosFichero = 126;

// Sends command 14 with the password and the clear code. The reply's contents carry
// nothing the program uses.
inline int EnviarBorrado(const Enlace &e, std::uint16_t password, int codigo) {
  unsigned char peticion[8 + 2] = {};
  unsigned char respuesta[kReplyBufferSize] = {};
  Quorin_Comando_0x0E(e.Direccion(), password, codigo, peticion);
  const int r =
      Quorin_Transmitir_Modbus(e.puerto, peticion, 8, respuesta, kLongitudRespuestaBorrado, 1,
                               e.telefono, e.tcpPuerto, e.ip);
  Olvidar(peticion, sizeof peticion);  // it held the password
  return r == 1 ? 1 : -1;
}

// Reads one file record: the request carries `registro` and `campoLongitud` in its record
// and length fields, and the reply must hold `bytesDatos` data bytes, copied to `out`.
// Returns 1, the exchange's own code (so a caller can retry a TCP time-out), or -1 for a
// reply that is not the answer to this request.
inline int LeerRegistroFichero(const Enlace &e, int fichero, int registro, int campoLongitud,
                               int bytesDatos, unsigned char *out) {
  if (bytesDatos < 2 || bytesDatos > 2 * kMaxRegistrosFichero) return -1;
  unsigned char peticion[10 + 2] = {};
  unsigned char respuesta[kReplyBufferSize] = {};
  Quorin_Comando_0x14(e.Direccion(), fichero, registro, campoLongitud, peticion);
  const int r = Quorin_Transmitir_Modbus(e.puerto, peticion, 10, respuesta, bytesDatos, 1,
                                         e.telefono, e.tcpPuerto, e.ip);
  if (r != 1) return r;
  if (!EsRespuestaFichero(respuesta, bytesDatos)) return -1;
  std::memcpy(out, respuesta + 5, static_cast<std::size_t>(bytesDatos));
  return 1;
}

}  // namespace meter
