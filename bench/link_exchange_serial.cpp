// Exchanges per second reading 60 input registers as Modbus RTU over a pseudo-terminal:
// the live link's COM port path against libmodbus's RTU client, both talking to the same
// libmodbus server in the same run, the link's fixed waits taken out by a virtual clock.
// A last benchmark measures the processor time of the error popup's 2 s wait.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/link_bench_support.h"
#include "link/builders/request_builders.h"
#include "link/errors/error_popup.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "platform/clock/clock.h"
#include "platform/serial/serial.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kPort = 1;

void LiveLink_RtuPty_Read60(benchmark::State &state) {
  LibmodbusServer server(PeerFraming::kRtuSerial);
  if (!server.ok()) {
    state.SkipWithError("no libmodbus server");
    return;
  }
  VirtualClock clock;
  Clock *previous = SetClock(&clock);
  if (OpenComConfig(kPort, server.device().c_str(), 115200, 0, 8, 1, 4096, 4096) != 0) {
    state.SkipWithError("open failed");
    SetClock(previous);
    return;
  }
  unsigned char request[8], reply[kReplyBufferSize];
  Quorin_Comando_Lectura(1, 4, 6, 60, request);
  for (auto _ : state) {
    if (Quorin_Transmitir_Modbus(kPort, request, 6, reply, 0, 0, "", 0, "") != 1) {
      state.SkipWithError("exchange failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  CloseCom(kPort);
  SetClock(previous);
}

void Libmodbus_RtuPty_Read60(benchmark::State &state) {
  LibmodbusServer server(PeerFraming::kRtuSerial);
  if (!server.ok()) {
    state.SkipWithError("no libmodbus server");
    return;
  }
  linkbench::LibmodbusRead60(state, modbus_new_rtu(server.device().c_str(), 115200, 'N', 8, 1));
}

void ErrorPopup_CpuWhileWaiting(benchmark::State &state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static char name[] = "bench";
  static char *argv[] = {name, nullptr};
  InitUserInterface(1, argv);
  QUORIN_Visualiza_errores_comunicacion = 1;
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    double cpu0 = linkbench::ThreadCpuSeconds(), wall0 = linkbench::WallSeconds();
    Quorin_Visualiza_mensaje_de_error("Bench - Zorvek1", "no reply\n(:1)");
    cpu += linkbench::ThreadCpuSeconds() - cpu0;
    wall += linkbench::WallSeconds() - wall0;
  }
  state.counters["cpu_percent_of_a_core"] = wall > 0 ? 100.0 * cpu / wall : 0;
}

}  // namespace

BENCHMARK(LiveLink_RtuPty_Read60)->UseRealTime()->MinTime(2.0);
BENCHMARK(Libmodbus_RtuPty_Read60)->UseRealTime()->MinTime(2.0);
BENCHMARK(ErrorPopup_CpuWhileWaiting)->UseRealTime()->Iterations(2);

BENCHMARK_MAIN();
