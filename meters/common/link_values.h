// The link values every meter command receives and hands on unchanged to the exchange.
#pragma once

namespace meter {

struct Enlace {
  int puerto;     // 1..98 a COM port, 99 and above the TCP link
  int identidad;  // meter address; only its low byte is sent
  const char *telefono;
  int tcpPuerto;
  const char *ip;

  int Direccion() const { return identidad & 0xFF; }
};

// The link values as a command receives them: its first two arguments and its last three.
inline Enlace E(int puerto, int identidad, const char *telefono, int tcpPuerto, const char *ip) {
  return {puerto, identidad, telefono, tcpPuerto, ip};
}

}  // namespace meter
