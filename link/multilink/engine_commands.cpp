/*
 * Builds read-input (function 4) and write-register (function 16) requests, sends them through
 * Quorin_TransmitirDatos and picks fields out of the reply: one byte for the identity, six
 * characters for the serial number and the device type, four bytes for a float. Each public
 * command packs its link arguments into a Link and calls one of the two builders. A float travels
 * as its 32-bit pattern, high byte first, with an optional word swap. Two helpers format numbers
 * as fixed-width ASCII.
 */
#include "link/multilink/engine_commands.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "link/multilink/multilink_engine.h"

namespace {

constexpr unsigned char kReadInputs = 4;
constexpr unsigned char kWriteRegisters = 16;

// The link values every command hands to the engine unchanged.
struct Link {
  int port;
  int address;
  int baud;
  char *telefono;
  const char *ip;
  int tcpPort;
};

// The frame is address, function, first register high and low, then the count with its high byte
// fixed at 0, so count must fit in one byte; 6 bytes are passed.
int ReadInputs(const Link &link, int first, int count, unsigned char *reply, int showErrors) {
  unsigned char request[16] = {
      static_cast<unsigned char>(link.address), kReadInputs, static_cast<unsigned char>(first >> 8),
      static_cast<unsigned char>(first & 0xFF), 0,           static_cast<unsigned char>(count)};
  return Quorin_TransmitirDatos(link.port, request, 6, reply, link.baud, link.telefono, showErrors,
                                0, link.ip, link.tcpPort);
}

// Frame: address, 16, first register, register count (high byte 0), byte count 2 * registers, then
// the data from byte 7; two registers give 11 bytes, and the 16-byte buffer holds at most four
// registers. Errors are always shown and the reply is dropped.
int WriteRegisters(const Link &link, int first, const unsigned char *data, int registers) {
  unsigned char request[16] = {static_cast<unsigned char>(link.address),
                               kWriteRegisters,
                               static_cast<unsigned char>(first >> 8),
                               static_cast<unsigned char>(first & 0xFF),
                               0,
                               static_cast<unsigned char>(registers),
                               static_cast<unsigned char>(2 * registers)};
  std::memcpy(request + 7, data, static_cast<std::size_t>(2 * registers));
  unsigned char reply[kEngineReplySize];
  return Quorin_TransmitirDatos(link.port, request, 7 + 2 * registers, reply, link.baud,
                                link.telefono, 1, 0, link.ip, link.tcpPort);
}

// Six characters of the reply from `from`, ended at byte `end` (which is cleared first).
int CopyText(unsigned char *reply, int from, int end, char *out) {
  // out receives end - from + 1 bytes, the terminator included: from 7 to 13 copies seven, so out
  // must hold at least that many.
  reply[end] = 0;
  std::memcpy(out, reply + from, static_cast<std::size_t>(end - from + 1));
  return 0;
}

}  // namespace

int Quorin_LeerIdentidad(int port, int address, char *identity, int baud, char *telefono,
                         const char *ip, int tcpPort) {
  unsigned char reply[kEngineReplySize];
  if (ReadInputs({port, address, baud, telefono, ip, tcpPort}, kRegIdentity, 1, reply, 1) != 0) {
    return -1;
  }
  *identity = static_cast<char>(reply[4]);
  return 0;
}

int Quorin_LeerNumeroSerie(int port, int address, char *serial, int baud, char *telefono,
                           int showErrors, const char *ip, int tcpPort) {
  unsigned char reply[kEngineReplySize];
  if (ReadInputs({port, address, baud, telefono, ip, tcpPort}, kRegSerialBlock, 5, reply,
                 showErrors) != 0) {
    return -1;
  }
  // Five registers give data bytes 3 to 12; the text is bytes 7 to 12, and byte 13, the first CRC
  // byte, becomes the terminator.
  return CopyText(reply, 7, 13, serial);
}

int Quorin_LeerTipoAparato(int port, int address, char *type, int baud, char *telefono,
                           int showErrors, const char *ip, int tcpPort) {
  unsigned char reply[kEngineReplySize];
  if (ReadInputs({port, address, baud, telefono, ip, tcpPort}, kRegDeviceType, 3, reply,
                 showErrors) != 0) {
    return -1;
  }
  // Three registers give data bytes 3 to 8, all six taken as the type; byte 9, the first CRC byte,
  // becomes the terminator.
  return CopyText(reply, 3, 9, type);
}

