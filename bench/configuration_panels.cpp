// One refresh and one save of each configuration panel against the simulated meter on
// loopback TCP, in both TCP framings, driven as the operator drives them (commits, timer
// ticks, the Yes of the question before the basic configuration's writes). The fixed
// waits (the link's 0.15 s holds, the 1.0 s pauses between writes) run on a virtual clock:
// the wall time reported is what the panel costs beyond them, the meter's own answer
// time included; `exchanges` and `fixed_waits_s` are per operation.
//
// Panels read once at opening (basic configuration, relays, inputs, versions) are timed
// opening and closing, and their read (and, where the panel's display step is its own
// function, the display) alone; BM_CargaPanel times an opening without the meter (the
// panel loaded from the panel file, shown and discarded).
//
//   bench_configuration_panels [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/panel_bench_support.h"
#include "bench/simulated_meter.h"
#include "link/live/link_state.h"
#include "meters/zorvek1/commands/configuration_commands.h"
#include "meters/zorvek1/commands/module_commands.h"
#include "meters/zorvek1/commands/zorvek1_records.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/inputs/inputs_panel.h"
#include "panels/relays/relays_panel.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"

namespace {

Medidor *medidor = nullptr;
VirtualClock reloj;
int principal = 0;

// Framing of the benchmark's argument: 0 Modbus TCP, 1 RTU frames over TCP.
bool EnlazarSegun(benchmark::State &state) {
  const bool rtu = state.range(0) == 1;
  state.SetLabel(rtu ? "RTU over TCP" : "Modbus TCP");
  return Enlazar(state, rtu ? 99 : 100, rtu ? medidor->PuertoRtuTcp() : medidor->PuertoTcp());
}

int Unico(int numero) {
  const std::vector<int> abiertos = UiTest_PanelsWithNumber(numero);
  return abiertos.size() == 1 ? abiertos[0] : 0;
}

// Commits `boton` of `llamante`: the panel of number `numero` it opened, 0 when none.
int Abrir(int llamante, int boton, int numero) {
  UiTest_Commit(llamante, boton);
  return Unico(numero);
}

void CerrarTodo() {
  for (int n = 2; n <= kNumPanels; ++n)
    for (int p : UiTest_PanelsWithNumber(n)) DiscardPanel(p);
  DisplayPanel(principal);
  ProcessSystemEvents();
  panelbench::BorrarPanelesDescartados();
}

// Runs `operacion` for as long as the benchmark asks, with its exchanges and fixed waits
// per run as counters; `operacion` returns false when the panel did not do its work.
void Medir(benchmark::State &state, const std::function<bool()> &operacion) {
  const double esperasAntes = reloj.TotalSlept();
  const int peticionesAntes = medidor->Peticiones();
  bool bien = true;
  for (auto _ : state) {
    if (!operacion()) {
      bien = false;
      break;
    }
  }
  if (!bien) state.SkipWithError("the panel did not complete the operation");
  const double n = static_cast<double>(state.iterations());
  state.counters["exchanges"] = (medidor->Peticiones() - peticionesAntes) / n;
  state.counters["fixed_waits_s"] = (reloj.TotalSlept() - esperasAntes) / n;
  UiTest_ClearPopups();
}

// The panel opened from `llamante` for as long as the benchmark runs, or skipped.
int Preparar(benchmark::State &state, int llamante, int boton, int numero) {
  if (llamante <= 0) {
    state.SkipWithError("the calling panel did not open");
    return 0;
  }
  const int panel = Abrir(llamante, boton, numero);
  if (panel <= 0) state.SkipWithError("the panel did not open");
  return panel;
}

int AbrirConfiguracion() {
  return Abrir(principal, PRINCIPAL_BOTON_CONFIGURACION, PANEL_CONFIGURACION);
}

// Opening (the panel loaded, its block read and shown) and closing again.
void AperturaYCierre(benchmark::State &state, int llamante, int boton, int numero, int cerrar) {
  Medir(state, [=] {
    const int panel = Abrir(llamante, boton, numero);
    if (panel <= 0) return false;
    UiTest_Commit(panel, cerrar);
    ProcessSystemEvents();
    panelbench::BorrarPanelesDescartados();
    return true;
  });
}

// ---- basic configuration -------------------------------------------------------------

void BM_Configuracion_Apertura(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  AperturaYCierre(state, principal, PRINCIPAL_BOTON_CONFIGURACION, PANEL_CONFIGURACION,
                  CONFIGURACION_CERRAR);
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

void BM_Configuracion_Guardar(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int panel = Preparar(state, principal, PRINCIPAL_BOTON_CONFIGURACION, PANEL_CONFIGURACION);
  if (panel > 0) {
    Medir(state, [panel] {
      UiTest_ScriptConfirm(1);
      return UiTest_Commit(panel, CONFIGURACION_VALIDAR) == 0;
    });
  }
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

// ---- relay outputs -------------------------------------------------------------------

void BM_Reles_Apertura(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int configuracion = AbrirConfiguracion();
  if (configuracion > 0)
    AperturaYCierre(state, configuracion, CONFIGURACION_BOTON_RELES, PANEL_RELES, RELES_CERRAR);
  else
    state.SkipWithError("the basic configuration did not open");
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

void BM_Reles_Guardar(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int panel = Preparar(state, AbrirConfiguracion(), CONFIGURACION_BOTON_RELES, PANEL_RELES);
  if (panel > 0) Medir(state, [panel] { return UiTest_Commit(panel, RELES_VALIDAR) == 0; });
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

// One output switched by the operator's toggle, on and off in turn.
void BM_Reles_Conmutar(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int panel = Preparar(state, AbrirConfiguracion(), CONFIGURACION_BOTON_RELES, PANEL_RELES);
  if (panel > 0) {
    int estado = 0;
    Medir(state, [panel, &estado] {
      estado = !estado;
      return UiTest_CommitValue(panel, RELES_DO1.estado, estado) == 0;
    });
  }
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

// ---- digital inputs ------------------------------------------------------------------

void BM_Entradas_Apertura(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int configuracion = AbrirConfiguracion();
  if (configuracion > 0)
    AperturaYCierre(state, configuracion, CONFIGURACION_BOTON_ENTRADAS, PANEL_INPUTS,
                    INPUTS_CERRAR);
  else
    state.SkipWithError("the basic configuration did not open");
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

void BM_Entradas_Guardar(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int panel =
      Preparar(state, AbrirConfiguracion(), CONFIGURACION_BOTON_ENTRADAS, PANEL_INPUTS);
  if (panel > 0) Medir(state, [panel] { return UiTest_Commit(panel, INPUTS_VALIDAR) == 0; });
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

// ---- the timer panels: one tick ------------------------------------------------------

void Tick(benchmark::State &state, int panel, int temporizador) {
  Medir(state, [panel, temporizador] {
    SetCtrlAttribute(panel, temporizador, ATTR_ENABLED, 1);
    UiTest_FireTimer(panel, temporizador);
    int encendido = 0;
    GetCtrlAttribute(panel, temporizador, ATTR_ENABLED, &encendido);
    return encendido == 1;  // a failed refresh leaves the timer off
  });
}

void BM_VistaEntradasSalidas_Refresco(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int panel = Preparar(state, principal, PRINCIPAL_BOTON_MODULOS, PANEL_MODULOS);
  if (panel > 0) Tick(state, panel, MODULOS_TIMER);
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

void BM_Eventos_Refresco(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int panel = Preparar(state, principal, PRINCIPAL_BOTON_EVENTOS, PANEL_EVENTOS);
  if (panel > 0) Tick(state, panel, EVENTOS_TIMER);
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

// ---- firmware versions ---------------------------------------------------------------

void BM_Versiones_Apertura(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  AperturaYCierre(state, principal, PRINCIPAL_BOTON_VERSION, PANEL_VERSION, VERSION_CERRAR);
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

// ---- Ethernet module: the one-shot timer's read, and the write ------------------------

void BM_Ethernet_Lectura(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int panel =
      Preparar(state, AbrirConfiguracion(), CONFIGURACION_BOTON_ETHERNET, PANEL_ETHERNET);
  if (panel > 0) {
    Medir(state, [panel] {
      SetCtrlAttribute(panel, ETHERNET_TIMER, ATTR_ENABLED, 1);
      UiTest_FireTimer(panel, ETHERNET_TIMER);
      int dimado = 1;
      GetCtrlAttribute(panel, ETHERNET_VALIDAR, ATTR_DIMMED, &dimado);
      return dimado == 0;  // validate opens once the module's values are shown
    });
  }
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

void BM_Ethernet_Guardar(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int panel =
      Preparar(state, AbrirConfiguracion(), CONFIGURACION_BOTON_ETHERNET, PANEL_ETHERNET);
  if (panel > 0 && UiTest_FireTimer(panel, ETHERNET_TIMER) == 1)
    Medir(state, [panel] { return UiTest_Commit(panel, ETHERNET_VALIDAR) == 0; });
  else
    state.SkipWithError("the module's first read failed");
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

// ---- the opening's read and display alone, on the panel already open ----------------

// The relay panel's opening without its load: the block read and shown.
void BM_Reles_LecturaYMuestra(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int panel = Preparar(state, AbrirConfiguracion(), CONFIGURACION_BOTON_RELES, PANEL_RELES);
  if (panel > 0) {
    Medir(state, [panel] {
      ConfigReles bloque{};
      if (Quorin_Zorvek1_LeerConfigRelesZorvek1(Puerto, Identidad & 0xFF, bloque.bytes, Telefono,
                                                TCP_Puerto, IP) != 1)
        return false;
      Zorvek1_Mostrar_Config_Reles(panel, bloque.bytes);
      return true;
    });
  }
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

void BM_Entradas_LecturaYMuestra(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  const int panel =
      Preparar(state, AbrirConfiguracion(), CONFIGURACION_BOTON_ENTRADAS, PANEL_INPUTS);
  if (panel > 0) {
    Medir(state, [panel] {
      ConfigEntradas bloque{};
      if (Quorin_Zorvek1_LeerConfigEntradas(Puerto, Identidad & 0xFF, bloque.bytes, Telefono,
                                            TCP_Puerto, IP) != 1)
        return false;
      Zorvek1_Mostrar_Config_Inputs(panel, bloque.bytes);
      return true;
    });
  }
  Quorin_Cerrar_Puerto(Puerto);
  CerrarTodo();
}

// The basic configuration's and the versions' display steps are the opener's own; their
// reads alone, so the opening minus the load and this leaves the display.
void BM_Configuracion_Lectura(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  Medir(state, [] {
    ConfiguracionBasica bloque{};
    return Quorin_Zorvek1_LeerConfiguracionBasica(Puerto, Identidad & 0xFF, bloque.bytes, Telefono,
                                                  TCP_Puerto, IP) == 1;
  });
  Quorin_Cerrar_Puerto(Puerto);
}

void BM_Versiones_Lectura(benchmark::State &state) {
  if (!EnlazarSegun(state)) return;
  Medir(state, [] {
    VersionesFirmware bloque{};
    return Quorin_Zorvek1_LeerVersionesFirmware(Puerto, Identidad & 0xFF, bloque.bytes, Telefono,
                                                TCP_Puerto, IP) == 1;
  });
  Quorin_Cerrar_Puerto(Puerto);
}

// ---- what an opening costs without the meter: the panel loaded, shown, discarded -----

void BM_CargaPanel(benchmark::State &state) {
  const int numero = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const int panel = LoadPanel(0, kPanelFile, numero);
    if (panel <= 0) {
      state.SkipWithError("the panel did not load");
      break;
    }
    HidePanel(principal);
    DisplayPanel(panel);
    DiscardPanel(panel);
    DisplayPanel(principal);
    ProcessSystemEvents();
    panelbench::BorrarPanelesDescartados();
  }
}

#define POR_ENLACE(bm) \
  BENCHMARK(bm)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0)

POR_ENLACE(BM_Configuracion_Apertura);
POR_ENLACE(BM_Configuracion_Guardar);
POR_ENLACE(BM_Reles_Apertura);
POR_ENLACE(BM_Reles_Guardar);
POR_ENLACE(BM_Reles_Conmutar);
POR_ENLACE(BM_Entradas_Apertura);
POR_ENLACE(BM_Entradas_Guardar);
POR_ENLACE(BM_VistaEntradasSalidas_Refresco);
POR_ENLACE(BM_Versiones_Apertura);
POR_ENLACE(BM_Ethernet_Lectura);
POR_ENLACE(BM_Ethernet_Guardar);
POR_ENLACE(BM_Eventos_Refresco);
POR_ENLACE(BM_Reles_LecturaYMuestra);
POR_ENLACE(BM_Entradas_LecturaYMuestra);
POR_ENLACE(BM_Configuracion_Lectura);
POR_ENLACE(BM_Versiones_Lectura);
BENCHMARK(BM_CargaPanel)
    ->Arg(PANEL_CONFIGURACION)
    ->Arg(PANEL_RELES)
    ->Arg(PANEL_INPUTS)
    ->Arg(PANEL_VERSION)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  principal = panelbench::IniciarPanelesGuiados(argc, argv);
  return CorrerConMedidor(principal, reloj, &medidor);
}
