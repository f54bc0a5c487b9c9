// Modbus RTU on a COM port: up to 3 attempts, each a write and a header read; the rest of
// the reply follows from its function code.
#include "link/live/link_backend.h"
#include "link/live/reply_length.h"
#include "link/tray/traffic_light.h"
#include "platform/serial/serial.h"

namespace {

constexpr int kAttempts = 3;
constexpr double kReplyTimeout = 2.0;
constexpr double kCoilReadTimeout = 5.0;

void RestartQueues(int port) {
  FlushOutQ(port);
  FlushInQ(port);
  SetComTime(port, kReplyTimeout);
}

// Reads the reply into call.reply: its length, or 0 when its header did not come.
int ReadReply(const ExchangeCall &call) {
  unsigned char *reply = call.reply;
  if (call.request[1] == 1) {
    SetComTime(call.port, kCoilReadTimeout);
    if (ComRd(call.port, reply, kReplyHeaderBytes) < 1) return 0;
    SetTrafficLight(kLightReply);
    int got = ComRd(call.port, reply + kReplyHeaderBytes, reply[2] + 2);
    return kReplyHeaderBytes + (got > 0 ? got : 0);
  }
  SetComTime(call.port, kReplyTimeout);
  if (ComRd(call.port, reply, kReplyHeaderBytes) != kReplyHeaderBytes) return 0;
  SetTrafficLight(kLightReply);
  int rest = RtuReplyRest(reply[1], reply[2], call.expectedLength);
  // A header that announces more than the reply buffer holds is never read into it; the
  // exchange then fails the reply as cut short.
  if (rest == kReplyRefused) return kReplyHeaderBytes;
  int got = ComRd(call.port, reply + kReplyHeaderBytes, rest);
  return kReplyHeaderBytes + (got > 0 ? got : 0);
}

}  // namespace

int SerialTransact(const LinkBackend &backend, ExchangeCall &call) {
  const unsigned char *frame = nullptr;
  int frameLength = backend.framing->encode(call, nullptr, &frame);
  RestartQueues(call.port);
  for (int attempts = kAttempts; attempts > 0; --attempts) {
    SetTrafficLight(kLightSending);
    if (ComWrt(call.port, frame, frameLength) < frameLength) {
      FlashLinkFailure();
      continue;
    }
    int length = ReadReply(call);
    if (length > 0) return length;  // a reply that passed its header is never asked again
    RestartQueues(call.port);
    FlashLinkFailure();
  }
  return 0;
}
