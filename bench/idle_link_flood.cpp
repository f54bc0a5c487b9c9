// The processor time of an idle live link (RTU over TCP, no exchange running) beside a
// peer that sends without pause, over 5 s of the program's event loop, and what one
// exchange gives afterwards. The peer is a child process, so its own sending is not in
// the figure. One line of figures:
//   idle_link_flood  cpu <s> wall <s> peer_sent <bytes> exchange_after <result>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "tests/link/loopback_sockets.h"

namespace {

constexpr int kIdleMilliseconds = 5000;
constexpr int kRtuOverTcpPort = 101;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval &t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The peer: accepts one connection and sends 64 KiB blocks until a byte comes on `stop`,
// then writes the number of bytes it sent to `result`.
[[noreturn]] void Flood(int listener, int stop, int result) {
  const int fd = accept(listener, nullptr, nullptr);
  timeval slice{0, 20 * 1000};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
  const std::vector<char> bytes(65536, 0x55);
  std::int64_t sent = 0;
  for (;;) {
    pollfd watch{stop, POLLIN, 0};
    if (poll(&watch, 1, 0) > 0) break;
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) sent += n;
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
  }
  if (write(result, &sent, sizeof sent) != sizeof sent) _exit(1);
  close(fd);
  _exit(0);
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  int port = 0;
  const int listener = loopback::Listen(1, &port);
  int stop[2], result[2];
  if (pipe(stop) != 0 || pipe(result) != 0) return 1;
  const pid_t peer = fork();
  if (peer == 0) Flood(listener, stop[0], result[1]);
  close(listener);

  Puerto = kRtuOverTcpPort;
  TCP_Puerto = port;
  std::snprintf(IP, sizeof IP, "127.0.0.1");
  if (Quorin_Abrir_Puerto(Puerto, 0, 0, 0, 0, static_cast<std::uint16_t>(port), IP) != 0) {
    std::fprintf(stderr, "the link did not open\n");
    kill(peer, SIGKILL);
    return 1;
  }

  const double cpuStart = ProcessCpuSeconds();
  const double wallStart = WallSeconds();
  QTimer::singleShot(kIdleMilliseconds, Qt::PreciseTimer, &app, &QCoreApplication::quit);
  app.exec();
  const double cpu = ProcessCpuSeconds() - cpuStart;
  const double wall = WallSeconds() - wallStart;

  unsigned char request[8], reply[kReplyBufferSize];
  Quorin_Comando_Lectura(1, 4, 0x32E4, 1, request);
  const int exchange =
      Quorin_Transmitir_Modbus(Puerto, request, 6, reply, 0, 0, "", TCP_Puerto, IP);

  Quorin_Cerrar_Puerto(Puerto);
  std::int64_t sent = 0;
  if (write(stop[1], "x", 1) != 1 || read(result[0], &sent, sizeof sent) != sizeof sent) sent = -1;
  waitpid(peer, nullptr, 0);
  std::printf("idle_link_flood  cpu %.3f s  wall %.3f s  peer_sent %lld bytes  exchange_after %d\n",
              cpu, wall, static_cast<long long>(sent), exchange);
  return 0;
}
