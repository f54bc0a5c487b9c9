// The rules of the user-interface run time that the panels depend on.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QSocketNotifier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/clock/clock.h"
#include "platform/files/files.h"
#include "platform/ui/picture_file.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_test.h"

namespace {

int commits = 0, changes = 0, ticks = 0, closes = 0, lastPanel = 0;

int CountEvents(int panel, int, int event, void *, int, int) {
  lastPanel = panel;
  if (event == EVENT_COMMIT) ++commits;
  if (event == EVENT_VAL_CHANGED) ++changes;
  if (event == EVENT_TIMER_TICK) ++ticks;
  return 0;
}

int CountClose(int, int event, void *, int, int) {
  if (event == EVENT_CLOSE) ++closes;
  return 0;
}

int DiscardOwnPanel(int panel, int, int event, void *, int, int) {
  if (event == EVENT_COMMIT) DiscardPanel(panel);
  return 0;
}

int StopOwnTimer(int panel, int control, int event, void *, int, int) {
  if (event == EVENT_TIMER_TICK) {
    ++ticks;
    SetCtrlAttribute(panel, control, ATTR_ENABLED, 0);
  }
  return 0;
}

constexpr const char *kPanelFile = R"({
  "format": "zorvek-panels/1",
  "panels": [
    {"number": 1, "title": "One", "callback": "test_close",
     "groups": [{"id": "g", "caption": "Group"}],
     "controls": [
       {"number": 2, "type": "numeric", "label": "Number", "group": "g", "callback": "test_count",
        "value": 5, "data_type": "int", "min": 0, "max": 100},
       {"number": 3, "type": "ring", "label": "Ring", "callback": "test_count", "value": 20,
        "items": [{"label": "ten", "value": 10}, {"label": "twenty", "value": 20}]},
       {"number": 4, "type": "binary_switch", "label": "Switch", "callback": "test_count",
        "on_text": "On", "off_text": "Off"},
       {"number": 5, "type": "timer", "interval": 0.01, "callback": "test_stop_timer"},
       {"number": 6, "type": "command_button", "label": "Close", "callback": "test_discard"},
       {"number": 7, "type": "text_message", "label": "<b>plain</b>"},
       {"number": 8, "type": "table", "columns": 2, "rows": 1, "column_labels": ["A", "B"]},
       {"number": 9, "type": "graph"},
       {"number": 10, "type": "string", "label": "Text", "max_length": 15}
     ],
     "menubar": {"menus": [{"number": 2, "label": "Menu",
                            "items": [{"number": 3, "label": "Item"}]}]}},
    {"number": 2, "title": "Two", "close_control": 3,
     "controls": [{"number": 3, "type": "command_button", "label": "Close",
                   "callback": "test_count"}]},
    {"number": 3, "title": "Bad", "controls": [
       {"number": 2, "type": "command_button", "callback": "no_such_function"}]}
  ]})";

class UiRuntime : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterCtrlCallback("test_count", CountEvents);
    RegisterCtrlCallback("test_discard", DiscardOwnPanel);
    RegisterCtrlCallback("test_stop_timer", StopOwnTimer);
    RegisterPanelCallback("test_close", CountClose);
  }
  void SetUp() override {
    // ctest runs each case in a process of its own, side by side: one folder per process.
    folder_ = ::testing::TempDir() + "zorvek1-ui-test-" + std::to_string(getpid());
    MakeDir(folder_);
    std::ofstream(folder_ + "/Test.uir") << kPanelFile;
    SetProjectDir(folder_);
    commits = changes = ticks = closes = lastPanel = 0;
    UiTest_ResetFailedCalls();
    UiTest_ClearPopups();
    UiTest_ClearActions();
  }
  void TearDown() override {
    for (int n = 1; n <= 3; ++n)
      for (int h : UiTest_PanelsWithNumber(n)) DiscardPanel(h);
    SetProjectDir(ZORVEK_BIN_DIR);
    std::filesystem::remove_all(folder_);
  }
  std::string folder_;
};

