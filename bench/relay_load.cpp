// The TCP side under load, one line of figures per measurement. The relay server runs with
// the program's text table, so each client's coming and going shows its popup as in the
// running program.
//   descriptors  open descriptors after 1000 connect/close cycles of an allowed client (from
//                a thread of its own, as fast as the server takes them), 1 s and 30 s later,
//                and the stack the user-interface thread has used;
//   survive      "survive N" (default 10000) cycles: how many the server lives through and
//                at what rate; run it with a small stack (ulimit -s 1024);
//   limit        processor time while the descriptors run out: the limit at 64, 100 clients
//                held open by a process of their own;
//   answers      the relay's answer time to a good client, alone and while another client
//                floods the server with text and never reads what it is answered, and the
//                size the relay's log reached;
//   discard      one live-link exchange (RTU over TCP) against a peer that never stops
//                sending: its result, wall time and processor time;
//   accepts      300 clients that connect and close one after the other (back to back, then
//                5 ms apart) while the program's event loop runs: the rate the server takes
//                them at, and how many connects waited for the kernel's retry (about 1 s)
//                because the listener's queue was full;
//   popup        processor time of the user-interface thread while a link error popup is up
//                for its 2 s.
// With no argument: descriptors, limit, answers and discard; "notexts" after a measurement's
// name runs it without the text table, as the bench did before. The server runs its requests on
// a simulated meter behind a pseudo-terminal. Real clock throughout, so the relay's fixed
// pauses are in the answer times (see "alone"). A measurement that does not end within its
// bound (a user-interface thread caught in its popups) reports what it saw and ends the run.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/builders/request_builders.h"
#include "link/errors/error_popup.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "link/relay/relay_log.h"
#include "link/relay/relay_server.h"
#include "platform/serial/serial.h"
#include "platform/settings/settings_store.h"
#include "platform/tcp/tcp.h"
#include "platform/ui/ui.h"
#include "services/texts/language_file.h"
#include "services/texts/text_table.h"
#include "services/utils/registry_helpers.h"
#include "tests/link/loopback_sockets.h"

namespace {

constexpr int kComPort = 7;
constexpr int kAcceptClients = 300;
// A connect on loopback takes well under a millisecond unless its first try was dropped.
constexpr double kSlowConnectSeconds = 0.5;
// Clients this far apart are taken one by one by a server whose event loop runs.
constexpr int kAcceptPauseMs = 5;
constexpr int kCycles = 1000;
constexpr int kSurviveCycles = 10000;
constexpr double kCyclesBoundSeconds = 240.0;
constexpr int kDescriptorLimit = 64;
constexpr int kHeldClients = 100;
constexpr double kLimitSeconds = 10.0;
// Long enough for the held clients to come in one after the other, even at one popup pass
// each.
constexpr double kLimitSettleSeconds = 12.0;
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
double ProcessCpu() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }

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

// The stack the process's main (user-interface) thread has grown to, in kB.
long StackKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmStk:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Ends the process when a measurement is not over within its bound: a user-interface thread
// caught in nested popups would not come back to the next one.
class Bound {
 public:
  Bound(const char *what, double seconds)
      : thread_([this, what, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (ended_.wait_for(lock, std::chrono::duration<double>(seconds),
                              [this] { return over_; }))
            return;
          std::printf("%s: not over after %.0f s (%d descriptors open, stack %ld kB); run ended\n",
                      what, seconds, OpenDescriptors(), StackKb());
          std::fflush(stdout);
          _exit(3);
        }) {}
  ~Bound() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool over_ = false;
  std::thread thread_;
};

// An allowed client that connects and closes at once, again and again, from a thread of its
// own (as a health check or a port scan would), while the user-interface thread serves.
// What it sees is printed from this thread: the user-interface thread may not come back.
class Cycler {
 public:
  Cycler(int port, int cycles, const char *label, bool progress)
      : thread_([this, port, cycles, label, progress] { Run(port, cycles, label, progress); }) {}
  ~Cycler() { thread_.join(); }
  bool done() const { return done_; }

