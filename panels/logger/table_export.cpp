#include "panels/logger/table_export.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "meters/zorvek1/zorvek1_panels.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "services/texts/text_table.h"

CAObjHandle excel_aplicacion = 0;
CAObjHandle excel_libro = 0;
CAObjHandle excel_hoja = 0;

const char *const celdas_cabecera_historicos[36] = {
    "A1", "B1", "C1",  "D1",  "E1",  "F1",  "G1",  "H1",  "I1",  "J1",  "K1",  "L1",
    "M1", "N1", "O1",  "P1",  "Q1",  "R1",  "S1",  "T1",  "U1",  "V1",  "W1",  "X1",
    "Y1", "Z1", "AA1", "AB1", "AC1", "AD1", "AE1", "AF1", "AG1", "AH1", "AI1", "AJ1"};
const char *const celdas_cabecera_curva[11] = {"A1", "B1", "C1", "D1", "E1", "F1",
                                               "G1", "H1", "I1", "J1", "K1"};

namespace {

// Column captions are read into 64 bytes.
constexpr int kTamCabecera = 64;

constexpr int kBotonesHistoricos[] = {HISTORICOS_DESCARGAR, HISTORICOS_EXPORTAR, HISTORICOS_BORRAR,
                                      HISTORICOS_CERRAR};
constexpr int kBotonesCurva[] = {CURVA_CARGA_DESCARGAR, CURVA_CARGA_EXPORTAR, CURVA_CARGA_BORRAR,
                                 CURVA_CARGA_CERRAR};

void Soltar(CAObjHandle *handle) {
  CA_DiscardObjHandle(*handle);
  *handle = 0;
}

}  // namespace

void Zorvek1_Nombre_Exportacion(const char *prefijo, long ahora, char *nombre, int tam) {
  const auto t = static_cast<std::time_t>(ahora);
  std::tm local{};
  localtime_r(&t, &local);
  // Date and time from one reading of the clock, so an export at midnight is not named
  // with one day's date and the other's time.
  std::snprintf(nombre, static_cast<std::size_t>(tam), "%s%02d-%02d-%04d_%d_%d", prefijo,
                local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min);
}

namespace {

bool exportando = false;
std::deque<std::function<void()>> tras_exportacion;

// The panel's commands dimmed while the workbook is written, each given back its own state
// after (the load-curve panel keeps two of them dimmed without a choice).
class BotonesAtenuados {
 public:
  BotonesAtenuados(int panel, std::span<const int> botones) : panel_(panel), botones_(botones) {
    for (int b : botones_) {
      int atenuado = 0;
      GetCtrlAttribute(panel_, b, ATTR_DIMMED, &atenuado);
      antes_.push_back(atenuado);
      SetCtrlAttribute(panel_, b, ATTR_DIMMED, 1);
    }
  }
  ~BotonesAtenuados() {
    if (IsPanelLoaded(panel_) != 1) return;
    for (std::size_t i = 0; i < botones_.size(); ++i)
      SetCtrlAttribute(panel_, botones_[i], ATTR_DIMMED, antes_[i]);
  }