TEST_F(UiRuntime, ValuesSetFromCodeNeverReachACallback) {
  int p = LoadPanel(0, "Test.uir", 1);
  ASSERT_GT(p, 0);
  DisplayPanel(p);
  EXPECT_EQ(SetCtrlVal(p, 2, 42), 0);
  EXPECT_EQ(SetCtrlVal(p, 3, 10), 0);
  EXPECT_EQ(SetCtrlVal(p, 4, 1), 0);
  ProcessSystemEvents();
  EXPECT_EQ(commits + changes, 0);

  EXPECT_EQ(UiTest_CommitValue(p, 2, 7), 0);
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(changes, 1);
  int value = 0;
  GetCtrlVal(p, 2, &value);
  EXPECT_EQ(value, 7);

  char text[8];
  GetCtrlAttribute(p, 4, ATTR_ON_TEXT, text, sizeof text);
  EXPECT_STREQ(text, "On");
  EXPECT_EQ(UiTest_CommitValue(p, 4, 0), 0);  // the operator flips the switch
  GetCtrlVal(p, 4, &value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(commits, 2);
}

TEST_F(UiRuntime, EveryLoadIsAFreshInstanceAndTheFileNameIgnoresCase) {
  int a = LoadPanel(0, "Test.uir", 1);
  SetCtrlVal(a, 2, 99);
  int b = LoadPanel(0, "TEST.UIR", 1);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  int value = 0;
  GetCtrlVal(b, 2, &value);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(LoadPanel(0, "Test.uir", 99), UIE_NO_SUCH_PANEL);
  EXPECT_EQ(LoadPanel(0, "Missing.uir", 1), UIE_FILE);
  EXPECT_EQ(LoadPanel(0, "Test.uir", 3), UIE_BAD_CALLBACK);
}

TEST_F(UiRuntime, DiscardFromOwnCallbackAndStaleHandlesFailSoftly) {
  int p = LoadPanel(0, "Test.uir", 1);
  DisplayPanel(p);
  ASSERT_EQ(UiTest_Commit(p, 6), 0);
  EXPECT_FALSE(IsPanelLoaded(p));
  ProcessSystemEvents();  // the deferred delete happens here
  UiTest_ResetFailedCalls();
  int value;
  EXPECT_LT(SetCtrlVal(p, 2, 1), 0);
  EXPECT_LT(GetCtrlVal(p, 2, &value), 0);
  EXPECT_LT(DisplayPanel(p), 0);
  EXPECT_LT(DiscardPanel(p), 0);
  EXPECT_LT(SetCtrlAttribute(p, 5, ATTR_ENABLED, 1), 0);
  EXPECT_LT(GetPanelMenuBar(12345), 0);
  EXPECT_EQ(UiTest_FailedCalls(), 6);
}

TEST_F(UiRuntime, CloseBoxBecomesTheCloseEventOrTheCloseButton) {
  int one = LoadPanel(0, "Test.uir", 1);
  int two = LoadPanel(0, "Test.uir", 2);
  DisplayPanel(one);
  DisplayPanel(two);
  ASSERT_EQ(UiTest_CloseBox(one), 0);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(IsPanelVisible(one));  // the window stays until the program acts
  ASSERT_EQ(UiTest_CloseBox(two), 0);
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(lastPanel, two);
}

TEST_F(UiRuntime, TestModeTimersTickOnlyWhenFiredAndWhileEnabled) {
  int p = LoadPanel(0, "Test.uir", 1);
  EXPECT_EQ(UiTest_FireTimer(p, 5), 0);  // off as loaded
  SetCtrlAttribute(p, 5, ATTR_ENABLED, 1);
  EXPECT_EQ(UiTest_FireTimer(p, 5), 1);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(UiTest_FireTimer(p, 5), 0);  // the tick switched itself off
  int enabled = 1;
  GetCtrlAttribute(p, 5, ATTR_ENABLED, &enabled);
  EXPECT_EQ(enabled, 0);
}

TEST_F(UiRuntime, RealTimerSwitchedOffInsideItsTickStopsAtOnce) {
  UiTest_Enable(false);
  int p = LoadPanel(0, "Test.uir", 1);
  SetCtrlAttribute(p, 5, ATTR_ENABLED, 1);
  double start = Timer();
  while (Timer() - start < 0.3) ProcessSystemEvents();
  UiTest_Enable(true);
  EXPECT_EQ(ticks, 1);
}

// A socket whose far end a thread writes a byte to a moment after it starts.
class LateByte {
 public:
  LateByte() {
    socketpair(AF_UNIX, SOCK_STREAM, 0, ends_);
    notifier_ = std::make_unique<QSocketNotifier>(ends_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
      char byte;
      if (read(ends_[0], &byte, 1) == 1) arrived_ = true;
    });
    writer_ = std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (write(ends_[1], "x", 1) != 1) return;
    });
  }
  ~LateByte() {
    writer_.join();
    notifier_.reset();
    close(ends_[0]);
    close(ends_[1]);
  }
  bool arrived() const { return arrived_; }

 private:
  int ends_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  std::thread writer_;
  bool arrived_ = false;
};

// Passes of a wait for `done` with the given deadline, on the real clock.
template <typename Done>
int PassesUntil(Done done, double deadline) {
  int passes = 0;
  while (!done() && Timer() < deadline) {
    ProcessSystemEventsUntil(deadline);
    ++passes;
  }
  return passes;
}

