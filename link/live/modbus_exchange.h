// Every request-reply exchange with the meter.
#pragma once

// resultado_transmision: 1 valid reply; -1 no reply / short write; -2 CRC; -3 exception
// (or empty IP on TCP); -4 TCP time-out; -5 TCP closed; other negative: TCP read error.
inline constexpr int kReplyBufferSize = 260;

// request: address, function, data, with 2 spare bytes behind for the CRC-16.
// reply: at least kReplyBufferSize bytes. expectedLength is used for functions 14 and 20.
int Quorin_Transmitir_Modbus(int puerto, unsigned char *request, int requestLength,
                             unsigned char *reply, int expectedLength, int showErrors,
                             const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Transmitir_Datos_Libre(int puerto, unsigned char *request, int requestLength,
                                  unsigned char *reply, int expectedLength, int showErrors,
                                  const char *telefono, int tcpPuerto, const char *ip);
