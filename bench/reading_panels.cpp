// One refresh of each reading panel against the simulated meter on loopback Modbus TCP: the
// exchanges it costs and its time beyond the link's fixed waits, which run on a virtual
// clock. The harmonics graph also alone, drawing included (run under Xvfb with
// QT_QPA_PLATFORM=xcb to draw on a real X server).
//
//   bench_reading_panels [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <string>

#include "bench/panel_bench_support.h"
#include "bench/simulated_meter.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/callback_table.h"
#include "panels/demand/demand_panel.h"
#include "panels/energies/energies_panels.h"
#include "panels/harmonics/harmonics_panels.h"
#include "panels/maxmin/maxmin_panel.h"
#include "panels/quality/quality_panel.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

namespace {

// Handed by address to CorrerConMedidor in main; RefrescoDePanel reads its TCP port and its
// running count of requests, so it has to be set before any benchmark runs.
Medidor *medidor = nullptr;
// The link's fixed waits run on this clock; the rise in TotalSlept over a run, divided by the
// iterations, becomes the fixed_waits_s counter.
VirtualClock reloj;

using Tick = int (*)(int, int, int, void *, int, int);

// The panel to load, the timer control on it, and the timer callback that refreshes that panel.
struct Refresco {
  int numero;
  int temporizador;
  Tick tick;
};

// A run is skipped when Enlazar fails or the panel does not load. The panel is shown and its
// pending events handled before the counts are read, so that setup stays out of the figures.
void RefrescoDePanel(benchmark::State &state, Refresco r) {
  if (!Enlazar(state, 100, medidor->PuertoTcp())) return;
  const int panel = LoadPanel(0, kPanelFile, r.numero);
  if (panel <= 0) {
    state.SkipWithError("the panel did not load");
    return;
  }
  // Automatic redraw is switched off on both graphs of the harmonics graph panel, as
  // BM_DibujoGraficos also does.
  if (r.numero == PANEL_HARMGRAPH) {
    SetCtrlAttribute(panel, HARMGRAPH_GRAFICO_V, ATTR_REFRESH_GRAPH, 0);
    SetCtrlAttribute(panel, HARMGRAPH_GRAFICO_I, ATTR_REFRESH_GRAPH, 0);
  }
  DisplayPanel(panel);
  ProcessSystemEvents();
  const double esperasAntes = reloj.TotalSlept();
  const int peticionesAntes = medidor->Peticiones();
  for (auto _ : state) {
    // The timer is switched on before every tick. A timer found off after the loop counts as a
    // failed refresh, so that check reflects only the last tick.
    SetCtrlAttribute(panel, r.temporizador, ATTR_ENABLED, 1);
    r.tick(panel, r.temporizador, EVENT_TIMER_TICK, nullptr, 0, 0);
  }
  int encendido = 0;
  GetCtrlAttribute(panel, r.temporizador, ATTR_ENABLED, &encendido);
  if (!encendido) state.SkipWithError("a refresh failed");
  // Counters are per-refresh averages: for example, 300 requests over 100 iterations give
  // exchanges = 3.
  const double n = static_cast<double>(state.iterations());
  state.counters["exchanges"] = (medidor->Peticiones() - peticionesAntes) / n;
  state.counters["fixed_waits_s"] = (reloj.TotalSlept() - esperasAntes) / n;
  // Closes the link's port, drops the panel and lets pending events run before the next benchmark
  // loads its own panel.
  Quorin_Cerrar_Puerto(Puerto);
  DiscardPanel(panel);
  ProcessSystemEvents();
}

// Each reading benchmark names only its panel, its timer and that timer's callback.
void BM_Calidad(benchmark::State &s) {
  RefrescoDePanel(s, {PANEL_CALIDAD, CALIDAD_TIMER, Zorvek1_Calidad_Visualizar_Timer});
}
void BM_MaximaDemanda(benchmark::State &s) {
  RefrescoDePanel(s, {PANEL_DEMANDA, DEMANDA_TIMER, Zorvek1_Actualizar_Max_Demanda_Timer});
}
void BM_Energias(benchmark::State &s) {
  RefrescoDePanel(s, {PANEL_ENERGIAS, ENERGIAS_TIMER, Zorvek1_Actualizar_Energia_Timer});
}
void BM_Tarifas(benchmark::State &s) {
  RefrescoDePanel(s, {PANEL_TARIFAS, TARIFAS_TIMER, Zorvek1_Tarifas_Visualizar_Timer});
}
void BM_HarmonicosTabla(benchmark::State &s) {
  RefrescoDePanel(s, {PANEL_HARMONICOS, HARMONICOS_TIMER, Zorvek1_Harmonicos_Visualizar_Timer});
}
void BM_HarmonicosGrafico(benchmark::State &s) {
  RefrescoDePanel(s, {PANEL_HARMGRAPH, HARMGRAPH_TIMER, Zorvek1_Harmonicos_Modo_Grafico_Timer});
}
void BM_MaxMin(benchmark::State &s) {
  RefrescoDePanel(s, {PANEL_MAXMIN, MAXMIN_TIMER, Zorvek1_MaxMin_Visualizar_Timer});
}

// The graphs' part of a graph refresh: six plots of 30 bars replaced and drawn.
void BM_DibujoGraficos(benchmark::State &state) {
  const int panel = LoadPanel(0, kPanelFile, PANEL_HARMGRAPH);
  const int graficos[2] = {HARMGRAPH_GRAFICO_V, HARMGRAPH_GRAFICO_I};
  for (int g : graficos) SetCtrlAttribute(panel, g, ATTR_REFRESH_GRAPH, 0);
  DisplayPanel(panel);
  ProcessSystemEvents();
  double barras[30];
  // Bar heights are 100/(h+1): 100 for the first bar and about 3.3 for the thirtieth.
  for (int h = 0; h < 30; ++h) barras[h] = 100.0 / (h + 1);
  const int colores[3] = {VAL_RED, VAL_GREEN, VAL_BLUE};
  for (auto _ : state) {
    for (int g : graficos) {
      // Deleting every plot (-1) first keeps each graph at three plots per pass, so they do not
      // pile up across iterations.
      DeleteGraphPlot(panel, g, -1);
      for (int c : colores) PlotY(panel, g, barras, 30, VAL_VERTICAL_BAR, c);
      RefreshGraph(panel, g);
    }
  }
  DiscardPanel(panel);
  ProcessSystemEvents();
}

// The reading panels are timed in real time because their refreshes wait on the loopback link; the
// drawing benchmark keeps processor time. Each runs for at least 1 s.
BENCHMARK(BM_Calidad)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MaximaDemanda)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Energias)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Tarifas)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HarmonicosTabla)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HarmonicosGrafico)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MaxMin)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DibujoGraficos)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char **argv) {
  // Offscreen is used only when QT_QPA_PLATFORM is not already set, so xcb under Xvfb can still be
  // chosen from outside.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  InitUserInterface(argc, argv);
  RegisterAllCallbacks();
  // Labels read T0, T1, ... from the numbered table, as in the other panel benchmarks.
  etiqueta = panelbench::TablaDeTextos();
  return CorrerConMedidor(0, reloj, &medidor);  // these open their panels themselves
}