TEST_F(UiRuntime, AWaitForEventsBlocksUntilTheNextEventOrItsDeadline) {
  // A socket's event ends the wait at once, long before its deadline: one pass, or two
  // should something else wake it, never a pass for each slice of a sleep.
  {
    LateByte socket;
    const double deadline = Timer() + 10.0;
    const int passes = PassesUntil([&] { return socket.arrived(); }, deadline);
    EXPECT_TRUE(socket.arrived());
    EXPECT_LE(passes, 3);
    EXPECT_LT(Timer(), deadline - 5.0) << "the event, not the deadline, ended the wait";
  }
  // Without an event the wait keeps to its deadline, neither spinning nor waking in slices.
  const double end = Timer() + 0.3;
  EXPECT_LE(PassesUntil([] { return false; }, end), 3);
  EXPECT_GE(Timer(), end);

  // A panel's timer ticks inside the wait, both as the operator runs it and as a test
  // fires it.
  int p = LoadPanel(0, "Test.uir", 1);
  SetCtrlAttribute(p, 5, ATTR_ENABLED, 1);
  UiTest_WhenWaiting([p] { UiTest_FireTimer(p, 5); });
  ProcessSystemEventsUntil(Timer() + 10.0);
  EXPECT_EQ(ticks, 1);
  UiTest_Enable(false);
  SetCtrlAttribute(p, 5, ATTR_ENABLED, 1);
  const double deadline = Timer() + 10.0;
  PassesUntil([] { return ticks == 2; }, deadline);
  UiTest_Enable(true);
  EXPECT_EQ(ticks, 2);
  EXPECT_LT(Timer(), deadline - 5.0);
}

TEST_F(UiRuntime, QuitEndsTheInnermostLoopOnly) {
  std::vector<int> results;
  UiTest_WhenWaiting([&] {
    UiTest_WhenWaiting([] { QuitUserInterface(2); });
    results.push_back(RunUserInterface());
    EXPECT_EQ(EventLoopDepth(), 1);
    QuitUserInterface(1);
  });
  results.push_back(RunUserInterface());
  EXPECT_EQ(results, (std::vector<int>{2, 1}));
  EXPECT_EQ(EventLoopDepth(), 0);
}

TEST_F(UiRuntime, PopupsAreScriptedRecordedAndPlain) {
  UiTest_ScriptConfirm(1);
  EXPECT_EQ(ConfirmPopup("Reset", "Sure?"), 1);
  EXPECT_EQ(ConfirmPopup("Reset", "Unscripted"), 0);
  UiTest_ScriptPrompt("12345678901234567890");
  char answer[8];
  EXPECT_EQ(PromptPopup("Password", "Type it", answer, sizeof answer, 1), 1);
  EXPECT_STREQ(answer, "1234567");
  UiTest_ScriptPromptCancel();
  EXPECT_EQ(PromptPopup("Password", "Type it", answer, sizeof answer, 1), 0);
  EXPECT_STREQ(answer, "");
  MessagePopup("Title", "100% <i>plain</i>");
  ASSERT_EQ(UiTest_Popups().size(), 5u);
  EXPECT_EQ(UiTest_Popups()[4].text, "100% <i>plain</i>");

  int p = LoadPanel(0, "Test.uir", 1);
  char text[32];
  GetCtrlVal(p, 7, text, sizeof text);
  EXPECT_STREQ(text, "<b>plain</b>");
  // What is shown: the markup as characters, as wide as the whole text, not a bold "plain".
  SetCtrlAttribute(p, 2, ATTR_LABEL_TEXT, "<i>caption</i>");
  for (auto [control, shown] : {std::pair{7, "<b>plain</b>"}, std::pair{2, "<i>caption</i>"}}) {
    ui::Control *c = ui::FindControl(p, control);
    ASSERT_NE(c, nullptr);
    QLabel *label =
        c->kind == CTRL_TEXT_MSG ? qobject_cast<QLabel *>(c->widget.data()) : c->caption.data();
    ASSERT_NE(label, nullptr) << control;
    EXPECT_EQ(label->text().toStdString(), shown);
    EXPECT_GE(label->sizeHint().width(), QFontMetrics(label->font()).horizontalAdvance(shown))
        << "control " << control << " shows its markup as text";
  }
}

TEST_F(UiRuntime, ModalPopupTakesAllInputUntilRemoved) {
  int main = LoadPanel(0, "Test.uir", 1);
  DisplayPanel(main);
  int popup = NewPanel(main, "Popup", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 100, 200);
  int ok = NewCtrl(popup, CTRL_COMMAND_BUTTON, "OK", 50, 20);
  InstallPopup(popup);
  EXPECT_FALSE(UiTest_TakesInput(main));
  EXPECT_LT(UiTest_CommitValue(main, 2, 1), 0);

  UiTest_WhenWaiting([=] { UiTest_Commit(popup, ok); });
  int panel = 0, control = 0;
  EXPECT_EQ(GetUserEvent(1, &panel, &control), ok);
  EXPECT_EQ(panel, popup);
  EXPECT_EQ(RemovePopup(REMOVE_CURRENT_POPUP), 0);
  EXPECT_TRUE(UiTest_TakesInput(main));
  DiscardPanel(popup);
}

