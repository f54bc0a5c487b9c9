// Every request-reply exchange with the meter.
#pragma once

// resultado_transmision: 1 valid reply; -1 no reply / short write, or an intact reply that
// does not answer the request (from another address than the one asked, unless that was
// the broadcast 0; a write's echo naming another register, coil, count or value); -2 CRC;
// -3 exception from the meter asked (or empty IP on TCP); -4 TCP time-out; -5 TCP closed;
// other negative: TCP read error.
inline constexpr int kReplyBufferSize = 260;
// The longest request taken: a write of 127 registers (7 + 254 bytes).
inline constexpr int kMaxRequestLength = 261;

// request: address, function, data, with 2 spare bytes behind for the CRC-16.
// reply: at least kReplyBufferSize bytes. expectedLength is used for functions 14 (the
// whole reply, CRC included) and 20 (the record data bytes); a length whose reply could
// not fit the reply buffer is refused with -1 before anything is sent, as is a request
// longer than kMaxRequestLength.
// Port below 99: Modbus RTU on that COM port. 99 and above: the TCP link, with the Modbus
// TCP header when tcpPuerto is 502 or the port is 100, otherwise RTU frames.
int Quorin_Transmitir_Modbus(int puerto, unsigned char *request, int requestLength,
                             unsigned char *reply, int expectedLength, int showErrors,
                             const char *telefono, int tcpPuerto, const char *ip);
// Sends the request exactly as given on the link that Puerto selects and takes an 8-byte
// reply (on TCP: expectedLength bytes when it is positive). COM port: 8, or 0 after 3
// failed attempts; TCP: 1, -1, -3, -4, -5 or the read error. No function or CRC check.
int Quorin_Transmitir_Datos_Libre(int puerto, unsigned char *request, int requestLength,
                                  unsigned char *reply, int expectedLength, int showErrors,
                                  const char *telefono, int tcpPuerto, const char *ip);
