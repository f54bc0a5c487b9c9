/*
 * Drives controls with real focus changes and key events, so the widgets' own editing code and
 * signals do the work instead of values being set directly. Each call looks the widget up under
 * the same rules as the commit calls: enabled, not an indicator, and on a panel that takes input.
 * The focus and activation calls then process pending events and fail when Qt did not actually
 * grant the focus or activation. A test typically types into a control, then sends Enter or
 * Escape, or moves the focus away.
 */
#include "platform/ui/ui_test_editing.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_test.h"

using namespace ui;

namespace {

QWidget *OperableWidget(int panel, int control) {
  Control *c = FindControl(panel, control);
  if (!c || !c->widget || !c->widget->isEnabled() || c->indicator || !UiTest_TakesInput(panel))
    return nullptr;
  return c->widget;
}

// Press then release, both delivered synchronously through sendEvent, as a keyboard would send
// them.
void Key(QWidget *w, int key, const QString &text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

QLineEdit *Field(QWidget *w) {
  auto *field = qobject_cast<QLineEdit *>(w);
  // For a compound widget, the first child line edit is used instead.
  return field ? field : w->findChild<QLineEdit *>();
}

}  // namespace

int UiTest_FocusCtrl(int panel, int control) {
  QWidget *w = OperableWidget(panel, control);
  if (!w) return -1;
  QWidget *window = w->window();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  w->setFocus(Qt::MouseFocusReason);
  // Pending activation and focus events are delivered before hasFocus is checked.
  QApplication::processEvents();
  return w->hasFocus() ? 0 : -1;
}

int UiTest_TypeInCtrl(int panel, int control, const char *text) {
  if (UiTest_FocusCtrl(panel, control) < 0) return -1;
  QWidget *w = OperableWidget(panel, control);
  // A spin box is tested first and its whole text is selected through the spin box itself.
  if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
    spin->selectAll();
  } else if (QLineEdit *field = Field(w)) {
    field->selectAll();
  } else {
    return -1;
  }
  // Printable keys carry their upper-case character as their code.
  for (QChar ch : QString::fromUtf8(text)) Key(w, ch.toUpper().unicode(), QString(ch));
  return 0;
}

int UiTest_EnterInCtrl(int panel, int control) {
  QWidget *w = OperableWidget(panel, control);
  if (!w) return -1;
  Key(w, Qt::Key_Return);
  return 0;
}

int UiTest_EscapeInCtrl(int panel, int control) {
  QWidget *w = OperableWidget(panel, control);
  if (!w) return -1;
  Key(w, Qt::Key_Escape);
  return 0;
}

int UiTest_LeaveCtrl(int panel, int control) {
  QWidget *w = OperableWidget(panel, control);
  if (!w) return -1;
  // Losing focus is what makes a line edit emit editingFinished, which commits through
  // ConnectControlSignals.
  w->clearFocus();
  QApplication::processEvents();
  return 0;
}

int UiTest_ActivatePanel(int panel) {
  Panel *p = FindPanel(panel);
  if (!p || !p->window || !p->window->isVisible()) return -1;
  p->window->activateWindow();
  QApplication::setActiveWindow(p->window);
  QApplication::processEvents();
  // Success only when Qt really made this window the active one.
  return QApplication::activeWindow() == p->window ? 0 : -1;
}
