#include "link/live/link_state.h"
#include "platform/serial/serial.h"
#include "platform/tcp/tcp.h"

namespace {
constexpr int kQueueSize = 4096;
constexpr int kFirstTcpPort = 99;
// The COM port the live link holds open now; `Puerto` keeps its number after a close.
int openComPort = 0;
}  // namespace

int Quorin_Puerto_Enlace_Abierto() { return openComPort; }

void Quorin_Enlace_Pierde_Puerto(int puerto) {
  if (puerto == openComPort) openComPort = 0;
}

int Quorin_Abrir_Puerto(int puerto, int velocidad, int bits, int paridad, int stops,
                        std::uint16_t tcpPuerto, const char *ip) {
  if (puerto < kFirstTcpPort) {
    Quorin_Enlace_Pierde_Puerto(puerto);  // a reopen closes it first
    int status = OpenComConfig(puerto, "", velocidad, paridad, bits, stops, kQueueSize, kQueueSize);
    if (status == 0) openComPort = puerto;
    return status;
  }
  // A second open without a close in between would leave the first connection behind.
  if (TCP_handle != 0) DisconnectFromTCPServer(TCP_handle);
  TCP_handle = 0;
  Contador_TCP = 1;
  TCP_Rx_Status = 0;
  TCP_Bytes_Rx = 0;
  return ConnectToTCPServer(&TCP_handle, tcpPuerto, ip ? ip : "", Quorin_TCP_Cliente, nullptr, 0);
}

int Quorin_Cerrar_Puerto(int puerto) {
  if (puerto >= kFirstTcpPort) {
    DisconnectFromTCPServer(TCP_handle);
  } else {
    Quorin_Enlace_Pierde_Puerto(puerto);
    CloseCom(puerto);
  }
  return 0;
}

int Quorin_Abrir_Puerto_TCPIP() { return 0; }
int Quorin_Cerrar_Puerto_TCPIP() { return 0; }
