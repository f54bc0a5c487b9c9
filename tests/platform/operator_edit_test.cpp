// When the run time counts a control as being edited by the operator: typing, a value
// committed and not yet taken by the program, a focus the operator gave it; and when not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/ui/ui.h"
#include "platform/ui/ui_editing.h"
#include "platform/ui/ui_test.h"
#include "platform/ui/ui_test_editing.h"

namespace {

class EdicionOperador : public ::testing::Test {
 protected:
  void SetUp() override {
    panel_ = NewPanel(0, "edit", 10, 10, 200, 300);
    primero_ = NewCtrl(panel_, CTRL_NUMERIC, "first", 20, 10);
    segundo_ = NewCtrl(panel_, CTRL_NUMERIC, "second", 60, 10);
    DisplayPanel(panel_);
  }
  void TearDown() override { DiscardPanel(panel_); }
  int panel_ = 0, primero_ = 0, segundo_ = 0;
};

TEST_F(EdicionOperador, TheFocusAWindowGivesItsFirstFieldIsNoEdit) {
  ASSERT_EQ(UiTest_ActivatePanel(panel_), 0);
  ASSERT_NE(QApplication::focusWidget(), nullptr) << "the window focused a field";
  EXPECT_EQ(IsCtrlBeingEdited(panel_, primero_), 0);
  EXPECT_EQ(IsCtrlBeingEdited(panel_, segundo_), 0);
  ASSERT_EQ(UiTest_FocusCtrl(panel_, segundo_), 0);
  EXPECT_EQ(IsCtrlBeingEdited(panel_, segundo_), 1);
}

TEST_F(EdicionOperador, ACommittedValueIsAnEditUntilTheProgramTakesOrSetsIt) {
  ASSERT_EQ(UiTest_TypeInCtrl(panel_, primero_, "12.5"), 0);
  ASSERT_EQ(UiTest_EnterInCtrl(panel_, primero_), 0);
  ASSERT_EQ(UiTest_LeaveCtrl(panel_, primero_), 0);
  double v = 0;
  GetCtrlVal(panel_, primero_, &v);
  EXPECT_EQ(v, 12.5);
  EXPECT_EQ(IsCtrlBeingEdited(panel_, primero_), 1);
  ASSERT_EQ(AcceptCtrlEdit(panel_, primero_), 0);
  EXPECT_EQ(IsCtrlBeingEdited(panel_, primero_), 0);

  ASSERT_EQ(UiTest_TypeInCtrl(panel_, primero_, "3"), 0);
  ASSERT_EQ(UiTest_LeaveCtrl(panel_, primero_), 0);  // leaving commits what was typed
  EXPECT_EQ(IsCtrlBeingEdited(panel_, primero_), 1);
  ASSERT_EQ(SetCtrlVal(panel_, primero_, 7.0), 0);
  EXPECT_EQ(IsCtrlBeingEdited(panel_, primero_), 0) << "a value from the program ends the edit";
  EXPECT_LT(IsCtrlBeingEdited(panel_, 999), 0);
  UiTest_ResetFailedCalls();
}

}  // namespace
