/*
 * Adds input focus, a close control set from code, and an event loop ended by a caller's flag, on
 * top of the panel and control lookups. Each call finds its panel or control by handle and returns
 * Fail with a bad-handle code when it is missing.
 */
#include "platform/ui/ui_dialogs.h"

#include <chrono>

#include "platform/ui/ui_internal.h"

using namespace ui;

int SetActiveCtrl(int panel, int control) {
  Control *c = FindControl(panel, control);
  if (!c || !c->widget) return Fail("SetActiveCtrl", UIE_BAD_HANDLE);
  c->widget->setFocus(Qt::OtherFocusReason);
  return 0;
}

int GetActiveCtrl(int panel) {
  Panel *p = FindPanel(panel);
  if (!p || !p->window) return Fail("GetActiveCtrl", UIE_BAD_HANDLE);
  QWidget *focus = p->window->focusWidget();
  for (auto &[number, c] : p->controls)
    if (focus && c->widget == focus) return number;
  return 0;
}

int SetPanelCloseCtrl(int panel, int control) {
  Panel *p = FindPanel(panel);
  // Control 0 clears the close control; any other number must name an existing control of this
  // panel.
  if (!p || (control != 0 && !FindControl(panel, control)))
    return Fail("SetPanelCloseCtrl", UIE_BAD_HANDLE);
  p->closeControl = control;
  return 0;
}

int RunUserInterfaceUntil(const int *done) {
  if (!IsUserInterfaceInitialised()) return Fail("RunUserInterfaceUntil", UIE_NOT_INITIALISED);
  if (!done) return Fail("RunUserInterfaceUntil", UIE_BAD_VALUE);
  const auto start = std::chrono::steady_clock::now();
  // The flag is read again after each ProcessSystemEvents, whose short wait keeps this loop from
  // spinning.
  while (!*done) {
    // A test that forgot to script the operator's answer must fail, not hang.
    if (TestMode() && std::chrono::steady_clock::now() - start > std::chrono::seconds(20))
      return Fail("RunUserInterfaceUntil(test watchdog)", -1);
    ProcessSystemEvents();
  }
  return 0;
}
