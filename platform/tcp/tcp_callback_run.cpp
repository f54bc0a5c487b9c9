// A connection's callback while it runs: its own events wait for its end, but not its
// close, which would otherwise keep the socket for as long as the callback waits.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/tcp/tcp_connections.h"
#include "platform/tcp/tcp_watch.h"

void TcpRunCallback(unsigned int handle, int event) {
  TcpConnection *c = TcpFindConnection(handle);
  if (!c || !c->callback) return;
  const tcpFuncPtr callback = c->callback;
  void *callbackData = c->callbackData;
  // The notifier stays on, so that a close is seen while the callback waits on events;
  // TcpDispatch never enters the callback again for this connection meanwhile.
  c->inCallback = true;
  callback(handle, event, 0, callbackData);
  c = TcpFindConnection(handle);
  if (!c) return;  // the callback disconnected it
  c->inCallback = false;
  if (c->closeDelivered) return;
  if (c->fd < 0) {
    TcpDeliverClose(handle, *c, c->closeError);
    return;
  }
  // A connection its user holds stays quiet until the user resumes it.
  if (!c->readingHeld) TcpEnableWatch(handle, true);
}

void TcpWatchInCallback(unsigned int handle, TcpConnection &c) {
  if (c.fd < 0) return;
  unsigned char probe;
  const ssize_t n = recv(c.fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n > 0) {
    // Bytes for the callback's end; the notifier would fire for them on every pass.
    TcpEnableWatch(handle, false);
    return;
  }
  c.peerClosed = true;
  c.closeError = n == 0 ? TCP_OK : TCP_ERR_IO;
  TcpUnwatchSocket(handle);
  close(c.fd);
  c.fd = -1;
}
