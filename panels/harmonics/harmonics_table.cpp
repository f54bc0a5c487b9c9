/*
 * Fills three tables on the harmonics panel: distortion values in two of them and the spectrum in
 * the third. Opening starts the panel's timer, and each tick reads the distortion items and then
 * the spectrum, filling the tables only if both reads succeed. panel_harmonicos holds the panel's
 * handle while it is open, so that the graph panel can stop and restart this timer; closing resets
 * the handle to 0.
 */
#include "link/live/link_state.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/harmonics/harmonics_panels.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/ui/ui.h"

// The definition of the header's extern; it is 0 whenever the table panel is closed.
int panel_harmonicos = 0;

namespace {

// Three consecutive distortion items fill rows 1 to 3 of one table column.
struct ColumnaDistorsion {
  int tabla;
  int columna;
  // The index into thd.valor of the item for row 1; rows 2 and 3 take the next two items.
  int primerItem;
  // Each raw item is divided by this value before it is shown.
  double divisor;
};
// The six entries cover items 0 to 17 once each. For example, {VALORES, 2, 9, 1000.0} puts items
// 9, 10 and 11 in column 2, rows 1 to 3, so a raw value of 1234 shows as 1.234.
constexpr ColumnaDistorsion kColumnas[] = {
    {HARMONICOS_TABLA_THD, 1, 0, 100.0},     {HARMONICOS_TABLA_THD, 2, 3, 100.0},
    {HARMONICOS_TABLA_VALORES, 1, 6, 10.0},  {HARMONICOS_TABLA_VALORES, 2, 9, 1000.0},
    {HARMONICOS_TABLA_VALORES, 3, 12, 10.0}, {HARMONICOS_TABLA_VALORES, 4, 15, 1000.0},
};
constexpr int kFilasPorGrupo = 3;
// The spectrum's voltage rows go to table rows 1-3, its current rows to 6-8.
constexpr int kFilaTablaEspectro[kFilasEspectro] = {1, 2, 3, 6, 7, 8};

// Cells are addressed as {column, row} and counted from 1. Harmonic column h takes spectrum index
// h-1, and spectrum row k goes to kFilaTablaEspectro[k]; for example, k = 4 goes to table row 7.
void Mostrar(int panel, const HarmonicosTHD &thd, const EspectroFFT &espectro) {
  for (const ColumnaDistorsion &c : kColumnas)
    for (int fila = 1; fila <= kFilasPorGrupo; ++fila)
      SetTableCellVal(panel, c.tabla, {c.columna, fila},
                      static_cast<double>(thd.valor[c.primerItem + fila - 1]) / c.divisor);
  for (int k = 0; k < kFilasEspectro; ++k)
    for (int h = 1; h <= kArmonicosLeidos; ++h)
      SetTableCellVal(panel, HARMONICOS_TABLA_ESPECTRO, {h, kFilaTablaEspectro[k]},
                      static_cast<double>(espectro.fila[k][h - 1]) / kDivisorEspectro);
}

}  // namespace

int Zorvek1_Harmonicos(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  panel_harmonicos = Zorvek1_Abrir_Panel(panel, PANEL_HARMONICOS, &panel_anterior,
                                         Zorvek1_Poner_Etiquetas_HARMONICOS);
  Zorvek1_Arrancar_Temporizador(panel_harmonicos, HARMONICOS_TIMER);
  DisplayPanel(panel_harmonicos);
  return 0;
}

int Zorvek1_Harmonicos_Visualizar_Timer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  // Both buffers are local and zeroed, and the display lambda captures them by reference, so it
  // sees what the reads wrote.
  HarmonicosTHD thd{};
  EspectroFFT espectro{};
  Zorvek1_Refrescar(
      panel, control, TrasFallo::kParar,
      [&] {
        // Nothing of a tick shows unless both reads succeed.
        if (Quorin_Zorvek1_LeerHarmonicosTHD(Puerto, Identidad & 0xFF, &thd, Telefono, TCP_Puerto,
                                             IP) != 1)
          return -1;
        // The spectrum read's result becomes the tick's result once the distortion read has
        // succeeded.
        return Quorin_Zorvek1_LeerFFT(Puerto, Identidad & 0xFF, &espectro, Telefono, TCP_Puerto,
                                      IP);
      },
      [&] { Mostrar(panel, thd, espectro); });
  return 0;
}

int Zorvek1_Terminar_Harmonicos(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Cerrar_Panel(panel, HARMONICOS_TIMER, panel_anterior);
  // Tells the graph panel that no table panel is open any longer.
  panel_harmonicos = 0;
  return 0;
}

void RegisterHarmonicsCallbacks() {
  RegisterCtrlCallback("Zorvek1_Harmonicos", Zorvek1_Harmonicos);
  RegisterCtrlCallback("Zorvek1_Harmonicos_Visualizar_Timer", Zorvek1_Harmonicos_Visualizar_Timer);
  RegisterCtrlCallback("Zorvek1_Terminar_Harmonicos", Zorvek1_Terminar_Harmonicos);
  RegisterCtrlCallback("Zorvek1_Harmonicos_Modo_Grafico", Zorvek1_Harmonicos_Modo_Grafico);
  RegisterCtrlCallback("Zorvek1_Harmonicos_Modo_Grafico_Timer",
                       Zorvek1_Harmonicos_Modo_Grafico_Timer);
  RegisterCtrlCallback("Zorvek1_Terminar_Harmonicos_Grafico", Zorvek1_Terminar_Harmonicos_Grafico);
}
