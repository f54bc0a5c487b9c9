// The one live link to the meter: its values, written by the connection switch and passed
// on unchanged by every meter command, and the TCP receive state.
#pragma once

#include <cstdint>

extern int Puerto;      // 1..98 COM port; 99 and above the TCP link
extern int Velocidad;   // baud rate
extern int Modo;        // framing choice 0..3
extern int Bits;        // data bits
extern int Paridad;     // 0 none, 1 odd, 2 even
extern int Stops;       // stop bits
extern int Identidad;   // Modbus address; only the low byte is sent
extern char IP[16];     // host of the TCP link, at most 15 characters
extern int TCP_Puerto;  // TCP port; 502 selects the Modbus TCP header
extern char Telefono[20];

extern unsigned int TCP_handle;
extern int Contador_TCP;   // Modbus TCP transaction identifier
extern int TCP_Rx_Status;  // 0 waiting, 1 data, 2 closed by server, <0 read error
extern int TCP_Bytes_Rx;   // bytes gathered in buffer_rx_tcp since the exchange emptied it
// Room for the longest reply with its Modbus TCP header (6 + 258 bytes); the callback
// appends to it, so a reply that arrives in pieces is gathered whole.
inline constexpr int kTcpRxBufferSize = 272;
extern unsigned char buffer_rx_tcp[kTcpRxBufferSize];

int Quorin_Abrir_Puerto(int puerto, int velocidad, int bits, int paridad, int stops,
                        std::uint16_t tcpPuerto, const char *ip);
int Quorin_Cerrar_Puerto(int puerto);
// The COM port the live link holds open now, 0 when it holds none (`Puerto` keeps the
// number of the last one after a close).
int Quorin_Puerto_Enlace_Abierto();
// Another user of the port (a modem call) has reopened it: the live link no longer holds it.
void Quorin_Enlace_Pierde_Puerto(int puerto);
int Quorin_TCP_Cliente(unsigned int handle, int event, int error, void *callbackData);
// A TCP exchange waits for its reply from its first step to its result. At any other time
// nothing the peer sends is a reply: the callback drops it, at most 16 KiB in a second of
// the program's clock; past that the failure light is shown and the peer is not read
// again (its bytes stay queued, in this side's kernel and in the peer's) until the next
// exchange begins, whose discard of stale bytes drops them and tells whether it still
// talks.
void TcpExchangeBegins();
void TcpExchangeEnds();
struct TcpExchangeScope {
  TcpExchangeScope() { TcpExchangeBegins(); }
  ~TcpExchangeScope() { TcpExchangeEnds(); }
  TcpExchangeScope(const TcpExchangeScope &) = delete;
  TcpExchangeScope &operator=(const TcpExchangeScope &) = delete;
};
int Quorin_Abrir_Puerto_TCPIP();
int Quorin_Cerrar_Puerto_TCPIP();