int Quorin_EscribirIdentidad(int port, int address, int newAddress, int baud, char *telefono,
                             const char *ip, int tcpPort) {
  // The new address goes in the register's low byte, its high byte 0.
  const unsigned char data[2] = {0, static_cast<unsigned char>(newAddress)};
  return WriteRegisters({port, address, baud, telefono, ip, tcpPort}, kRegIdentity, data, 1) == 0
             ? 0
             : -1;
}

int Quorin_ResetInstrumento(int port, int address, int baud, char *telefono, const char *ip,
                            int tcpPort) {
  const unsigned char data[2] = {0, 0};
  // Unlike the other commands, the engine's 0 or 1 is returned as it stands.
  return WriteRegisters({port, address, baud, telefono, ip, tcpPort}, kRegReset, data, 1);
}

int Quorin_Escribir_Float(int port, int address, int baud, char *telefono, int registerHigh,
                          int registerLow, float value, int swap, const char *ip, int tcpPort) {
  // Example: 1.0f has the pattern 0x3F800000, giving 3F 80 00 00; with swap it becomes 00 00 3F
  // 80.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  unsigned char data[4] = {static_cast<unsigned char>(bits >> 24),
                           static_cast<unsigned char>(bits >> 16),
                           static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
  if (swap) Quorin_CambioModbusJbus(data);
  // Only the low 8 bits of each half count: 0x12 and 0x34 give register 0x1234.
  const int first = ((registerHigh & 0xFF) << 8) | (registerLow & 0xFF);
  return WriteRegisters({port, address, baud, telefono, ip, tcpPort}, first, data, 2) == 0 ? 0 : -1;
}

int Quorin_Leer_Float(int port, int address, int baud, char *telefono, int registerHigh,
                      int registerLow, float *value, int swap, const char *ip, int tcpPort) {
  unsigned char reply[kEngineReplySize];
  const int first = ((registerHigh & 0xFF) << 8) | (registerLow & 0xFF);
  if (ReadInputs({port, address, baud, telefono, ip, tcpPort}, first, 2, reply, 1) != 0) {
    return -1;
  }
  // The four data bytes start after the byte count at reply[2]; the swap puts them back in the
  // order the writer's swap undoes.
  unsigned char data[4] = {reply[3], reply[4], reply[5], reply[6]};
  if (swap) Quorin_CambioModbusJbus(data);
  const std::uint32_t bits = (static_cast<std::uint32_t>(data[0]) << 24) |
                             (static_cast<std::uint32_t>(data[1]) << 16) |
                             (static_cast<std::uint32_t>(data[2]) << 8) | data[3];
  *value = std::bit_cast<float>(bits);
  return 0;
}

// Applying it twice restores the input, so the same call converts in either direction.
void Quorin_CambioModbusJbus(unsigned char *bytes) {
  std::swap(bytes[0], bytes[2]);
  std::swap(bytes[1], bytes[3]);
}

// Each weight from 10000 down to 10 takes one digit of the integer part and subtracts it; leading
// zeros stay blank and out[0] always stays blank. Example 123.4567f: "   123.456", the decimals
// cut by repeated times ten and truncation.
int Quorin_FloatToAscii(float value, char *out) {
  std::memset(out, ' ', 5);
  bool started = false;
  static constexpr int kWeights[] = {10000, 1000, 100, 10};
  for (int i = 0; i < 4; ++i) {
    // Because the higher digits were already subtracted, this is a single digit while value is
    // below 100000.
    const int digit = static_cast<int>(value) / kWeights[i];
    if (digit != 0 || started) {
      out[1 + i] = static_cast<char>('0' + digit);
      started = true;
    }
    value -= static_cast<float>(digit * kWeights[i]);
  }
  // The units digit is always written, so a value below 1 shows as '0'.
  const int units = static_cast<int>(value);
  out[5] = static_cast<char>('0' + units);
  value -= static_cast<float>(units);
  out[6] = '.';
  for (int i = 7; i < 10; ++i) {
    value *= 10.0f;
    const int digit = static_cast<int>(value);
    out[i] = static_cast<char>('0' + digit);
    value -= static_cast<float>(digit);
  }
  out[10] = '\0';
  return 0;
}

// Only values 0 to 99 give two decimal digits: 7 gives "07".
int Quorin_CharTo2Ascii(unsigned char value, char *out) {
  out[0] = static_cast<char>(48 + value / 10);
  out[1] = static_cast<char>(48 + value % 10);
  return 0;
}
