// The workbook stand-in: cells addressed by name, numbers kept as numbers, files that never
// replace an earlier one, read back with openpyxl; a workbook counts as shown only when the
// desktop's opener says it showed it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/excel/excel_report.h"
#include "platform/excel/sheet_cells.h"
#include "platform/tcp/tcp.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_table_rows.h"
#include "tests/support/kept_state.h"
#include "tests/support/register_map_peer.h"

namespace {

namespace fs = std::filesystem;

class Workbook : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zorvek1-workbook-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    documents_.emplace("ZORVEK_DOCUMENTS_DIR", (folder_ / "Documents").c_str());
    opening_.emplace("ZORVEK_OPEN_WORKBOOKS", "0");
  }
  void TearDown() override { fs::remove_all(folder_); }
  // A new application, workbook and sheet 1.
  void Start() {
    ASSERT_EQ(ExcelRpt_ApplicationNew(1, &app_), 0);
    ASSERT_EQ(ExcelRpt_WorkbookNew(app_, &book_), 0);
    ASSERT_EQ(ExcelRpt_GetWorksheetFromIndex(book_, 1, &sheet_), 0);
  }
  void Finish() {
    CA_DiscardObjHandle(sheet_);
    ExcelRpt_WorkbookClose(book_, 1);
    CA_DiscardObjHandle(book_);
    ExcelRpt_ApplicationQuit(app_);
    CA_DiscardObjHandle(app_);
  }
  std::string Path() {
    char path[512] = {};
    ExcelRpt_GetWorkbookPath(book_, path, sizeof path);
    return path;
  }
  fs::path folder_;
  std::optional<KeptEnvironment> documents_, opening_;
  CAObjHandle app_ = 0, book_ = 0, sheet_ = 0;
};

TEST(CellNames, NamesAndRanges) {
  struct Caso {
    const char *texto;
    bool valido;
    int fila, columna;
  };
  const Caso celdas[] = {{"A1", true, 0, 0},       {"Z1", true, 0, 25},  {"AA1", true, 0, 26},
                         {"AJ151", true, 150, 35}, {"aj2", true, 1, 35}, {"A0", false, 0, 0},
                         {"1A", false, 0, 0},      {"A", false, 0, 0},   {"A1:", false, 0, 0},
                         {"", false, 0, 0},        {"XFE1", false, 0, 0}};
  for (const Caso &c : celdas) {
    excel::CellRef at;
    EXPECT_EQ(excel::ParseCell(c.texto, &at), c.valido) << c.texto;
    if (c.valido) {
      EXPECT_EQ((std::pair{at.row, at.column}), (std::pair{c.fila, c.columna})) << c.texto;
    }
  }
  excel::CellRef first, last;
  ASSERT_TRUE(excel::ParseRange("A2:AJ151", &first, &last));
  EXPECT_EQ((std::pair{first.row, last.row}), (std::pair{1, 150}));
  EXPECT_EQ(last.column, 35);
  ASSERT_TRUE(excel::ParseRange("A2:K1", &first, &last)) << "the body of an empty table";
  EXPECT_LT(last.row, first.row);
}

