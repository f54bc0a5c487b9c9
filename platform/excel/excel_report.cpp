#include "platform/excel/excel_report.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/excel/desktop_places.h"
#include "platform/excel/sheet_cells.h"
#include "platform/excel/sheet_xlsx.h"
#include "platform/files/exclusive_create.h"
#include "platform/modules/xlsx_writer_module.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_table_rows.h"
#include "platform/ui/ui_table_store.h"

namespace {

using excel::CellRef;
using excel::Sheet;

struct Application {
  bool visible = false;
  bool quit = false;
};

// One save, everything it needs and gives in itself: the worker that runs it touches
// nothing else. The folder and the writer are found on the UI thread beforehand; the
// workbook's sheet is lent to the save and given back when it has ended.
struct SaveJob {
  Sheet sheet;
  std::string folder;
  std::string name;
  std::string ownPath;  // the workbook's own file, rewritten in one step; "" for a new file
  ZkXlsxWrite writer = nullptr;
  int status = EXCELRPT_OK;
  std::string path;  // where it went
  std::atomic<bool> done{false};
};

struct Workbook {
  std::shared_ptr<Application> application;
  std::vector<Sheet> sheets = std::vector<Sheet>(1);
  bool open = true;
  bool changed = true;    // since the last save
  std::string savedName;  // the name asked for at the last save
  std::string path;       // where that save went
  int saveStatus = EXCELRPT_OK;
  // A save in the background, which holds sheet 1 until it is joined; every operation on
  // the workbook joins it first.
  std::unique_ptr<SaveJob> job;
  std::thread saver;
  bool showWhenSaved = false;
  excel::DesktopShowing showing;  // of the first save, until the opener has answered

  Workbook() = default;
  Workbook(const Workbook &) = delete;
  Workbook &operator=(const Workbook &) = delete;
  ~Workbook() {
    if (saver.joinable()) saver.join();
  }
};

struct Object {
  enum Kind { kApplication, kWorkbook, kWorksheet } kind;
  std::shared_ptr<Application> application;
  std::shared_ptr<Workbook> workbook;
  int sheet = 0;
};

std::string Candidate(const std::string &folder, const std::string &name, int counter) {
  std::string file = folder + "/" + name;
  if (counter > 1) file += " (" + std::to_string(counter) + ")";
  return file + ".xlsx";
}

// Writes into a temporary file of the folder, then gives it its name: a workbook's own
// file is replaced in one step; a new file takes the first free name, and no earlier file
// is ever replaced, even by a race, on any file system.
void RunSave(SaveJob &job) {
  if (!excel::FolderUsable(job.folder)) {
    job.status = EXCELRPT_NO_FOLDER;
    return;
  }
  std::string temporary = job.folder + "/.workbook-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    job.status = EXCELRPT_WRITE_FAILED;
    return;
  }
  close(fd);
  job.status = excel::WriteXlsx(job.sheet, temporary, job.writer);
  if (job.status == EXCELRPT_OK) {
    if (!job.ownPath.empty()) {
      job.path = job.ownPath;
      if (std::rename(temporary.c_str(), job.path.c_str()) != 0) job.status = EXCELRPT_WRITE_FAILED;
    } else {
      const auto candidate = [&](int counter) { return Candidate(job.folder, job.name, counter); };
      if (!PlaceUnderFreeName(temporary, candidate, 999, &job.path))
        job.status = EXCELRPT_WRITE_FAILED;
    }
  }
  unlink(temporary.c_str());
}

// The save of `book` under `name`, the workbook's sheet lent to it.
std::unique_ptr<SaveJob> NewSave(Workbook &book, const std::string &name) {
  auto job = std::make_unique<SaveJob>();
  job->folder = excel::DocumentsFolder();
  job->name = name;
  if (!book.path.empty() && name == book.savedName) job->ownPath = book.path;
  job->writer = modules::XlsxWriter();
  job->sheet = std::move(book.sheets[0]);
  return job;
}

