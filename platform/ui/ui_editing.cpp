#include "platform/ui/ui_editing.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVariant>

#include "platform/ui/ui_internal.h"

namespace ui {

namespace {

// The operator changed the value (typed, or committed) and the program has not taken it.
constexpr const char *kEditedProperty = "zorvekOperatorEdit";
// The operator put the focus here (a click, Tab). The focus a window hands its first field
// when it is shown is no edit: a panel would otherwise never fill that field.
constexpr const char *kFocusProperty = "zorvekOperatorFocus";

bool OperatorFocusReason(Qt::FocusReason reason) {
  return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
         reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

class EditWatcher : public QObject {
 public:
  EditWatcher(QWidget *watched) : QObject(watched), watched_(watched) {}

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
        if (OperatorFocusReason(static_cast<QFocusEvent *>(event)->reason()))
          watched_->setProperty(kFocusProperty, true);
        return false;
      case QEvent::FocusOut:
        // Leaving the window for a while is no end of the edit.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason &&
            static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
          watched_->setProperty(kFocusProperty, false);
        return false;
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape) return false;
        Abandon();
        return true;
      default:
        return false;
    }
  }

 private:
  // Escape abandons the edit: the field gives up the focus without taking what was typed,
  // and the next value from the program shows in it again.
  void Abandon() {
    {
      QSignalBlocker block(watched_);
      watched_->clearFocus();
    }
    watched_->setProperty(kFocusProperty, false);
    ForgetOperatorEdit(watched_);
  }

  QWidget *watched_;
};

bool Editable(QWidget *w) {
  return qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QLineEdit *>(w) ||
         qobject_cast<QComboBox *>(w);
}

}  // namespace

void WatchOperatorEdits(QWidget *widget) {
  if (!widget || !Editable(widget)) return;
  widget->installEventFilter(new EditWatcher(widget));
  // Typing is an edit before it is committed as a value; a spin box types in a field of
  // its own.
  auto *field = qobject_cast<QLineEdit *>(widget);
  if (!field) field = widget->findChild<QLineEdit *>();
  if (field)
    QObject::connect(field, &QLineEdit::textEdited, widget, [widget] { NoteOperatorEdit(widget); });
}

void NoteOperatorEdit(QWidget *widget) {
  if (widget) widget->setProperty(kEditedProperty, true);
}

void ForgetOperatorEdit(QWidget *widget) {
  // Every value set from code passes here: a property set costs an event, so only an edit
  // there is is forgotten.
  if (widget && widget->property(kEditedProperty).toBool())
    widget->setProperty(kEditedProperty, false);
}

}  // namespace ui

using namespace ui;

int IsCtrlBeingEdited(int panel, int control) {
  Control *c = FindControl(panel, control);
  if (!c) return Fail("IsCtrlBeingEdited", UIE_BAD_HANDLE);
  QWidget *w = c->widget;
  if (!w || !Editable(w)) return 0;
  return w->property(kFocusProperty).toBool() || w->property(kEditedProperty).toBool() ? 1 : 0;
}

int AcceptCtrlEdit(int panel, int control) {
  Control *c = FindControl(panel, control);
  if (!c) return Fail("AcceptCtrlEdit", UIE_BAD_HANDLE);
  ForgetOperatorEdit(c->widget);
  // A field that keeps the focus after its value was taken is no edit until typed in again.
  if (c->widget) c->widget->setProperty(kFocusProperty, false);
  return 0;
}
