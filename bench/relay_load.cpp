// The TCP side under load, one line of figures per measurement:
//   descriptors  the process's open descriptors after 1000 connect/close cycles of a client
//                against the relay server (and how many a run of this size starts with);
//   answers      the relay's answer time to a good client, alone and while another client
//                floods the server with text and never reads what it is answered, and the
//                size the relay's log reached;
//   discard      one live-link exchange (RTU over TCP) against a peer that never stops
//                sending: its result, wall time and processor time.
// The server runs its requests on a simulated meter behind a pseudo-terminal. Real clock
// throughout, so the relay's fixed pauses are in the answer times (see "alone"). Takes
// about a minute.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "link/relay/relay_log.h"
#include "link/relay/relay_server.h"
#include "platform/serial/serial.h"
#include "platform/settings/settings_store.h"
#include "platform/tcp/tcp.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/utils/registry_helpers.h"
#include "tests/link/loopback_sockets.h"

namespace {

constexpr int kComPort = 7;
constexpr int kCycles = 1000;
constexpr int kGoodRequests = 6;
constexpr double kAnswerCapSeconds = 30.0;
constexpr double kTalkSeconds = 25.0;
// The flood runs this long before the good client's first request, so that the server's
// answers to the flooder have filled what the connection can hold.
constexpr double kFloodLeadSeconds = 15.0;
// Read input register 0x32E4 of meter 1: the simulated meter answers 0x0011.
constexpr char kGoodRequest[] = "007-19200-00000000000000000000-006-001004050228000001";
constexpr std::size_t kGoodAnswerLength = 21;  // 7 reply bytes as three digits each

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double Wall() { return Seconds(CLOCK_MONOTONIC); }
double ThreadCpu() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }

using loopback::Connect;
using loopback::FreePort;
using loopback::OpenDescriptors;

void Pump(double seconds) {
  const double end = Wall() + seconds;
  do {
    ProcessSystemEvents();
    WaitForTCPEvents(0.001);
  } while (Wall() < end);
}

// A meter on a pseudo-terminal that answers every 8-byte request with register value 0x0011.
class PtyMeter {
 public:
  PtyMeter() {
    char name[128];
    int slave = -1;
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) return;
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    slave_ = slave;
    device_ = name;
    thread_ = std::thread([this] { Serve(); });
  }
  ~PtyMeter() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(master_);
    close(slave_);
  }
  const std::string &device() const { return device_; }

 private:
  void Serve() {
    std::vector<unsigned char> got;
    while (!stop_) {
      pollfd watch{master_, POLLIN, 0};
      if (poll(&watch, 1, 50) <= 0) continue;
      unsigned char bytes[256];
      const ssize_t n = read(master_, bytes, sizeof bytes);
      if (n <= 0) continue;
      got.insert(got.end(), bytes, bytes + n);
      if (got.size() < 8) continue;
      got.clear();
      unsigned char reply[7] = {1, 4, 2, 0, 0x11, 0, 0};
      const std::uint16_t crc = ModbusCrc16(reply, 5);
      reply[5] = static_cast<unsigned char>(crc & 0xFF);
      reply[6] = static_cast<unsigned char>(crc >> 8);
      if (write(master_, reply, sizeof reply) < 0) break;
    }
  }

  int master_ = -1, slave_ = -1;
  std::string device_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void MeasureDescriptors(int port) {
  const int before = OpenDescriptors();
  for (int i = 0; i < kCycles; ++i) {
    const int fd = Connect(port);
    if (fd >= 0) close(fd);
    Pump(0.002);
  }
  Pump(1.0);
  std::printf("descriptors: %d open before, %d after %d connect/close cycles\n", before,
              OpenDescriptors(), kCycles);
}

struct AnswerTimes {
  std::vector<double> seconds;
  int unanswered = 0;
};

// The good client: one request at a time, each answer awaited up to the cap.
void GoodClient(int port, double lead, AnswerTimes *times, std::atomic<bool> *done) {
  const int fd = Connect(port);
  // At least the server's connect message (shown for 2 s) passes before the first request.
  usleep(static_cast<useconds_t>(lead * 1e6));
  for (int i = 0; i < kGoodRequests && fd >= 0; ++i) {
    const double start = Wall();
    send(fd, kGoodRequest, sizeof kGoodRequest, MSG_NOSIGNAL);
    std::string answer;
    while (answer.size() < kGoodAnswerLength && Wall() - start < kAnswerCapSeconds) {
      pollfd watch{fd, POLLIN, 0};
      if (poll(&watch, 1, 50) <= 0) continue;
      char bytes[512];
      const ssize_t n = recv(fd, bytes, sizeof bytes, 0);
      if (n <= 0) break;
      answer.append(bytes, static_cast<std::size_t>(n));
    }
    if (answer.size() >= kGoodAnswerLength) {
      times->seconds.push_back(Wall() - start);
    } else {
      ++times->unanswered;
    }
  }
  if (fd >= 0) close(fd);
  *done = true;
}

