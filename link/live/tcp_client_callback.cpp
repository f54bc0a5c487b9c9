#include <cstring>

#include "link/live/link_state.h"
#include "link/tray/traffic_light.h"
#include "platform/clock/clock.h"
#include "platform/tcp/tcp.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kReadPerEvent = 255;
// A meter speaks only when asked: between exchanges a sound peer sends a late reply or
// two, far below this. One that sends more is talking over the link and is not read again
// until the next exchange, which then finds out whether it still talks.
constexpr int kIdleBytesPerSecond = 16 * 1024;
constexpr double kIdleWindowSeconds = 1.0;

int exchangesWaiting = 0;

// What the link has dropped of one connection in the current window of the program's clock.
struct IdleBudget {
  unsigned int handle = 0;
  double windowStart = 0;
  int bytes = 0;
};
IdleBudget idle;

void RestartIdleBudget(unsigned int handle) { idle = {handle, Timer(), 0}; }

// Nobody waits for these bytes: they are read only so that the connection does not signal
// them again, and dropped.
void DropUnasked(unsigned int handle) {
  const double now = Timer();
  if (handle != idle.handle || now < idle.windowStart ||
      now - idle.windowStart >= kIdleWindowSeconds) {
    RestartIdleBudget(handle);
  }
  unsigned char sink[kReadPerEvent];
  const int n = ClientTCPRead(handle, sink, sizeof sink, 0);
  if (n < 0) {
    TCP_Rx_Status = n;
    return;
  }
  idle.bytes += n;
  if (idle.bytes <= kIdleBytesPerSecond) return;
  ClientTCPHoldReading(handle, 1);
  FlashLinkFailure();
}

}  // namespace

void TcpExchangeBegins() {
  ++exchangesWaiting;
  RestartIdleBudget(TCP_handle);
  ClientTCPHoldReading(TCP_handle, 0);
}

void TcpExchangeEnds() {
  if (exchangesWaiting > 0) --exchangesWaiting;
  RestartIdleBudget(TCP_handle);
}

int Quorin_TCP_Cliente(unsigned int handle, int event, int error, void *callbackData) {
  (void)error;
  (void)callbackData;
  if (event == TCP_DISCONNECT) {
    TCP_Rx_Status = 2;
    MessagePopup("TCP Client", "Server has closed connection!");
    return 0;
  }
  if (event != TCP_DATAREADY) return 0;
  if (exchangesWaiting == 0) {
    DropUnasked(handle);
    return 0;
  }

  unsigned char local[kReadPerEvent + 1];
  int room = kTcpRxBufferSize - TCP_Bytes_Rx;
  int n = ClientTCPRead(handle, local, kReadPerEvent, 0);
  if (n < 0) {
    TCP_Rx_Status = n;
    return 0;
  }
  // Bytes beyond the gathering buffer belong to no reply the exchange can take; reading
  // them keeps the connection from signalling the same data again and again.
  if (n > room) n = room;
  std::memcpy(buffer_rx_tcp + TCP_Bytes_Rx, local, static_cast<std::size_t>(n));
  TCP_Bytes_Rx += n;
  TCP_Rx_Status = 1;
  return 0;
}
