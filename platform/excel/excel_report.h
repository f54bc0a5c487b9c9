// The workbook report instrument: a spreadsheet application, its workbooks and their
// sheets behind automation handles. Workbooks live in memory and are written as .xlsx
// files into the user's documents folder; a visible application shows each saved workbook
// in the desktop's spreadsheet program.
//
// Every operation returns 0 or a negative status; CA_GetAutomationErrorString explains a
// status. A handle is released with CA_DiscardObjHandle; releasing a sheet or a workbook
// handle does not close the workbook.
#pragma once

#include <cstddef>

using CAObjHandle = int;

// Value types of ExcelRpt_SetCellValue.
inline constexpr int ExRConst_dataString = 1;
inline constexpr int ExRConst_dataDouble = 2;
// File format of ExcelRpt_WorkbookSave: the instrument's own (.xlsx).
inline constexpr int ExRConst_DefaultFileFormat = 0;

enum ExcelRptStatus : int {
  EXCELRPT_OK = 0,
  EXCELRPT_BAD_HANDLE = -1,     // not a handle of the right kind, or already released
  EXCELRPT_BAD_ARGUMENT = -2,   // a cell name, range, index or value type that is not valid
  EXCELRPT_NO_FOLDER = -3,      // the documents folder cannot be made or written
  EXCELRPT_WRITE_FAILED = -4,   // the workbook file could not be written
  EXCELRPT_BAD_FILE_NAME = -5,  // a file name with a folder in it
  EXCELRPT_CLOSED = -6,         // the workbook was closed or its application quit
};

// Starts an application; a visible one shows the workbooks it saves. On failure the
// handle is not written.
int ExcelRpt_ApplicationNew(int makeVisible, CAObjHandle *application);
int ExcelRpt_WorkbookNew(CAObjHandle application, CAObjHandle *workbook);
// Sheets are numbered from 1; a new workbook has one.
int ExcelRpt_GetWorksheetFromIndex(CAObjHandle workbook, int index, CAObjHandle *worksheet);
// `cell` names one cell ("A1", "AJ1"). The value is a text (ExRConst_dataString) or a
// number (ExRConst_dataDouble); NaN and infinities leave the cell empty.
int ExcelRpt_SetCellValue(CAObjHandle worksheet, const char *cell, int valueType, const char *text);
int ExcelRpt_SetCellValue(CAObjHandle worksheet, const char *cell, int valueType, double value);
// Copies the cells of a table control row by row into `range` ("A2:AJ151"), from the
// range's first cell; numbers stay numbers. Table rows or columns beyond the range are
// left out; an empty range ("A2:AJ1") copies nothing. The cells are taken as they are now
// and shared with the table, not copied: the sheet keeps them whatever the table does.
int ExcelRpt_WriteDataFromTableControl(CAObjHandle worksheet, const char *range, int panel,
                                       int control);
// Saves under `fileName` (no folder, no extension) in the documents folder. A first save
// never replaces an existing file: " (2)", " (3)", ... is added to the name until it is
// free. Later saves of the same workbook under the same name rewrite its own file. Waits
// for the save and for the desktop's answer, as ExcelRpt_WorkbookSaveFinished says.
int ExcelRpt_WorkbookSave(CAObjHandle workbook, const char *fileName, int fileFormat);
// The same save, made in the background: returns at once (0, or the status of a save that
// cannot start). ExcelRpt_WorkbookSaveFinished then gives 1 with the save's status once it
// has ended and, for a first save of a visible application, once the desktop's opener has
// answered whether it showed the workbook (a few seconds at most); 0 until then. Every
// other operation on the workbook waits for the save to end, but not for the opener. The
// save reads the workbook as it was when it started, and the table cells it shares.
int ExcelRpt_WorkbookSaveStart(CAObjHandle workbook, const char *fileName, int fileFormat);
int ExcelRpt_WorkbookSaveFinished(CAObjHandle workbook, int *status);
// Whether the first save of the workbook was shown in the desktop's spreadsheet program:
// 1 only when the desktop's opener ended with success; 0 with no desktop session, an
// opener that failed or has not answered, or an application not visible.
int ExcelRpt_IsWorkbookShown(CAObjHandle workbook, int *shown);
// Closes the workbook; with saveChanges it is saved again first, but only when it changed
// since its last save (the operator may have edited the file meanwhile).
int ExcelRpt_WorkbookClose(CAObjHandle workbook, int saveChanges);
// Quits the application; workbooks it still holds are closed without saving.
int ExcelRpt_ApplicationQuit(CAObjHandle application);
int CA_DiscardObjHandle(CAObjHandle handle);
// The text of a status, copied bounded and always ended.
int CA_GetAutomationErrorString(int status, char *text, std::size_t size);

// The full path of the workbook's last save ("" before the first).
int ExcelRpt_GetWorkbookPath(CAObjHandle workbook, char *path, std::size_t size);
// The folder workbooks are saved in: $ZORVEK_DOCUMENTS_DIR when set, else the desktop's
// documents folder (XDG), else the home folder.
int ExcelRpt_GetDocumentsFolder(char *path, std::size_t size);
// Handles held now (for tests and checks).
int ExcelRpt_CountHandles();