// Gives the workbook its sheet back and takes the save's result.
int TakeResult(Workbook &book, SaveJob &job) {
  book.sheets[0] = std::move(job.sheet);
  book.saveStatus = job.status;
  if (job.status == EXCELRPT_OK) {
    book.path = job.path;
    book.savedName = job.name;
    book.changed = false;
  }
  return job.status;
}

// Waits for a save in the background to end and takes its result, starting the desktop's
// opener on a first save to be shown; returns that result. The opener's answer is not
// waited for.
int Settle(Workbook &book) {
  if (!book.saver.joinable()) return book.saveStatus;
  book.saver.join();
  TakeResult(book, *book.job);
  book.job.reset();
  if (book.saveStatus == EXCELRPT_OK && book.showWhenSaved)
    book.showing = excel::DesktopShowing::Start(book.path);
  book.showWhenSaved = false;
  return book.saveStatus;
}

std::map<CAObjHandle, Object> &Objects() {
  static std::map<CAObjHandle, Object> objects;
  return objects;
}

CAObjHandle Keep(Object object) {
  static CAObjHandle next = 0;
  Objects().emplace(++next, std::move(object));
  return next;
}

// The object, with any save of its workbook in the background ended first.
Object *Find(CAObjHandle handle, Object::Kind kind) {
  auto it = Objects().find(handle);
  if (it == Objects().end() || it->second.kind != kind) return nullptr;
  if (it->second.workbook) Settle(*it->second.workbook);
  return &it->second;
}

bool Usable(const Workbook &book) { return book.open && !book.application->quit; }

// The sheet behind a worksheet handle, or nullptr with the status in *status.
Sheet *SheetOf(CAObjHandle worksheet, Workbook **book, int *status) {
  Object *o = Find(worksheet, Object::kWorksheet);
  if (!o) {
    *status = EXCELRPT_BAD_HANDLE;
    return nullptr;
  }
  if (!Usable(*o->workbook)) {
    *status = EXCELRPT_CLOSED;
    return nullptr;
  }
  *book = o->workbook.get();
  *status = EXCELRPT_OK;
  return &o->workbook->sheets[static_cast<std::size_t>(o->sheet)];
}

}  // namespace

int ExcelRpt_ApplicationNew(int makeVisible, CAObjHandle *application) {
  if (!application) return EXCELRPT_BAD_ARGUMENT;
  // Nothing could ever be saved without the folder: the application does not start.
  if (!excel::FolderUsable(excel::DocumentsFolder())) return EXCELRPT_NO_FOLDER;
  auto app = std::make_shared<Application>();
  app->visible = makeVisible != 0;
  *application = Keep({Object::kApplication, app, nullptr, 0});
  return EXCELRPT_OK;
}

int ExcelRpt_WorkbookNew(CAObjHandle application, CAObjHandle *workbook) {
  Object *o = Find(application, Object::kApplication);
  if (!o) return EXCELRPT_BAD_HANDLE;
  if (o->application->quit) return EXCELRPT_CLOSED;
  if (!workbook) return EXCELRPT_BAD_ARGUMENT;
  auto book = std::make_shared<Workbook>();
  book->application = o->application;
  *workbook = Keep({Object::kWorkbook, o->application, book, 0});
  return EXCELRPT_OK;
}

int ExcelRpt_GetWorksheetFromIndex(CAObjHandle workbook, int index, CAObjHandle *worksheet) {
  Object *o = Find(workbook, Object::kWorkbook);
  if (!o) return EXCELRPT_BAD_HANDLE;
  if (!Usable(*o->workbook)) return EXCELRPT_CLOSED;
  if (!worksheet || index < 1 || index > static_cast<int>(o->workbook->sheets.size()))
    return EXCELRPT_BAD_ARGUMENT;
  *worksheet = Keep({Object::kWorksheet, o->application, o->workbook, index - 1});
  return EXCELRPT_OK;
}

