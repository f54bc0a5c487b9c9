/*
 * Runs the historic-records panel, which is opened from the logger-module panel and returns to it
 * on close. A download first reads the basic configuration for the two transformer ratios, then
 * asks for the records one by one, appending each one that arrives as a scaled table row. The
 * file-level `descarga` state is shared by the download, the stop control and every close path, so
 * a close is granted only through Zorvek1_Pedir_Cierre. Closing goes through
 * Zorvek1_Tras_Exportacion, so it never discards the panel under a running export.
 */
#include "panels/logger/historic_download.h"

#include <cstdlib>

#include "link/live/link_state.h"
#include "meters/zorvek1/commands/configuration_commands.h"
#include "meters/zorvek1/commands/module_commands.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/logger/download_loop.h"
#include "panels/logger/download_panel.h"
#include "panels/logger/historic_rows.h"
#include "panels/logger/table_export.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_table_rows.h"

namespace {

// The panel's four command buttons, handed with the stop control to the download state; the 4 in
// `descarga` matches their count.
constexpr int kBotones[] = {HISTORICOS_DESCARGAR, HISTORICOS_EXPORTAR, HISTORICOS_BORRAR,
                            HISTORICOS_CERRAR};
// Undimmed only while the count choice is ticked.
constexpr int kCamposNumero[] = {HISTORICOS_DIA_INICIO, HISTORICOS_MES_INICIO,
                                 HISTORICOS_ANIO_INICIO, HISTORICOS_NUMERO};
// Undimmed only while the date choice is ticked.
constexpr int kCamposFecha[] = {HISTORICOS_DIA_DESDE, HISTORICOS_MES_DESDE, HISTORICOS_ANIO_DESDE,
                                HISTORICOS_DIA_HASTA, HISTORICOS_MES_HASTA, HISTORICOS_ANIO_HASTA};
// Record numbers travel in 16 bits: record 65535 is the last any download asks for.
constexpr int kRegistrosDireccionables = 65536;

// Handle of the open panel, 0 while it is closed.
int panel_historicos = 0;
Descarga descarga{0, HISTORICOS_PARAR, kBotones, 4};

void Cerrar(int panel) {
  // A close during an export waits for the workbook, whose handles it releases.
  Zorvek1_Tras_Exportacion([panel] {
    // A queued close may run after the panel is already gone, so it checks again before releasing
    // anything.
    if (IsPanelLoaded(panel) != 1) return;
    Zorvek1_Liberar_Excel();
    DiscardPanel(panel);
    panel_historicos = 0;
    // Back to the logger-module panel that the opening hid.
    DisplayPanel(panel_modulo);
  });
}

int CierreVentana(int panel, int event, void *, int, int) {
  // The window's close box passes the same check as the close button.
  if (event == EVENT_CLOSE && Zorvek1_Pedir_Cierre(descarga)) Cerrar(panel);
  return 0;
}

// The full download, from record 0 up to the meter's count.
void DescargaCompleta(int panel, RatiosHistorico ratios) {
  NumRegistros guardados = 0;
  // With a failed count read, the limit becomes every addressable record. With a count of 120, the
  // loop asks for records 0 to 119.
  const int limite = Quorin_Zorvek1_LeerNumRegistros(Puerto, Identidad & 0xFF, &guardados, Telefono,
                                                     TCP_Puerto, IP) == 1
                         ? guardados
                         : kRegistrosDireccionables;
  RegistroHistorico registro{};
  int indice = 0;
  // Zorvek1_Traer_Registro moves `indice` itself; the loop ends on a stop or on reaching the
  // limit.
  while (descarga.corriendo && indice < limite) {
    Zorvek1_Traer_Registro(
        descarga, &indice,
        [&](int numero) {
          // Every request reuses the one `registro` buffer.
          return Quorin_Zorvek1_LecturaHistoricosXK1(Puerto, Identidad & 0xFF, registro.bytes,
                                                     numero, kRegistrosHistorico, Telefono,
                                                     TCP_Puerto, IP);
        },
        [&] {
          // Built and appended only in the arrival callback, so a failed request adds no row.
          const FilaHistorico fila = Zorvek1_Fila_Historico(registro.bytes, ratios);
          AppendTableRows(panel, HISTORICOS_TABLA, fila.data(), 1, kColumnasHistorico);
        });
  }
}

}  // namespace