TEST_F(UiRuntime, TablesGraphsRingsAndMenus) {
  int p = LoadPanel(0, "Test.uir", 1);
  EXPECT_EQ(InsertTableRows(p, 8, -1, 2), 0);
  int rows = 0;
  GetNumTableRows(p, 8, &rows);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(SetTableCellVal(p, 8, UiCell{2, 3}, 1.5), 0);
  double cell = 0;
  EXPECT_EQ(GetTableCellVal(p, 8, UiCell{2, 3}, &cell), 0);
  EXPECT_DOUBLE_EQ(cell, 1.5);
  EXPECT_LT(SetTableCellVal(p, 8, UiCell{3, 1}, 1.0), 0);
  EXPECT_LT(SetTableCellVal(p, 8, UiCell{0, 1}, 1.0), 0);

  double bars[3] = {1, 2, 3};
  int plot = PlotY(p, 9, bars, 3, VAL_VERTICAL_BAR, 0xFF0000);
  EXPECT_GT(plot, 0);
  int count = 0;
  GetGraphPlotCount(p, 9, &count);
  EXPECT_EQ(count, 1);
  DeleteGraphPlot(p, 9, -1);
  GetGraphPlotCount(p, 9, &count);
  EXPECT_EQ(count, 0);

  EXPECT_EQ(ReplaceListItem(p, 3, 1, "veinte", 1), 0);
  char label[16];
  GetLabelFromIndex(p, 3, 1, label, sizeof label);
  EXPECT_STREQ(label, "veinte");
  EXPECT_LT(ReplaceListItem(p, 3, 5, "x", 5), 0);

  int bar = GetPanelMenuBar(p);
  ASSERT_GT(bar, 0);
  EXPECT_EQ(SetMenuBarAttribute(bar, 2, ATTR_MENU_NAME, "Idioma & más"), 0);
  char name[32];
  GetMenuBarAttribute(bar, 2, ATTR_MENU_NAME, name, sizeof name);
  EXPECT_STREQ(name, "Idioma & más");

  // A string entry copies out whole characters only.
  SetCtrlVal(p, 10, "ñññ");
  char cut[6];
  GetCtrlVal(p, 10, cut, sizeof cut);
  EXPECT_STREQ(cut, "ññ");
}

// The icon files keep the names the program reads them by and hold PNG data, which Qt's
// built-in reader decodes: showing them loads no image plugin.
TEST(PictureFiles, EveryIconFileIsPngDataUnderItsOwnName) {
  for (const char *name :
       {"trffc_a.ico", "trffc_b.ico", "trffc_c.ico", "trffc_d.ico", "phone_a.ico", "phone_b.ico",
        "phone_c.ico", "CLOSE3.ICO", "OPEN3.ICO"}) {
    QFile file(QString::fromStdString(JoinPath(ZORVEK_BIN_DIR, name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    QImage picture = QImage::fromData(file.readAll(), "PNG");
    EXPECT_EQ(picture.size(), QSize(32, 32)) << name;
    EXPECT_EQ(ui::ReadPictureFile(file.fileName()).size(), QSize(32, 32)) << name;
  }
}

bool ImagePluginLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("/imageformats/") != std::string::npos) return true;
  return false;
}

// A panel with a menu bar and a group box, and the tray pictures, are drawn without Qt's
// image plugins: loading them (and the libraries behind them) is start-up time for nothing.
// What an earlier test of this process loaded would hide what this one looks for, so the
// panel is shown in a fresh run of the test program of its own.
TEST_F(UiRuntime, ShowingAPanelLoadsNoImagePlugin) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int p = LoadPanel(0, "Test.uir", 1);
        if (p <= 0) std::fputs("the panel did not load\n", stderr);
        DisplayPanel(p);
        ui::FindPanel(p)->window->grab();
        ProcessSystemEvents();
        const bool drawn =
            !ui::ReadPictureFile(QString::fromStdString(JoinPath(ZORVEK_BIN_DIR, "trffc_a.ico")))
                 .isNull();
        if (!drawn) std::fputs("the tray picture did not load\n", stderr);
        const bool plugin = ImagePluginLoaded();
        if (plugin) std::fputs("an image plugin was loaded\n", stderr);
        std::fflush(stderr);
        // Straight out, as the fixture's teardown would not run: the run time's teardown
        // is not what this test looks at.
        std::filesystem::remove_all(folder_);
        std::_Exit(p > 0 && drawn && !plugin ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
