/*
 * Writes Modbus requests, address byte first and no checksum, into a buffer the caller supplies
 * and sizes. Each builder writes the address and function with PutHead, then chains PutWord calls
 * through the index each returns, so fields follow one another high byte first. Lectura, 0x5, 0x1
 * and 0x0E_2 fill 6 bytes, 0x0E and 0x0E_Trelo 8, 0x14 10, 21 10 plus two per register, and 16
 * reports its own length.
 */
#include "link/builders/request_builders.h"

#include <cstring>

namespace {

// Keeps only the low 8 bits, so 0x1234 gives 0x34 and -1 gives 0xFF.
unsigned char Byte(int value) { return static_cast<unsigned char>(value & 0xFF); }

// A 16-bit field, high byte first, at out[at]; returns the index behind it.
int PutWord(unsigned char *out, int at, int word) {
  out[at] = Byte(word >> 8);
  out[at + 1] = Byte(word);
  return at + 2;
}

int PutHead(unsigned char *out, int address, int function) {
  out[0] = Byte(address);
  out[1] = Byte(function);
  return 2;
}

}  // namespace

void Quorin_Comando_Lectura(int address, int function, int firstRegister, int count,
                            unsigned char *out) {
  int at = PutWord(out, PutHead(out, address, function), firstRegister);
  // A count of 300 (0x12C) goes out as 0x00 0x2C.
  PutWord(out, at, count & 0xFF);  // the count's high byte always goes as 0
}

void Quorin_Comando_16(int address, int firstRegister, int count, const unsigned char *data,
                       unsigned char *out, int *length) {
  int at = PutWord(out, PutHead(out, address, 0x10), firstRegister);
  // Quantity high byte 0, then its low byte, then the byte count, which is itself cut to 8 bits.
  out[at++] = 0;
  out[at++] = Byte(count);
  out[at++] = Byte(2 * count);
  int dataBytes = 2 * (count & 0x7F);  // what the one-byte byte count can announce
  if (data && dataBytes > 0) std::memcpy(out + at, data, static_cast<std::size_t>(dataBytes));
  // Seven header bytes (address, function, register, quantity, byte count) plus the data: count 10
  // gives 20 data bytes and a length of 27.
  if (length) *length = dataBytes + 7;
}

void Quorin_Comando_0x14(int address, int file, int record, int recordLength, unsigned char *out) {
  int at = PutHead(out, address, 0x14);
  out[at++] = 7;  // byte count of the one sub-request
  out[at++] = 6;  // reference type
  at = PutWord(out, at, file);
  at = PutWord(out, at, record);
  PutWord(out, at, recordLength);
}

void Quorin_Comando_0x0E(int address, std::uint16_t value, int code, unsigned char *out) {
  int at = PutHead(out, address, 0x0E);
  out[at++] = 0xAA;
  out[at++] = 0xCC;
  at = PutWord(out, at, value);
  out[at++] = Byte(code);
  out[at] = 0xFF;
}

void Quorin_Comando_0x5(int address, int coil, std::uint16_t value, unsigned char *out) {
  PutWord(out, PutWord(out, PutHead(out, address, 5), coil), value);
}

void Quorin_Comando_0x1(int address, int firstCoil, int count, unsigned char *out) {
  PutWord(out, PutWord(out, PutHead(out, address, 1), firstCoil), count);
}

void Quorin_Comando_21(int address, int file, int record, int count, const unsigned char *data,
                       unsigned char *out) {
  int at = PutHead(out, address, 0x15);
  // The sub-request's byte count: 7 bytes of reference type, file, record and count, plus two per
  // register, so count 3 gives 13.
  out[at++] = Byte(2 * count + 7);
  out[at++] = 6;
  at = PutWord(out, at, file);
  at = PutWord(out, at, record);
  at = PutWord(out, at, count);
  // out needs 10 + 2 * count bytes; a null data pointer or a count of 0 leaves the registers
  // unwritten.
  if (data && count > 0) std::memcpy(out + at, data, static_cast<std::size_t>(2 * count));
}

void Quorin_Comando_0x0E_Trelo(int address, std::uint16_t addressField, std::uint16_t count,
                               unsigned char *out) {
  int at = PutHead(out, address, 0x0E);
  out[at++] = 0xE0;
  out[at++] = 0xE0;
  PutWord(out, PutWord(out, at, addressField), count);
}

void Quorin_Comando_0x0E_2(int address, int value, unsigned char *out) {
  int at = PutHead(out, address, 0x0E);
  out[at++] = 0xA9;
  out[at++] = Byte(value);
  out[at++] = 0xFF;
  out[at] = 0xFF;
}
