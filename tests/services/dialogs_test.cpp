// The number, identity and port dialogs, answered by simulated operator actions.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/ui/ui_dialogs.h"
#include "platform/ui/ui_test.h"
#include "services/dialogs/small_dialogs.h"
#include "tests/support/program_folder.h"

namespace {

// The newest panel built at run time: the dialog that waits now.
int OpenDialog() {
  // Taking the last entry gives the newest panel; an empty list yields 0, which later checks
  // compare against to show that every dialog was discarded.
  std::vector<int> built = UiTest_PanelsWithNumber(0);
  return built.empty() ? 0 : built.back();
}

// The n-th control (0-based) of a kind on a panel.
int Control(int panel, int kind, int n = 0) {
  // Control IDs 1 to 63 are scanned in order, and n counts down only on matches. So n = 1 returns
  // the second control of that kind, which the cancel test uses for the second command button. The
  // result is 0 when fewer controls match.
  for (int c = 1; c < 64; ++c) {
    int k = 0;
    if (IsCtrlPresent(panel, c) && GetCtrlAttribute(panel, c, ATTR_CTRL_KIND, &k) == 0 &&
        k == kind && n-- == 0)
      return c;
  }
  return 0;
}

class Dialogs : public ProgramFolderTest {};

// Each value in refused is committed first and must be rejected. Then accepted must end the dialog
// and come back in the output.
struct NumberCase {
  const char *name;
  unsigned int minimum, maximum;
  std::vector<double> refused;  // entered first, each keeps the dialog open
  double accepted;
};

void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }

class NumberDialog : public Dialogs, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberDialog, AcceptsOnlyValuesOfTheRange) {
  const NumberCase &c = GetParam();
  int stillOpen = 0, focusBack = 0;
  for (double value : c.refused) {
    UiTest_WhenWaiting([&, value] {
      int panel = OpenDialog();
      int field = Control(panel, CTRL_NUMERIC);
      // Focus goes to the command button before the bad value is committed, so focusBack counts
      // only when the dialog itself moves focus back to the numeric field.
      SetActiveCtrl(panel, Control(panel, CTRL_COMMAND_BUTTON));
      UiTest_CommitValue(panel, field, value);
      stillOpen += IsPanelVisible(panel);
      focusBack += GetActiveCtrl(panel) == field;
    });
  }
  UiTest_WhenWaiting([&] {
    int panel = OpenDialog();
    UiTest_CommitValue(panel, Control(panel, CTRL_NUMERIC), c.accepted);
  });
  // out starts at 7, which no case accepts, so the check below shows that the dialog wrote it.
  unsigned int out = 7;
  // The initial value is 12 and the parent is 0; a return of 0 means the value was accepted.
  EXPECT_EQ(Quorin_Seleccionar_Numero_Int_Generico(12, &out, "Count", c.minimum, c.maximum, 0), 0);
  EXPECT_EQ(out, static_cast<unsigned int>(c.accepted));
  EXPECT_EQ(stillOpen, static_cast<int>(c.refused.size()));
  EXPECT_EQ(focusBack, static_cast<int>(c.refused.size()));
  // Every queued action was consumed, so each refused value cost exactly one more wait.
  EXPECT_EQ(UiTest_PendingActions(), 0);
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_EQ(GetActivePopup(), 0);
}

// The bounds 10 to 20 test both edges: 9 and 21 sit just outside and are refused, while 10 and 20
// themselves are accepted. The full unsigned range checks that large values up to 4294967295, and
// zero, come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Ranges, NumberDialog,
    ::testing::Values(NumberCase{"inside", 10, 20, {9, 21}, 15},
                      NumberCase{"lowest", 10, 20, {9}, 10},
                      NumberCase{"highest", 10, 20, {21}, 20},
                      NumberCase{"former_cancel_marker", 0, UINT_MAX, {}, 4042745074.0},
                      NumberCase{"top_of_unsigned", 0, UINT_MAX, {}, 4294967295.0},
                      NumberCase{"zero", 0, UINT_MAX, {}, 0}),
    [](const auto &p) { return std::string(p.param.name); });

