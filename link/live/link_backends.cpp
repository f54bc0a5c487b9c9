/*
 * SelectBackend maps link values to one of three backends: a port below 99 is a COM port with
 * Modbus RTU, port 100 or TCP port 502 means Modbus TCP, and any other TCP link sends RTU frames
 * over TCP.
 */
#include "link/live/link_backend.h"

namespace {

constexpr int kFirstTcpPort = 99;
constexpr int kModbusTcpPortValue = 100;
constexpr int kModbusTcpServicePort = 502;

constexpr LinkBackend kBackends[] = {
    {"Modbus RTU", &kRtuFraming, SerialTransact, 0, 0, false, "%s\n(%s:%i)", false, true},
    {"Modbus TCP", &kModbusTcpFraming, TcpTransact, 1000, 0, true, "%s(%s:%i)", true, false},
    {"RTU over TCP", &kRtuFraming, TcpTransact, 1500, 10000, false, "%s\n(%s:%i)", true, false},
};

}  // namespace

const LinkBackend &SelectBackend(int port, int tcpPort) {
  if (port < kFirstTcpPort) return kBackends[0];
  if (tcpPort == kModbusTcpServicePort || port == kModbusTcpPortValue) return kBackends[1];
  return kBackends[2];
}
