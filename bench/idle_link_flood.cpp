// An idle live link (RTU over TCP, no exchange running) beside a peer that sends without
// pause. The peer is a child process, so its own sending is not in the processor figures.
// One line of figures per measurement:
//   idle_link_flood  cpu <s> wall <s> peer_sent <bytes> exchange_after <result>
//     the processor time of the link over 5 s of the program's event loop while the peer
//     sends, and what one exchange gives while it still sends, in how long and at what cost;
//   refreshing_beside_flood  <n> exchanges 0.5 s apart, <n> failed as a flood: cpu <s> wall <s>
//     then 5 s more of exchanges at the live-readings panel's pace while the peer still sends;
//   recovery  flood <s> ... cpu <s> ... queued <bytes> after it: failed <n> of <n>
//             first_reply_after <s>
//     for each flood length (arguments in seconds; 3 and 4 by default): the peer floods the
//     link for that long while a panel refreshes every 0.5 s, the event loop running between
//     the exchanges; the link's processor time meanwhile and what it left queued; then the
//     peer stops and answers each request, and the exchanges go on until one succeeds (at
//     most kMaxExchanges).
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "platform/tcp/tcp.h"
#include "tests/link/loopback_sockets.h"

namespace {

constexpr int kIdleMilliseconds = 5000;
constexpr int kRtuOverTcpPort = 101;
constexpr int kRefreshMilliseconds = 500;
constexpr int kMaxExchanges = 240;
constexpr int kRequestFrame = 8;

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

bool Readable(int fd, int ms) {
  pollfd watch{fd, POLLIN, 0};
  return poll(&watch, 1, ms) > 0;
}

// The read request the exchanges send, and the meter's answer to it.
void BuildRequest(unsigned char request[8]) { Quorin_Comando_Lectura(1, 4, 0x32E4, 1, request); }
std::vector<unsigned char> Answer() {
  std::vector<unsigned char> bytes{1, 4, 2, 0x01, 0x2A};
  const std::uint16_t crc = ModbusCrc16(bytes.data(), static_cast<int>(bytes.size()));
  bytes.push_back(static_cast<unsigned char>(crc & 0xFF));
  bytes.push_back(static_cast<unsigned char>(crc >> 8));
  return bytes;
}

// The peer: accepts one connection and sends 64 KiB blocks for floodSeconds (< 0: until a
// byte comes on `stop`), then writes the number of bytes it sent to `result`. After a flood
// of its own length it answers each request until a byte comes on `stop`.
[[noreturn]] void Peer(int listener, double floodSeconds, int stop, int result) {
  const int fd = accept(listener, nullptr, nullptr);
  timeval slice{0, 20 * 1000};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
  const std::vector<char> bytes(65536, 0x55);
  const double start = WallSeconds();
  std::int64_t sent = 0;
  while (floodSeconds < 0 || WallSeconds() - start < floodSeconds) {
    if (Readable(stop, 0)) break;
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) sent += n;
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
  }
  if (write(result, &sent, sizeof sent) != sizeof sent) _exit(1);
  const std::vector<unsigned char> answer = Answer();
  int gathered = 0;
  while (floodSeconds >= 0 && !Readable(stop, 0)) {
    if (!Readable(fd, 20)) continue;
    unsigned char request[64];
    const ssize_t n = recv(fd, request, sizeof request, MSG_DONTWAIT);
    if (n == 0) break;
    if (n < 0) continue;
    gathered += static_cast<int>(n);
    for (; gathered >= kRequestFrame; gathered -= kRequestFrame) {
      send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
  }
  close(fd);
  _exit(0);
}

struct PeerProcess {
  pid_t pid = -1;
  int port = 0;
  int stop[2] = {-1, -1};
  int result[2] = {-1, -1};

