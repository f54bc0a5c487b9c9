// Processor time of one exchange for each kind of reply a serial line can carry, proper
// or not: the live link's COM port path and the multi-link engine's direct COM path, on a
// pseudo-terminal whose far side answers every request with one canned reply. The link's
// fixed waits are taken out by a virtual clock, so a reply refused without any wait costs
// about what a proper one costs, and a refusal that waited for a time-out would show.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "bench/link_bench_support.h"
#include "link/builders/request_builders.h"
#include "link/live/modbus_exchange.h"
#include "link/multilink/multilink_engine.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial.h"
#include "tests/support/scripted_line.h"

namespace {

constexpr int kPort = 2;
constexpr int kBaud = 115200;

// A scripted line whose far side answers each request of `requestLength` bytes with `reply`.
std::unique_ptr<ScriptedLine> CannedLine(const std::string &reply, std::size_t requestLength) {
  return std::make_unique<ScriptedLine>(
      [reply, requestLength](const std::string &pending) -> std::optional<std::string> {
        if (pending.size() < requestLength) return std::nullopt;
        return reply;
      });
}

struct ReplyCase {
  const char *name;
  std::string request;  // without CRC
  std::string reply;
};

const ReplyCase kLiveCases[] = {
    {"proper read", {1, 4, 8, 2, 0, 1}, WithCrc(Bytes({1, 4, 2, 0x12, 0x34}))},
    {"another meter's read reply", {1, 4, 8, 2, 0, 1}, WithCrc(Bytes({2, 4, 2, 0x12, 0x34}))},
    {"another meter's exception", {1, 4, 8, 2, 0, 1}, WithCrc(Bytes({2, 0x84, 2}))},
    {"asked meter's exception", {1, 4, 8, 2, 0, 1}, WithCrc(Bytes({1, 0x84, 2}))},
    {"write, proper echo",
     {1, 16, 8, 0x2F, 0, 1, 2, 0x12, 0x34},
     WithCrc(Bytes({1, 16, 8, 0x2F, 0, 1}))},
    {"write, echo of another register",
     {1, 16, 8, 0x2F, 0, 1, 2, 0x12, 0x34},
     WithCrc(Bytes({1, 16, 8, 0x30, 0, 1}))},
};

const ReplyCase kEngineCases[] = {
    {"proper read", {1, 4, 8, 2, 0, 1}, WithCrc(Bytes({1, 4, 2, 0x12, 0x34}))},
    {"another meter's read reply", {1, 4, 8, 2, 0, 1}, WithCrc(Bytes({2, 4, 2, 0x12, 0x34}))},
    {"0x90 frame answering a read",
     {1, 4, 8, 2, 0, 1},
     Bytes({1, 0x90, 7, 0x11, 0x22, 0x33, 2, 0x5A, 0x5B, 1, 2})},
};

// Runs `exchange` for as long as the benchmark runs; reports the processor time of one
// exchange and its result.
template <typename Exchange>
void Measure(benchmark::State &state, const ReplyCase &c, Exchange exchange) {
  const auto line = CannedLine(c.reply, c.request.size() + 2);
  if (!line->Ok()) {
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
    result = exchange(line->Device(), request, static_cast<int>(c.request.size()));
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
  Measure(state, c, [&](const std::string &device, unsigned char *request, int length) {
    if (!opened) opened = OpenComConfig(kPort, device.c_str(), kBaud, 0, 8, 1, 4096, 4096) == 0;
    unsigned char reply[kReplyBufferSize];
    return Quorin_Transmitir_Modbus(kPort, request, length, reply, 2, 0, "", 0, "");
  });
  CloseCom(kPort);
}

void Engine_Reply(benchmark::State &state) {
  const ReplyCase &c = kEngineCases[state.range(0)];
  Measure(state, c, [&](const std::string &device, unsigned char *request, int length) {
    SetComPortDevice(kPort, device);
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
