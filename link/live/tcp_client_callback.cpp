#include <cstring>

#include "link/live/link_state.h"
#include "platform/tcp/tcp.h"
#include "platform/ui/ui.h"

namespace {
constexpr int kReadPerEvent = 255;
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
