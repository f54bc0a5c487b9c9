// Register and coil writes shared by the meter models. Writes always pass link errors
// on: an operator who changes a setting must learn that the meter refused it.
#pragma once

#include <cstdint>

#include "link/builders/request_builders.h"
#include "link/live/modbus_exchange.h"
#include "meters/common/link_values.h"
#include "meters/common/register_block.h"

namespace meter {

// The request holds at most 7 header bytes and 127 registers, plus the CRC.
inline constexpr int kMaxRegistrosEscritura = 127;

// Writes `cuenta` registers from `primero` with the caller's big-endian bytes. 1, or -1
// for a failed exchange, which includes an echo that names other registers.
inline int EscribirRegistros(const Enlace &e, int primero, int cuenta, const unsigned char *datos) {
  if (cuenta < 1 || cuenta > kMaxRegistrosEscritura) return -1;
  return Quorin_EscribirRegistrosModbus(e.puerto, e.Direccion(), datos, 16, cuenta, primero,
                                        e.telefono, e.tcpPuerto, e.ip);
}

inline int EscribirRegistros(const Enlace &e, Escritura w, const unsigned char *datos) {
  return EscribirRegistros(e, w.primero, w.cuenta, datos);
}

// Switches a coil: on when the low byte of `estado` is non-zero. 1, or -1 for a failed
// exchange, which includes an echo that names another coil or value.
inline int CambiarBobina(const Enlace &e, int bobina, int estado) {
  const std::uint16_t valor = (estado & 0xFF) != 0 ? 0xFF00 : 0x0000;
  unsigned char peticion[6 + 2] = {};
  unsigned char respuesta[kReplyBufferSize] = {};
  Quorin_Comando_0x5(e.Direccion(), bobina, valor, peticion);
  return Quorin_Transmitir_Modbus(e.puerto, peticion, 6, respuesta, 8, 1, e.telefono, e.tcpPuerto,
                                  e.ip) == 1
             ? 1
             : -1;
}

}  // namespace meter