// A client that sends text without pause and reads nothing.
void Flooder(int port, const std::atomic<bool> *stop) {
  // A small window, as a client that means to stall the server would offer.
  const int fd = Connect(port, 4096);
  if (fd < 0) return;
  timeval slice{0, 100 * 1000};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
  std::string text;
  while (text.size() < 4096) text += std::string(kGoodRequest).substr(0, 40) + "x";
  const double start = Wall();
  while (!*stop && Wall() - start < kFloodLeadSeconds + kGoodRequests * kAnswerCapSeconds) {
    if (send(fd, text.data(), text.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN) break;
  }
  close(fd);
}

void PrintTimes(const char *label, AnswerTimes &times) {
  std::sort(times.seconds.begin(), times.seconds.end());
  const double median = times.seconds.empty() ? 0 : times.seconds[times.seconds.size() / 2];
  const double worst = times.seconds.empty() ? 0 : times.seconds.back();
  std::printf("answers %s: %zu answered, %d unanswered; median %.3f s, worst %.3f s\n", label,
              times.seconds.size(), times.unanswered, median, worst);
}

void MeasureAnswers(int port, bool flood) {
  AnswerTimes times;
  std::atomic<bool> done{false};
  std::thread flooder;
  if (flood) flooder = std::thread(Flooder, port, &done);
  std::thread good(GoodClient, port, flood ? kFloodLeadSeconds : 2.5, &times, &done);
  while (!done) Pump(0.01);
  good.join();
  if (flooder.joinable()) flooder.join();
  Pump(0.5);
  PrintTimes(flood ? "during a flood" : "alone", times);
}

// The live link's exchange against a peer that sends without pause from the moment it
// accepts.
void MeasureDiscard() {
  int port = 0;
  const int listener = loopback::Listen(1, &port);
  std::atomic<bool> stop{false};
  std::thread talker([&] {
    const int peer = accept(listener, nullptr, nullptr);
    timeval slice{0, 100 * 1000};
    setsockopt(peer, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
    std::vector<char> bytes(65536, 0x55);
    const double start = Wall();
    while (!stop && Wall() - start < kTalkSeconds) {
      if (send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN) break;
    }
    close(peer);
  });

  Puerto = 99;
  TCP_Puerto = port;
  std::snprintf(IP, sizeof IP, "127.0.0.1");
  Quorin_Abrir_Puerto(Puerto, 0, 0, 0, 0, static_cast<std::uint16_t>(port), IP);
  usleep(200 * 1000);  // the peer is talking already when the exchange begins
  unsigned char request[8], reply[kReplyBufferSize];
  Quorin_Comando_Lectura(1, 4, 6, 2, request);
  const double wall = Wall(), cpu = ThreadCpu();
  const int result = Quorin_Transmitir_Modbus(Puerto, request, 6, reply, 0, 0, "", port, IP);
  std::printf(
      "discard: exchange against a peer that never stops sending: result %d, %.3f s, "
      "%.3f s of processor\n",
      result, Wall() - wall, ThreadCpu() - cpu);
  stop = true;
  talker.join();
  Quorin_Cerrar_Puerto(Puerto);
  close(listener);
}

long FileSize(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

}  // namespace

int main(int argc, char *argv[]) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Peers and program share one processor, as on a busy two-core machine: a peer that
  // sends without pause then outpaces the program's reads.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  const std::string work = "/tmp/zorvek1-bench-relay-" + std::to_string(getpid());
  mkdir(work.c_str(), 0700);
  SetSettingsFilePath(work + "/settings.json");
  InitUserInterface(argc, argv);
  UiTest_Enable(true);

  PtyMeter meter;
  SetComPortDevice(kComPort, meter.device());
  Quorin_GEN_Escribir_char_REG("Relay", "AllowedPorts", std::to_string(kComPort).c_str());
  const std::string log = work + "/relay.log";
  Quorin_Relay_Abrir_Log(log.c_str());
  const int port = FreePort();
  if (Quorin_Servidor_TCPIP_conectar(port) != 0) {
    std::fprintf(stderr, "the relay server did not start\n");
    return 1;
  }

  MeasureDescriptors(port);
  MeasureAnswers(port, false);
  const long logBefore = FileSize(log);
  MeasureAnswers(port, true);
  std::printf("log: %ld bytes written during the flood\n", FileSize(log) - logBefore);

  Quorin_Servidor_TCPIP_desconectar(port);
  Quorin_Relay_Cerrar_Log();
  MeasureDiscard();

  std::filesystem::remove_all(work);
  return 0;
}
