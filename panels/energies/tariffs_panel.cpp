#include "link/live/link_state.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/energies/energies_panels.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/ui/ui.h"

namespace {

int panel_tarifas = 0;

// Each group is a total followed by tariffs 1 to 4; a group fills one column, its tariffs
// in rows 1 to 4 and its total in row 6 (row 5 keeps what the panel file puts there).
constexpr int kItemsPorGrupo = 5;
constexpr int kFilaTotal = 6;

void Mostrar(int panel, const ContadoresTarifas &datos) {
  for (int grupo = 0; grupo < 2; ++grupo) {
    const float *g = datos.valor + grupo * kItemsPorGrupo;
    SetTableCellVal(panel, TARIFAS_TABLA, {grupo + 1, kFilaTotal}, static_cast<double>(g[0]));
    for (int tarifa = 1; tarifa < kItemsPorGrupo; ++tarifa)
      SetTableCellVal(panel, TARIFAS_TABLA, {grupo + 1, tarifa}, static_cast<double>(g[tarifa]));
  }
}

}  // namespace

int Zorvek1_Visualizar_Tarifas(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  SetCtrlAttribute(panel_energias, ENERGIAS_TIMER, ATTR_ENABLED, 0);
  // The tariffs panel always returns to the energies panel, which keeps its own handle.
  int llamante = 0;
  panel_tarifas = Zorvek1_Abrir_Panel(panel, PANEL_TARIFAS, &llamante,
                                      Zorvek1_Poner_Etiquetas_Energias_TARIFAS);
  DisplayPanel(panel_tarifas);
  Zorvek1_Arrancar_Temporizador(panel_tarifas, TARIFAS_TIMER);
  return 0;
}

int Zorvek1_Tarifas_Visualizar_Timer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  ContadoresTarifas datos{};
  Zorvek1_Refrescar(
      panel, control, TrasFallo::kParar,
      [&] {
        return Quorin_Zorvek1_LeerContadoresTarifas(Puerto, Identidad & 0xFF, &datos, Telefono,
                                                    TCP_Puerto, IP);
      },
      [&] { Mostrar(panel, datos); });
  return 0;
}

int Zorvek1_Terminar_Tarifas(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Cerrar_Panel(panel, TARIFAS_TIMER, panel_energias);
  panel_tarifas = 0;
  // Even a refresh that a failed read had stopped starts again.
  Zorvek1_Arrancar_Temporizador(panel_energias, ENERGIAS_TIMER);
  return 0;
}