 private:
  void Run(int port, int cycles, const char *label, bool progress) {
    const int before = OpenDescriptors();
    const double start = Wall();
    int refused = 0, peak = before;
    for (int i = 1; i <= cycles; ++i) {
      const int fd = Connect(port);
      if (fd >= 0) {
        close(fd);
      } else {
        ++refused;
      }
      if (i % 100 == 0) peak = std::max(peak, OpenDescriptors());
      if (progress && i % 250 == 0) {
        std::printf("%s: %d cycles, %.0f s, %d descriptors open, stack %ld kB\n", label, i,
                    Wall() - start, OpenDescriptors(), StackKb());
        std::fflush(stdout);
      }
    }
    const double seconds = Wall() - start;
    const int after = OpenDescriptors();
    usleep(1000 * 1000);
    const int second = OpenDescriptors();
    std::printf(
        "%s: %d connect/close cycles in %.1f s (%.0f a second), %d refused; descriptors %d "
        "before, at most %d, %d after, %d 1 s later; stack %ld kB\n",
        label, cycles, seconds, cycles / seconds, refused, before, peak, after, second, StackKb());
    if (!progress) {
      usleep(29 * 1000 * 1000);
      std::printf("%s: %d descriptors 30 s after the last cycle\n", label, OpenDescriptors());
    }
    std::fflush(stdout);
    done_ = true;
  }

  std::atomic<bool> done_{false};
  std::thread thread_;
};

void MeasureCycles(int port, int cycles, const char *label, bool progress) {
  // The listener queues 8 clients: one that connects without pause fills it at once and
  // waits for its next try, so about 9 cycles a second.
  Bound bound(label, std::max(kCyclesBoundSeconds, 60 + cycles * 0.2));
  Cycler cycler(port, cycles, label, progress);
  while (!cycler.done()) Pump(0.01);
}

