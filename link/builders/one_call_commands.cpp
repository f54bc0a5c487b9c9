// The commands that build a request and exchange it in one call, each with buffers of its
// own.
#include <bit>
#include <cstdint>

#include "link/builders/request_builders.h"
#include "link/live/modbus_exchange.h"

namespace {

// Room for the longest write (127 registers), its header and the CRC-16 behind it.
constexpr int kRequestBufferSize = 7 + 2 * 127 + 2;

// Only an exact 1 from the exchange is success; every other result becomes -1.
int OneOrMinusOne(int result) { return result == 1 ? 1 : -1; }

}  // namespace

// The function argument is ignored: the request is always function 16, built by Quorin_Comando_16,
// whose length is 7 + 2 * (count & 0x7F).
int Quorin_EscribirRegistrosModbus(int puerto, int identidad, const unsigned char *data,
                                   int function, int count, int firstRegister, const char *telefono,
                                   int tcpPuerto, const char *ip) {
  (void)function;
  unsigned char request[kRequestBufferSize] = {};
  unsigned char reply[kReplyBufferSize] = {};
  int length = 0;
  Quorin_Comando_16(identidad, firstRegister, count, data, request, &length);
  return OneOrMinusOne(
      Quorin_Transmitir_Modbus(puerto, request, length, reply, 8, 1, telefono, tcpPuerto, ip));
}

int Quorin_Escribir_Comando_6(int puerto, int identidad, int reg, std::uint16_t value,
                              int showErrors, const char *telefono, int tcpPuerto, const char *ip) {
  // Function 6: address, function, then register and value high byte first; only the first 6 bytes
  // are passed, the 8-byte array leaving room for the two CRC bytes.
  unsigned char request[8] = {
      static_cast<unsigned char>(identidad),  6,
      static_cast<unsigned char>(reg >> 8),   static_cast<unsigned char>(reg),
      static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  unsigned char reply[kReplyBufferSize] = {};
  return OneOrMinusOne(
      Quorin_Transmitir_Modbus(puerto, request, 6, reply, 8, showErrors, telefono, tcpPuerto, ip));
}

int Quorin_Leer_Dato_Flotante(int puerto, int identidad, int reg, float *out, const char *telefono,
                              int tcpPuerto, const char *ip) {
  unsigned char request[8] = {};
  unsigned char reply[kReplyBufferSize] = {};
  // Function 4, two registers from reg: the float's 32 bits come big-endian from reply bytes 3..6,
  // after address, function and byte count.
  Quorin_Comando_Lectura(identidad, 4, reg, 2, request);
  if (Quorin_Transmitir_Modbus(puerto, request, 6, reply, 4, 1, telefono, tcpPuerto, ip) != 1) {
    return -1;
  }
  std::uint32_t bits = (std::uint32_t{reply[3]} << 24) | (std::uint32_t{reply[4]} << 16) |
                       (std::uint32_t{reply[5]} << 8) | std::uint32_t{reply[6]};
  // A null out still counts the read as a success.
  if (out) *out = std::bit_cast<float>(bits);
  return 1;
}
