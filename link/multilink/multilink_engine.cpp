/*
 * Chooses the link for one Modbus RTU exchange and builds the EngineCall that RunEngineExchange
 * drives with a wire. The direct TCP path connects first, with up to three tries. The serial path
 * derives its time-out from the baud, the extra flag and the telephone additions, then opens the
 * COM port or modem and flushes it. The relay path hands the request to the relay client. Every
 * public path checks the request's length before any link is touched.
 */
#include "link/multilink/multilink_engine.h"

#include <cstdio>

#include "link/builders/request_builders.h"
#include "link/multilink/engine_link.h"
#include "link/multilink/engine_switches.h"
#include "link/multilink/engine_wires.h"
#include "link/relay/relay_client.h"
#include "link/tray/traffic_light.h"
#include "link/tray/tray_icons.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial.h"
#include "platform/tcp/tcp.h"
#include "services/texts/text_table.h"

namespace {

struct BaudTimeout {
  int baud;
  double seconds;
};
// An unlisted rate falls to kOtherBaudTimeout, which equals the 300-baud value, so an odd rate
// gets the slowest wait.
constexpr BaudTimeout kSerialTimeouts[] = {{300, 5.5},  {600, 4.5},  {1200, 3.5}, {2400, 2.5},
                                           {4800, 1.5}, {9600, 1.0}, {19200, 0.5}};
constexpr double kOtherBaudTimeout = 5.5;
constexpr double kExtraSeconds = 2.0;
constexpr double kTcpTimeout = 10.0;
constexpr double kTcpExtraTimeout = 12.0;
constexpr int kConnectAttempts = 3;
constexpr double kConnectPause = 0.02;

// Length runs from 2 to kEngineMaxRequest (262); the request must hold at least its address and
// function byte.
bool ArgumentsUsable(const unsigned char *request, int length, const unsigned char *reply) {
  return request && reply && length >= 2 && length <= kEngineMaxRequest;
}

int DirectTcp(int port, unsigned char *request, int length, unsigned char *reply, int baud,
              int showErrors, int extra, const char *ip, int tcpPort) {
  // extra lengthens both the wait of each connect attempt and the reply time-out, from 10 s to 12
  // s.
  const double timeout = extra ? kTcpExtraTimeout : kTcpTimeout;
  unsigned int handle = 0;
  // Tries up to kConnectAttempts times with 20 ms between tries; only the last failure shows the
  // error and returns 1, and nothing is sent.
  for (int attempt = 1;; ++attempt) {
    if (ConnectToTCPServer(&handle, static_cast<unsigned int>(tcpPort), ip,
                           Quorin_Cliente_TCPIP_recibir_de_servidor2, nullptr,
                           static_cast<unsigned int>(timeout * 1000.0)) == TCP_OK) {
      break;
    }
    if (attempt == kConnectAttempts) {
      if (showErrors) {
        char message[512];
        std::snprintf(message, sizeof message, "%s\n(%s:%i)", Texto(22), ip, tcpPort);
        EngineShowError(message);
      }
      return 1;
    }
    Delay(kConnectPause);
  }
  EngineCall call{port,
                  request,
                  length,
                  reply,
                  kEngineReplySize,
                  baud,
                  "",
                  showErrors,
                  Quitar_ECO_232 != 0,
                  false,
                  0,
                  ip,
                  tcpPort,
                  handle,
                  timeout};
  return RunEngineExchange(call, kEngineTcpWire, ReadEngineModbusReply);
}

}  // namespace

double EngineSerialTimeout(int baud) {
  for (const BaudTimeout &entry : kSerialTimeouts) {
    if (entry.baud == baud) return entry.seconds;
  }
  return kOtherBaudTimeout;
}

int Quorin_TransmitirDatos_Serie(int port, unsigned char *request, int length, unsigned char *reply,
                                 int baud, char *telefono, int showErrors, int extra) {
  if (!ArgumentsUsable(request, length, reply)) return 1;
  // For example, 9600 baud with extra set gives 1.0 + 2.0 = 3.0 s before the telephone and port
  // additions.
  double timeout = EngineSerialTimeout(baud);
  if (extra) timeout += kExtraSeconds;
  timeout += EngineTimeoutAdditions(telefono, port);
  // The additions above read the number before it is cut at its first blank.
  EngineCutTelephone(telefono);
  const char *number = telefono ? telefono : "";
  const EngineLine line{baud, COM_PARITY_NONE, 8, 1, false};
  if (EngineOpenLink(port, number, line, showErrors) != ENGINE_LINK_READY) return 1;

  SetTrafficLight(kLightSending);
  FlushInQ(port);
  FlushOutQ(port);
  // An empty number marks the call direct, so End closes the port rather than keeping a modem
  // line.
  EngineCall call{port,
                  request,
                  length,
                  reply,
                  kEngineReplySize,
                  baud,
                  number,
                  showErrors,
                  Quitar_ECO_232 != 0,
                  number[0] == '\0',
                  0,
                  "",
                  0,
                  0,
                  timeout};
  return RunEngineExchange(call, kEngineSerialWire, ReadEngineModbusReply);
}

int Quorin_TransmitirDatos(int port, unsigned char *request, int length, unsigned char *reply,
                           int baud, char *telefono, int showErrors, int extra, const char *ip,
                           int tcpPort) {
  if (!ArgumentsUsable(request, length, reply)) return 1;
  const bool hasIp = ip && ip[0] != '\0';
  // With an IP set, remote client mode refuses at once instead of going through the relay.
  if (hasIp && modo_cliente_remoto) return 1;
  if (hasIp) return DirectTcp(port, request, length, reply, baud, showErrors, extra, ip, tcpPort);
  if (modo_cliente_remoto) {
    return Quorin_Relay_Exchange(port, request, length, reply, baud, telefono, showErrors);
  }
  return Quorin_TransmitirDatos_Serie(port, request, length, reply, baud, telefono, showErrors,
                                      extra);
}

void Quorin_CalculoCRC(unsigned char *buffer, int length) { Quorin_CalculoCRC_2(buffer, length); }
void Quorin_CalculoCRC_Tipo_3(unsigned char *buffer, int length) {
  Quorin_CalculoCRC(buffer, length);
}