int ExcelRpt_SetCellValue(CAObjHandle worksheet, const char *cell, int valueType,
                          const char *text) {
  int status;
  Workbook *book = nullptr;
  Sheet *sheet = SheetOf(worksheet, &book, &status);
  if (!sheet) return status;
  CellRef at;
  if (valueType != ExRConst_dataString || !text || !excel::ParseCell(cell, &at))
    return EXCELRPT_BAD_ARGUMENT;
  sheet->SetText(at, text);
  book->changed = true;
  return EXCELRPT_OK;
}

int ExcelRpt_SetCellValue(CAObjHandle worksheet, const char *cell, int valueType, double value) {
  int status;
  Workbook *book = nullptr;
  Sheet *sheet = SheetOf(worksheet, &book, &status);
  if (!sheet) return status;
  CellRef at;
  if (valueType != ExRConst_dataDouble || !excel::ParseCell(cell, &at))
    return EXCELRPT_BAD_ARGUMENT;
  sheet->SetNumber(at, value);
  book->changed = true;
  return EXCELRPT_OK;
}

int ExcelRpt_WriteDataFromTableControl(CAObjHandle worksheet, const char *range, int panel,
                                       int control) {
  int status;
  Workbook *book = nullptr;
  Sheet *sheet = SheetOf(worksheet, &book, &status);
  if (!sheet) return status;
  CellRef first, last;
  if (!excel::ParseRange(range, &first, &last) || last.column < first.column)
    return EXCELRPT_BAD_ARGUMENT;
  book->changed = true;
  ui::TableSnapshot cells;
  if (GetTableSnapshot(panel, control, &cells) != 0) return EXCELRPT_BAD_ARGUMENT;
  // The table's cells as they are now, shared with the table rather than copied.
  sheet->AddTable(first, last.row - first.row + 1, last.column - first.column + 1,
                  std::move(cells));
  return EXCELRPT_OK;
}

int ExcelRpt_WorkbookSaveStart(CAObjHandle workbook, const char *fileName, int fileFormat) {
  Object *o = Find(workbook, Object::kWorkbook);
  if (!o) return EXCELRPT_BAD_HANDLE;
  if (!Usable(*o->workbook)) return EXCELRPT_CLOSED;
  if (fileFormat != ExRConst_DefaultFileFormat || !fileName) return EXCELRPT_BAD_ARGUMENT;
  const std::string name = fileName;
  // A name is a name in the documents folder: it never leads anywhere else.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." ||
      name[0] == '.')
    return EXCELRPT_BAD_FILE_NAME;
  Workbook &book = *o->workbook;
  book.job = NewSave(book, name);
  book.showWhenSaved = book.path.empty() && o->application->visible;
  // The worker has its job and nothing else: the sheet, the table cells it shares, the
  // folder and the writer.
  book.saver = std::thread([job = book.job.get()] {
    RunSave(*job);
    job->done.store(true, std::memory_order_release);
  });
  return EXCELRPT_OK;
}

int ExcelRpt_WorkbookSaveFinished(CAObjHandle workbook, int *status) {
  auto it = Objects().find(workbook);
  if (it == Objects().end() || it->second.kind != Object::kWorkbook) return EXCELRPT_BAD_HANDLE;
  Workbook &book = *it->second.workbook;
  if (book.saver.joinable() && !book.job->done.load(std::memory_order_acquire)) return 0;
  const int result = Settle(book);
  if (!book.showing.Answered()) return 0;
  if (status) *status = result;
  return 1;
}

int ExcelRpt_WorkbookSave(CAObjHandle workbook, const char *fileName, int fileFormat) {
  const int started = ExcelRpt_WorkbookSaveStart(workbook, fileName, fileFormat);
  if (started != EXCELRPT_OK) return started;
  Object *o = Find(workbook, Object::kWorkbook);  // waits for the save
  if (!o) return EXCELRPT_BAD_HANDLE;
  while (!o->workbook->showing.Answered(100)) {
  }
  return o->workbook->saveStatus;
}

