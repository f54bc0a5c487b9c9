/*
 * The client half of the TCP layer, which also holds the connection table and event dispatch that
 * the server half shares. Connections live in one static map keyed by handles from a wrapping
 * counter. ConnectToTCPServer resolves the host, tries each address within one shared deadline,
 * and registers the socket with the notifier. ProcessTCPEvents closes idle server clients, accepts
 * pending ones, then polls every connection that is not closed, held or inside its callback, and
 * hands the ready ones to TcpDispatch, which peeks one byte to tell data from end of stream.
 * Because callbacks may erase entries, connections are looked up again after any callback runs.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/tcp/tcp.h"
#include "platform/tcp/tcp_connections.h"
#include "platform/tcp/tcp_watch.h"

namespace {

using Connection = TcpConnection;

// One counter for client connections, accepted clients and listeners. It starts at 1 so that 0,
// which ConnectToTCPServer stores on failure, names nothing.
unsigned int nextHandle = 1;

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point DeadlineAfterMs(unsigned int ms) {
  return SteadyClock::now() + std::chrono::milliseconds(ms);
}

// Rounds up so that 0.3 ms left gives 1 rather than 0. A result of 0 means the deadline has
// passed.
int MillisecondsLeft(SteadyClock::time_point deadline) {
  auto left = std::chrono::duration<double, std::milli>(deadline - SteadyClock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

Connection *Find(unsigned int handle) { return TcpFindConnection(handle); }

// Returns poll's result: above 0 when ready, 0 on timeout, below 0 on error. Each retry after
// EINTR waits the full ms again.
int WaitSocket(int fd, short events, int ms) {
  pollfd watch{fd, events, 0};
  int ready;
  do {
    ready = poll(&watch, 1, ms);
  } while (ready < 0 && errno == EINTR);
  return ready;
}

// Returns a connected descriptor (0 or above) or a negative TCP error code. On EINPROGRESS it
// waits for writability, and SO_ERROR then tells success from refusal.
int ConnectOne(const addrinfo *address, unsigned int timeoutMs) {
  int fd = socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                  address->ai_protocol);
  if (fd < 0) return TCP_ERR_NO_RESOURCES;
  int failure = TCP_OK;
  if (connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      failure = TCP_ERR_CONNECT_FAILED;
    } else {
      int ready = WaitSocket(fd, POLLOUT, static_cast<int>(timeoutMs));
      int soError = 0;
      socklen_t length = sizeof soError;
      if (ready == 0) {
        failure = TCP_ERR_TIMEOUT;
      } else if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0 ||
                 soError != 0) {
        failure = TCP_ERR_CONNECT_FAILED;
      }
    }
  }
  // Every failure path closes the socket, so the caller owns a descriptor only on success.
  if (failure != TCP_OK) {
    close(fd);
    return failure;
  }
  // Requests and replies are small and strictly alternate: send each at once.
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

}  // namespace

// closeDelivered makes this run once per connection. The callback and its data are copied first
// because the callback may erase the entry.
void TcpDeliverClose(unsigned int handle, TcpConnection &c, int error) {
  c.peerClosed = true;
  if (c.closeDelivered) return;
  c.closeDelivered = true;
  // The socket goes at once: a server that sees clients come and go keeps no descriptor
  // for those that have left.
  TcpUnwatchSocket(handle);
  if (c.fd >= 0) close(c.fd);
  c.fd = -1;
  const bool accepted = c.serverPort != 0;
  const tcpFuncPtr callback = c.callback;
  void *callbackData = c.callbackData;
  // A client's own entry survives with fd -1 and peerClosed set, until DisconnectFromTCPServer
  // forgets it.
  if (callback) callback(handle, TCP_DISCONNECT, error, callbackData);
  // Nobody holds an accepted client's handle but its server; c may be gone by now.
  if (accepted) TcpConnections().erase(handle);
}

std::map<unsigned int, TcpConnection> &TcpConnections() {
  static std::map<unsigned int, TcpConnection> connections;
  return connections;
}

TcpConnection *TcpFindConnection(unsigned int handle) {
  auto it = TcpConnections().find(handle);
  return it == TcpConnections().end() ? nullptr : &it->second;
}

// After handing out 4294967295 the counter wraps to 0 and is reset to 1, so 0 is never returned.
unsigned int TcpNewHandle() {
  unsigned int h = nextHandle++;
  if (nextHandle == 0) nextHandle = 1;
  return h;
}

// Runs no callback, so it serves explicit disconnects, not closes the peer caused.
void TcpDropConnection(unsigned int handle) {
  auto it = TcpConnections().find(handle);
  if (it == TcpConnections().end()) return;
  TcpUnwatchSocket(handle);
  if (it->second.fd >= 0) close(it->second.fd);
  TcpConnections().erase(it);
}

// Returns 1 when an event was delivered. A handle that is not in the table is tried as a listener.
int TcpDispatch(unsigned int handle) {
  Connection *c = Find(handle);
  if (!c) return TcpServerAcceptHandle(handle);
  if (c->closeDelivered || c->readingHeld) return 0;
  if (c->inCallback) {
    TcpWatchInCallback(handle, *c);
    return 0;
  }
  unsigned char probe;
  ssize_t n = recv(c->fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  if (n <= 0) {
    // A zero-byte peek is an orderly close and reports TCP_OK. Any other error reports TCP_ERR_IO.
    TcpDeliverClose(handle, *c, n == 0 ? TCP_OK : TCP_ERR_IO);
    return 1;
  }
  // With no callback the bytes stay queued, and 0 is returned.
  if (!c->callback) return 0;
  TcpRunCallback(handle, TCP_DATAREADY);
  c = Find(handle);
  if (c) c->lastHeard = Timer();  // a long request does not count as silence
  return 1;
}

int ConnectToTCPServer(unsigned int *handle, unsigned int port, const char *host,
                       tcpFuncPtr callback, void *callbackData, unsigned int timeoutMs) {
  if (handle) *handle = 0;
  // *handle is zeroed before validation, so every failure leaves 0. Valid ports are 1 to 65535.
  if (!handle || !host || host[0] == '\0' || port == 0 || port > 65535) {
    return TCP_ERR_BAD_ARGUMENT;
  }
  if (timeoutMs == 0) timeoutMs = kTcpDefaultConnectMs;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *found = nullptr;
  std::string service = std::to_string(port);
  if (getaddrinfo(host, service.c_str(), &hints, &found) != 0 || !found) {
    return TCP_ERR_HOST_UNKNOWN;
  }
  int result = TCP_ERR_CONNECT_FAILED;
  auto deadline = DeadlineAfterMs(timeoutMs);
  // All addresses share one deadline. With a 5000 ms timeout, if the first address is refused
  // after 100 ms, the second gets about 4900 ms.
  for (addrinfo *a = found; a; a = a->ai_next) {
    int left = MillisecondsLeft(deadline);
    if (left == 0) {
      result = TCP_ERR_TIMEOUT;
      break;
    }
    result = ConnectOne(a, static_cast<unsigned int>(left));
    // ConnectOne returns a descriptor or a negative code, so after the loop result holds either
    // the socket or the last failure.
    if (result >= 0) break;
  }
  freeaddrinfo(found);
  if (result < 0) return result;

  unsigned int h = TcpNewHandle();
  Connection &c = TcpConnections()[h];
  c.fd = result;
  c.callback = callback;
  c.callbackData = callbackData;
  TcpWatchSocket(h, c.fd);
  *handle = h;
  return TCP_OK;
}

int DisconnectFromTCPServer(unsigned int handle) {
  Connection *c = Find(handle);
  // Accepted clients are refused here; DisconnectTCPClient handles them.
  if (!c || c->serverPort != 0) return TCP_ERR_BAD_HANDLE;
  TcpDropConnection(handle);
  return TCP_OK;
}

// Returns as soon as any bytes arrive, up to size, alternating nonblocking recv and poll until the
// deadline.
int ClientTCPRead(unsigned int handle, void *buffer, std::size_t size, unsigned int timeoutMs) {
  Connection *c = Find(handle);
  if (!c) return TCP_ERR_BAD_HANDLE;
  if (!buffer || size == 0) return TCP_ERR_BAD_ARGUMENT;
  if (c->fd < 0) return TCP_ERR_DISCONNECTED;
  if (timeoutMs == 0) timeoutMs = kTcpDefaultIoMs;
  auto deadline = DeadlineAfterMs(timeoutMs);
  for (;;) {
    ssize_t n = recv(c->fd, buffer, size, MSG_DONTWAIT);
    if (n > 0) {
      c->lastHeard = Timer();
      return static_cast<int>(n);
    }
    if (n == 0) {
      // Only the flag is set and the descriptor stays open, so TCPConnectionAlive then reports 0.
      c->peerClosed = true;
      return TCP_ERR_DISCONNECTED;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) {
      c->peerClosed = true;
      return TCP_ERR_IO;
    }
    int left = MillisecondsLeft(deadline);
    // A poll error loops back to recv, which then reports it.
    if (left == 0 || WaitSocket(c->fd, POLLIN, left) == 0) return TCP_ERR_TIMEOUT;
  }
}

// Returns the count sent, which may be less than size when the deadline passes. A negative value
// means a hard error. A size of 0 returns 0.
int ClientTCPWrite(unsigned int handle, const void *buffer, std::size_t size,
                   unsigned int timeoutMs) {
  Connection *c = Find(handle);
  if (!c) return TCP_ERR_BAD_HANDLE;
  if (!buffer && size > 0) return TCP_ERR_BAD_ARGUMENT;
  if (c->peerClosed) return TCP_ERR_DISCONNECTED;
  if (timeoutMs == 0) timeoutMs = kTcpDefaultIoMs;
  const auto *bytes = static_cast<const unsigned char *>(buffer);
  auto deadline = DeadlineAfterMs(timeoutMs);
  std::size_t sent = 0;
  while (sent < size) {
    ssize_t n = send(c->fd, bytes + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      c->peerClosed = true;
      return errno == EPIPE || errno == ECONNRESET ? TCP_ERR_DISCONNECTED : TCP_ERR_IO;
    }
    int left = MillisecondsLeft(deadline);
    // Breaking returns the partial count, so callers must compare it with size.
    if (left == 0 || WaitSocket(c->fd, POLLOUT, left) == 0) break;
  }
  return static_cast<int>(sent);
}

// The number of received bytes not yet read.
int ClientTCPQueued(unsigned int handle) {
  Connection *c = Find(handle);
  if (!c) return TCP_ERR_BAD_HANDLE;
  if (c->fd < 0) return TCP_ERR_DISCONNECTED;
  int queued = 0;
  if (ioctl(c->fd, FIONREAD, &queued) != 0) return TCP_ERR_IO;
  return queued;
}

// Returns the number of bytes dropped, or TCP_ERR_FLOOD when more than maxBytes arrive, or when
// data still flows at the deadline.
std::int64_t ClientTCPDiscard(unsigned int handle, std::size_t maxBytes, unsigned int maxMs,
                              unsigned int quietMs) {
  Connection *c = Find(handle);
  if (!c) return TCP_ERR_BAD_HANDLE;
  if (c->fd < 0) return 0;  // closed: the next write or read reports it
  const auto deadline = DeadlineAfterMs(maxMs);
  const auto bound = static_cast<std::uint64_t>(maxBytes);
  std::uint64_t dropped = 0;
  unsigned char sink[16384];
  for (;;) {
    // One byte beyond the bound is enough to tell a peer that is still talking.
    const auto room =
        static_cast<std::size_t>(std::min<std::uint64_t>(sizeof sink, bound - dropped + 1));
    ssize_t n = recv(c->fd, sink, room, MSG_DONTWAIT);
    if (n > 0) {
      dropped += static_cast<std::uint64_t>(n);
      // With maxMs 0 the deadline has already passed, so any received byte reports TCP_ERR_FLOOD.
      if (dropped > bound || SteadyClock::now() >= deadline) return TCP_ERR_FLOOD;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && quietMs > 0) {
      // Dry for now; quiet only once nothing more comes within quietMs before the deadline.
      const int left = MillisecondsLeft(deadline);
      // With quietMs 200 and 150 ms left, the wait is 150 ms; silence then is too short to prove
      // quiet, so a flood is reported. With 500 ms left, 200 ms of silence returns the count.
      const int wait = std::min(left, static_cast<int>(quietMs));
      if (WaitSocket(c->fd, POLLIN, wait) > 0) continue;
      if (wait < static_cast<int>(quietMs)) return TCP_ERR_FLOOD;
    }
    // Nothing more now, end of stream or an error: the next read reports those.
    return static_cast<std::int64_t>(dropped);
  }
}

// Clients only. A nonzero hold stops events for the connection; 0 resumes them.
int ClientTCPHoldReading(unsigned int handle, int hold) {
  Connection *c = Find(handle);
  if (!c || c->serverPort != 0) return TCP_ERR_BAD_HANDLE;
  c->readingHeld = hold != 0;
  // A hold is quiet at once, even inside the connection's own callback (whose notifier
  // otherwise stays on); a callback that releases its own connection is resumed when it
  // returns.
  if (!c->closeDelivered && (c->readingHeld || !c->inCallback)) {
    TcpEnableWatch(handle, !c->readingHeld);
  }
  return TCP_OK;
}

// Returns the events delivered: idle closes, accepts and dispatches. Handles are gathered before
// polling because callbacks change the table.
int ProcessTCPEvents() {
  int delivered = TcpServerCloseIdle();
  delivered += TcpServerAcceptPending();
  // Local: a callback may process TCP events again while this call dispatches.
  std::vector<pollfd> watch;
  std::vector<unsigned int> handles;
  for (auto &[handle, c] : TcpConnections()) {
    if (c.closeDelivered || c.inCallback || c.readingHeld) continue;
    watch.push_back({c.fd, POLLIN, 0});
    handles.push_back(handle);
  }
  if (watch.empty()) return delivered;
  // A zero timeout, so this call never blocks.
  if (poll(watch.data(), watch.size(), 0) <= 0) return delivered;
  for (std::size_t i = 0; i < watch.size(); ++i) {
    // An earlier callback may have erased this handle; TcpDispatch then finds no connection and
    // tries it as a listener.
    if (watch[i].revents) delivered += TcpDispatch(handles[i]);
  }
  return delivered;
}

// Only waits: returns 1 once any connection or listener is ready, or 0 on timeout, without
// dispatching. An empty set simply sleeps.
int WaitForTCPEvents(double seconds) {
  static std::vector<pollfd> watch;  // no callback runs in here, so one set serves all calls
  watch.clear();
  for (auto &[handle, c] : TcpConnections()) {
    if (!c.closeDelivered && !c.inCallback && !c.readingHeld) watch.push_back({c.fd, POLLIN, 0});
  }
  std::map<int, short> listeners;
  TcpServerAddListeners(listeners);
  for (auto [fd, events] : listeners) watch.push_back({fd, events, 0});
  // For 0.0012 seconds, 1.2 ms rounds up to 2 ms. Zero or negative seconds polls without waiting.
  int ms = seconds > 0 ? static_cast<int>(std::ceil(seconds * 1000.0)) : 0;
  int ready;
  do {
    ready = poll(watch.empty() ? nullptr : watch.data(), watch.size(), ms);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 ? 1 : 0;
}

// Also 0 for an unknown handle.
int TCPConnectionAlive(unsigned int handle) {
  Connection *c = Find(handle);
  return c && !c->peerClosed ? 1 : 0;
}

// Unknown codes get a generic text, so the result is never null.
const char *GetTCPErrorString(int code) {
  switch (code) {
    case TCP_OK:
      return "No error";
    case TCP_ERR_BAD_HANDLE:
      return "Invalid connection handle";
    case TCP_ERR_BAD_ARGUMENT:
      return "Invalid host, port or buffer";
    case TCP_ERR_HOST_UNKNOWN:
      return "Host name not found";
    case TCP_ERR_CONNECT_FAILED:
      return "Unable to connect to the server";
    case TCP_ERR_TIMEOUT:
      return "Timeout error";
    case TCP_ERR_DISCONNECTED:
      return "The server closed the connection";
    case TCP_ERR_IO:
      return "Network error on the connection";
    case TCP_ERR_NO_RESOURCES:
      return "Out of network resources";
    case TCP_ERR_PORT_IN_USE:
      return "Unable to listen on the port";
    case TCP_ERR_FLOOD:
      return "The peer keeps sending without pause";
    default:
      return "Unknown TCP error";
  }
}
