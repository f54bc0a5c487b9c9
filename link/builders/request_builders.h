// Builders of the Modbus requests (address first, no checksum), the commands that build
// and exchange in one call, and the checksums.
#pragma once

#include <cstdint>

// out needs 6 bytes; only the low byte of count is sent.
void Quorin_Comando_Lectura(int address, int function, int firstRegister, int count,
                            unsigned char *out);
// out needs 7 + 2 * (count & 0x7F) bytes; data and length may each be null, and a null data leaves
// the registers unwritten.
void Quorin_Comando_16(int address, int firstRegister, int count, const unsigned char *data,
                       unsigned char *out, int *length);
// out needs 10 bytes.
void Quorin_Comando_0x14(int address, int file, int record, int recordLength,
                         unsigned char *out);
// out needs 8 bytes.
void Quorin_Comando_0x0E(int address, std::uint16_t value, int code, unsigned char *out);
// out needs 6 bytes.
void Quorin_Comando_0x5(int address, int coil, std::uint16_t value, unsigned char *out);
// out needs 6 bytes.
void Quorin_Comando_0x1(int address, int firstCoil, int count, unsigned char *out);
// out needs 10 + 2 * count bytes.
void Quorin_Comando_21(int address, int file, int record, int count, const unsigned char *data,
                       unsigned char *out);
// out needs 8 bytes.
void Quorin_Comando_0x0E_Trelo(int address, std::uint16_t addressField, std::uint16_t count,
                               unsigned char *out);
// out needs 6 bytes.
void Quorin_Comando_0x0E_2(int address, int value, unsigned char *out);

// Always a function 16 write, whatever function says; 1 on success, -1 otherwise.
int Quorin_EscribirRegistrosModbus(int puerto, int identidad, const unsigned char *data,
                                   int function, int count, int firstRegister,
                                   const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Escribir_Comando_6(int puerto, int identidad, int reg, std::uint16_t value,
                              int showErrors, const char *telefono, int tcpPuerto,
                              const char *ip);
int Quorin_Leer_Dato_Flotante(int puerto, int identidad, int reg, float *out,
                              const char *telefono, int tcpPuerto, const char *ip);

// Appends the CRC-16 low byte first at buffer[n]: room for n + 2 bytes.
void Quorin_CalculoCRC_2(unsigned char *buffer, int n);
// The CRC-16/MODBUS of n bytes (0 over a frame whose own CRC is intact).
std::uint16_t ModbusCrc16(const unsigned char *bytes, int n);
// Appends the CRC low byte first at buffer[n..n+3] and returns it.
std::uint32_t Quorin_CalculoCRC32(unsigned char *buffer, int n);
