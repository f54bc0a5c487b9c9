// One refresh of the live-readings panel against the simulated meter on loopback TCP, in
// both TCP framings. The link's fixed waits (0.15 s after the write on Modbus TCP, 0.15 s
// at the end of every exchange) run on a virtual clock, so the wall time reported is what
// a refresh costs beyond them, and the CPU time is this process's own.
//
//   bench_live_readings [--benchmark_repetitions=5]
//
// ZORVEK_METER may point at the simulated meter's script; by default it is found in the
// source tree this benchmark was built from.
#include "panels/live_readings/live_readings.h"

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/panel_bench_support.h"
#include "bench/simulated_meter.h"
#include "link/live/link_state.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

Medidor *medidor = nullptr;
VirtualClock reloj;

void Informar(benchmark::State &state, double esperasAntes) {
  state.counters["fixed_waits_s"] =
      benchmark::Counter(reloj.TotalSlept() - esperasAntes, benchmark::Counter::kAvgIterations);
  Quorin_Cerrar_Puerto(Puerto);
}

// The whole tick: the read of 60 input registers and the 30 controls written.
void RefrescoTomaDatos(benchmark::State &state, int puerto, int tcpPuerto) {
  if (!Enlazar(state, puerto, tcpPuerto)) return;
  const int panel = LoadPanel(0, kPanelFile, PANEL_TOMADATOS);
  if (panel <= 0) {
    state.SkipWithError("panel 19 did not load");
    return;
  }
  SetCtrlVal(panel, TOMADATOS_VALORES[0], 0.0);
  const double esperasAntes = reloj.TotalSlept();
  for (auto _ : state) {
    SetCtrlAttribute(panel, TOMADATOS_TIMER, ATTR_ENABLED, 1);
    Zorvek1_Toma_Datos_Timer(panel, TOMADATOS_TIMER, EVENT_TIMER_TICK, nullptr, 0, 0);
  }
  double v1 = 0.0;
  GetCtrlVal(panel, TOMADATOS_VALORES[0], &v1);
  if (v1 < 200.0 || v1 > 260.0) state.SkipWithError("the refresh did not show the meter's V1");
  Informar(state, esperasAntes);
  DiscardPanel(panel);
}

// The command alone, for comparison: what the panel adds is the difference.
void LecturaInstantaneos(benchmark::State &state, int puerto, int tcpPuerto) {
  if (!Enlazar(state, puerto, tcpPuerto)) return;
  const double esperasAntes = reloj.TotalSlept();
  DatosInstantaneos datos{};
  for (auto _ : state) {
    if (Quorin_Zorvek1_LeerDatosInstantaneos(Puerto, Identidad, &datos, Telefono, TCP_Puerto, IP) !=
        1) {
      state.SkipWithError("read failed");
      break;
    }
  }
  Informar(state, esperasAntes);
}

void BM_RefrescoModbusTcp(benchmark::State &s) { RefrescoTomaDatos(s, 100, medidor->PuertoTcp()); }
void BM_RefrescoRtuSobreTcp(benchmark::State &s) {
  RefrescoTomaDatos(s, 99, medidor->PuertoRtuTcp());
}
void BM_LecturaModbusTcp(benchmark::State &s) { LecturaInstantaneos(s, 100, medidor->PuertoTcp()); }
void BM_LecturaRtuSobreTcp(benchmark::State &s) {
  LecturaInstantaneos(s, 99, medidor->PuertoRtuTcp());
}

BENCHMARK(BM_RefrescoModbusTcp)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_RefrescoRtuSobreTcp)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LecturaModbusTcp)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LecturaRtuSobreTcp)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  InitUserInterface(argc, argv);
  RegisterLiveReadingsCallbacks();
  etiqueta = panelbench::TablaDeTextos();
  return CorrerConMedidor(0, reloj, &medidor);  // these open their panels themselves
}
