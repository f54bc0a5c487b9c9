/*
 * Draws the harmonic spectrum as vertical bars on two graphs, one for voltages and one for
 * currents, on a panel opened from the harmonics table panel. Opening turns off automatic graph
 * repaint and disables the table panel's timer, so only this panel's timer reads from the meter.
 * Each tick reads the spectrum into a local buffer and, through Zorvek1_Refrescar, redraws all six
 * rows. Closing returns to panel_harmonicos, clears panel_harmgraph and restarts the table's
 * timer.
 */
#include "link/live/link_state.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/harmonics/harmonics_panels.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/ui/ui.h"

namespace {

int panel_harmgraph = 0;

// Spectrum rows 0-2 (voltages) on one graph, 3-5 (currents) on the other; the first row of
// each graph red, the second green, the third blue.
constexpr int kGraficoDeFila[kFilasEspectro] = {HARMGRAPH_GRAFICO_V, HARMGRAPH_GRAFICO_V,
                                                HARMGRAPH_GRAFICO_V, HARMGRAPH_GRAFICO_I,
                                                HARMGRAPH_GRAFICO_I, HARMGRAPH_GRAFICO_I};
constexpr int kColorDeFila[kFilasEspectro] = {VAL_RED, VAL_GREEN, VAL_BLUE,
                                              VAL_RED, VAL_GREEN, VAL_BLUE};
constexpr int kGraficos[] = {HARMGRAPH_GRAFICO_V, HARMGRAPH_GRAFICO_I};

// Deletes every plot (-1) first, so that the rows do not pile up from one tick to the next. Each
// register is divided by kDivisorEspectro, so a value of 250 is drawn as a bar of 2.5.
void Dibujar(int panel, const EspectroFFT &espectro) {
  // The graphs are replaced wholesale and shown at once, each in one paint.
  for (int grafico : kGraficos) DeleteGraphPlot(panel, grafico, -1);
  for (int k = 0; k < kFilasEspectro; ++k) {
    double barras[kArmonicosLeidos];
    for (int h = 0; h < kArmonicosLeidos; ++h)
      barras[h] = static_cast<double>(espectro.fila[k][h]) / kDivisorEspectro;
    // The graph and the colour both come from the row index, which makes the fifth row, index 4, a
    // green bar on the current graph.
    PlotY(panel, kGraficoDeFila[k], barras, kArmonicosLeidos, VAL_VERTICAL_BAR, kColorDeFila[k]);
  }
  for (int grafico : kGraficos) RefreshGraph(panel, grafico);
}

}  // namespace

int Zorvek1_Harmonicos_Modo_Grafico(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // The graph panel always returns to the table panel, which keeps its own handle.
  int llamante = 0;
  panel_harmgraph = Zorvek1_Abrir_Panel(panel, PANEL_HARMGRAPH, &llamante,
                                        Zorvek1_Poner_Etiquetas_Harmonicos_HARMGRAPH);
  // With automatic repaint off, the deletes and the six PlotY calls are not drawn until
  // RefreshGraph.
  for (int grafico : kGraficos) SetCtrlAttribute(panel_harmgraph, grafico, ATTR_REFRESH_GRAPH, 0);
  // Stops the table panel from reading at the same time; it is started again when the graph panel
  // closes.
  SetCtrlAttribute(panel_harmonicos, HARMONICOS_TIMER, ATTR_ENABLED, 0);
  Zorvek1_Arrancar_Temporizador(panel_harmgraph, HARMGRAPH_TIMER);
  DisplayPanel(panel_harmgraph);
  return 0;
}

int Zorvek1_Harmonicos_Modo_Grafico_Timer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  // Zero-initialised and local to the tick, so nothing from an earlier tick is kept.
  EspectroFFT espectro{};
  Zorvek1_Refrescar(
      panel, control, TrasFallo::kParar,
      [&] {
        return Quorin_Zorvek1_LeerFFT(Puerto, Identidad & 0xFF, &espectro, Telefono, TCP_Puerto,
                                      IP);
      },
      [&] { Dibujar(panel, espectro); });
  return 0;
}

int Zorvek1_Terminar_Harmonicos_Grafico(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Cerrar_Panel(panel, HARMGRAPH_TIMER, panel_harmonicos);
  // Keeps a closed panel's handle from remaining in the variable.
  panel_harmgraph = 0;
  Zorvek1_Arrancar_Temporizador(panel_harmonicos, HARMONICOS_TIMER);
  return 0;
}
