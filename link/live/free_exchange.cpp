// The free request: bytes sent exactly as given, an 8-byte reply, no checks.
#include <cstdio>
#include <cstring>

#include "link/live/link_backend.h"
#include "link/live/link_messages.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "link/tray/traffic_light.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial.h"
#include "platform/tcp/tcp.h"

namespace {

constexpr int kFirstTcpPort = 99;
constexpr int kAttempts = 3;
// A COM port reply is always 8 bytes; on TCP this is only the default when expectedLength is not
// positive.
constexpr int kFreeReplyLength = 8;
constexpr double kTimeout = 5.0;
constexpr int kTcpPolls = 1500;
constexpr int kTextNoReply = 24;

void PrintBytes(const char *heading, const unsigned char *bytes, int n, const char *format) {
  std::printf("%s", heading);
  for (int i = 0; i < n; ++i) std::printf(format, bytes[i]);
}

int FrameAsGiven(ExchangeCall &call, unsigned char *, const unsigned char **frame) {
  *frame = call.request;
  return call.requestLength;
}
// 0 until a first byte has come, then the wanted length capped at kReplyBufferSize: expectedLength
// 0 gives 8.
int FixedLength(const ExchangeCall &call, const unsigned char *, int n) {
  if (n == 0) return 0;
  int wanted = call.expectedLength > 0 ? call.expectedLength : kFreeReplyLength;
  return wanted > kReplyBufferSize ? kReplyBufferSize : wanted;
}
// Any frame is accepted, with no transaction or checksum check.
int AnyFrame(const ExchangeCall &, const unsigned char *, int) { return 1; }
int CopyAll(const unsigned char *frame, int n, unsigned char *reply) {
  std::memmove(reply, frame, static_cast<std::size_t>(n));
  return n;
}
const Framing kFreeFraming = {FrameAsGiven, FixedLength, AnyFrame, CopyAll, false};

int FreeOnComPort(unsigned char *request, int length, unsigned char *reply, int showErrors) {
  const int port = Puerto;
  FlushOutQ(port);
  FlushInQ(port);
  SetComTime(port, kTimeout);
  bool taken = false;
  // Three attempts, each spent by a short write, no first byte within 5 s, or fewer than 7 further
  // bytes.
  for (int attempts = kAttempts; attempts > 0 && !taken;) {
    if (showErrors == 1) {
      PrintBytes("\nMensaje enviado: ", request, length, "%#hhX ");
      std::printf("\n");
    }
    SetTrafficLight(kLightSending);
    int written = ComWrt(port, request, length);
    if (written < length) {
      FlashLinkFailure();
      std::printf("%d bytes a enviar %d bytes enviados\n", length, written);
      --attempts;
      continue;
    }
    SetComTime(port, kTimeout);
    // Input queued before this point is dropped, so the first byte read comes after the write.
    FlushInQ(port);
    // The first byte is read alone so the light turns to reply as soon as anything arrives.
    if (ComRd(port, reply, 1) < 1) {
      FlushInQ(port);
      FlushOutQ(port);
      --attempts;
      FlashLinkFailure();
      continue;
    }
    SetComTime(port, kTimeout);
    SetTrafficLight(kLightReply);
    int rest = ComRd(port, reply + 1, kFreeReplyLength - 1);
    std::printf("%s\n", GetRS232ErrorString(ReturnRS232Err()));
    if (rest == kFreeReplyLength - 1) {
      taken = true;
    } else {
      // A short rest waits the whole 5 s before the next attempt.
      Delay(kTimeout);
      --attempts;
    }
  }
  if (!taken) {
    if (showErrors == 1) {
      // The COM backend serves only to format the no-reply message, with text 24 and the port.
      static const LinkBackend &com = SelectBackend(1, 0);
      ExchangeCall call{port, request, length, reply, 0, 0, "", 0};
      ShowLinkError(com, call, kTextNoReply);
    }
    FlashLinkFailure();
    // Failure on the COM port gives 0; success gives 8.
    return 0;
  }
  if (showErrors == 1) {
    PrintBytes("\nMensaje Recibido: ", reply, kFreeReplyLength, "%#x ");
    std::printf("\nTotal Recibidos: %d", kFreeReplyLength);
  }
  SetTrafficLight(kLightIdle);
  Delay(0.15);
  return kFreeReplyLength;
}

int FreeOnTcp(unsigned char *request, int length, unsigned char *reply, int expectedLength,
              int showErrors, const char *ip) {
  // -3 when there is no IP, before the light changes or anything is sent.
  if (!ip || ip[0] == '\0') return -3;
  SetTrafficLight(kLightSending);
  if (showErrors == 1) {
    PrintBytes("Mensaje enviado: ", request, length, "%#hhX ");
    std::printf("\n");
  }
  TcpExchangeScope exchange;
  if (int flood = DiscardStaleTcpBytes(); flood != 0) return flood;
  int sent = 0;
  // Partial writes continue from where they stopped; a write of 0 or less ends the loop and, if
  // bytes remain, gives -1.
  while (sent < length) {
    int n = ClientTCPWrite(TCP_handle, request + sent, static_cast<std::size_t>(length - sent), 0);
    if (n > 0) sent += n;
    std::printf("Bytes Escritos: %d Bytes a escribir: %d\n", n, length - sent);
    if (n <= 0) break;
  }
  if (sent < length) {
    FlashLinkFailure();
    return -1;
  }
  ExchangeCall call{Puerto, request, length, reply, expectedLength, TCP_Puerto, ip, 0};
  int got = AwaitTcpReply(kFreeFraming, call, kTcpPolls);
  // Negative results of AwaitTcpReply pass through, with the failure light already shown.
  if (got < 0) return got;
  if (showErrors == 1) {
    PrintBytes("Mensaje Recibido: ", reply, got, "%#hhX ");
    std::printf("\n");
  }
  Delay(0.15);
  SetTrafficLight(kLightIdle);
  // TCP success gives 1, not the reply's length.
  return 1;
}

}  // namespace

int Quorin_Transmitir_Datos_Libre(int puerto, unsigned char *request, int requestLength,
                                  unsigned char *reply, int expectedLength, int showErrors,
                                  const char *telefono, int tcpPuerto, const char *ip) {
  (void)puerto;
  (void)telefono;
  (void)tcpPuerto;
  // Bad arguments give -1 before the light changes.
  if (!request || !reply || requestLength < 1 || requestLength > kMaxRequestLength) return -1;
  SetTrafficLight(kLightIdle);
  // COM or TCP is chosen by the global Puerto; the puerto, telefono and tcpPuerto arguments are
  // ignored.
  if (Puerto < kFirstTcpPort) return FreeOnComPort(request, requestLength, reply, showErrors);
  return FreeOnTcp(request, requestLength, reply, expectedLength, showErrors, ip);
}
