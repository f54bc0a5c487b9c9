// Export of a download table to a new workbook: the column captions in row 1, the rows
// from row 2, saved under a prefix with today's date and the time. The workbook stays with
// the operator until the download panel closes.
#pragma once

#include <functional>
#include <span>

#include "platform/excel/excel_report.h"

// The application, workbook and first sheet of the last export; 0 when nothing is held.
// Both download panels share them.
extern CAObjHandle excel_aplicacion;
extern CAObjHandle excel_libro;
extern CAObjHandle excel_hoja;

extern const char *const celdas_cabecera_historicos[36];
extern const char *const celdas_cabecera_curva[11];

struct ExportacionTabla {
  int tabla;                              // the table control
  std::span<const char *const> cabecera;  // one header cell name per column
  const char *rango;                      // the body range without its last row: "A2:AJ"
  const char *prefijo;                    // of the file name
  std::span<const int> botones;           // the panel's commands, dimmed while it runs
};

inline constexpr const char *kTituloErrorExcel = "Error:  Microsoft Excel Automation";
// Texts of the message that names a workbook not shown: its title, and the words before
// the workbook's full path, which follows on a line of its own.
inline constexpr int kTextoTituloLibroGuardado = 431;
inline constexpr int kTextoLibroGuardadoComo = 432;
inline constexpr const char *kMensajeErrorExcel =
    "An error occurred trying to launch Excel through its automation interface.\n\n"
    "Ensure that Excel is installed and that you can launch it manually.";

// The workbook is written in the background while the window goes on, the panel's command
// buttons dimmed and the table's cells shared with the sheet as they were at the start; an
// export asked for meanwhile runs once it has ended. A workbook that cannot be shown in
// the desktop's spreadsheet program is named with its full path in a message.
void Zorvek1_Exportar_Tabla(int panel, const ExportacionTabla &exportacion);
// Runs `accion` now, or once the export in hand has ended (a close of its panel waits for
// the workbook, whose handles it releases).
void Zorvek1_Tras_Exportacion(std::function<void()> accion);
// Closes the workbook of the last export (saving it only when it changed since its save),
// quits the application and releases the three handles.
void Zorvek1_Liberar_Excel();

// The file name of an export at `ahora` (local time): prefix, mm-dd-yyyy, hour and minute
// without leading zeros: "XK1_12-14-2026_9_5".
void Zorvek1_Nombre_Exportacion(const char *prefijo, long ahora, char *nombre, int tam);

// Export callbacks of the two download panels.
int Zorvek1_Exportar_Historicos(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
int Zorvek1_Exportar_Curva_Carga(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
