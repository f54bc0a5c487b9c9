/*
 * Runs the load-curve panel, which is opened from its caller and returns to it on close. A
 * download first reads the module configuration, whose byte 9 is the recording interval in
 * minutes. It then fetches records by date range or by count, each addressed by month and by
 * interval index within that month. The file-level `descarga` state is shared by the passes, the
 * stop control and every close path. The download and export buttons stay dimmed until a choice is
 * ticked, and the check-box callbacks leave them alone while a download runs.
 */
#include "panels/logger/load_curve_download.h"

#include <algorithm>
#include <tuple>

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/module_commands.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/logger/download_loop.h"
#include "panels/logger/download_panel.h"
#include "panels/logger/load_curve_rows.h"
#include "panels/logger/table_export.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_table_rows.h"

namespace {

// The four command buttons handed with the stop control to the download state; the 4 is their
// count.
constexpr int kBotones[] = {CURVA_CARGA_DESCARGAR, CURVA_CARGA_EXPORTAR, CURVA_CARGA_BORRAR,
                            CURVA_CARGA_CERRAR};
// The download and export buttons: usable only once a choice is ticked.
constexpr int kBotonesEleccion[] = {CURVA_CARGA_DESCARGAR, CURVA_CARGA_EXPORTAR};
constexpr int kCamposNumero[] = {CURVA_CARGA_DIA_INICIO, CURVA_CARGA_MES_INICIO,
                                 CURVA_CARGA_HORA_INICIO, CURVA_CARGA_NUMERO};
constexpr int kCamposFecha[] = {CURVA_CARGA_DIA_DESDE,  CURVA_CARGA_MES_DESDE,
                                CURVA_CARGA_HORA_DESDE, CURVA_CARGA_DIA_HASTA,
                                CURVA_CARGA_MES_HASTA,  CURVA_CARGA_HORA_HASTA};

// Handle of the open panel, 0 while it is closed.
int panel_curva_carga = 0;
Descarga descarga{0, CURVA_CARGA_PARAR, kBotones, 4};

void Cerrar(int panel) {
  // A close during an export waits for the workbook, whose handles it releases.
  Zorvek1_Tras_Exportacion([panel] {
    // A queued close may find the panel already discarded.
    if (IsPanelLoaded(panel) != 1) return;
    Zorvek1_Liberar_Excel();
    DiscardPanel(panel);
    panel_curva_carga = 0;
    // Back to the panel that opened this one, as Zorvek1_Abrir_Panel recorded it.
    DisplayPanel(panel_anterior);
  });
}

int CierreVentana(int panel, int event, void *, int, int) {
  if (event == EVENT_CLOSE && Zorvek1_Pedir_Cierre(descarga)) Cerrar(panel);
  return 0;
}

int Marcado(int panel, int control) {
  int v = 0;
  // Yields 0 unless the read sets the value.
  GetCtrlVal(panel, control, &v);
  return v;
}

// A field's value held to its range whatever the control holds, so no negative or wrapped
// month or index is ever sent.
int Campo(int panel, int control, int minimo, int maximo) {
  // Starting at `minimo` makes a read that sets nothing give the lowest value.
  int v = minimo;
  GetCtrlVal(panel, control, &v);
  return std::clamp(v, minimo, maximo);
}

// The fields are ordered month, day, hour so the tuple comparison in PorFecha orders moments by
// time.
struct Momento {
  int mes, dia, hora;
};

Momento LeerMomento(int panel, int mes, int dia, int hora) {
  return {Campo(panel, mes, 1, 12), Campo(panel, dia, 1, 31), Campo(panel, hora, 0, 23)};
}

// One request for record *a of month `mes` (1 to 12), its row appended when it came.
void TraerUno(int panel, int mes, int *a, RegistroCurvaCarga &registro) {
  Zorvek1_Traer_Registro(
      descarga, a,
      [&](int indice) {
        // The request takes the month counted from 0, so months 1 to 12 go out as 0 to 11.
        return Quorin_Zorvek1_LecturaCurvaCarga(Puerto, Identidad & 0xFF, registro.bytes, mes - 1,
                                                indice, Telefono, TCP_Puerto, IP);
      },
      [&] {
        const FilaCurvaCarga fila = Zorvek1_Fila_Curva_Carga(registro.bytes);
        AppendTableRows(panel, CURVA_CARGA_TABLA, fila.data(), 1, kColumnasCurvaCarga);
      });
}

// The records of month `mes` from index *a while the pass runs and *a < fin.
void Pasada(int panel, int mes, int *a, int fin, RegistroCurvaCarga &registro) {
  while (descarga.corriendo && *a < fin && *a <= kIndiceMaximo) TraerUno(panel, mes, a, registro);
}

// Walks from the start moment to the end moment. Every month before the last is fetched from its
// index up to the month's limit, and each following month starts at index 0. The last month stops
// before the end index.
void PorFecha(int panel, int periodo) {
  Momento desde =
      LeerMomento(panel, CURVA_CARGA_MES_DESDE, CURVA_CARGA_DIA_DESDE, CURVA_CARGA_HORA_DESDE);
  const Momento hasta =
      LeerMomento(panel, CURVA_CARGA_MES_HASTA, CURVA_CARGA_DIA_HASTA, CURVA_CARGA_HORA_HASTA);
  // An empty or reversed range fetches nothing, so from here on the start month is never past the
  // end month.
  if (std::tie(desde.mes, desde.dia, desde.hora) >= std::tie(hasta.mes, hasta.dia, hasta.hora))
    return;
  // With a 15-minute interval, 44640 / 15 = 2976 records at most per month.
  const int limiteMes = kMinutosMes / periodo;
  // Day 2, hour 0 at 15 minutes gives index 1440 / 15 = 96.
  int a = Zorvek1_Indice_Curva_Carga(desde.dia, desde.hora, periodo);
  const int e = Zorvek1_Indice_Curva_Carga(hasta.dia, hasta.hora, periodo);
  RegistroCurvaCarga registro{};
  // A stop ends the pass of its month only; the range goes on with the next month.
  for (; desde.mes != hasta.mes && !Zorvek1_Descarga_Abandonada(descarga); ++desde.mes, a = 0) {
    // Each month's pass is started anew, so that a stop ends only one month.
    Zorvek1_Empezar_Pasada(descarga);
    Pasada(panel, desde.mes, &a, limiteMes, registro);
  }
  // An abandoned download also skips the last month.
  if (Zorvek1_Descarga_Abandonada(descarga)) return;
  Zorvek1_Empezar_Pasada(descarga);
  Pasada(panel, hasta.mes, &a, e, registro);
}

// Fetches up to the entered number of requests from the start moment, all within the start month,
// up to index 65535.
void PorNumero(int panel, int periodo) {
  const Momento inicio =
      LeerMomento(panel, CURVA_CARGA_MES_INICIO, CURVA_CARGA_DIA_INICIO, CURVA_CARGA_HORA_INICIO);
  // A count of 0 sends no request at all.
  int pendientes = Campo(panel, CURVA_CARGA_NUMERO, 0, kIndiceMaximo);
  int a = Zorvek1_Indice_Curva_Carga(inicio.dia, inicio.hora, periodo);
  RegistroCurvaCarga registro{};
  Zorvek1_Empezar_Pasada(descarga);
  // Every request counts against the number, one repeated after a time-out included.
  while (descarga.corriendo && pendientes > 0 && a <= kIndiceMaximo) {
    // Counted before the request, so a request that fails still uses up one of the number.
    --pendientes;
    TraerUno(panel, inicio.mes, &a, registro);
  }
}

// Download and export are usable only with a choice ticked.
void BotonesSegunEleccion(int panel) {
  const bool alguna =
      Marcado(panel, CURVA_CARGA_POR_FECHA) || Marcado(panel, CURVA_CARGA_POR_NUMERO);
  Zorvek1_Atenuar_Campos(panel, kBotonesEleccion, !alguna);
}

}  // namespace

