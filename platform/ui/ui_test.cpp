// Test mode: scripted popups, hand-fired timers and simulated operator actions.
#include "platform/ui/ui_test.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <deque>

#include "platform/ui/ui_internal.h"

namespace ui {
namespace {

// Process-wide test state, shared by every panel; TestMode is how the rest of the run time reads
// this flag.
bool enabled = false;
std::vector<RecordedPopup> popups;
std::deque<int> confirms;
std::deque<std::pair<bool, std::string>> prompts;
// Actions queued by UiTest_WhenWaiting; one of them is taken at each wait for the operator.
std::deque<std::function<void()>> actions;

}  // namespace

bool TestMode() { return enabled; }

void RecordPopup(const char *kind, const char *title, const char *text,
                 std::vector<std::string> buttons) {
  // A null title or text is recorded as an empty string.
  popups.push_back({kind, title ? title : "", text ? text : "", std::move(buttons)});
}

// The action is removed before it runs, so an action that queues another leaves it for the next
// wait instead of running it now.
bool RunPendingTestAction() {
  if (actions.empty()) return false;
  auto action = std::move(actions.front());
  actions.pop_front();
  action();
  return true;
}

int NextScriptedConfirm() {
  // An unscripted confirm answers 0, which is No.
  if (confirms.empty()) return 0;
  int answer = confirms.front();
  confirms.pop_front();
  return answer;
}

// Returns false both for a scripted cancel and when nothing is scripted; *text is written only
// when a scripted entry is taken.
bool NextScriptedPrompt(std::string *text) {
  if (prompts.empty()) return false;
  auto [ok, answer] = prompts.front();
  prompts.pop_front();
  *text = answer;
  return ok;
}

}  // namespace ui

using namespace ui;

void UiTest_Enable(bool on) { enabled = on; }
bool UiTest_IsEnabled() { return enabled; }
const std::vector<RecordedPopup> &UiTest_Popups() { return popups; }
void UiTest_ClearPopups() { popups.clear(); }
void UiTest_ScriptConfirm(int answer) { confirms.push_back(answer); }
void UiTest_ScriptPrompt(const std::string &text) { prompts.emplace_back(true, text); }
void UiTest_ScriptPromptCancel() { prompts.emplace_back(false, std::string()); }
void UiTest_WhenWaiting(std::function<void()> action) { actions.push_back(std::move(action)); }
int UiTest_PendingActions() { return static_cast<int>(actions.size()); }
// Clears the scripted answers along with the actions, but leaves the recorded popups in place.
void UiTest_ClearActions() {
  actions.clear();
  confirms.clear();
  prompts.clear();
}

int UiTest_FireTimer(int panel, int control) {
  Control *c = FindControl(panel, control);
  // A missing control, a control that is not a timer or a disabled timer returns 0 without
  // dispatching anything, just like a tick that DispatchControlEvent reports as not run.
  if (!c || c->kind != CTRL_TIMER || !c->enabled) return 0;
  return DispatchControlEvent(panel, control, EVENT_TIMER_TICK) ? 1 : 0;
}

namespace {

// The operator can only act on a visible, undimmed control of a panel that takes input.
bool Operable(int panel, Control *c) {
  // Indicators are excluded. UiTest_TakesInput also requires the panel's window to be visible and
  // enabled, and no other panel's popup to be active.
  return c && c->widget && c->widget->isEnabled() && !c->indicator && UiTest_TakesInput(panel);
}

}  // namespace

int UiTest_Commit(int panel, int control) {
  Control *c = FindControl(panel, control);
  if (!Operable(panel, c)) return -1;
  // Buttons are clicked through the widget, so the handlers from ConnectControlSignals run,
  // including the switch's caption change.
  if (c->kind == CTRL_BINARY_SWITCH || c->kind == CTRL_COMMAND_BUTTON) {
    qobject_cast<QPushButton *>(c->widget.data())->click();
    return 0;
  }
  DispatchControlEvent(panel, control, EVENT_COMMIT);
  return 0;
}

int UiTest_CommitValue(int panel, int control, int value) {
  return UiTest_CommitValue(panel, control, static_cast<double>(value));
}

int UiTest_CommitValue(int panel, int control, double value) {
  Control *c = FindControl(panel, control);
  if (!Operable(panel, c)) return -1;
  if (c->kind == CTRL_BINARY_SWITCH) {
    auto *b = qobject_cast<QPushButton *>(c->widget.data());
    // The switch is clicked only when its state differs, so committing the state it already has
    // sends no events.
    if (b->isChecked() != (value != 0)) b->click();
    return 0;
  }
  // When setting the value fails, no event is sent; otherwise value-changed comes before commit,
  // in the same order the widget handlers use.
  if (SetCtrlVal(panel, control, value) < 0) return -1;
  DispatchControlEvent(panel, control, EVENT_VAL_CHANGED);
  DispatchControlEvent(panel, control, EVENT_COMMIT);
  return 0;
}

int UiTest_CommitText(int panel, int control, const char *text) {
  Control *c = FindControl(panel, control);
  if (!Operable(panel, c)) return -1;
  auto *edit = qobject_cast<QLineEdit *>(c->widget.data());
  // Only a line edit can take text this way.
  if (!edit) return -1;
  edit->setText(QString::fromUtf8(text));  // bounded by the entry's own maximum length
  DispatchControlEvent(panel, control, EVENT_VAL_CHANGED);
  DispatchControlEvent(panel, control, EVENT_COMMIT);
  return 0;
}

int UiTest_SelectMenuItem(int menuBar, int item) {
  MenuBar *bar = FindMenuBar(menuBar);
  if (!bar || !UiTest_TakesInput(bar->panel)) return -1;
  auto it = bar->entries.find(item);
  // Submenus and dimmed items cannot be selected, just as for the operator.
  if (it == bar->entries.end() || it->second.isMenu || !it->second.action->isEnabled()) return -1;
  it->second.action->trigger();
  return 0;
}

int UiTest_CloseBox(int panel) {
  Panel *p = FindPanel(panel);
  if (!p || !UiTest_TakesInput(panel)) return -1;
  // close() reaches PanelWindow::closeEvent, which ignores the close and dispatches the event
  // instead.
  p->window->close();
  return 0;
}

int UiTest_Focus(int panel, bool got) {
  // Unlike the other operator actions, this does not check that the panel takes input.
  return DispatchPanelEvent(panel, got ? EVENT_GOT_FOCUS : EVENT_LOST_FOCUS) ? 0 : -1;
}

bool UiTest_TakesInput(int panel) {
  Panel *p = FindPanel(panel);
  if (!p || !p->window || !p->window->isVisible() || !p->window->isEnabled()) return false;
  int popup = GetActivePopup();
  // The panel takes input when no popup is active or when it is the popup itself.
  return popup == 0 || popup == panel;
}

std::vector<int> UiTest_PanelsWithNumber(int number) {
  std::vector<int> found;
  for (int h : PanelHandles())
    if (FindPanel(h)->number == number) found.push_back(h);
  return found;
}