TEST_F(Dialogs, NumberDialogIsAModalPopupOverItsParentWithTheInitialValue) {
  int parent = NewPanel(0, "Parent", 10, 10, 200, 200);
  DisplayPanel(parent);
  double shown = -1;
  int parentOf = -1;
  // These start opposite to what the checks expect, so passing checks show the action really ran
  // during the wait.
  bool parentTakesInput = true;
  UiTest_WhenWaiting([&] {
    int panel = OpenDialog();
    GetCtrlVal(panel, Control(panel, CTRL_NUMERIC), &shown);
    GetPanelAttribute(panel, ATTR_PARENT, &parentOf);
    parentTakesInput = UiTest_TakesInput(parent);
    // Committing the first command button without editing the field accepts the shown value, so
    // out must come back as 12.
    UiTest_Commit(panel, Control(panel, CTRL_COMMAND_BUTTON));
  });
  unsigned int out = 0;
  EXPECT_EQ(Quorin_Seleccionar_Numero_Int_Generico(12, &out, "Count", 0, 100, parent), 0);
  EXPECT_EQ(out, 12u);
  EXPECT_EQ(shown, 12);
  EXPECT_EQ(parentOf, parent);
  EXPECT_FALSE(parentTakesInput);
  EXPECT_TRUE(UiTest_TakesInput(parent));
}

TEST_F(Dialogs, NumberDialogCancelsWithCancelOrTheCloseBox) {
  // Both ways of cancelling must end the same way: -1 is returned and out is reset from 5 to 0.
  for (bool closeBox : {false, true}) {
    UiTest_WhenWaiting([closeBox] {
      int panel = OpenDialog();
      if (closeBox) {
        UiTest_CloseBox(panel);
      } else {
        UiTest_Commit(panel, Control(panel, CTRL_COMMAND_BUTTON, 1));
      }
    });
    unsigned int out = 5;
    EXPECT_EQ(Quorin_Seleccionar_Numero_Int_Generico(3, &out, "Count", 0, UINT_MAX, 0), -1);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(OpenDialog(), 0);
    EXPECT_EQ(GetActivePopup(), 0);
  }
  EXPECT_EQ(UiTest_FailedCalls(), 0);
}

TEST_F(Dialogs, ADialogThatCannotBeBuiltGivesMinusOneWithoutWaiting) {
  // The failure count is reset so that the single failure expected below is counted on its own.
  UiTest_ResetFailedCalls();
  UiTest_WhenWaiting([] {});  // would be consumed by a wait
  unsigned int out = 5;
  // With parent handle 9999 the dialog cannot be built, so the function returns -1 without
  // waiting. The queued action therefore stays pending, and no panel remains loaded.
  EXPECT_EQ(Quorin_Seleccionar_Numero_Int_Generico(3, &out, "Count", 0, 9, 9999), -1);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(UiTest_PendingActions(), 1);
  EXPECT_EQ(CountLoadedPanels(), 0);
  EXPECT_EQ(UiTest_FailedCalls(), 1);
}

TEST_F(Dialogs, IdentityDialogShowsTheLowByteAndTakesOnly0To255) {
  double shown = -1;
  int stillOpen = 0;
  // 256 is one above the range and -1 is one below it; each commit must leave the panel visible.
  for (double refused : {256.0, -1.0}) {
    UiTest_WhenWaiting([&, refused] {
      int panel = OpenDialog();
      // The shown value is read only on the first wait, before any refused commit has changed the
      // field.
      if (shown < 0) GetCtrlVal(panel, Control(panel, CTRL_NUMERIC), &shown);
      UiTest_CommitValue(panel, Control(panel, CTRL_NUMERIC), refused);
      stillOpen += IsPanelVisible(panel);
    });
  }
  UiTest_WhenWaiting([] {
    int panel = OpenDialog();
    SetCtrlVal(panel, Control(panel, CTRL_NUMERIC), 255);
    UiTest_Commit(panel, Control(panel, CTRL_COMMAND_BUTTON));
  });
  std::uint8_t out = 0;
  EXPECT_EQ(Quorin_Seleccionar_Identidad(300, &out), 255);
  EXPECT_EQ(out, 255);
  // The initial identity 300 is shown as its low byte: 300 - 256 = 44.
  EXPECT_EQ(shown, 44);
  EXPECT_EQ(stillOpen, 2);
  EXPECT_EQ(OpenDialog(), 0);
}