TEST_F(Workbook, CellsComeBackTypedAndNoFileIsReplaced) {
  Start();
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataString, "Año"), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "B1", ExRConst_dataDouble, 4294967295.0), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "C1", ExRConst_dataDouble, -0.125), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "D1", ExRConst_dataDouble, std::nan("")), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "E1", ExRConst_dataDouble, HUGE_VAL), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "F1", ExRConst_dataDouble, 7.0), 0);
  EXPECT_EQ(ExcelRpt_SetCellValue(sheet_, "A0", ExRConst_dataDouble, 1.0), EXCELRPT_BAD_ARGUMENT);
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "XK1_03-05-2020_10_0", ExRConst_DefaultFileFormat), 0);
  const std::string first = Path();
  EXPECT_EQ(first, (folder_ / "Documents" / "XK1_03-05-2020_10_0.xlsx").string());

  const QJsonObject read = ReadWorkbook(first).object();
  const QJsonArray row = read["sheet"].toArray()[0].toArray();
  ASSERT_EQ(row.size(), 6);
  EXPECT_EQ(row[0].toString(), QString::fromUtf8("Año"));
  EXPECT_EQ(row[1].toDouble(), 4294967295.0);
  EXPECT_EQ(row[2].toDouble(), -0.125);
  EXPECT_TRUE(row[3].isNull()) << "NaN is an empty cell, never a damaged file";
  EXPECT_TRUE(row[4].isNull());
  const QJsonArray types = read["types"].toArray()[0].toArray();
  EXPECT_EQ(types[5].toString(), "int") << "a number, not a text";
  Finish();

  // A second workbook under the same name takes the next free one.
  Start();
  ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataString, "second");
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "XK1_03-05-2020_10_0", ExRConst_DefaultFileFormat), 0);
  EXPECT_EQ(Path(), (folder_ / "Documents" / "XK1_03-05-2020_10_0 (2).xlsx").string());
  EXPECT_EQ(ReadWorkbook(first).object()["sheet"].toArray()[0].toArray()[0].toString(), "Año");
  Finish();
}

TEST_F(Workbook, CloseSavesOnlyAChangedWorkbook) {
  Start();
  ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataDouble, 1.0);
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "kept", ExRConst_DefaultFileFormat), 0);
  const std::string path = Path();
  { std::ofstream(path, std::ios::trunc) << "edited by the operator"; }
  ASSERT_EQ(ExcelRpt_WorkbookClose(book_, 1), 0);
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "edited by the operator");
  EXPECT_EQ(ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataDouble, 2.0), EXCELRPT_CLOSED);
  Finish();

  Start();
  ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataDouble, 1.0);
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "changed", ExRConst_DefaultFileFormat), 0);
  ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataDouble, 2.0);
  ASSERT_EQ(ExcelRpt_WorkbookClose(book_, 1), 0);
  EXPECT_EQ(ReadWorkbook(Path()).object()["sheet"].toArray()[0].toArray()[0].toDouble(), 2.0);
  Finish();
  EXPECT_EQ(ExcelRpt_CountHandles(), 0);
}

TEST_F(Workbook, NamesStayInTheFolderAndAnUnusableFolderStartsNothing) {
  Start();
  for (const char *name : {"../escape", "/tmp/x", "", ".hidden", "a/b"})
    EXPECT_EQ(ExcelRpt_WorkbookSave(book_, name, ExRConst_DefaultFileFormat),
              EXCELRPT_BAD_FILE_NAME)
        << name;
  EXPECT_FALSE(fs::exists(folder_ / "escape.xlsx"));
  Finish();

  fs::remove_all(folder_ / "Documents");
  { std::ofstream(folder_ / "Documents") << "a file where the folder should be"; }
  CAObjHandle app = 12345;
  EXPECT_EQ(ExcelRpt_ApplicationNew(1, &app), EXCELRPT_NO_FOLDER);
  EXPECT_EQ(app, 12345) << "the handle is not written on failure";
  char text[128];
  CA_GetAutomationErrorString(EXCELRPT_NO_FOLDER, text, sizeof text);
  EXPECT_NE(std::string(text).find("folder"), std::string::npos);
}