int Zorvek1_Descarga_Registrador(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  const int propio = LoadPanel(0, kPanelFile, PANEL_HISTORICOS);
  // A failed load returns before the calling panel is hidden.
  if (propio < 0) return 0;  // the logger-module panel stays on screen
  HidePanel(panel);
  panel_historicos = propio;
  InstallPanelCallback(propio, CierreVentana, nullptr);
  Zorvek1_Preparar_Panel_Descarga(
      propio, {HISTORICOS_NUM_REGISTROS,
               {HISTORICOS_DIA_INICIO, HISTORICOS_DIA_DESDE, HISTORICOS_DIA_HASTA},
               {HISTORICOS_MES_INICIO, HISTORICOS_MES_DESDE, HISTORICOS_MES_HASTA},
               {HISTORICOS_ANIO_INICIO, HISTORICOS_ANIO_DESDE, HISTORICOS_ANIO_HASTA},
               {HISTORICOS_TEXTO_DESDE, HISTORICOS_TEXTO_INICIO},
               HISTORICOS_TEXTO_HASTA});
  DisplayPanel(propio);
  return 0;
}

int Zorvek1_Descargar_Historicos(int panel, int, int event, void *, int, int) {
  // When Zorvek1_Empezar_Download declines, nothing is read and nothing is ended.
  if (event != EVENT_COMMIT || !Zorvek1_Empezar_Descarga(descarga, panel)) return 0;
  ConfiguracionBasica configuracion{};
  // Rows scaled with ratios that were never read would look right and be wrong: without
  // the configuration nothing is fetched.
  if (Quorin_Zorvek1_LeerConfiguracionBasica(Puerto, Identidad & 0xFF, configuracion.bytes,
                                             Telefono, TCP_Puerto, IP) == 1) {
    const RatiosHistorico ratios = Zorvek1_Ratios_Historico(configuracion.bytes);
    int porNumero = 0, porFecha = 0;
    GetCtrlVal(panel, HISTORICOS_POR_NUMERO, &porNumero);
    GetCtrlVal(panel, HISTORICOS_POR_FECHA, &porFecha);
    // With neither choice ticked, the whole memory is downloaded.
    if (!porNumero && !porFecha) {
      DescargaCompleta(panel, ratios);
    } else if (porNumero) {
      RegistroHistorico registro{};
      Quorin_Zorvek1_LecturaHistoricosXK1(Puerto, Identidad & 0xFF, registro.bytes, 0, 2, Telefono,
                                          TCP_Puerto, IP);
    }
  }
  // Reached on every path after a successful start, including a failed configuration read.
  Zorvek1_Acabar_Descarga(descarga, Cerrar);
  return 0;
}

int Zorvek1_Historicos_Cambiar_Regs(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int marcado = 0;
  GetCtrlVal(panel, HISTORICOS_POR_NUMERO, &marcado);
  // The count fields follow the box, and the date choice is cleared with its fields dimmed.
  Zorvek1_Atenuar_Campos(panel, kCamposNumero, !marcado);
  SetCtrlVal(panel, HISTORICOS_POR_FECHA, 0);
  Zorvek1_Atenuar_Campos(panel, kCamposFecha, true);
  return 0;
}

int Zorvek1_Historicos_Cambiar_Fecha(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  int marcado = 0;
  GetCtrlVal(panel, HISTORICOS_POR_FECHA, &marcado);
  // The count fields stay dimmed either way, and the count box is cleared only when the date box
  // is ticked.
  Zorvek1_Atenuar_Campos(panel, kCamposNumero, true);
  if (marcado) SetCtrlVal(panel, HISTORICOS_POR_NUMERO, 0);
  Zorvek1_Atenuar_Campos(panel, kCamposFecha, !marcado);
  return 0;
}

int Zorvek1_Terminar_Historicos(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  if (Zorvek1_Pedir_Cierre(descarga)) Cerrar(panel);
  return 0;
}
