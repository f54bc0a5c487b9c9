#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/tcp/tcp.h"
#include "platform/tcp/tcp_connections.h"
#include "platform/tcp/tcp_watch.h"

namespace {

constexpr char kLoopback[] = "127.0.0.1";
constexpr int kBacklog = 8;
constexpr int kAcceptsPerEvent = 16;

struct Listener {
  int fd = -1;
  unsigned int handle = 0;  // for the UI loop's notifier
  tcpFuncPtr callback = nullptr;
  void *callbackData = nullptr;
  double idleSeconds = 0;  // 0: clients may stay silent for ever
  double resumeAt = 0;     // program clock; while set, the listener is not watched
  int pauses = 0;          // of the shortage under way, if any
};

std::map<unsigned int, Listener> &Listeners() {
  static std::map<unsigned int, Listener> listeners;
  return listeners;
}

int ListenOn(const char *address, unsigned int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo *found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(address, service.c_str(), &hints, &found) != 0 || !found) {
    return TCP_ERR_BAD_ARGUMENT;
  }
  int fd = socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                  found->ai_protocol);
  if (fd < 0) {
    freeaddrinfo(found);
    return TCP_ERR_NO_RESOURCES;
  }
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const bool bound = bind(fd, found->ai_addr, found->ai_addrlen) == 0 && listen(fd, kBacklog) == 0;
  freeaddrinfo(found);
  if (!bound) {
    close(fd);
    return TCP_ERR_PORT_IN_USE;
  }
  return fd;
}