TEST_F(Workbook, TableDataFillsTheRangeOnly) {
  const int panel = NewPanel(0, "table", 0, 0, 200, 200);
  const int table = NewCtrl(panel, CTRL_TABLE, "t", 0, 0);
  ASSERT_EQ(InsertTableColumns(panel, table, -1, 3), 0);
  const UiCellValue cells[] = {UiCellValue::Integer(-5),   UiCellValue::Unsigned(4000000000u),
                               UiCellValue::Double(1.5),   UiCellValue::Integer(7),
                               UiCellValue::Double(-2.25), UiCellValue::Double(std::nan("")),
                               UiCellValue::Integer(9),    UiCellValue::Integer(10),
                               UiCellValue::Integer(11)};
  ASSERT_EQ(AppendTableRows(panel, table, cells, 3, 3), 0);
  Start();
  ASSERT_EQ(ExcelRpt_WriteDataFromTableControl(sheet_, "A2:B3", panel, table), 0);
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "range", ExRConst_DefaultFileFormat), 0);
  const QJsonArray sheet = ReadWorkbook(Path()).object()["sheet"].toArray();
  ASSERT_EQ(sheet.size(), 3) << "row 1 empty, then two rows of the table";
  EXPECT_EQ(sheet[1].toArray()[0].toDouble(), -5.0);
  EXPECT_EQ(sheet[1].toArray()[1].toDouble(), 4000000000.0);
  EXPECT_EQ(sheet[2].toArray()[1].toDouble(), -2.25);
  EXPECT_EQ(sheet[1].toArray().size(), 2) << "the third column is outside the range";
  Finish();
  DiscardPanel(panel);
}

// A meter's singles, widened to doubles in the table, read back with the digits the table
// shows (9.34, not 9.34000015258789); doubles that are no single, integers and singles the
// table shows exactly come back as they are.
TEST_F(Workbook, SinglesReadBackAsTheTableShowsThem) {
  struct Case {
    UiCellValue cell;
    double reads;
  };
  const Case cases[] = {
      {UiCellValue::Double(9.34f), 9.34},
      {UiCellValue::Double(-14.1f), -14.1},
      {UiCellValue::Double(0.786f), 0.786},
      {UiCellValue::Double(15428.32f), 15428.32},
      {UiCellValue::Double(1234567.75f), 1234567.75},  // shown exactly: few digits
      {UiCellValue::Double(230.5f), 230.5},
      {UiCellValue::Double(9.34), 9.34},
      {UiCellValue::Double(1.0 / 3.0), 1.0 / 3.0},
      {UiCellValue::Double(0.1 + 0.7), 0.1 + 0.7},
      {UiCellValue::Integer(16777217), 16777217.0},
      {UiCellValue::Unsigned(4000000001u), 4000000001.0},
  };
  const int columns = static_cast<int>(std::size(cases));
  const int panel = NewPanel(0, "table", 0, 0, 200, 200);
  const int table = NewCtrl(panel, CTRL_TABLE, "t", 0, 0);
  ASSERT_EQ(InsertTableColumns(panel, table, -1, columns), 0);
  std::vector<UiCellValue> row;
  for (const Case &c : cases) row.push_back(c.cell);
  ASSERT_EQ(AppendTableRows(panel, table, row.data(), 1, columns), 0);
  Start();
  ASSERT_EQ(ExcelRpt_WriteDataFromTableControl(sheet_, "A1:K1", panel, table), 0);
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "singles", ExRConst_DefaultFileFormat), 0);
  const QJsonArray read = ReadWorkbook(Path()).object()["sheet"].toArray()[0].toArray();
  ASSERT_EQ(read.size(), columns);
  for (int c = 0; c < columns; ++c)
    EXPECT_EQ(read[c].toDouble(), cases[c].reads)
        << "column " << c + 1 << " reads " << read[c].toDouble();
  Finish();
  DiscardPanel(panel);
}

