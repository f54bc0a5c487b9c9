#include "panels/logger/table_export.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "meters/zorvek1/zorvek1_panels.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"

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

void Zorvek1_Exportar_Tabla(int panel, const ExportacionTabla &e) {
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
  const int guardado = ExcelRpt_WorkbookSave(excel_libro, nombre, ExRConst_DefaultFileFormat);
  if (guardado < 0) {
    char causa[128] = {};
    CA_GetAutomationErrorString(guardado, causa, sizeof causa);
    const std::string mensaje = std::string(nombre) + ":\n" + causa;
    MessagePopup(kTituloErrorExcel, mensaje.c_str());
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
  Zorvek1_Exportar_Tabla(panel, {HISTORICOS_TABLA, celdas_cabecera_historicos, "A2:AJ", "XK1_"});
  return 0;
}

int Zorvek1_Exportar_Curva_Carga(int panel, int, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  Zorvek1_Exportar_Tabla(panel, {CURVA_CARGA_TABLA, celdas_cabecera_curva, "A2:K", "Zorvek1_"});
  return 0;
}
