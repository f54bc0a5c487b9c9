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

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

std::string ScriptDelMedidor() {
  if (const char *env = std::getenv("ZORVEK_METER")) return env;
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "peers" /
          "zorvek1_meter.py")
      .string();
}

// The simulated meter in a process of its own, listening in both TCP framings.
class Medidor {
 public:
  Medidor() {
    int entrada[2], salida[2];
    if (pipe(entrada) != 0 || pipe(salida) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(entrada[0], 0);
      dup2(salida[1], 1);
      close(entrada[1]);
      close(salida[0]);
      const std::string script = ScriptDelMedidor();
      execl("/usr/bin/python3", "python3", script.c_str(), "--tcp", "0", "--rtu-tcp", "0",
            static_cast<char *>(nullptr));
      _exit(127);
    }
    close(entrada[0]);
    close(salida[1]);
    control_ = fdopen(entrada[1], "w");
    respuestas_ = fdopen(salida[0], "r");
    char linea[128];
    while (std::fgets(linea, sizeof linea, respuestas_)) {
      if (std::sscanf(linea, "TCP %d", &puertoTcp_) == 1) continue;
      if (std::sscanf(linea, "RTUTCP %d", &puertoRtuTcp_) == 1) continue;
      if (std::strncmp(linea, "READY", 5) == 0) break;
    }
  }
  ~Medidor() {
    if (control_) {
      std::fputs("quit\n", control_);
      std::fclose(control_);
    }
    if (respuestas_) std::fclose(respuestas_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int PuertoTcp() const { return puertoTcp_; }
  int PuertoRtuTcp() const { return puertoRtuTcp_; }

 private:
  pid_t pid_ = -1;
  FILE *control_ = nullptr;
  FILE *respuestas_ = nullptr;
  int puertoTcp_ = 0;
  int puertoRtuTcp_ = 0;
};

Medidor *medidor = nullptr;
VirtualClock reloj;

// Port value 100 selects Modbus TCP framing on any TCP port; 99 RTU frames over TCP.
bool Enlazar(benchmark::State &state, int puerto, int tcpPuerto) {
  if (tcpPuerto <= 0) {
    state.SkipWithError("the simulated meter did not start");
    return false;
  }
  Puerto = puerto;
  Identidad = 1;
  TCP_Puerto = tcpPuerto;
  std::snprintf(IP, sizeof IP, "%s", "127.0.0.1");
  if (Quorin_Abrir_Puerto(Puerto, 0, 0, 0, 0, static_cast<std::uint16_t>(TCP_Puerto), IP) != 0) {
    state.SkipWithError("no connection to the simulated meter");
    return false;
  }
  return true;
}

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

// A text table for the label setters of the panels the benchmark loads.
char **TablaDeTextos() {
  static std::string textos[kTextTableSize];
  static char *punteros[kTextTableSize];
  for (int n = 0; n < kTextTableSize; ++n) {
    textos[n] = "T" + std::to_string(n);
    punteros[n] = textos[n].data();
  }
  return punteros;
}

}  // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  InitUserInterface(argc, argv);
  RegisterLiveReadingsCallbacks();
  etiqueta = TablaDeTextos();
  SetClock(&reloj);
  Medidor m;
  medidor = &m;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetClock(nullptr);
  return 0;
}