  explicit PeerProcess(double floodSeconds) {
    const int listener = loopback::Listen(1, &port);
    if (pipe(stop) != 0 || pipe(result) != 0) std::exit(1);
    pid = fork();
    if (pid == 0) Peer(listener, floodSeconds, stop[0], result[1]);
    close(listener);
  }
  // The bytes the flood sent; waits for its end.
  std::int64_t FloodSent() {
    std::int64_t sent = -1;
    if (read(result[0], &sent, sizeof sent) != sizeof sent) sent = -1;
    return sent;
  }
  void End() {
    if (write(stop[1], "x", 1) != 1) kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    for (int fd : {stop[0], stop[1], result[0], result[1]}) close(fd);
  }
};

bool OpenLinkTo(int port) {
  Puerto = kRtuOverTcpPort;
  TCP_Puerto = port;
  std::snprintf(IP, sizeof IP, "127.0.0.1");
  return Quorin_Abrir_Puerto(Puerto, 0, 0, 0, 0, static_cast<std::uint16_t>(port), IP) == 0;
}

int ExchangeOnce() {
  unsigned char request[8], reply[kReplyBufferSize];
  BuildRequest(request);
  return Quorin_Transmitir_Modbus(Puerto, request, 6, reply, 0, 0, "", TCP_Puerto, IP);
}

// Runs the program's event loop for ms, as it runs between a panel's refreshes.
void RunEventLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

int MeasureIdle() {
  PeerProcess peer(-1);
  if (!OpenLinkTo(peer.port)) {
    std::fprintf(stderr, "the link did not open\n");
    kill(peer.pid, SIGKILL);
    return 1;
  }
  const double cpuStart = ProcessCpuSeconds();
  const double wallStart = WallSeconds();
  RunEventLoop(kIdleMilliseconds);
  const double cpu = ProcessCpuSeconds() - cpuStart;
  const double wall = WallSeconds() - wallStart;
  const double exchangeCpuStart = ProcessCpuSeconds();
  const double exchangeStart = WallSeconds();
  const int exchange = ExchangeOnce();
  const double exchangeCpu = ProcessCpuSeconds() - exchangeCpuStart;
  const double exchangeWall = WallSeconds() - exchangeStart;

  // The live-readings panel goes on refreshing after a failure: its exchanges beside the
  // flood, with the event loop between them.
  const double refreshCpuStart = ProcessCpuSeconds();
  const double refreshStart = WallSeconds();
  int refreshes = 0, floods = 0;
  while (WallSeconds() - refreshStart < kIdleMilliseconds / 1000.0) {
    RunEventLoop(kRefreshMilliseconds);
    ++refreshes;
    if (ExchangeOnce() == TCP_ERR_FLOOD) ++floods;
  }
  const double refreshCpu = ProcessCpuSeconds() - refreshCpuStart;
  const double refreshWall = WallSeconds() - refreshStart;

  Quorin_Cerrar_Puerto(Puerto);
  if (write(peer.stop[1], "x", 1) != 1) kill(peer.pid, SIGKILL);
  const std::int64_t sent = peer.FloodSent();
  peer.End();
  std::printf(
      "idle_link_flood  cpu %.3f s  wall %.3f s  peer_sent %lld bytes  exchange_after %d  in "
      "%.3f s  cpu %.3f s\n",
      cpu, wall, static_cast<long long>(sent), exchange, exchangeWall, exchangeCpu);
  std::printf(
      "refreshing_beside_flood  %d exchanges 0.5 s apart, %d failed as a flood: cpu %.3f s  "
      "wall %.3f s\n",
      refreshes, floods, refreshCpu, refreshWall);
  std::fflush(stdout);
  return 0;
}

int MeasureRecovery(double floodSeconds) {
  PeerProcess peer(floodSeconds);
  if (!OpenLinkTo(peer.port)) {
    std::fprintf(stderr, "the link did not open\n");
    kill(peer.pid, SIGKILL);
    return 1;
  }
  // The panel refreshes throughout, every exchange failing while the peer floods.
  const double cpuStart = ProcessCpuSeconds();
  int during = 0;
  for (;;) {
    RunEventLoop(kRefreshMilliseconds);
    if (Readable(peer.result[0], 0)) break;
    ExchangeOnce();
    ++during;
  }
  const double cpu = ProcessCpuSeconds() - cpuStart;
  const double floodEnd = WallSeconds();
  const std::int64_t sent = peer.FloodSent();
  const int queued = ClientTCPQueued(TCP_handle);
  int failed = 0, result = 0;
  while (failed < kMaxExchanges && (result = ExchangeOnce()) != 1) {
    ++failed;
    RunEventLoop(kRefreshMilliseconds);
  }
  const double firstReply = WallSeconds() - floodEnd;
  Quorin_Cerrar_Puerto(Puerto);
  peer.End();
  std::printf(
      "recovery  flood %.1f s  %d exchanges meanwhile  cpu %.3f s  peer_sent %lld bytes  queued "
      "%d bytes  after it: failed %d of %d  first_reply_after %s%.2f s\n",
      floodSeconds, during, cpu, static_cast<long long>(sent), queued, failed,
      failed + (result == 1 ? 1 : 0), result == 1 ? "" : "(none) ", firstReply);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  std::vector<double> floods;
  for (int i = 1; i < argc; ++i) floods.push_back(std::atof(argv[i]));
  if (floods.empty()) floods = {3.0, 4.0};
  if (MeasureIdle() != 0) return 1;
  for (double seconds : floods) {
    if (MeasureRecovery(seconds) != 0) return 1;
  }
  return 0;
}
