// The run time's core: handles, callbacks bound by name, event delivery and the nested
// event loops.
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <deque>
#include <variant>

#include "platform/clock/clock.h"
#include "platform/ui/no_plugin_style.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_test.h"

namespace ui {
namespace {

// Panels and menu bars are owned here, keyed by handle; the Find functions hand out raw pointers
// that stay valid only until the entry is erased.
std::map<int, std::unique_ptr<Panel>> panels;
std::map<int, std::unique_ptr<MenuBar>> menuBars;
// Handles count up from 1 and are not reused, so a stale handle finds nothing rather than a newer
// panel.
int nextPanelHandle = 1;
int nextMenuBarHandle = 1;

using AnyCallback = std::variant<CtrlCallbackPtr, PanelCallbackPtr, MenuCallbackPtr>;
// A function-local static is built on first use, so registrations made from other files' static
// initialisers find it ready. One name holds one callback of one kind; registering the name again
// replaces it, whatever its kind.
std::map<std::string, AnyCallback> &Callbacks() {
  static std::map<std::string, AnyCallback> table;
  return table;
}

// Commits of controls that have no callback wait here, oldest first, until TakeUserEvent hands
// them out.
std::deque<std::pair<int, int>> userEvents;

// Every Fail adds to both; only the test functions at the end of the file read or reset them.
int failedCalls = 0;
std::vector<std::string> failedLog;

// One entry per RunUserInterface call still running. quitting marks a loop already told to exit,
// so a later QuitUserInterface goes to the loop outside it.
struct Loop {
  QEventLoop *loop;
  bool quitting;
};
std::vector<Loop> loops;

// Tracks whether this file has pushed the wait override cursor, so each push is matched by at most
// one restore.
bool cursorBusy = false;

}  // namespace

Panel *FindPanel(int handle) {
  auto it = panels.find(handle);
  return it == panels.end() ? nullptr : it->second.get();
}

Control *FindControl(int panel, int control) {
  Panel *p = FindPanel(panel);
  if (!p) return nullptr;
  auto it = p->controls.find(control);
  return it == p->controls.end() ? nullptr : it->second.get();
}

MenuBar *FindMenuBar(int handle) {
  auto it = menuBars.find(handle);
  return it == menuBars.end() ? nullptr : it->second.get();
}

// The returned reference stays valid after the move because the map takes over the same heap
// object.
Panel &AddPanel(std::unique_ptr<Panel> panel) {
  panel->handle = nextPanelHandle++;
  Panel &ref = *panel;
  panels[ref.handle] = std::move(panel);
  return ref;
}

int AddMenuBar(std::unique_ptr<MenuBar> bar) {
  bar->handle = nextMenuBarHandle++;
  int handle = bar->handle;
  menuBars[handle] = std::move(bar);
  return handle;
}

// Child handles are collected first and removed depth first, since erasing from panels while
// iterating it would break the loop. An unknown handle still has its children removed.
void RemovePanel(int handle) {
  std::vector<int> children;
  for (auto &[h, p] : panels)
    if (p->parent == handle) children.push_back(h);
  for (int child : children) RemovePanel(child);
  auto it = panels.find(handle);
  if (it == panels.end()) return;
  for (auto &[number, control] : it->second->controls) StopTimer(*control);
  if (it->second->menuBar) menuBars.erase(it->second->menuBar);
  auto &stack = PopupStack();
  std::erase(stack, handle);
  panels.erase(it);
}

std::vector<int> PanelHandles() {
  std::vector<int> handles;
  for (auto &[h, p] : panels) handles.push_back(h);
  return handles;
}

// Returns code unchanged so callers can write return Fail(name, code); Fail("X", 5) records "X ->
// 5".
int Fail(const char *call, int code) {
  ++failedCalls;
  failedLog.push_back(std::string(call) + " -> " + std::to_string(code));
  return code;
}

// A name registered as another kind of callback gives nullptr, the same as an unknown name.
CtrlCallbackPtr LookupCtrlCallback(const std::string &name) {
  auto it = Callbacks().find(name);
  if (it == Callbacks().end()) return nullptr;
  auto *fn = std::get_if<CtrlCallbackPtr>(&it->second);
  return fn ? *fn : nullptr;
}

PanelCallbackPtr LookupPanelCallback(const std::string &name) {
  auto it = Callbacks().find(name);
  if (it == Callbacks().end()) return nullptr;
  auto *fn = std::get_if<PanelCallbackPtr>(&it->second);
  return fn ? *fn : nullptr;
}

MenuCallbackPtr LookupMenuCallback(const std::string &name) {
  auto it = Callbacks().find(name);
  if (it == Callbacks().end()) return nullptr;
  auto *fn = std::get_if<MenuCallbackPtr>(&it->second);
  return fn ? *fn : nullptr;
}

bool KnownCallbackName(const std::string &name) { return Callbacks().count(name) != 0; }

// Returns true only when a callback ran. A control without one turns its commit into a queued user
// event. A timer tick arriving while the control's callback still runs is dropped, so the callback
// is not re-entered by its own timer.
bool DispatchControlEvent(int panel, int control, int event) {
  Control *c = FindControl(panel, control);
  if (!c) return false;
  if (!c->callback) {
    if (event == EVENT_COMMIT) QueueUserEvent(panel, control);
    return false;
  }
  if (c->inCallback && event == EVENT_TIMER_TICK) return false;
  // Function and data are copied out first because the callback may free the control.
  CtrlCallbackPtr fn = c->callback;
  void *data = c->callbackData;
  c->inCallback = true;
  fn(panel, control, event, data, 0, 0);
  // The callback may have discarded the panel; look the control up again.
  if (Control *after = FindControl(panel, control)) after->inCallback = false;
  return true;
}

bool DispatchPanelEvent(int panel, int event) {
  Panel *p = FindPanel(panel);
  if (!p || !p->callback) return false;
  p->callback(panel, event, p->callbackData, 0, 0);
  return true;
}

// The bar's panel handle goes to the callback as its last argument; the third is always nullptr.
void DispatchMenuItem(int menuBar, int item) {
  MenuBar *bar = FindMenuBar(menuBar);
  if (!bar) return;
  auto it = bar->entries.find(item);
  if (it == bar->entries.end() || !it->second.callback) return;
  it->second.callback(menuBar, item, nullptr, bar->panel);
}

void QueueUserEvent(int panel, int control) { userEvents.emplace_back(panel, control); }

// Either out pointer may be null to discard that half; false means the queue was empty.
bool TakeUserEvent(int *panel, int *control) {
  if (userEvents.empty()) return false;
  auto [p, c] = userEvents.front();
  userEvents.pop_front();
  if (panel) *panel = p;
  if (control) *control = c;
  return true;
}

void ClearUserEvents() { userEvents.clear(); }

}  // namespace ui

