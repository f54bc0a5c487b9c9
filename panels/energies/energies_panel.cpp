/*
 * Shows the meter's energy and hour counters on each tick of ENERGIAS_TIMER and clears either kind
 * on request. panel_energias is exported because the tariffs panel stops this panel's timer while
 * it shows and restarts it when it closes. It is 0 whenever the energies panel is closed.
 */
#include <cmath>
#include <cstddef>

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/clear_commands.h"
#include "meters/zorvek1/commands/measurement_reads.h"
#include "meters/zorvek1/labels/label_setters.h"
#include "meters/common/label_steps.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/energies/energies_panels.h"
#include "panels/navigation/clear_sequence.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

int panel_energias = 0;

namespace {

// The energy counters are items 0 to 8 and 11 to 19 of the record; 9, 10, 20 and 21 count
// hours.
constexpr int kContadoresPorGrupo = 9;
// Each group of the record holds 9 energy counters and then 2 hour counters, 11 items in all.
constexpr int kItemsPorGrupo = 11;
static_assert(ENERGIAS_CONTADORES.size() == 2 * kContadoresPorGrupo);

void Mostrar(int panel, const EnergiasTiempos &datos) {
  for (std::size_t k = 0; k < ENERGIAS_CONTADORES.size(); ++k) {
    // Control k maps to the k-th energy item, skipping the hour items. For example, k = 8 gives
    // item 8, k = 9 gives 11, and k = 17 gives 19.
    const std::size_t item = k / kContadoresPorGrupo * kItemsPorGrupo + k % kContadoresPorGrupo;
    SetCtrlVal(panel, ENERGIAS_CONTADORES[k], datos.valor[item]);
  }
  for (const ControlesContadorHoras &c : ENERGIAS_HORAS) {
    // Each hour counter fills two controls, the whole hours and the minutes.
    const HorasMinutos t = Zorvek1_Horas_Minutos(datos.valor[c.item]);
    SetCtrlVal(panel, c.horas, t.horas);
    SetCtrlVal(panel, c.minutos, t.minutos);
  }
}

}  // namespace

// fmod keeps the sign of its first argument, so the hours come out whole. For example, 7530 s
// gives 2 hours and 5.5 minutes, and -3700 s gives -1 hour and about -1.67 minutes.
HorasMinutos Zorvek1_Horas_Minutos(double segundos) {
  const double resto = std::fmod(segundos, 3600.0);
  return {(segundos - resto) / 3600.0, resto / 60.0};
}

int Zorvek1_Energias(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  panel_energias =
      Zorvek1_Abrir_Panel(panel, PANEL_ENERGIAS, &panel_anterior, Zorvek1_Poner_Etiquetas_ENERGIAS);
  DisplayPanel(panel_energias);
  Zorvek1_Arrancar_Temporizador(panel_energias, ENERGIAS_TIMER);
  return 0;
}

int Zorvek1_Actualizar_Energia_Timer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  EnergiasTiempos datos{};
  Zorvek1_Refrescar(
      panel, control, TrasFallo::kParar,
      [&] {
        return Quorin_Zorvek1_LeerEnergias_Tiempos(Puerto, Identidad & 0xFF, &datos, Telefono,
                                                   TCP_Puerto, IP);
      },
      [&] { Mostrar(panel, datos); });
  return 0;
}

int Zorvek1_Borrar_Contadores_Energia(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  // Both clears go through Zorvek1_Secuencia_Borrado with this panel's timer; only the title, the
  // message and the clear command differ.
  Zorvek1_Secuencia_Borrado(panel_energias, ENERGIAS_TIMER, Texto(15), Texto(85),
                            Quorin_Zorvek1_BorrarContadoresEnergia);
  return 0;
}

int Zorvek1_Borrar_Contadores_Horas(int, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  char titulo[kLabelTextSize];
  ComposeLabelText(titulo, "%s. RESET %s", Texto(15), Texto(394));
  Zorvek1_Secuencia_Borrado(panel_energias, ENERGIAS_TIMER, titulo, Texto(151),
                            Quorin_Zorvek1_BorrarCuentaHoras);
  return 0;
}

int Zorvek1_Terminar_Energias(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Cerrar_Panel(panel, ENERGIAS_TIMER, panel_anterior);
  panel_energias = 0;
  return 0;
}

// Also binds the tariffs panel's three callbacks, which share this file's header.
void RegisterEnergiesCallbacks() {
  RegisterCtrlCallback("Zorvek1_Energias", Zorvek1_Energias);
  RegisterCtrlCallback("Zorvek1_Actualizar_Energia_Timer", Zorvek1_Actualizar_Energia_Timer);
  RegisterCtrlCallback("Zorvek1_Borrar_Contadores_Energia", Zorvek1_Borrar_Contadores_Energia);
  RegisterCtrlCallback("Zorvek1_Borrar_Contadores_Horas", Zorvek1_Borrar_Contadores_Horas);
  RegisterCtrlCallback("Zorvek1_Terminar_Energias", Zorvek1_Terminar_Energias);
  RegisterCtrlCallback("Zorvek1_Visualizar_Tarifas", Zorvek1_Visualizar_Tarifas);
  RegisterCtrlCallback("Zorvek1_Tarifas_Visualizar_Timer", Zorvek1_Tarifas_Visualizar_Timer);
  RegisterCtrlCallback("Zorvek1_Terminar_Tarifas", Zorvek1_Terminar_Tarifas);
}