TEST_F(Dialogs, PortDialogGivesTheChosenItemsValue) {
  struct Choice {
    int index;
    int value;
  };
  // The ring holds 17 items. The result is the chosen item's stored value, not its index: index 0
  // gives 1, index 15 gives 16, and the last index, 16, gives kPuertoTCP.
  for (Choice c : {Choice{16, kPuertoTCP}, Choice{15, 16}, Choice{0, 1}}) {
    int items = 0;
    UiTest_WhenWaiting([&] {
      int panel = OpenDialog();
      int ring = Control(panel, CTRL_RING);
      GetNumListItems(panel, ring, &items);
      int value = 0;
      GetValueFromIndex(panel, ring, c.index, &value);
      SetCtrlVal(panel, ring, value);
      UiTest_Commit(panel, Control(panel, CTRL_COMMAND_BUTTON));
    });
    int out = 0;
    EXPECT_EQ(Quorin_Seleccionar_Puerto(&out), c.value);
    EXPECT_EQ(out, c.value);
    EXPECT_EQ(items, 17);
  }
}

TEST_F(Dialogs, TheCloseBoxCancelsTheIdentityAndPortDialogs) {
  // Unlike the number dialog, the close box here leaves the output untouched: identity and port
  // stay 9 while -1 is returned.
  UiTest_WhenWaiting([] { UiTest_CloseBox(OpenDialog()); });
  std::uint8_t identity = 9;
  EXPECT_EQ(Quorin_Seleccionar_Identidad(3, &identity), -1);
  EXPECT_EQ(identity, 9);
  UiTest_WhenWaiting([] { UiTest_CloseBox(OpenDialog()); });
  int port = 9;
  EXPECT_EQ(Quorin_Seleccionar_Puerto(&port), -1);
  EXPECT_EQ(port, 9);
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_EQ(UiTest_FailedCalls(), 0);
}

// The identity dialog is an ordinary panel, so the port dialog can open while it waits; the
// identity's OK then ends the identity dialog, not the port dialog's wait.
TEST_F(Dialogs, EachDialogEndsItsOwnWait) {
  int identityPanel = 0, port = 0, portResult = 0;
  // This action runs during the identity dialog's wait and queues two more before opening the port
  // dialog. The port dialog's first wait commits 77 on the identity panel, and its wait continues.
  // Its next wait sets the ring to 5 and commits, so the port dialog returns 5. After that the
  // identity wait returns 77.
  UiTest_WhenWaiting([&] {
    identityPanel = OpenDialog();
    UiTest_WhenWaiting([&] {
      SetCtrlVal(identityPanel, Control(identityPanel, CTRL_NUMERIC), 77);
      UiTest_Commit(identityPanel, Control(identityPanel, CTRL_COMMAND_BUTTON));
    });
    UiTest_WhenWaiting([&] {
      int panel = OpenDialog();
      SetCtrlVal(panel, Control(panel, CTRL_RING), 5);
      UiTest_Commit(panel, Control(panel, CTRL_COMMAND_BUTTON));
    });
    portResult = Quorin_Seleccionar_Puerto(&port);
  });
  std::uint8_t identity = 0;
  EXPECT_EQ(Quorin_Seleccionar_Identidad(1, &identity), 77);
  EXPECT_EQ(portResult, 5);
  EXPECT_EQ(port, 5);
  EXPECT_EQ(OpenDialog(), 0);
}

}  // namespace