using namespace ui;

// ---- start-up --------------------------------------------------------------------------

int InitUserInterface(int argc, char *argv[]) {
  // Only the first call builds the application; later calls reuse it.
  if (!QApplication::instance()) {
    // QApplication keeps references to argc and argv for its whole life.
    static int keptArgc = 0;
    // Statics keep the strings and the pointer array alive as long as the application; keptArgs is
    // not changed after the pointers are taken, so they stay valid.
    static std::vector<std::string> keptArgs;
    static std::vector<char *> keptArgv;
    for (int i = 0; i < argc; ++i) keptArgs.emplace_back(argv[i] ? argv[i] : "");
    // With argc 0 a placeholder name goes in so argv[0] exists.
    if (keptArgs.empty()) keptArgs.emplace_back("zorvek1");
    for (auto &a : keptArgs) keptArgv.push_back(a.data());
    keptArgv.push_back(nullptr);
    keptArgc = static_cast<int>(keptArgs.size());
    new QApplication(keptArgc, keptArgv.data());
  }
  // An application object made elsewhere that is no QApplication cannot show widgets, so this
  // fails.
  if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
    return Fail("InitUserInterface", UIE_NOT_INITIALISED);
  // Closing the last window must not end the application; loops end only through
  // QuitUserInterface.
  QApplication::setQuitOnLastWindowClosed(false);
  UseNoPluginStyle();
  return 1;
}

