// Test mode of the user-interface run time: popups are answered from a script and
// recorded, timers tick only when a test fires them, and operator actions (a commit, a
// value typed in, the window's close box) are simulated through the same paths the real
// widgets use.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct RecordedPopup {
  std::string kind;  // "message", "confirm", "prompt", "popup" (InstallPopup)
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
};

void UiTest_Enable(bool on);
bool UiTest_IsEnabled();

// Popups shown since the last clear, in order.
const std::vector<RecordedPopup> &UiTest_Popups();
void UiTest_ClearPopups();

// Answers for the next ConfirmPopup (1 yes / 0 no) and PromptPopup (text, or cancel).
// An unscripted confirm answers No and an unscripted prompt answers Cancel.
void UiTest_ScriptConfirm(int answer);
void UiTest_ScriptPrompt(const std::string &text);
void UiTest_ScriptPromptCancel();

// Runs `action` the next time the program waits for the operator: a nested event loop,
// GetUserEvent, or ProcessSystemEvents. Actions run in the order queued, one per wait.
void UiTest_WhenWaiting(std::function<void()> action);
int UiTest_PendingActions();
void UiTest_ClearActions();

// Fires one tick of a timer control if it is enabled. Returns 1 when the tick ran.
int UiTest_FireTimer(int panel, int control);
// Operator actions. A commit first sets the value when one is given.
int UiTest_Commit(int panel, int control);
int UiTest_CommitValue(int panel, int control, int value);
int UiTest_CommitValue(int panel, int control, double value);
int UiTest_CommitText(int panel, int control, const char *text);
int UiTest_SelectMenuItem(int menuBar, int item);
int UiTest_CloseBox(int panel);  // the window manager's close box
int UiTest_Focus(int panel, bool got);

// Every UI call that returned a negative result since the last reset.
int UiTest_FailedCalls();
void UiTest_ResetFailedCalls();
const std::vector<std::string> &UiTest_FailedCallLog();

// Whether a panel takes operator input now (false while another panel's popup is up).
bool UiTest_TakesInput(int panel);
// Handles of loaded panels whose panel-file number is `number`.
std::vector<int> UiTest_PanelsWithNumber(int number);