bool OutOfDescriptors(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

// Without a descriptor for it, a pending client stays queued and keeps its listener
// readable: tried again at once, it would spin a core. The listener rests for a while
// instead. Its server hears of the first rest of a shortage only, however long it lasts.
void Pause(Listener &listener) {
  listener.resumeAt = Timer() + kTcpAcceptPauseSeconds;
  TcpEnableWatch(listener.handle, false);
  TcpStartServerChecks();
  if (++listener.pauses == 1 && listener.callback) {
    listener.callback(0, TCP_ACCEPT_PAUSED, TCP_ERR_NO_RESOURCES, listener.callbackData);
  }
}

// A client accepted after a shortage ends it; its server hears how many rests it took.
// Returns false when the callback has unregistered the server.
bool EndShortage(unsigned int port) {
  auto it = Listeners().find(port);
  if (it == Listeners().end()) return false;
  const int pauses = it->second.pauses;
  if (pauses == 0) return true;
  it->second.pauses = 0;
  const tcpFuncPtr callback = it->second.callback;
  if (callback) callback(0, TCP_ACCEPT_RESUMED, pauses, it->second.callbackData);
  return Listeners().count(port) != 0;
}

// Accepts one pending client of a listener and runs its connect callback. Returns 1 when
// a client was accepted.
int AcceptOne(unsigned int port) {
  auto it = Listeners().find(port);
  if (it == Listeners().end() || it->second.resumeAt > 0) return 0;
  const Listener listener = it->second;
  int fd;
  do {
    fd = accept4(listener.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (OutOfDescriptors(errno)) Pause(it->second);
    return 0;
  }
  if (!EndShortage(port)) {
    close(fd);
    return 0;
  }
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  const unsigned int handle = TcpNewHandle();
  TcpConnection &c = TcpConnections()[handle];
  c.fd = fd;
  c.callback = listener.callback;
  c.callbackData = listener.callbackData;
  c.serverPort = port;
  c.lastHeard = Timer();
  TcpWatchSocket(handle, fd);
  // No data-ready delivery for this client before its connect callback is done; the
  // callback may also refuse the client and disconnect it.
  TcpRunCallback(handle, TCP_CONNECT);
  return 1;
}

// Clients that came together are taken together, up to a bound: one per event would let a
// burst of them pile up in the queue whenever the program's events run slowly (a popup's
// wait), and leave later clients hanging in their connects.
int AcceptPending(unsigned int port) {
  int accepted = 0;
  while (accepted < kAcceptsPerEvent && AcceptOne(port)) ++accepted;
  return accepted;
}

TcpConnection *ServerConnection(unsigned int handle) {
  TcpConnection *c = TcpFindConnection(handle);
  return c && c->serverPort != 0 ? c : nullptr;
}

}  // namespace

int TcpServerAcceptHandle(unsigned int handle) {
  for (auto &[port, listener] : Listeners()) {
    if (listener.handle == handle) return AcceptPending(port);
  }
  return 0;
}

int TcpServerAcceptPending() {
  TcpServerResumeListeners();
  std::vector<unsigned int> ports;
  std::vector<pollfd> watch;
  for (auto &[port, listener] : Listeners()) {
    if (listener.resumeAt > 0) continue;
    ports.push_back(port);
    watch.push_back({listener.fd, POLLIN, 0});
  }
  if (watch.empty() || poll(watch.data(), watch.size(), 0) <= 0) return 0;
  int accepted = 0;
  for (std::size_t i = 0; i < watch.size(); ++i) {
    if (watch[i].revents & POLLIN) accepted += AcceptPending(ports[i]);
  }
  return accepted;
}

void TcpServerAddListeners(std::map<int, short> &watch) {
  for (auto &[port, listener] : Listeners()) {
    if (listener.resumeAt == 0) watch[listener.fd] = POLLIN;
  }
}

void TcpServerResumeListeners() {
  const double now = Timer();
  for (auto &[port, listener] : Listeners()) {
    if (listener.resumeAt == 0 || now < listener.resumeAt) continue;
    listener.resumeAt = 0;
    TcpEnableWatch(listener.handle, true);
  }
}

int TcpServerCloseIdle() {
  const double now = Timer();
  std::vector<unsigned int> idle;
  for (auto &[handle, c] : TcpConnections()) {
    auto listener = Listeners().find(c.serverPort);
    if (c.serverPort == 0 || listener == Listeners().end() || c.closeDelivered || c.inCallback) {
      continue;
    }
    const double limit = listener->second.idleSeconds;
    if (limit > 0 && now - c.lastHeard >= limit) idle.push_back(handle);
  }
  int closed = 0;
  for (unsigned int handle : idle) {
    // An earlier close's callback may have closed this one already.
    if (TcpConnection *c = TcpFindConnection(handle); c && !c->closeDelivered) {
      TcpDeliverClose(handle, *c, TCP_ERR_TIMEOUT);
      ++closed;
    }
  }
  return closed;
}

int SetTCPServerIdleTimeout(unsigned int port, double seconds) {
  auto it = Listeners().find(port);
  if (it == Listeners().end()) return TCP_ERR_BAD_HANDLE;
  it->second.idleSeconds = seconds > 0 ? seconds : 0;
  if (seconds > 0) TcpStartServerChecks();
  return TCP_OK;
}

int RegisterTCPServer(unsigned int port, tcpFuncPtr callback, void *callbackData,
                      const char *bindAddress) {
  if (port == 0 || port > 65535) return TCP_ERR_BAD_ARGUMENT;
  if (Listeners().count(port)) return TCP_ERR_PORT_IN_USE;
  const char *address = bindAddress && bindAddress[0] ? bindAddress : kLoopback;
  const int fd = ListenOn(address, port);
  if (fd < 0) return fd;
  Listener &listener = Listeners()[port];
  listener.fd = fd;
  listener.handle = TcpNewHandle();
  listener.callback = callback;
  listener.callbackData = callbackData;
  TcpWatchSocket(listener.handle, fd);
  return TCP_OK;
}

int UnregisterTCPServer(unsigned int port) {
  auto it = Listeners().find(port);
  if (it == Listeners().end()) return TCP_ERR_BAD_HANDLE;
  std::vector<unsigned int> clients;
  for (auto &[handle, c] : TcpConnections()) {
    if (c.serverPort == port) clients.push_back(handle);
  }
  for (unsigned int handle : clients) TcpDropConnection(handle);
  TcpUnwatchSocket(it->second.handle);
  close(it->second.fd);
  Listeners().erase(it);
  return TCP_OK;
}

int ServerTCPRead(unsigned int handle, void *buffer, std::size_t size, unsigned int timeoutMs) {
  if (!ServerConnection(handle)) return TCP_ERR_BAD_HANDLE;
  return ClientTCPRead(handle, buffer, size, timeoutMs);
}

int ServerTCPWrite(unsigned int handle, const void *buffer, std::size_t size,
                   unsigned int timeoutMs) {
  if (!ServerConnection(handle)) return TCP_ERR_BAD_HANDLE;
  return ClientTCPWrite(handle, buffer, size, timeoutMs);
}

int ServerTCPUnread(unsigned int handle) {
  TcpConnection *c = ServerConnection(handle);
  if (!c) return TCP_ERR_BAD_HANDLE;
  int unread = 0;
  if (ioctl(c->fd, SIOCOUTQ, &unread) != 0) return TCP_ERR_IO;
  return unread;
}

int DisconnectTCPClient(unsigned int handle) {
  if (!ServerConnection(handle)) return TCP_ERR_BAD_HANDLE;
  TcpDropConnection(handle);
  return TCP_OK;
}

int GetTCPPeerAddr(unsigned int handle, char *buffer, std::size_t size) {
  TcpConnection *c = TcpFindConnection(handle);
  if (!c) return TCP_ERR_BAD_HANDLE;
  if (!buffer || size == 0) return TCP_ERR_BAD_ARGUMENT;
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (getpeername(c->fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0) return TCP_ERR_IO;
  char host[NI_MAXHOST] = "";
  if (getnameinfo(reinterpret_cast<sockaddr *>(&peer), length, host, sizeof host, nullptr, 0,
                  NI_NUMERICHOST) != 0) {
    return TCP_ERR_IO;
  }
  // A server bound to "::" sees IPv4 peers as mapped addresses; report them as IPv4, the
  // form an allow-list names them in.
  constexpr char kMapped[] = "::ffff:";
  const char *shown = host;
  if (std::string(host).rfind(kMapped, 0) == 0 &&
      std::string(host).find('.') != std::string::npos) {
    shown = host + sizeof kMapped - 1;
  }
  std::snprintf(buffer, size, "%s", shown);
  return TCP_OK;
}
