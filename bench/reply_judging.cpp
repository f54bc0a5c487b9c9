// Processor time of one exchange for each kind of reply a serial line can carry, proper
// or not: the live link's COM port path and the multi-link engine's direct COM path, on a
// pseudo-terminal whose far side answers every request with one canned reply. The link's
// fixed waits are taken out by a virtual clock, so a reply refused without any wait costs
// about what a proper one costs, and a refusal that waited for a time-out would show.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "bench/link_bench_support.h"
#include "link/builders/request_builders.h"
#include "link/live/modbus_exchange.h"
#include "link/multilink/multilink_engine.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial.h"

namespace {

constexpr int kPort = 2;
constexpr int kBaud = 115200;

std::string WithCrc(std::string frame) {
  const unsigned crc = ModbusCrc16(reinterpret_cast<const unsigned char *>(frame.data()),
                                   static_cast<int>(frame.size()));
  frame.push_back(static_cast<char>(crc & 0xFF));
  frame.push_back(static_cast<char>(crc >> 8));
  return frame;
}

// A pseudo-terminal whose far side answers each request of `requestLength` bytes with
// `reply`, until it is destroyed.
class CannedLine {
 public:
  CannedLine(std::string reply, std::size_t requestLength) : reply_(std::move(reply)) {
    char name[128];
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    termios raw{};
    tcgetattr(master_, &raw);
    cfmakeraw(&raw);
    tcsetattr(master_, TCSANOW, &raw);
    device_ = name;
    thread_ = std::thread([this, requestLength] { Serve(requestLength); });
  }
  ~CannedLine() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  const std::string &device() const { return device_; }

 private:
  void Serve(std::size_t requestLength) {
    std::size_t pending = 0;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char bytes[512];
      const ssize_t n = read(master_, bytes, sizeof bytes);
      if (n <= 0) continue;
      pending += static_cast<std::size_t>(n);
      if (pending < requestLength) continue;
      pending = 0;
      if (write(master_, reply_.data(), reply_.size()) < 0) return;
    }
  }

  std::string reply_;
  std::string device_;
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct ReplyCase {
  const char *name;
  std::string request;  // without CRC
  std::string reply;
};

const ReplyCase kLiveCases[] = {
    {"proper read", {1, 4, 8, 2, 0, 1}, WithCrc({1, 4, 2, 0x12, 0x34})},
    {"another meter's read reply", {1, 4, 8, 2, 0, 1}, WithCrc({2, 4, 2, 0x12, 0x34})},
    {"another meter's exception", {1, 4, 8, 2, 0, 1}, WithCrc({2, static_cast<char>(0x84), 2})},
    {"asked meter's exception", {1, 4, 8, 2, 0, 1}, WithCrc({1, static_cast<char>(0x84), 2})},
    {"write, proper echo", {1, 16, 8, 0x2F, 0, 1, 2, 0x12, 0x34}, WithCrc({1, 16, 8, 0x2F, 0, 1})},
    {"write, echo of another register",
     {1, 16, 8, 0x2F, 0, 1, 2, 0x12, 0x34},
     WithCrc({1, 16, 8, 0x30, 0, 1})},
};

const ReplyCase kEngineCases[] = {
    {"proper read", {1, 4, 8, 2, 0, 1}, WithCrc({1, 4, 2, 0x12, 0x34})},
    {"another meter's read reply", {1, 4, 8, 2, 0, 1}, WithCrc({2, 4, 2, 0x12, 0x34})},
    {"0x90 frame answering a read",
     {1, 4, 8, 2, 0, 1},
     {1, static_cast<char>(0x90), 7, 0x11, 0x22, 0x33, 2, 0x5A, 0x5B, 1, 2}},
};

// Runs `exchange` for as long as the benchmark runs; reports the processor time of one
// exchange and its result.
template <typename Exchange>
void Measure(benchmark::State &state, const ReplyCase &c, Exchange exchange) {
  CannedLine line(c.reply, c.request.size() + 2);
  if (line.device().empty()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  VirtualClock clock;
  Clock *previous = SetClock(&clock);
  double cpu = 0;
  int result = 0;
  for (auto _ : state) {
    unsigned char request[16];
    std::copy(c.request.begin(), c.request.end(), request);
    const double start = linkbench::ThreadCpuSeconds();
    result = exchange(line, request, static_cast<int>(c.request.size()));
    cpu += linkbench::ThreadCpuSeconds() - start;
  }
  SetClock(previous);
  state.SetLabel(c.name);
  state.counters["result"] = result;
  state.counters["cpu_us_per_exchange"] =
      1e6 * cpu / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void LiveLink_Reply(benchmark::State &state) {
  const ReplyCase &c = kLiveCases[state.range(0)];
  bool opened = false;
  Measure(state, c, [&](const CannedLine &line, unsigned char *request, int length) {
    if (!opened) {
      opened = OpenComConfig(kPort, line.device().c_str(), kBaud, 0, 8, 1, 4096, 4096) == 0;
    }
    unsigned char reply[kReplyBufferSize];
    return Quorin_Transmitir_Modbus(kPort, request, length, reply, 2, 0, "", 0, "");
  });
  CloseCom(kPort);
}

void Engine_Reply(benchmark::State &state) {
  const ReplyCase &c = kEngineCases[state.range(0)];
  Measure(state, c, [&](const CannedLine &line, unsigned char *request, int length) {
    SetComPortDevice(kPort, line.device());
    unsigned char reply[kEngineReplySize];
    char telefono[44] = "";
    return Quorin_TransmitirDatos(kPort, request, length, reply, kBaud, telefono, 0, 0, "", 0);
  });
  SetComPortDevice(kPort, "");
}

}  // namespace

BENCHMARK(LiveLink_Reply)->DenseRange(0, std::size(kLiveCases) - 1)->UseRealTime()->MinTime(0.5);
BENCHMARK(Engine_Reply)->DenseRange(0, std::size(kEngineCases) - 1)->UseRealTime()->MinTime(0.5);

BENCHMARK_MAIN();