// Opens the panel and records its caller in `panel_anterior`. On a failed open, the calling panel
// is shown again.
int Zorvek1_Curva_Carga(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const int propio = Zorvek1_Abrir_Panel(panel, PANEL_CURVA_CARGA, &panel_anterior, nullptr);
  if (propio < 0) {
    DisplayPanel(panel);
    return 0;
  }
  panel_curva_carga = propio;
  InstallPanelCallback(propio, CierreVentana, nullptr);
  Zorvek1_Preparar_Panel_Descarga(
      propio, {CURVA_CARGA_NUM_REGISTROS,
               {CURVA_CARGA_DIA_INICIO, CURVA_CARGA_DIA_DESDE, CURVA_CARGA_DIA_HASTA},
               {CURVA_CARGA_MES_INICIO, CURVA_CARGA_MES_DESDE, CURVA_CARGA_MES_HASTA},
               {0, 0, 0},
               {CURVA_CARGA_TEXTO_DESDE, CURVA_CARGA_TEXTO_INICIO},
               CURVA_CARGA_TEXTO_HASTA});
  // No choice is ticked yet at opening.
  Zorvek1_Atenuar_Campos(propio, kBotonesEleccion, true);
  DisplayPanel(propio);
  return 0;
}

int Zorvek1_Descargar_Curva_Carga(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT || !Zorvek1_Empezar_Descarga(descarga, panel)) return 0;
  ConfigModuloXK1 modulo{};
  if (Quorin_Zorvek1_LeerConfigModuloXK1(Puerto, Identidad & 0xFF, modulo.bytes, Telefono,
                                         TCP_Puerto, IP) == 1 &&
      modulo.bytes[9] != 0) {
    const int periodo = modulo.bytes[9];
    // The date choice wins if both boxes are ticked.
    if (Marcado(panel, CURVA_CARGA_POR_FECHA))
      PorFecha(panel, periodo);
    else if (Marcado(panel, CURVA_CARGA_POR_NUMERO))
      PorNumero(panel, periodo);
  }
  Zorvek1_Acabar_Descarga(descarga, Cerrar);
  // The panel may have been discarded while the download ran, so the buttons are reset only if it
  // is still loaded.
  if (IsPanelLoaded(panel) == 1) BotonesSegunEleccion(panel);
  return 0;
}