 private:
  int panel_;
  std::span<const int> botones_;
  std::vector<int> antes_;
};

// Writes the workbook while the window goes on.
int Guardar(const char *nombre) {
  int estado = ExcelRpt_WorkbookSaveStart(excel_libro, nombre, ExRConst_DefaultFileFormat);
  if (estado < 0) return estado;
  do {
    ProcessSystemEvents();
  } while (ExcelRpt_WorkbookSaveFinished(excel_libro, &estado) == 0);
  return estado;
}

void Exportar(int panel, const ExportacionTabla &e) {
  CAObjHandle aplicacion = 0;
  if (ExcelRpt_ApplicationNew(1, &aplicacion) < 0) {
    MessagePopup(kTituloErrorExcel, kMensajeErrorExcel);
    return;
  }
  // Each export takes a new set of objects; the set of an earlier export is released
  // first rather than left open for the rest of the program's life.
  Zorvek1_Liberar_Excel();
  excel_aplicacion = aplicacion;
  ExcelRpt_WorkbookNew(excel_aplicacion, &excel_libro);
  ExcelRpt_GetWorksheetFromIndex(excel_libro, 1, &excel_hoja);

  for (std::size_t i = 0; i < e.cabecera.size(); ++i) {
    char cabecera[kTamCabecera] = {};
    GetTableColumnLabel(panel, e.tabla, static_cast<int>(i) + 1, cabecera, sizeof cabecera);
    ExcelRpt_SetCellValue(excel_hoja, e.cabecera[i], ExRConst_dataString, cabecera);
  }
  int filas = 0;
  GetNumTableRows(panel, e.tabla, &filas);
  char rango[32];
  std::snprintf(rango, sizeof rango, "%s%d", e.rango, filas + 1);
  ExcelRpt_WriteDataFromTableControl(excel_hoja, rango, panel, e.tabla);

  char nombre[64];
  Zorvek1_Nombre_Exportacion(e.prefijo, static_cast<long>(CurrentClock().WallTime()), nombre,
                             sizeof nombre);
  const BotonesAtenuados atenuados(panel, e.botones);
  const int guardado = Guardar(nombre);
  if (guardado < 0) {
    char causa[128] = {};
    CA_GetAutomationErrorString(guardado, causa, sizeof causa);
    const std::string mensaje = std::string(nombre) + ":\n" + causa;
    MessagePopup(kTituloErrorExcel, mensaje.c_str());
    return;
  }
  int mostrado = 0;
  ExcelRpt_IsWorkbookShown(excel_libro, &mostrado);
  if (!mostrado) {
    // Without a spreadsheet program to show it, the operator is told where it went.
    char ruta[1024] = {};
    ExcelRpt_GetWorkbookPath(excel_libro, ruta, sizeof ruta);
    const std::string mensaje = std::string(Texto(kTextoLibroGuardadoComo)) + "\n" + ruta;
    MessagePopup(Texto(kTextoTituloLibroGuardado), mensaje.c_str());
  }
}

}  // namespace

void Zorvek1_Tras_Exportacion(std::function<void()> accion) {
  if (exportando) {
    tras_exportacion.push_back(std::move(accion));
    return;
  }
  accion();
}

void Zorvek1_Exportar_Tabla(int panel, const ExportacionTabla &e) {
  if (exportando) {
    // A second export of any panel waits for the first, whose handles it would release.
    Zorvek1_Tras_Exportacion([panel, e] {
      if (IsPanelLoaded(panel) == 1) Zorvek1_Exportar_Tabla(panel, e);
    });
    return;
  }
  exportando = true;
  Exportar(panel, e);
  exportando = false;
  while (!tras_exportacion.empty() && !exportando) {
    std::function<void()> accion = std::move(tras_exportacion.front());
    tras_exportacion.pop_front();
    accion();
  }
}

void Zorvek1_Liberar_Excel() {
  if (excel_hoja != 0) Soltar(&excel_hoja);
  if (excel_libro != 0) {
    ExcelRpt_WorkbookClose(excel_libro, 1);
    Soltar(&excel_libro);
  }
  if (excel_aplicacion != 0) {
    ExcelRpt_ApplicationQuit(excel_aplicacion);
    Soltar(&excel_aplicacion);
  }
}

int Zorvek1_Exportar_Historicos(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Exportar_Tabla(
      panel, {HISTORICOS_TABLA, celdas_cabecera_historicos, "A2:AJ", "XK1_", kBotonesHistoricos});
  return 0;
}

int Zorvek1_Exportar_Curva_Carga(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Exportar_Tabla(
      panel, {CURVA_CARGA_TABLA, celdas_cabecera_curva, "A2:K", "Zorvek1_", kBotonesCurva});
  return 0;
}