int ExcelRpt_IsWorkbookShown(CAObjHandle workbook, int *shown) {
  Object *o = Find(workbook, Object::kWorkbook);
  if (!o) return EXCELRPT_BAD_HANDLE;
  if (!shown) return EXCELRPT_BAD_ARGUMENT;
  // Not shown while the opener has not answered yet.
  *shown = o->workbook->showing.Answered() && o->workbook->showing.Shown() ? 1 : 0;
  return EXCELRPT_OK;
}

int ExcelRpt_WorkbookClose(CAObjHandle workbook, int saveChanges) {
  Object *o = Find(workbook, Object::kWorkbook);
  if (!o) return EXCELRPT_BAD_HANDLE;
  Workbook &book = *o->workbook;
  if (!Usable(book)) return EXCELRPT_CLOSED;
  int status = EXCELRPT_OK;
  // A workbook never saved has no name to save under; one unchanged since its save is
  // left as the operator may have edited it in the spreadsheet program.
  if (saveChanges && book.changed && !book.savedName.empty()) {
    const std::unique_ptr<SaveJob> job = NewSave(book, book.savedName);
    RunSave(*job);
    status = TakeResult(book, *job);
  }
  book.open = false;
  book.sheets.clear();
  return status;
}

int ExcelRpt_ApplicationQuit(CAObjHandle application) {
  Object *o = Find(application, Object::kApplication);
  if (!o) return EXCELRPT_BAD_HANDLE;
  o->application->quit = true;
  for (auto &[handle, object] : Objects())
    if (object.workbook && object.application == o->application) {
      Settle(*object.workbook);
      object.workbook->sheets.clear();
    }
  return EXCELRPT_OK;
}

int CA_DiscardObjHandle(CAObjHandle handle) {
  auto it = Objects().find(handle);
  if (it == Objects().end()) return EXCELRPT_BAD_HANDLE;
  if (it->second.workbook) Settle(*it->second.workbook);
  Objects().erase(it);
  return EXCELRPT_OK;
}

int CA_GetAutomationErrorString(int status, char *text, std::size_t size) {
  if (!text || size == 0) return EXCELRPT_BAD_ARGUMENT;
  const char *message = "Unknown error.";
  switch (status) {
    case EXCELRPT_OK:
      message = "No error.";
      break;
    case EXCELRPT_BAD_HANDLE:
      message = "The object handle is not valid.";
      break;
    case EXCELRPT_BAD_ARGUMENT:
      message = "A cell, range or value is not valid.";
      break;
    case EXCELRPT_NO_FOLDER:
      message = "The documents folder cannot be created or written.";
      break;
    case EXCELRPT_WRITE_FAILED:
      message = "The workbook file could not be written.";
      break;
    case EXCELRPT_BAD_FILE_NAME:
      message = "The file name is not valid.";
      break;
    case EXCELRPT_CLOSED:
      message = "The workbook is closed.";
      break;
    default:
      break;
  }
  std::snprintf(text, size, "%s", message);
  return EXCELRPT_OK;
}

int ExcelRpt_GetWorkbookPath(CAObjHandle workbook, char *path, std::size_t size) {
  Object *o = Find(workbook, Object::kWorkbook);
  if (!o) return EXCELRPT_BAD_HANDLE;
  if (!path || size == 0) return EXCELRPT_BAD_ARGUMENT;
  std::snprintf(path, size, "%s", o->workbook->path.c_str());
  return EXCELRPT_OK;
}

int ExcelRpt_GetDocumentsFolder(char *path, std::size_t size) {
  if (!path || size == 0) return EXCELRPT_BAD_ARGUMENT;
  std::snprintf(path, size, "%s", excel::DocumentsFolder().c_str());
  return EXCELRPT_OK;
}

int ExcelRpt_CountHandles() { return static_cast<int>(Objects().size()); }