int Zorvek1_Curva_Carga_Cambiar_Regs(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const bool marcado = Marcado(panel, CURVA_CARGA_POR_NUMERO);
  Zorvek1_Atenuar_Campos(panel, kCamposNumero, !marcado);
  SetCtrlVal(panel, CURVA_CARGA_POR_FECHA, 0);
  Zorvek1_Atenuar_Campos(panel, kCamposFecha, true);
  // A running download keeps its buttons dimmed; its end sets them by the choice.
  if (!descarga.enCurso) BotonesSegunEleccion(panel);
  return 0;
}

int Zorvek1_Curva_Carga_Cambiar_Fecha(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const bool marcado = Marcado(panel, CURVA_CARGA_POR_FECHA);
  if (marcado) SetCtrlVal(panel, CURVA_CARGA_POR_NUMERO, 0);
  // The count fields stay dimmed either way, and the count box is cleared only when the date box
  // is ticked.
  Zorvek1_Atenuar_Campos(panel, kCamposNumero, true);
  Zorvek1_Atenuar_Campos(panel, kCamposFecha, !marcado);
  if (!descarga.enCurso) BotonesSegunEleccion(panel);
  return 0;
}

int Zorvek1_Terminar_Curva_Carga(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  if (Zorvek1_Pedir_Cierre(descarga)) Cerrar(panel);
  return 0;
}
