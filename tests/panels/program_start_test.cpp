// The program's start-up paths, its quit commands and its shut-down.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <ostream>
#include <vector>

#include "link/live/link_state.h"
#include "link/tray/tray_icons.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/main/program_shell.h"
#include "platform/serial/serial.h"
#include "platform/tray/tray.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "services/texts/text_table.h"
#include "tests/support/program_folder.h"

namespace {

constexpr int kShutDownPort = 23;

class ProgramStart : public ProgramFolderTest {
 protected:
  // Builds a one-entry argv holding only the program name, with the null terminator after it, and
  // hands back whatever ProgramMain returns. The name lives in a writable array because argv's
  // type is char*.
  int Run() {
    char name[] = "zorvek1";
    char *argv[] = {name, nullptr};
    return ProgramMain(1, argv);
  }
  // Runs `action` on the main panel once the program waits in its event loop.
  void WhenMainPanelUp(std::function<void(int)> action) {
    // Runs once the loop is waiting. It records the main panel's visibility and its port label
    // before `action` runs, because the action may close the panel, and after Run returns the
    // panel is discarded.
    UiTest_WhenWaiting([this, action] {
      mainWasShown_ = IsPanelVisible(panel_principal);
      char label[64] = "";
      // The buffer starts empty, so the label is "" if the attribute read writes nothing.
      GetCtrlAttribute(panel_principal, PRINCIPAL_PUERTO, ATTR_LABEL_TEXT, label, sizeof label);
      mainPortLabel_ = label;
      action(panel_principal);
    });
  }
  bool mainWasShown_ = false;
  std::string mainPortLabel_;
};

// A start-up path that must fail. `arrange` prepares the program folder before Run, and `title`
// and `text` give the one popup that is expected.
struct FailureCase {
  const char *name;
  std::function<void(ProgramStart &)> arrange;
  const char *title;  // nullptr: no message
  std::string text;   // "{folder}" stands for the program folder
};

// Lets gtest print a case by its name alone instead of dumping the std::function member.
void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

class StartFailures : public ProgramStart, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailures, EndWithMinusOneAndTheMainPanelNeverShows) {
  const FailureCase &c = GetParam();
  c.arrange(*this);
  // Counted before Run so the last check can prove that a failed start unloads every panel it
  // loaded.
  int before = CountLoadedPanels();
  EXPECT_EQ(Run(), -1);
  // No scripted action may be left queued. Anything still pending would mean the run reached a
  // wait that a failed start should never reach.
  EXPECT_EQ(UiTest_PendingActions(), 0);
  // Goes through every loaded handle for the main panel number, since a failed start may have
  // loaded it zero times or more.
  for (int h : UiTest_PanelsWithNumber(PANEL_PRINCIPAL)) EXPECT_FALSE(IsPanelVisible(h));
  if (c.title) {
    ASSERT_EQ(UiTest_Popups().size(), 1u);
    EXPECT_EQ(UiTest_Popups()[0].title, c.title);
    std::string text = c.text;
    // 8 is the length of "{folder}". Only the first occurrence is replaced, which is enough
    // because each text holds at most one.
    if (auto at = text.find("{folder}"); at != std::string::npos) text.replace(at, 8, folder_);
    EXPECT_EQ(UiTest_Popups()[0].text, text);
  } else {
    EXPECT_TRUE(UiTest_Popups().empty());
  }
  EXPECT_EQ(CountLoadedPanels(), before) << "a failed start leaves no panel loaded";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StartFailures,
    ::testing::Values(
        FailureCase{"font_value_set",
                    [](ProgramStart &f) {
                      // With a dialog font value set, the start asks for a restart and returns -1.
                      f.WriteLanguages(5);
                      f.SetDialogFont("Arial");
                    },
                    "Restart", "You must restart your software\nto apply language configuration"},
        FailureCase{"file_missing", [](ProgramStart &f) { f.RemoveLanguageFile(); }, "Error",
                    "File not found : {folder}/language.ini"},
        FailureCase{"quit_in_first_start_dialog",
                    [](ProgramStart &f) {
                      f.WriteLanguages(5);
                      // An answer of -1 stands for leaving the first-start language dialog without
                      // choosing.
                      f.AnswerLanguageDialog(-1);
                    },
                    nullptr, ""},
        FailureCase{"section_missing",
                    [](ProgramStart &f) {
                      // The file exists but has no section, so the chosen entry 0 cannot be found
                      // in it.
                      f.WriteLanguageFile("no sections at all\n");
                      f.AnswerLanguageDialog(0);
                    },
                    "Error", "Language section not found at : {folder}/language.ini"}),
    [](const auto &p) { return std::string(p.param.name); });

