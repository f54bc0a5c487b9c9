// The historic-records download against the simulated meter on loopback TCP, in both TCP
// framings, started with the panel's download button as the operator starts it: the time
// per record against the bound its fixed waits set (the 0.2 s pause before each fetch and
// the link's holds of each exchange: on Modbus TCP 0.15 s after the request and 0.15 s at
// its end, on RTU over TCP 0.15 s at its end).
//
// Per record means the steady state: from the first row appended to the last, so the
// download's two opening reads (configuration and record count) are left out.
//   BM_Historicos_RelojVirtual: the fixed waits on a virtual clock; the wall time is what
//     a record costs beyond them, the meter's answer time included.
//   BM_Historicos_RelojReal: the real clock; what a record takes, waits included.
// Counters per record: fixed_waits_s (the waits asked for), time_s (wall time) and
// over_bound_pct (how far a record's whole time lies above its fixed waits); and
// last_tenth_vs_first_pct, how much slower the last tenth of the records came than the
// first (a cost that grows with the table's length shows here).
// The virtual-clock run downloads 600 records: the simulated meter serves up to 647.
//
//   bench_logger_download [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench/panel_bench_support.h"
#include "bench/simulated_meter.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"

namespace {

Medidor *medidor = nullptr;
VirtualClock relojVirtual;
int principal = 0;

// The real clock, with the waits asked of it added up.
class RelojRealContado : public Clock {
 public:
  explicit RelojRealContado(Clock &real) : real_(real) {}
  double Now() override { return real_.Now(); }
  void Sleep(double seconds) override {
    slept_ += seconds;
    real_.Sleep(seconds);
  }
  std::time_t WallTime() override { return real_.WallTime(); }
  double TotalSlept() const { return slept_; }

 private:
  Clock &real_;
  double slept_ = 0.0;
};

double Ahora() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int Filas(int panel) {
  int n = -1;
  GetNumTableRows(panel, HISTORICOS_TABLA, &n);
  return n;
}

// When each row arrived: the wall time and the waits asked for until then.
struct Llegadas {
  int filas = 0;
  double primeraT = 0, ultimaT = 0;
  double primeraEspera = 0, ultimaEspera = 0;
  int primeraFila = 0, ultimaFila = 0;
  std::vector<double> tiempos;  // wall time at each row
};

// Notes the rows at every wait the download makes for the interface (once per record).
void Anotar(int panel, Llegadas *l, const std::function<double()> &esperas) {
  UiTest_WhenWaiting([=] {
    const int n = Filas(panel);
    if (n > l->filas) {
      const double t = Ahora(), e = esperas();
      if (l->primeraFila == 0) {
        l->primeraFila = n;
        l->primeraT = t;
        l->primeraEspera = e;
      }
      l->ultimaFila = n;
      l->ultimaT = t;
      l->ultimaEspera = e;
      l->filas = n;
      l->tiempos.push_back(t);
    }
    Anotar(panel, l, esperas);
  });
}

int AbrirHistoricos() {
  UiTest_Commit(principal, PRINCIPAL_BOTON_REGISTRADOR);
  const std::vector<int> modulo = UiTest_PanelsWithNumber(PANEL_REGISTRADOR);
  if (modulo.size() != 1) return 0;
  UiTest_Commit(modulo[0], REGISTRADOR_DESCARGA);
  const std::vector<int> historicos = UiTest_PanelsWithNumber(PANEL_HISTORICOS);
  return historicos.size() == 1 ? historicos[0] : 0;
}

void CerrarTodo() {
  UiTest_ClearActions();
  for (int n : {PANEL_HISTORICOS, PANEL_REGISTRADOR})
    for (int p : UiTest_PanelsWithNumber(n)) DiscardPanel(p);
  DisplayPanel(principal);
  ProcessSystemEvents();
  panelbench::BorrarPanelesDescartados();
}

// Downloads `registros` records as often as the benchmark asks, with `esperas` the
// clock's waits so far.
void Descargar(benchmark::State &state, int registros, bool relojReal,
               const std::function<double()> &esperas) {
  const bool rtu = state.range(0) == 1;
  state.SetLabel(rtu ? "RTU over TCP" : "Modbus TCP");
  if (!Enlazar(state, rtu ? 99 : 100, rtu ? medidor->PuertoRtuTcp() : medidor->PuertoTcp())) return;
  medidor->Orden("set input 1756 " + std::to_string(registros));
  const int panel = AbrirHistoricos();
  if (panel <= 0) {
    state.SkipWithError("the historic-records panel did not open");
    Quorin_Cerrar_Puerto(Puerto);
    return;
  }
  double tiempo = 0, espera = 0, primerDecimo = 0, ultimoDecimo = 0;
  int intervalos = 0;
  const int peticionesAntes = medidor->Peticiones();
  for (auto _ : state) {
    Llegadas l;
    Anotar(panel, &l, esperas);
    UiTest_Commit(panel, HISTORICOS_DESCARGAR);
    state.PauseTiming();
    UiTest_ClearActions();
    if (Filas(panel) != registros) {
      state.ResumeTiming();
      state.SkipWithError("the download did not bring every record");
      break;
    }
    tiempo += l.ultimaT - l.primeraT;
    const std::size_t decimo = l.tiempos.size() / 10;
    if (decimo >= 1) {
      primerDecimo += l.tiempos[decimo] - l.tiempos[0];
      ultimoDecimo += l.tiempos.back() - l.tiempos[l.tiempos.size() - 1 - decimo];
    }
    espera += l.ultimaEspera - l.primeraEspera;
    intervalos += l.ultimaFila - l.primeraFila;
    DeleteTableRows(panel, HISTORICOS_TABLA, 1, -1);
    state.ResumeTiming();
  }
  if (intervalos > 0) {
    const double porRegistro = tiempo / intervalos, esperaPorRegistro = espera / intervalos;
    const double total = relojReal ? porRegistro : porRegistro + esperaPorRegistro;
    state.counters["records"] = registros;
    state.counters["exchanges_per_download"] =
        (medidor->Peticiones() - peticionesAntes) / static_cast<double>(state.iterations());
    state.counters["fixed_waits_s"] = esperaPorRegistro;
    state.counters["time_s"] = porRegistro;
    state.counters["over_bound_pct"] = 100.0 * (total - esperaPorRegistro) / esperaPorRegistro;
    if (primerDecimo > 0)
      state.counters["last_tenth_vs_first_pct"] = 100.0 * (ultimoDecimo / primerDecimo - 1.0);
  }
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

void BM_Historicos_RelojVirtual(benchmark::State &state) {
  SetClock(&relojVirtual);
  Descargar(state, 600, false, [] { return relojVirtual.TotalSlept(); });
}

void BM_Historicos_RelojReal(benchmark::State &state) {
  SetClock(nullptr);
  RelojRealContado reloj(CurrentClock());
  SetClock(&reloj);
  Descargar(state, 20, true, [&reloj] { return reloj.TotalSlept(); });
  SetClock(&relojVirtual);
}

BENCHMARK(BM_Historicos_RelojVirtual)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_Historicos_RelojReal)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  principal = panelbench::IniciarPanelesGuiados(argc, argv);
  return CorrerConMedidor(principal, relojVirtual, &medidor);
}