// The sheet takes the table's cells as they are when written into it: what the table does
// later (a cell changed, rows added, the table gone) never reaches the file. Cells written
// by name over them count in the order written.
TEST_F(Workbook, TheTableAsItWasWhenWrittenAndTheLaterWriteOnTop) {
  const int panel = NewPanel(0, "table", 0, 0, 200, 200);
  const int table = NewCtrl(panel, CTRL_TABLE, "t", 0, 0);
  ASSERT_EQ(InsertTableColumns(panel, table, -1, 2), 0);
  std::vector<UiCellValue> cells;
  for (int r = 0; r < 300; ++r)  // beyond one block of rows
    for (int c = 0; c < 2; ++c) cells.push_back(UiCellValue::Integer(10 * r + c));
  cells[2 * 299 + 1] = UiCellValue{};  // an empty cell lets what is under it through
  ASSERT_EQ(AppendTableRows(panel, table, cells.data(), 300, 2), 0);
  Start();
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "A2", ExRConst_dataDouble, -1.0), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "B301", ExRConst_dataString, "under"), 0);
  ASSERT_EQ(ExcelRpt_WriteDataFromTableControl(sheet_, "A2:B301", panel, table), 0);
  ASSERT_EQ(ExcelRpt_SetCellValue(sheet_, "B3", ExRConst_dataDouble, std::nan("")), 0);
  ASSERT_EQ(SetTableCellVal(panel, table, UiCell{1, 1}, 555), 0);
  ASSERT_EQ(SetTableCellVal(panel, table, UiCell{2, 300}, 666), 0);
  ASSERT_EQ(AppendTableRows(panel, table, cells.data(), 1, 2), 0);
  DiscardPanel(panel);
  ASSERT_EQ(ExcelRpt_WorkbookSave(book_, "later", ExRConst_DefaultFileFormat), 0);
  const QJsonArray sheet = ReadWorkbook(Path()).object()["sheet"].toArray();
  ASSERT_EQ(sheet.size(), 301);
  EXPECT_EQ(sheet[1].toArray()[0].toDouble(), 0.0) << "the table over the earlier A2";
  EXPECT_EQ(sheet[1].toArray()[1].toDouble(), 1.0);
  EXPECT_TRUE(sheet[2].toArray()[1].isNull()) << "the later NaN over the table";
  EXPECT_EQ(sheet[2].toArray()[0].toDouble(), 10.0);
  EXPECT_EQ(sheet[300].toArray()[0].toDouble(), 2990.0);
  EXPECT_EQ(sheet[300].toArray()[1].toString(), "under");
  Finish();
}

// The processes whose parent is this one, finished or not, and how many of them have
// finished and wait to be reaped.
struct Offspring {
  int all = 0, zombies = 0;
};

Offspring Children() {
  Offspring children;
  for (const auto &entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const std::size_t end = line.rfind(')');  // the name may hold blanks and parentheses
    if (end == std::string::npos) continue;
    char state = 0;
    long parent = 0;
    if (std::sscanf(line.c_str() + end + 1, " %c %ld", &state, &parent) == 2 &&
        parent == getpid()) {
      ++children.all;
      if (state == 'Z') ++children.zombies;
    }
  }
  return children;
}

// Runs the event loop, as the program does while it waits, until no child of this one is
// left: up to a minute.
int ChildrenLeftAfterTheEventLoop() {
  for (int polls = 0; Children().all > 0 && polls < 6000; ++polls) {
    QCoreApplication::processEvents();
    usleep(10000);
  }
  return Children().all;
}

// What the descriptors of a process lead to.
std::set<std::string> DescriptorTargets(const std::string &pid) {
  std::set<std::string> targets;
  std::error_code error;
  for (const auto &entry : fs::directory_iterator("/proc/" + pid + "/fd", error))
    targets.insert(fs::read_symlink(entry.path(), error).string());
  return targets;
}

std::string DescriptorTarget(const std::string &pid, int fd) {
  std::error_code error;
  return fs::read_symlink("/proc/" + pid + "/fd/" + std::to_string(fd), error).string();
}

long ParentOf(const std::string &pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t end = line.rfind(')');
  char state = 0;
  long parent = 0;
  if (end == std::string::npos ||
      std::sscanf(line.c_str() + end + 1, " %c %ld", &state, &parent) != 2)
    return -1;
  return parent;
}

// A loopback port nobody listens on now.
unsigned FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  unsigned port = 0;
  if (bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(s);
  return port;
}