// Runs the user-interface loop itself for a while, as the running program does between its
// callbacks.
void RunEventLoop(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

// A process of its own that opens clients one after the other and holds them: its
// descriptors are not this process's. A connect the server does not take within 0.2 s is
// left pending.
pid_t HoldClients(int port, int clients, double seconds) {
  static const char kScript[] =
      "import resource, socket, sys, time\n"
      "soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)\n"
      "resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))\n"
      "held = []\n"
      "for _ in range(int(sys.argv[2])):\n"
      "    s = socket.socket()\n"
      "    s.settimeout(0.2)\n"
      "    s.connect_ex(('127.0.0.1', int(sys.argv[1])))\n"
      "    held.append(s)\n"
      "time.sleep(float(sys.argv[3]))\n";
  const std::string portText = std::to_string(port), count = std::to_string(clients),
                    hold = std::to_string(seconds);
  char python[] = "/usr/bin/python3", dash[] = "-c";
  char *argv[] = {python,
                  dash,
                  const_cast<char *>(kScript),
                  const_cast<char *>(portText.c_str()),
                  const_cast<char *>(count.c_str()),
                  const_cast<char *>(hold.c_str()),
                  nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, python, nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

long FileSize(const std::string &path);

std::string ReadWhole(const std::string &path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Measured from a thread of its own: the user-interface thread may be caught in popups.
void MeasureAtTheDescriptorLimit(int port, const std::string &log) {
  Bound bound("limit", 120);
  std::atomic<bool> done{false};
  long logBefore = 0, logAtEnd = 0;
  std::thread measure([&] {
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    const int open = OpenDescriptors();
    rlimit low = saved;
    low.rlim_cur = kDescriptorLimit;
    setrlimit(RLIMIT_NOFILE, &low);
    const pid_t holder = HoldClients(port, kHeldClients, kLimitSettleSeconds + kLimitSeconds + 2);
    usleep(static_cast<useconds_t>(kLimitSettleSeconds * 1e6));  // the descriptors run out
    logBefore = FileSize(log);
    const double wall = Wall(), cpu = ProcessCpu();
    usleep(static_cast<useconds_t>(kLimitSeconds * 1e6));
    logAtEnd = FileSize(log);
    std::printf(
        "limit: %d descriptors (%d open before), %d clients held: %.2f s of processor in "
        "%.2f s; log grew %ld bytes\n",
        kDescriptorLimit, open, kHeldClients, ProcessCpu() - cpu, Wall() - wall,
        logAtEnd - logBefore);
    std::fflush(stdout);
    setrlimit(RLIMIT_NOFILE, &saved);
    if (holder > 0) waitpid(holder, nullptr, 0);
    done = true;
  });
  while (!done) RunEventLoop(0.1);
  measure.join();
  Pump(3.0);
  // Read only now: at the limit no descriptor is left to open the log with.
  const std::string text = ReadWhole(log);
  const std::string window = text.substr(static_cast<std::size_t>(logBefore),
                                         static_cast<std::size_t>(logAtEnd - logBefore));
  // Every line ends with its time (whose text ends a line of its own).
  std::size_t lines = 0;
  for (std::size_t at = window.find("Hora: "); at != std::string::npos;
       at = window.find("Hora: ", at + 1)) {
    ++lines;
  }
  std::printf("limit: %zu lines in those %.0f s; the shortage's lines in the whole log:\n", lines,
              kLimitSeconds);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (line.find("aceptar clientes") != std::string::npos ||
        line.find("Se aceptan clientes") != std::string::npos) {
      std::printf("  %s\n", line.c_str());
    }
  }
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

// Connects one client after the other from a thread of its own, as the program's event
// loop runs; each connect is timed. pauseMs apart, or back to back with 0.
void MeasureAccepts(int port, int pauseMs) {
  Bound bound("accepts", 120);
  std::atomic<bool> done{false};
  std::thread clients([&] {
    int slow = 0, refused = 0;
    double worst = 0;
    const double start = Wall();
    for (int i = 0; i < kAcceptClients; ++i) {
      if (pauseMs > 0) usleep(static_cast<useconds_t>(pauseMs * 1000));
      const double before = Wall();
      const int fd = Connect(port);
      const double took = Wall() - before;
      worst = std::max(worst, took);
      if (took >= kSlowConnectSeconds) ++slow;
      if (fd < 0) {
        ++refused;
      } else {
        close(fd);
      }
    }
    const double seconds = Wall() - start;
    std::printf(
        "accepts %d ms apart: %d connects in %.2f s (%.1f a second), %d slow (>= %.1f s), "
        "%d refused, slowest %.3f s\n",
        pauseMs, kAcceptClients, seconds, kAcceptClients / seconds, slow, kSlowConnectSeconds,
        refused, worst);
    std::fflush(stdout);
    done = true;
  });
  while (!done) RunEventLoop(0.1);
  clients.join();
  // The popup of the last clients goes before the next measurement.
  RunEventLoop(2.5);
}

// The user-interface thread's: the bench's meter has a thread of its own.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// A message of no link failure: always shown, for its 2 s. The popup's last second alone
// is its wait, without the building and showing of its panel.
void MeasurePopup() {
  double lastSecondWall = 0, lastSecondCpu = 0;
  QTimer::singleShot(1000, [&] {
    lastSecondWall = Wall();
    lastSecondCpu = ProcessorSeconds();
  });
  const double wall = Wall(), cpu = ProcessorSeconds();
  Quorin_Visualiza_mensaje_de_error("TCP/IP", "bench: a popup up for its time");
  const double endWall = Wall(), endCpu = ProcessorSeconds();
  std::printf(
      "popup: up %.3f s, %.4f s of processor; its last %.3f s (the wait alone): %.4f s of "
      "processor (%.2f %% of one core)\n",
      endWall - wall, endCpu - cpu, endWall - lastSecondWall, endCpu - lastSecondCpu,
      100 * (endCpu - lastSecondCpu) / (endWall - lastSecondWall));
  std::fflush(stdout);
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
  // The accept rate is the program's own: its clients get a processor of their own.
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "accepts") {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  const std::string work = "/tmp/zorvek1-bench-relay-" + std::to_string(getpid());
  mkdir(work.c_str(), 0700);
  SetSettingsFilePath(work + "/settings.json");
  const int surviveCycles =
      argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : kSurviveCycles;
  InitUserInterface(argc, argv);
  // The program's own texts, from the language file beside the program (English); with
  // "notexts" after the measurement's name, none, so that no popup shows.
  StoreLanguageNumber(2);
  const bool texts = !(argc > 2 && std::string(argv[2]) == "notexts");
  etiqueta = texts ? Quorin_AsignarIdioma() : nullptr;
  if (texts && !etiqueta) {
    std::fprintf(stderr, "no text table: language.ini beside the program?\n");
    return 1;
  }
  std::printf("texts: 274 \"%s\", 275 \"%s\"\n", Texto(274), Texto(275));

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

  const bool all = mode.empty();
  if (all || mode == "descriptors") MeasureCycles(port, kCycles, "descriptors", false);
  if (mode == "accepts") {
    MeasureAccepts(port, 0);
    MeasureAccepts(port, kAcceptPauseMs);
  }
  if (mode == "popup") MeasurePopup();
  if (mode == "survive") MeasureCycles(port, surviveCycles, "survive", true);
  if (all || mode == "limit") MeasureAtTheDescriptorLimit(port, log);
  if (all || mode == "answers") {
    MeasureAnswers(port, false);
    const long logBefore = FileSize(log);
    MeasureAnswers(port, true);
    std::printf("log: %ld bytes written during the flood\n", FileSize(log) - logBefore);
  }

  Quorin_Servidor_TCPIP_desconectar(port);
  Quorin_Relay_Cerrar_Log();
  if (all || mode == "discard") MeasureDiscard();

  std::filesystem::remove_all(work);
  return 0;
}
