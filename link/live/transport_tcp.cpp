// The TCP link: one write, then the reply gathered from the connection's data events
// until the length its function implies, within a bounded number of 10 ms polls.
#include <cstring>

#include "link/live/link_backend.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "link/live/reply_length.h"
#include "link/tray/traffic_light.h"
#include "platform/clock/clock.h"
#include "platform/tcp/tcp.h"

namespace {

constexpr double kPollSeconds = 0.01;
constexpr double kSettleSeconds = 0.15;
// Bytes left from earlier exchanges are a few late replies at most, dropped at once. A peer
// that has queued more, or keeps the queue full this long, has talked between exchanges,
// and may have been held meanwhile: its bytes fill this side's queue and its own.
constexpr std::size_t kStaleBytesMax = 16 * 1024;
constexpr unsigned int kStaleDrainMs = 100;
// Such a backlog is dropped whole, until nothing more has come for a while (well above
// the gaps of a peer that sends without pause, even on a busy machine), within these
// bounds; a peer that does not fall quiet still talks (a fast one passes the bytes in
// milliseconds).
constexpr unsigned int kBacklogDrainMs = 1000;
constexpr unsigned int kBacklogQuietMs = 200;

// Forgets the first n gathered bytes.
void Drop(int n) {
  if (n > TCP_Bytes_Rx) n = TCP_Bytes_Rx;
  std::memmove(buffer_rx_tcp, buffer_rx_tcp + n, static_cast<std::size_t>(TCP_Bytes_Rx - n));
  TCP_Bytes_Rx -= n;
  if (TCP_Bytes_Rx == 0) TCP_Rx_Status = 0;
}

// The length of an answering frame at the start of the gathered bytes, or 0 while none is
// complete. Frames of other transactions and bytes that are no frame are dropped.
int TakeFrame(const Framing &framing, const ExchangeCall &call) {
  while (TCP_Bytes_Rx > 0) {
    int length = framing.frameLength(call, buffer_rx_tcp, TCP_Bytes_Rx);
    if (length == kReplyRefused) {
      Drop(TCP_Bytes_Rx);  // no way to find the next frame's start in these bytes
      return 0;
    }
    if (length == 0 || TCP_Bytes_Rx < length) return 0;
    if (framing.answers(call, buffer_rx_tcp, length)) return length;
    Drop(length);
  }
  return 0;
}

}  // namespace

int DiscardStaleTcpBytes() {
  std::int64_t dropped = ClientTCPDiscard(TCP_handle, kStaleBytesMax, kStaleDrainMs);
  if (dropped == TCP_ERR_FLOOD) {
    dropped = ClientTCPDiscard(TCP_handle, kTcpBacklogMax, kBacklogDrainMs, kBacklogQuietMs);
  }
  TCP_Bytes_Rx = 0;
  TCP_Rx_Status = 0;
  if (dropped != TCP_ERR_FLOOD) return 0;
  FlashLinkFailure();
  return TCP_ERR_FLOOD;
}

int AwaitTcpReply(const Framing &framing, ExchangeCall &call, int polls) {
  SetTrafficLight(kLightReply);
  for (; polls > 0; --polls) {
    WaitForTCPEvents(kPollSeconds);
    ProcessTCPEvents();
    if (TCP_Rx_Status == 1) {
      int length = TakeFrame(framing, call);
      if (length > 0) return framing.decode(buffer_rx_tcp, length, call.reply);
    } else if (TCP_Rx_Status != 0) {
      break;
    }
  }
  int result = TCP_Rx_Status == 2 ? -5 : TCP_Rx_Status < 0 ? TCP_Rx_Status : -4;
  FlashLinkFailure();
  return result;
}

int TcpTransact(const LinkBackend &backend, ExchangeCall &call) {
  unsigned char out[kMaxRequestLength + 6];
  const unsigned char *frame = nullptr;
  int frameLength = backend.framing->encode(call, out, &frame);

  TcpExchangeScope exchange;
  if (int flood = DiscardStaleTcpBytes(); flood != 0) return flood;

  SetTrafficLight(kLightSending);
  int written = ClientTCPWrite(TCP_handle, frame, static_cast<std::size_t>(frameLength),
                               backend.writeTimeoutMs);
  if (backend.settleAfterWrite) Delay(kSettleSeconds);
  if (written != frameLength) {
    FlashLinkFailure();
    return -1;
  }

  return AwaitTcpReply(*backend.framing, call, backend.polls);
}
