// What refused clients cost the relay's log: clients off the allow-list connect from N
// source addresses in turn (127.1.x.y, all of them this machine's loopback), and the bench
// reports the log bytes written per 1000 refusals: for the first 1000, for the next 1000
// (the sources still refusing), and the bytes of the counts reported when the server stops.
//   bench_relay_refusals [N ...]     default: 256 257 1000
// Real clock; both rounds run well within the burst gap, so every source comes back while
// its burst still runs (the elapsed time is printed to show it).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "link/relay/relay_bursts.h"
#include "link/relay/relay_log.h"
#include "link/relay/relay_server.h"
#include "platform/settings/settings_store.h"
#include "platform/tcp/tcp.h"
#include "services/utils/registry_helpers.h"
#include "tests/link/loopback_sockets.h"

namespace {

constexpr int kRefusals = 1000;

double Wall() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long FileSize(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

// The i-th source address, 127.1.0.1 on.
std::string Source(int i) {
  const int n = i + 1;
  return "127.1." + std::to_string(n / 256) + "." + std::to_string(n % 256);
}

// One client from source, until the server closes it. Returns false when it could not
// connect or was never closed.
bool RefusedOnce(int port, const std::string &source) {
  const int fd = loopback::ConnectFrom(port, source.c_str());
  if (fd < 0) return false;
  bool closed = false;
  for (const double end = Wall() + 5.0; !closed && Wall() < end;) {
    ProcessTCPEvents();
    pollfd watch{fd, POLLIN, 0};
    char byte;
    closed = poll(&watch, 1, 1) > 0 && recv(fd, &byte, 1, 0) <= 0;
  }
  close(fd);
  return closed;
}

// kRefusals connects from the sources in turn; returns the log bytes they added.
long Round(int port, int sources, int *first, const std::string &log, bool *ok) {
  const long before = FileSize(log);
  for (int i = 0; i < kRefusals; ++i) {
    if (!RefusedOnce(port, Source((*first + i) % sources))) *ok = false;
  }
  *first = (*first + kRefusals) % sources;
  return FileSize(log) - before;
}

void Measure(const std::string &work, int sources) {
  const std::string log = work + "/relay-" + std::to_string(sources) + ".log";
  Quorin_Relay_Abrir_Log(log.c_str());
  const int port = loopback::FreePort();
  if (Quorin_Servidor_TCPIP_conectar(port) != 0) {
    std::fprintf(stderr, "the relay server did not start\n");
    std::exit(1);
  }
  bool ok = true;
  int first = 0;
  const double start = Wall();
  const long firstRound = Round(port, sources, &first, log, &ok);
  const long nextRound = Round(port, sources, &first, log, &ok);
  const double elapsed = Wall() - start;
  const long beforeStop = FileSize(log);
  Quorin_Servidor_TCPIP_desconectar(port);
  const long reports = FileSize(log) - beforeStop;
  Quorin_Relay_Cerrar_Log();
  std::printf(
      "%4d sources: first %d refusals %7ld bytes, next %d %7ld bytes, counts at the stop "
      "%6ld bytes (with the stop line), %.2f s for both rounds%s\n",
      sources, kRefusals, firstRound, kRefusals, nextRound, reports, elapsed,
      ok ? "" : " (some clients were not refused)");
}

}  // namespace

int main(int argc, char *argv[]) {
  const std::string work = "/tmp/zorvek1-bench-refusals-" + std::to_string(getpid());
  mkdir(work.c_str(), 0700);
  SetSettingsFilePath(work + "/settings.json");
  Quorin_GEN_Escribir_char_REG("Relay", "AllowedClients", "10.1.2.3");
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {256, 257, 1000};
  std::printf("burst gap %.0f s\n", kRelayBurstGapSeconds);
  for (int sources : counts) {
    if (sources > 0 && sources < 65000) Measure(work, sources);
  }
  std::filesystem::remove_all(work);
  return 0;
}