int IsUserInterfaceInitialised() {
  return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// ---- callbacks by name ----------------------------------------------------------------

void RegisterCtrlCallback(const char *name, CtrlCallbackPtr fn) { Callbacks()[name] = fn; }
void RegisterPanelCallback(const char *name, PanelCallbackPtr fn) { Callbacks()[name] = fn; }
void RegisterMenuCallback(const char *name, MenuCallbackPtr fn) { Callbacks()[name] = fn; }
int IsCallbackRegistered(const char *name) { return name && KnownCallbackName(name); }

// ---- event loops -------------------------------------------------------------------------

int RunUserInterface() {
  if (!IsUserInterfaceInitialised()) return Fail("RunUserInterface", UIE_NOT_INITIALISED);
  // The loop is registered before exec so QuitUserInterface can reach it, and removed right after
  // exec returns.
  QEventLoop loop;
  loops.push_back({&loop, false});
  QTimer watchdog;
  // In test mode a 20 s single-shot timer ends the loop with -9999 and counts a failure; the
  // zero-delay timer runs the pending test action once the loop is running.
  if (TestMode()) {
    // A test that forgot to script the operator's answer must fail, not hang.
    QObject::connect(&watchdog, &QTimer::timeout, [&loop] {
      Fail("RunUserInterface(test watchdog)", -1);
      loop.exit(-9999);
    });
    watchdog.setSingleShot(true);
    watchdog.start(20000);
    QTimer::singleShot(0, &loop, [] { RunPendingTestAction(); });
  }
  int result = loop.exec();
  loops.pop_back();
  return result;
}

// Tells the innermost loop not yet asked to quit. With two nested loops, a first call ends the
// inner one and a second call, made before the inner one returns, ends the outer one; with none
// left it fails.
int QuitUserInterface(int returnCode) {
  for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
    if (!it->quitting) {
      it->quitting = true;
      it->loop->exit(returnCode);
      return 0;
    }
  }
  return Fail("QuitUserInterface", UIE_BAD_HANDLE);
}

int EventLoopDepth() { return static_cast<int>(loops.size()); }

int ProcessPendingEvents() {
  if (!IsUserInterfaceInitialised()) return Fail("ProcessPendingEvents", UIE_NOT_INITIALISED);
  if (TestMode()) RunPendingTestAction();
  // Posted events are delivered first, then everything pending is handled once without waiting.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return 0;
}

int ProcessSystemEvents() {
  if (!IsUserInterfaceInitialised()) return Fail("ProcessSystemEvents", UIE_NOT_INITIALISED);
  ProcessPendingEvents();
  // Wait a little for the next event instead of returning at once, so the callers'
  // polling loops sleep rather than spin.
  QTimer wake;
  // The 3 ms single-shot timer is itself an event, so the wait below returns after at most about 3
  // ms.
  wake.setSingleShot(true);
  wake.start(3);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return 0;
}

namespace {

// Blocks in the event dispatcher until an event comes or `seconds` pass; what came has run
// when it returns.
void BlockForEvents(double seconds) {
  // A test's queued operator action is due at the next pass, which must not wait for it.
  if (TestMode() && UiTest_PendingActions() > 0) {
    seconds = std::min(seconds, VirtualClock::kEventGlanceSeconds);
  }
  if (seconds <= 0) return;
  constexpr double kLongestMs = 24.0 * 3600 * 1000;  // within the timer's range
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  // Seconds become whole milliseconds rounded up, so a short wait still blocks: 0.0025 s gives 2.5
  // ms and a 3 ms timer. Anything over a day is cut to a day.
  wake.start(static_cast<int>(std::ceil(std::min(seconds * 1000.0, kLongestMs))));
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

// deadline is on the Timer() scale. Without an application only the time passes and the call still
// fails; otherwise pending events run first, then the current clock waits out what is left through
// BlockForEvents.
int ProcessSystemEventsUntil(double deadline) {
  if (!IsUserInterfaceInitialised()) {
    // No event can come: the wait is only its time.
    const double left = deadline - Timer();
    if (left > 0) Delay(left);
    return Fail("ProcessSystemEventsUntil", UIE_NOT_INITIALISED);
  }
  ProcessPendingEvents();
  const double left = deadline - Timer();
  if (left > 0) CurrentClock().AwaitEvents(left, BlockForEvents);
  return 0;
}

// ---- cursor ------------------------------------------------------------------------------

int SetMouseCursor(int cursor) {
  if (!IsUserInterfaceInitialised()) return Fail("SetMouseCursor", UIE_NOT_INITIALISED);
  // Any value other than the hourglass counts as default, so at most one override is pushed at a
  // time.
  bool busy = cursor == VAL_HOUR_GLASS_CURSOR;
  if (busy && !cursorBusy) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!busy && cursorBusy) QApplication::restoreOverrideCursor();
  cursorBusy = busy;
  return 0;
}

// Only these two values come back, whatever other cursor was asked for.
int GetMouseCursor() { return cursorBusy ? VAL_HOUR_GLASS_CURSOR : VAL_DEFAULT_CURSOR; }

int CountLoadedPanels() { return static_cast<int>(panels.size()); }

// ---- failures, for tests -------------------------------------------------------------------

int UiTest_FailedCalls() { return failedCalls; }
// Clears the count and the log together.
void UiTest_ResetFailedCalls() {
  failedCalls = 0;
  failedLog.clear();
}
const std::vector<std::string> &UiTest_FailedCallLog() { return failedLog; }
