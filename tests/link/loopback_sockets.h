// Plain loopback sockets for the peers of the TCP tests and benchmarks: nothing of the
// program's TCP layer, so they see what a real peer would.
#pragma once

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace loopback {

inline sockaddr_in Address(int port, const char *host = "127.0.0.1") {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, host, &address.sin_addr);
  return address;
}

// A listening socket on 127.0.0.1 at a port the kernel picks (in *port).
inline int Listen(int backlog, int *port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Address(0);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  listen(fd, backlog);
  getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

// A port nothing listens on right now.
inline int FreePort() {
  int port = 0;
  close(Listen(1, &port));
  return port;
}

// A connected socket, or -1. window, when given, is the receive buffer offered to the peer
// (set before the handshake).
inline int Connect(int port, int window = 0, const char *host = "127.0.0.1") {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (window > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
  sockaddr_in address = Address(port, host);
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A connected socket from a source address of its own (loopback holds all of
// 127.0.0.0/8), or -1.
inline int ConnectFrom(int port, const char *source) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from = Address(0, source);
  sockaddr_in to = Address(port);
  if (bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The descriptors this process holds open.
inline int OpenDescriptors() {
  int count = 0;
  if (DIR *folder = opendir("/proc/self/fd")) {
    while (dirent *entry = readdir(folder)) {
      if (entry->d_name[0] != '.') ++count;
    }
    closedir(folder);
    --count;  // the listing's own
  }
  return count;
}

// The address that a socket of this process listens on at port ("" when none does).
inline std::string ListeningAddress(int port) {
  std::string found;
  if (DIR *folder = opendir("/proc/self/fd")) {
    while (dirent *entry = readdir(folder)) {
      const int fd = std::atoi(entry->d_name);
      sockaddr_in address{};
      socklen_t length = sizeof address;
      int listening = 0;
      socklen_t size = sizeof listening;
      if (entry->d_name[0] == '.' ||
          getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0 ||
          address.sin_family != AF_INET || ntohs(address.sin_port) != port ||
          getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) {
        continue;
      }
      char text[INET_ADDRSTRLEN] = "";
      inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
      found = text;
    }
    closedir(folder);
  }
  return found;
}

// Lowers the process's descriptor limit to what it holds now, so that no descriptor more
// can be made while this lives (the program out of descriptors).
class NoMoreDescriptors {
 public:
  NoMoreDescriptors() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    const int next = open("/dev/null", O_RDONLY);  // the number the next descriptor gets
    close(next);
    rlimit low = saved_;
    low.rlim_cur = static_cast<rlim_t>(next);
    setrlimit(RLIMIT_NOFILE, &low);
  }
  ~NoMoreDescriptors() { setrlimit(RLIMIT_NOFILE, &saved_); }
  NoMoreDescriptors(const NoMoreDescriptors &) = delete;
  NoMoreDescriptors &operator=(const NoMoreDescriptors &) = delete;

 private:
  rlimit saved_{};
};

}  // namespace loopback