// The first run fails because of the font value, but it must empty all five font entries. The
// second run, with language "2" stored, then reaches the loop and quits through the
// Terminar_Programa commit callback with 0.
TEST_F(ProgramStart, FontValuesAreClearedSoTheNextStartGoesOn) {
  WriteLanguages(5);
  SetDialogFont("Arial");
  EXPECT_EQ(Run(), -1);
  for (const char *name :
       {"MessageBoxFontName", "AppFontName", "DialogFontName", "MenuFontName", "EditorFontName"})
    EXPECT_EQ(Font(name), "") << name;

  StoreLanguage("2");
  WhenMainPanelUp([](int) { Terminar_Programa(0, 0, EVENT_COMMIT, nullptr, 0, 0); });
  EXPECT_EQ(Run(), 0);
}

// With no stored language the dialog is asked, and answer 4 must be stored as the string "4".
TEST_F(ProgramStart, FirstStartAsksTheLanguageStoresItAndLabelsTheMainPanel) {
  WriteLanguages(5);
  AnswerLanguageDialog(4);
  WhenMainPanelUp([](int panel) { UiTest_CloseBox(panel); });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(StoredLanguage(), "4");
  EXPECT_TRUE(mainWasShown_);
  EXPECT_EQ(mainPortLabel_, "L4-17");
}

// Focus in and focus out must not end the loop. The check on depth 1 shows that the action runs
// inside the single main loop. The quit commit is only queued, so it runs at the next wait, while
// ProcessSystemEvents is processing.
TEST_F(ProgramStart, OnlyTheCloseEventAndTheQuitControlEndTheLoop) {
  WriteLanguages(5);
  StoreLanguage("1");
  WhenMainPanelUp([](int panel) {
    UiTest_Focus(panel, true);
    UiTest_Focus(panel, false);
    EXPECT_EQ(EventLoopDepth(), 1);
    UiTest_WhenWaiting([panel] { UiTest_Commit(panel, PRINCIPAL_SALIR); });
    ProcessSystemEvents();
  });
  EXPECT_EQ(Run(), 0);
  // Zero pending actions proves that the queued quit commit really ran.
  EXPECT_EQ(UiTest_PendingActions(), 0);
}

// Whether the live link's port was still open as each tray icon went.
std::vector<bool> portOpenAtRemoval;
// Called once per tray icon removal. It stores true when the shut-down port still reported open at
// that moment.
void NotePortAtRemoval(int) { portOpenAtRemoval.push_back(ComIsOpen(kShutDownPort) == 1); }

TEST_F(ProgramStart, ShutDownClosesTheLinkThenRemovesTheIconsAndDiscardsTheMainPanel) {
  WriteLanguages(5);
  StoreLanguage("1");
  int master = -1, slave = -1;
  char device[128];
  // The pseudo-terminal pair gives the serial layer a real device path, so opening the COM port
  // succeeds without hardware.
  ASSERT_EQ(openpty(&master, &slave, device, nullptr, nullptr), 0);
  ASSERT_EQ(SetComPortDevice(kShutDownPort, device), 0);
  portOpenAtRemoval.clear();
  TraySetRemovalObserver(NotePortAtRemoval);

  int shownPanel = 0;
  bool iconsDuringRun = false, linkOpenDuringRun = false;
  WhenMainPanelUp([&](int panel) {
    shownPanel = panel;
    iconsDuringRun = TrayIconState(icono_comunicaciones_barra_tareas).installed;
    // The operator has switched the link on, on a COM port.
    Puerto = kShutDownPort;
    // A return of 0 from the open call counts as the link being up.
    linkOpenDuringRun = Quorin_Abrir_Puerto(Puerto, 9600, 8, 0, 1, 0, "") == 0;
    UiTest_CloseBox(panel);
  });
  EXPECT_EQ(Run(), 0);
  // The observer, the port mapping and the pty are undone before the checks.
  TraySetRemovalObserver(nullptr);
  SetComPortDevice(kShutDownPort, "");
  close(master);
  close(slave);

  EXPECT_TRUE(iconsDuringRun);
  EXPECT_TRUE(linkOpenDuringRun);
  EXPECT_EQ(ComIsOpen(kShutDownPort), 0) << "the link is closed";
  // Two icons are removed and the port was closed at each removal, so the link closes before
  // either icon goes.
  EXPECT_EQ(portOpenAtRemoval, (std::vector<bool>{false, false})) << "closed before the icons go";
  EXPECT_FALSE(TrayIconState(icono_comunicaciones_barra_tareas).installed);
  EXPECT_FALSE(TrayIconState(icono_modem_barra_tareas).installed);
  // The handle captured during the run must no longer be loaded once Run has returned.
  EXPECT_FALSE(IsPanelLoaded(shownPanel));
}

}  // namespace