int Ignore(unsigned, int, int, void *) { return 0; }

bool ProcessExists(const std::string &pid) { return !pid.empty() && fs::exists("/proc/" + pid); }

// A desktop session whose opener is the test's own xdg-open: a script that notes the file
// it was given, waits until the test lets it go, and ends with the status asked for.
class ShownWorkbook : public Workbook {
 protected:
  void SetUp() override {
    Workbook::SetUp();
    bin_ = folder_ / "bin";
    fs::create_directories(bin_);
    const std::string path = bin_.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    path_.emplace("PATH", path.c_str());
    display_.emplace("DISPLAY", ":93");
    opening_.emplace("ZORVEK_OPEN_WORKBOOKS", nullptr);
  }
  void TearDown() override {
    LetGo();
    Workbook::TearDown();
  }
  // `interpreter` other than /bin/sh makes an opener that cannot run at all. The file it
  // was given is written aside, then named, so it is whole once seen.
  void Opener(int status, const char *interpreter = "/bin/sh") {
    const std::string asking = (bin_ / "asking").string(), asked = (bin_ / "asked").string();
    const fs::path script = bin_ / "xdg-open";
    std::ofstream(script) << "#!" << interpreter << "\n"
                          << "echo $$ > " << (bin_ / "pid").string() << "\n"
                          << "printf '%s' \"$1\" > " << asking << "\n"
                          << "mv " << asking << " " << asked << "\n"
                          << "while [ ! -e " << (bin_ / "go").string() << " ] && [ -d "
                          << bin_.string() << " ]; do sleep 0.02; done\n"
                          << "exit " << status << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  // Starts the save of a workbook with one number in it, as an export does.
  int Save(const char *name) {
    ExcelRpt_SetCellValue(sheet_, "A1", ExRConst_dataDouble, 230.5);
    return ExcelRpt_WorkbookSaveStart(book_, name, ExRConst_DefaultFileFormat);
  }
  bool Asked() const { return fs::exists(bin_ / "asked"); }
  // Up to a minute for the opener to start.
  bool OpenerStarted() const {
    for (int polls = 0; !Asked() && polls < 60000; ++polls) usleep(1000);
    return Asked();
  }
  std::string OpenerPid() const {
    std::ifstream in(bin_ / "pid");
    std::string pid;
    in >> pid;
    return pid;
  }
  std::string AskedFor() const {
    std::ifstream in(bin_ / "asked");
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  void LetGo() { std::ofstream(bin_ / "go") << ""; }
  // Polls the save as the export's loop does, up to a minute; the save's status, or 1
  // when it has not finished.
  int Finished() {
    int status = 1;
    for (int polls = 0; polls < 60000; ++polls) {
      if (ExcelRpt_WorkbookSaveFinished(book_, &status) == 1) return status;
      usleep(1000);
    }
    return 1;
  }
  int Shown() {
    int shown = -1;
    EXPECT_EQ(ExcelRpt_IsWorkbookShown(book_, &shown), 0);
    return shown;
  }

  fs::path bin_;
  std::optional<KeptEnvironment> path_, display_;
};

// The export waits for the opener's answer without waiting in any call, and takes the
// workbook for shown only when the opener ended with success.
TEST_F(ShownWorkbook, OnlyAnOpenerThatSucceededShowedTheWorkbook) {
  struct Case {
    const char *name;
    int status;
    bool shown;
  };
  for (const Case c : {Case{"opened", 0, true}, Case{"no program for it", 3, false},
                       Case{"opened again", 0, true}, Case{"said nothing", 1, false}}) {
    SCOPED_TRACE(c.name);
    fs::remove(bin_ / "asked");
    fs::remove(bin_ / "go");
    Opener(c.status);
    Start();
    ASSERT_EQ(Save(c.name), 0);
    for (int polls = 0; !Asked() && polls < 60000; ++polls) {
      int status = 1;
      ASSERT_EQ(ExcelRpt_WorkbookSaveFinished(book_, &status), 0) << "before the opener answered";
      usleep(1000);
    }
    ASSERT_TRUE(Asked());
    int status = 1;
    EXPECT_EQ(ExcelRpt_WorkbookSaveFinished(book_, &status), 0) << "the opener has not answered";
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(AskedFor(), Path());
    LetGo();
    EXPECT_EQ(Finished(), EXCELRPT_OK);
    EXPECT_EQ(Shown(), c.shown ? 1 : 0);
    EXPECT_EQ(ChildrenLeftAfterTheEventLoop(), 0) << "the opener is reaped once it has ended";
    Finish();
  }
}

// An opener that cannot run, and one that never answers: neither showed the workbook, and
// the second is given up after the bound. It goes on running, is nobody's zombie, and is
// reaped by the event loop once it ends.
TEST_F(ShownWorkbook, AnOpenerThatCannotRunOrNeverAnswersShowedNothing) {
  Opener(0, "/nonexistent/interpreter");
  Start();
  ASSERT_EQ(Save("cannot run"), 0);
  EXPECT_EQ(Finished(), EXCELRPT_OK);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(Children().all, 0);
  Finish();

  Opener(0);
  Start();
  ASSERT_EQ(Save("never answers"), 0);
  EXPECT_EQ(Finished(), EXCELRPT_OK);
  EXPECT_TRUE(OpenerStarted());
  EXPECT_EQ(Shown(), 0);
  Finish();
  EXPECT_EQ(Children().zombies, 0);
  EXPECT_EQ(ProcessExists(OpenerPid()), true) << "the operator's spreadsheet program stays";
  LetGo();
  EXPECT_EQ(ChildrenLeftAfterTheEventLoop(), 0) << "the opener is reaped once it has ended";
}

// The opener holds no descriptor of this program while it runs, however long: a listener
// closed meanwhile can be opened again, and the opener's standard streams lead nowhere;
// not even a descriptor opened without close-on-exec reaches it.
TEST_F(ShownWorkbook, TheOpenerHoldsNothingOfTheProgram) {
  const unsigned port = FreePort();
  ASSERT_GT(port, 0u);
  ASSERT_EQ(RegisterTCPServer(port, Ignore, nullptr), 0);
  int loose[2];  // opened without close-on-exec, as a library might
  ASSERT_EQ(pipe(loose), 0);
  const std::set<std::string> ours = DescriptorTargets("self");
  Opener(0);
  Start();
  ASSERT_EQ(Save("held"), 0);
  int status = 1;
  for (int polls = 0; !Asked() && polls < 60000; ++polls) {
    ASSERT_EQ(ExcelRpt_WorkbookSaveFinished(book_, &status), 0);
    usleep(1000);
  }
  ASSERT_TRUE(Asked());
  const std::string opener = OpenerPid();
  ASSERT_FALSE(opener.empty());
  EXPECT_EQ(ParentOf(opener), getpid()) << "exec'd at once, with nothing in between";
  for (int fd : {0, 1, 2}) EXPECT_EQ(DescriptorTarget(opener, fd), "/dev/null") << fd;
  for (const std::string &target : DescriptorTargets(opener))
    EXPECT_TRUE(target == "/dev/null" || !ours.count(target)) << target << " of this program";

  EXPECT_EQ(UnregisterTCPServer(port), 0);
  EXPECT_EQ(RegisterTCPServer(port, Ignore, nullptr), 0) << "the listener reopened";
  EXPECT_EQ(UnregisterTCPServer(port), 0);
  close(loose[0]);
  close(loose[1]);
  LetGo();
  EXPECT_EQ(Finished(), EXCELRPT_OK);
  EXPECT_EQ(Shown(), 1);
  Finish();
  EXPECT_EQ(ChildrenLeftAfterTheEventLoop(), 0);
}

}  // namespace
