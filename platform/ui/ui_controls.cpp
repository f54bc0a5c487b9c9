// Controls: values and attributes, timers, rings, tables and graphs. Values set from code
// never reach a callback: every change made here blocks the widget's signals.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "platform/ui/exact_spin_box.h"
#include "platform/ui/picture_file.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_widgets.h"

using namespace ui;

namespace {

template <typename W>
W *As(Control *c) {
  return c ? qobject_cast<W *>(c->widget.data()) : nullptr;
}

// A panel that dims or hides a group and brings back what applies, at every refresh, asks
// for the state the widget already has: that costs no paint and no new layout. The state
// compared is the widget's own, not what it inherits from a dimmed or hidden window.
void SetDimmed(QWidget *w, bool dimmed) {
  // WA_ForceDisabled is set only by the widget's own setEnabled(false), so a control inside a
  // dimmed window still counts as not dimmed here. Dimming an already dimmed control compares true
  // with true and touches nothing.
  if (w->testAttribute(Qt::WA_ForceDisabled) != dimmed) w->setEnabled(!dimmed);
}

void SetShown(QWidget *w, bool shown) {
  // Counts as hidden only when hidden by an explicit hide. A widget that simply has not been shown
  // yet has isHidden() true but no explicit show or hide.
  const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
  // setVisible runs when the wanted state differs from the explicit one, or to show a widget that
  // was never shown. For a fresh widget asked to show, hidden is false and shown is true, but the
  // second test catches it and calls setVisible(true).
  if (hidden == shown || (shown && w->isHidden())) w->setVisible(shown);
}

// Tells ATTR_IMAGE_FILE whether a picture is already on screen, so the same file name is not read
// again.
bool ShowsPicture(Control *c) {
  if (auto *l = As<QLabel>(c)) return !l->pixmap().isNull();
  if (auto *b = As<QPushButton>(c)) return !b->icon().isNull();
  return false;
}

void SetCaptionIfChanged(QPushButton *button, const char *caption) {
  // The stored button text is compared against the PlainCaption form, so setting the caption the
  // button already shows costs no relayout.
  QString text = PlainCaption(caption);
  if (button->text() != text) button->setText(text);
}

// Each branch compares with what the control shows before touching the widget: a refresh
// that brings the same value costs no paint and no new layout.
int SetNumber(Control *c, double value) {
  // The blocker holds the widget's signals until the function returns, so none of the setters
  // below reach the handlers ConnectControlSignals attached, and no callback fires.
  QSignalBlocker block(c->widget);
  ForgetOperatorEdit(c->widget);
  switch (c->kind) {
    case CTRL_NUMERIC:
      if (auto *s = As<QSpinBox>(c)) {
        // Not a number has no whole value to show: the field stays as it is.
        if (std::isnan(value)) return 0;
        // The value is clamped to the box's range and then rounded half away from zero. With a
        // range of 0..100, 150.6 becomes 100; 3.5 becomes 4; -2.5 becomes -3.
        const int whole = static_cast<int>(std::lround(std::clamp(
            value, static_cast<double>(s->minimum()), static_cast<double>(s->maximum()))));
        // The text too: a field the operator typed in shows the value again.
        if (whole != s->value() || s->cleanText() != QString::number(whole)) s->setValue(whole);
      }
      // This numeric gets the value as it stands, with no clamping or rounding here.
      if (auto *d = As<ExactSpinBox>(c)) d->setExact(value);
      return 0;
    case CTRL_RING: {
      auto *ring = As<QComboBox>(c);
      // A ring is set by an item's value, not its position. 2.6 rounds to 3, and the first item
      // whose data is 3 is chosen; when no item has that value, the selection stays and
      // UIE_BAD_VALUE is returned.
      int index = ring->findData(static_cast<int>(std::lround(value)));
      if (index < 0) return UIE_BAD_VALUE;
      if (index != ring->currentIndex()) ring->setCurrentIndex(index);
      return 0;
    }
    case CTRL_BINARY_SWITCH: {
      auto *b = As<QPushButton>(c);
      // Any nonzero value is on. The caption is refreshed even when the checked state is
      // unchanged, so it always matches the state's text.
      if (b->isChecked() != (value != 0)) b->setChecked(value != 0);
      SetCaptionIfChanged(b, (value != 0 ? c->onText : c->offText).c_str());
      return 0;
    }
    case CTRL_LED:
      // Any nonzero value lights the LED.
      As<LedWidget>(c)->setOn(value != 0);
      return 0;
    default:
      return UIE_BAD_VALUE;
  }
}

// Numeric, ring, switch and LED values are read here. Text kinds return UIE_BAD_VALUE and are read
// through the char overload of GetCtrlVal instead.
int GetNumber(Control *c, double *value) {
  switch (c->kind) {
    case CTRL_NUMERIC:
      if (auto *s = As<QSpinBox>(c)) *value = s->value();
      if (auto *d = As<ExactSpinBox>(c)) *value = d->exact();
      return 0;
    case CTRL_RING: {
      auto *ring = As<QComboBox>(c);
      // currentIndex is -1 when the ring has no items, so there is no value to report.
      if (ring->currentIndex() < 0) return UIE_INDEX;
      *value = ring->currentData().toInt();
      return 0;
    }
    case CTRL_BINARY_SWITCH:
      *value = As<QPushButton>(c)->isChecked() ? 1 : 0;
      return 0;
    case CTRL_LED:
      *value = As<LedWidget>(c)->isOn() ? 1 : 0;
      return 0;
    default:
      return UIE_BAD_VALUE;
  }
}

// Sets *error to 0 on success. On failure it holds Fail's result under the caller's name, which
// the caller returns as is.
Control *Find(const char *call, int panel, int control, int *error) {
  Control *c = FindControl(panel, control);
  *error = c ? 0 : Fail(call, UIE_BAD_HANDLE);
  return c;
}

}  // namespace

// ---- controls built at run time -----------------------------------------------------------

int NewCtrl(int panel, int kind, const char *label, int top, int left) {
  // Builds one control on a panel whether or not the panel came from a file. Its number comes from
  // the panel's counter, which DiscardCtrl never lowers.
  Panel *p = FindPanel(panel);
  if (!p) return Fail("NewCtrl", UIE_BAD_HANDLE);
  // The check relies on the kinds numbering 1 to 13 with no gaps, as UiCtrlKind does.
  if (kind < CTRL_NUMERIC || kind > CTRL_TEXT_BOX) return Fail("NewCtrl", UIE_BAD_VALUE);
  auto owned = std::make_unique<Control>();
  Control &c = *owned;
  c.number = p->nextControl++;
  c.kind = static_cast<UiCtrlKind>(kind);
  if (c.kind == CTRL_TIMER) {
    // A timer has no widget. Its QTimer is a child of the panel window, so it goes with that
    // window.
    c.timer = new QTimer(p->window);
    int handle = panel, number = c.number;
    // The lambda captures numbers, not a pointer, and looks the control up on every tick. A tick
    // after DiscardCtrl or a discarded panel finds nothing and is dropped, as is a tick while the
    // timer is disabled.
    QObject::connect(c.timer, &QTimer::timeout, c.timer, [handle, number] {
      Control *t = FindControl(handle, number);
      if (t && t->enabled) DispatchControlEvent(handle, number, EVENT_TIMER_TICK);
    });
  } else {
    // The label is wrapped in a spec object so that one builder serves both file-loaded and
    // run-time controls.
    QJsonObject spec{{"label", FromUtf8(label)}};
    c.widget = MakeControlWidget(*p, c, &spec);
    // Command buttons and text messages show their label themselves, so no separate caption label
    // is made for them.
    bool ownCaption = c.kind == CTRL_COMMAND_BUTTON || c.kind == CTRL_TEXT_MSG;
    if (!ownCaption && label && *label) {
      // Built panels keep their callers' coordinates: the caption sits above the control.
      c.caption = new QLabel(p->window);
      c.caption->setTextFormat(Qt::PlainText);
      c.caption->setText(FromUtf8(label));
      // The caption sits 16 pixels above the control, but never above the window's top edge: with
      // top 10 it lands at 0.
      c.caption->move(left, std::max(0, top - 16));
      c.caption->adjustSize();
      c.caption->show();
    }
    c.widget->move(left, top);
    c.widget->adjustSize();
    c.widget->show();
    // Signals are connected only after the widget exists, and tagged with this panel's handle.
    ConnectControlSignals(panel, c);
  }
  int number = c.number;
  // The panel's map now owns the Control, and a Control with this number is dropped from it.
  p->controls[number] = std::move(owned);
  return number;
}

// DiscardCtrl stops the timer first so no tick comes while the control is being removed.
// deleteLater defers the widget deletions to the event loop, so a control may be discarded from
// its own callback.
int DiscardCtrl(int panel, int control) {
  Panel *p = FindPanel(panel);
  Control *c = FindControl(panel, control);
  if (!p || !c) return Fail("DiscardCtrl", UIE_BAD_HANDLE);
  StopTimer(*c);
  if (c->widget) c->widget->deleteLater();
  if (c->caption) c->caption->deleteLater();
  if (c->timer) c->timer->deleteLater();
  // Erasing the entry is what makes later FindControl lookups, including the timer lambda's, find
  // nothing.
  p->controls.erase(control);
  return 0;
}

int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void *callbackData) {
  int error;
  Control *c = Find("InstallCtrlCallback", panel, control, &error);
  if (!c) return error;
  c->callback = fn;
  c->callbackData = callbackData;
  // A function installed from code has no file name, so ATTR_CALLBACK_NAME then reads back "".
  c->callbackName.clear();
  return 0;
}

int IsCtrlPresent(int panel, int control) { return FindControl(panel, control) != nullptr; }

// ---- values ------------------------------------------------------------------------------

int SetCtrlVal(int panel, int control, int value) {
  // Every int is exact as a double, so int values take the numeric path unchanged.
  return SetCtrlVal(panel, control, static_cast<double>(value));
}

int SetCtrlVal(int panel, int control, double value) {
  int error;
  Control *c = Find("SetCtrlVal", panel, control, &error);
  if (!c) return error;
  // SetNumber returns a bare code; Fail records it under this call's name.
  int status = SetNumber(c, value);
  return status < 0 ? Fail("SetCtrlVal", status) : 0;
}

int SetCtrlVal(int panel, int control, const char *value) {
  int error;
  Control *c = Find("SetCtrlVal", panel, control, &error);
  if (!c) return error;
  QSignalBlocker block(c->widget);
  ForgetOperatorEdit(c->widget);
  QString text = FromUtf8(value);
  // A text message is matched by kind as well as by class, so that another kind built on a QLabel
  // does not get its contents replaced by text.
  if (auto *label = As<QLabel>(c); label && c->kind == CTRL_TEXT_MSG) {
    // plain text: the label's format is fixed at creation
    if (label->text() != text) label->setText(text);
  } else if (auto *edit = As<QLineEdit>(c)) {
    // setText also clears the line edit's modified flag. That is why an entry the operator has
    // edited is rewritten even when its text is equal.
    if (edit->text() != text || edit->isModified()) edit->setText(text);
  } else if (auto *box = As<QPlainTextEdit>(c)) {
    if (box->toPlainText() != text) box->setPlainText(text);
  } else {
    return Fail("SetCtrlVal", UIE_BAD_VALUE);
  }
  return 0;
}

int GetCtrlVal(int panel, int control, int *value) {
  int error;
  Control *c = Find("GetCtrlVal", panel, control, &error);
  if (!c) return error;
  if (!value) return Fail("GetCtrlVal", UIE_BAD_VALUE);
  double number = 0;
  int status = GetNumber(c, &number);
  if (status < 0) return Fail("GetCtrlVal", status);
  *value = static_cast<int>(std::lround(number));
  return 0;
}

int GetCtrlVal(int panel, int control, double *value) {
  int error;
  Control *c = Find("GetCtrlVal", panel, control, &error);
  if (!c) return error;
  if (!value) return Fail("GetCtrlVal", UIE_BAD_VALUE);
  int status = GetNumber(c, value);
  return status < 0 ? Fail("GetCtrlVal", status) : 0;
}

int GetCtrlVal(int panel, int control, char *value, std::size_t size) {
  int error;
  Control *c = Find("GetCtrlVal", panel, control, &error);
  if (!c) return error;
  // A size of 0 leaves no room for the closing NUL.
  if (!value || size == 0) return Fail("GetCtrlVal", UIE_BAD_VALUE);
  if (auto *label = As<QLabel>(c); label && c->kind == CTRL_TEXT_MSG) {
    CopyBounded(label->text(), value, size);
  } else if (auto *edit = As<QLineEdit>(c)) {
    CopyBounded(edit->text(), value, size);
  } else if (auto *box = As<QPlainTextEdit>(c)) {
    CopyBounded(box->toPlainText(), value, size);
  } else if (auto *ring = As<QComboBox>(c)) {
    CopyBounded(ring->currentText(), value, size);
  } else {
    return Fail("GetCtrlVal", UIE_BAD_VALUE);
  }
  return 0;
}

// ---- attributes -------------------------------------------------------------------------

int SetCtrlAttribute(int panel, int control, int attr, int value) {
  int error;
  Control *c = Find("SetCtrlAttribute", panel, control, &error);
  if (!c) return error;
  switch (attr) {
    case ATTR_DIMMED:
      // A timer has no widget, so dimming, visibility, size, position and tooltip all fail for it
      // with UIE_BAD_ATTRIBUTE.
      if (!c->widget) return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      SetDimmed(c->widget, value != 0);
      // The caption label follows the control, so a dimmed or hidden control takes its caption
      // along.
      if (c->caption) SetDimmed(c->caption, value != 0);
      return 0;
    case ATTR_VISIBLE:
      if (!c->widget) return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      SetShown(c->widget, value != 0);
      if (c->caption) SetShown(c->caption, value != 0);
      return 0;
    case ATTR_ENABLED:
      if (c->kind != CTRL_TIMER) return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      // Enabling a running timer changes nothing, so its current countdown goes on; disabling
      // always stops it.
      if (value && !c->enabled) {
        c->enabled = true;
        StartTimerIfDue(*c);  // the first tick comes one full interval from now
      } else if (!value) {
        c->enabled = false;
        StopTimer(*c);
      }
      return 0;
    case ATTR_INTERVAL:
      // An int interval is in whole seconds: 2 becomes 2.0. The double overload handles
      // ATTR_INTERVAL itself, so this does not come back here.
      return SetCtrlAttribute(panel, control, attr, static_cast<double>(value));
    case ATTR_CTRL_VAL:
      return SetCtrlVal(panel, control, value);
    case ATTR_PRECISION:
      if (auto *d = As<ExactSpinBox>(c)) {
        d->setShownDecimals(value);
        return 0;
      }
      return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
    case ATTR_MAX_ENTRY_LENGTH:
      if (auto *e = As<QLineEdit>(c)) {
        e->setMaxLength(value);
        return 0;
      }
      return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
    case ATTR_WIDTH:
      if (!c->widget) return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      // A fixed width sets both the minimum and the maximum, so layout does not change it later.
      c->widget->setFixedWidth(value);
      return 0;
    case ATTR_HEIGHT:
      if (!c->widget) return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      c->widget->setFixedHeight(value);
      return 0;
    case ATTR_TOP:
      if (!c->widget) return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      // Only the widget moves, and it keeps its other coordinate. A caption label stays where it
      // is.
      c->widget->move(c->widget->x(), value);
      return 0;
    case ATTR_LEFT:
      if (!c->widget) return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      c->widget->move(value, c->widget->y());
      return 0;
    case ATTR_COLOR:
      if (auto *led = As<LedWidget>(c)) {
        // QColor::fromRgb ignores the top byte, so 0xFF0000 gives pure red.
        led->setOnColour(QColor::fromRgb(static_cast<QRgb>(value)));
        return 0;
      }
      return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE:
      return SetCtrlAttribute(panel, control, attr, static_cast<double>(value));
    case ATTR_REFRESH_GRAPH:
      if (auto *graph = As<GraphWidget>(c)) {
        // A value of 0 holds plot changes until RefreshGraph; any other value shows each change as
        // it comes.
        graph->setDelayedDrawing(value == 0);
        return 0;
      }
      return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
    default:
      return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
  }
}

int SetCtrlAttribute(int panel, int control, int attr, double value) {
  int error;
  Control *c = Find("SetCtrlAttribute", panel, control, &error);
  if (!c) return error;
  switch (attr) {
    case ATTR_INTERVAL:
      // Only a positive interval in seconds is taken, for example 0.5 for two ticks a second. An
      // enabled timer restarts with the new interval.
      if (c->kind != CTRL_TIMER || value <= 0) return Fail("SetCtrlAttribute", UIE_BAD_VALUE);
      c->interval = value;
      if (c->enabled) StartTimerIfDue(*c);
      return 0;
    case ATTR_CTRL_VAL:
      return SetCtrlVal(panel, control, value);
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE: {
      // A new limit can move the current value inside the range, and the blocker keeps that change
      // from reaching a callback.
      QSignalBlocker block(c->widget);
      if (auto *d = As<QDoubleSpinBox>(c)) {
        attr == ATTR_MIN_VALUE ? d->setMinimum(value) : d->setMaximum(value);
        return 0;
      }
      if (auto *s = As<QSpinBox>(c)) {
        // An integer box truncates the limit toward zero, so 2.9 becomes 2.
        attr == ATTR_MIN_VALUE ? s->setMinimum(static_cast<int>(value))
                               : s->setMaximum(static_cast<int>(value));
        return 0;
      }
      return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
    }
    default:
      // Other attributes are cut to int and handled by the int overload, so 0.5 for ATTR_DIMMED
      // means not dimmed. That overload sends interval and limits back here, where each has its
      // own case, so the two never loop.
      return SetCtrlAttribute(panel, control, attr, static_cast<int>(value));
  }
}

int SetCtrlAttribute(int panel, int control, int attr, const char *value) {
  int error;
  Control *c = Find("SetCtrlAttribute", panel, control, &error);
  if (!c) return error;
  QString text = FromUtf8(value);
  switch (attr) {
    case ATTR_LABEL_TEXT:
      // The separate caption takes the label when there is one. Otherwise a button or text message
      // changes its own text.
      if (c->caption) {
        if (c->caption->text() != text) c->caption->setText(text);
      } else if (auto *b = As<QPushButton>(c)) {
        SetCaptionIfChanged(b, value);
      } else if (auto *l = As<QLabel>(c)) {
        if (l->text() != text) l->setText(text);
      } else {
        return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      }
      return 0;
    case ATTR_ON_TEXT:
    case ATTR_OFF_TEXT: {
      auto *b = As<QPushButton>(c);
      if (!b || c->kind != CTRL_BINARY_SWITCH) return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      (attr == ATTR_ON_TEXT ? c->onText : c->offText) = value ? value : "";
      SetCaptionIfChanged(b, (b->isChecked() ? c->onText : c->offText).c_str());
      return 0;
    }
    case ATTR_IMAGE_FILE: {
      if (c->kind != CTRL_PICTURE && c->kind != CTRL_BINARY_SWITCH)
        return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      // The same name with a picture already showing is left alone. The same name with no picture
      // showing, after an earlier failed read, is tried again.
      if (value && c->imageFile == value && ShowsPicture(c)) return 0;  // a refresh's same state
      c->imageFile = value ? value : "";
      // The name is kept even when the read fails, and the widget is then given a null pixmap,
      // which shows no picture.
      QPixmap picture = ReadPictureFile(QString::fromStdString(ProgramFile(c->imageFile)));
      if (auto *l = As<QLabel>(c)) l->setPixmap(picture);
      if (auto *b = As<QPushButton>(c)) b->setIcon(QIcon(picture));
      return picture.isNull() ? Fail("SetCtrlAttribute(image missing)", UIE_FILE) : 0;
    }
    case ATTR_TOOLTIP:
      if (!c->widget) return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      c->widget->setToolTip(text);
      return 0;
    case ATTR_CTRL_VAL:
      return SetCtrlVal(panel, control, value);
    default:
      return Fail("SetCtrlAttribute", UIE_BAD_ATTRIBUTE);
  }
}

int GetCtrlAttribute(int panel, int control, int attr, int *value) {
  int error;
  Control *c = Find("GetCtrlAttribute", panel, control, &error);
  if (!c) return error;
  if (!value) return Fail("GetCtrlAttribute", UIE_BAD_VALUE);
  switch (attr) {
    case ATTR_DIMMED:
      if (!c->widget) return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      *value = !c->widget->isEnabled();
      return 0;
    case ATTR_VISIBLE:
      if (!c->widget) return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      *value = !c->widget->isHidden();
      return 0;
    case ATTR_ENABLED:
      if (c->kind != CTRL_TIMER) return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      *value = c->enabled;
      return 0;
    case ATTR_CTRL_KIND:
      *value = c->kind;
      return 0;
    case ATTR_WIDTH:
    case ATTR_HEIGHT:
    case ATTR_TOP:
    case ATTR_LEFT: {
      if (!c->widget) return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      QWidget *w = c->widget;
      // A widget that was never shown or resized has no settled size yet. Its size hint, the size
      // it would take, is reported instead.
      QSize size = w->isVisible() || w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
      *value = attr == ATTR_WIDTH    ? size.width()
               : attr == ATTR_HEIGHT ? size.height()
               : attr == ATTR_TOP    ? w->y()
                                     : w->x();
      return 0;
    }
    case ATTR_NUM_ITEMS:
      if (auto *ring = As<QComboBox>(c)) {
        *value = ring->count();
        return 0;
      }
      return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
    case ATTR_MAX_ENTRY_LENGTH:
      if (auto *e = As<QLineEdit>(c)) {
        *value = e->maxLength();
        return 0;
      }
      return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
    case ATTR_PRECISION:
      if (auto *d = As<ExactSpinBox>(c)) {
        *value = d->shownDecimals();
        return 0;
      }
      return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
    case ATTR_CTRL_VAL:
      return GetCtrlVal(panel, control, value);
    case ATTR_NUM_ROWS:
      // Row and column counts go to the table calls, which make their own kind checks.
      return GetNumTableRows(panel, control, value);
    case ATTR_NUM_COLUMNS:
      return GetNumTableColumns(panel, control, value);
    case ATTR_REFRESH_GRAPH:
      if (auto *graph = As<GraphWidget>(c)) {
        *value = graph->delayedDrawing() ? 0 : 1;
        return 0;
      }
      return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
    default:
      return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
  }
}

int GetCtrlAttribute(int panel, int control, int attr, double *value) {
  int error;
  Control *c = Find("GetCtrlAttribute", panel, control, &error);
  if (!c) return error;
  if (!value) return Fail("GetCtrlAttribute", UIE_BAD_VALUE);
  switch (attr) {
    case ATTR_INTERVAL:
      if (c->kind != CTRL_TIMER) return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      *value = c->interval;
      return 0;
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE:
      if (auto *d = As<QDoubleSpinBox>(c)) {
        *value = attr == ATTR_MIN_VALUE ? d->minimum() : d->maximum();
        return 0;
      }
      if (auto *s = As<QSpinBox>(c)) {
        *value = attr == ATTR_MIN_VALUE ? s->minimum() : s->maximum();
        return 0;
      }
      return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
    case ATTR_CTRL_VAL:
      return GetCtrlVal(panel, control, value);
    default: {
      int number = 0;
      // The int result is widened, so ATTR_TOP reads back as 120.0. On failure the value is 0 and
      // the error code is returned.
      int status = GetCtrlAttribute(panel, control, attr, &number);
      *value = number;
      return status;
    }
  }
}

int GetCtrlAttribute(int panel, int control, int attr, char *value, std::size_t size) {
  int error;
  Control *c = Find("GetCtrlAttribute", panel, control, &error);
  if (!c) return error;
  switch (attr) {
    case ATTR_LABEL_TEXT:
      if (c->caption) {
        CopyBounded(c->caption->text(), value, size);
      } else if (auto *b = As<QPushButton>(c)) {
        // Qt button text shows a doubled '&&' as one literal '&', so the doubled form is turned
        // back into one here and the caption reads back as shown.
        CopyBounded(b->text().replace("&&", "&"), value, size);
      } else if (auto *l = As<QLabel>(c)) {
        CopyBounded(l->text(), value, size);
      } else {
        return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      }
      return 0;
    case ATTR_ON_TEXT:
    case ATTR_OFF_TEXT:
      if (c->kind != CTRL_BINARY_SWITCH) return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      CopyBounded(QString::fromStdString(attr == ATTR_ON_TEXT ? c->onText : c->offText), value,
                  size);
      return 0;
    case ATTR_IMAGE_FILE:
      if (c->kind != CTRL_PICTURE && c->kind != CTRL_BINARY_SWITCH)
        return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      CopyBounded(QString::fromStdString(c->imageFile), value, size);
      return 0;
    case ATTR_CALLBACK_NAME:
      // This is empty for a callback installed from code and for a control with no callback.
      CopyBounded(QString::fromStdString(c->callbackName), value, size);
      return 0;
    case ATTR_TOOLTIP:
      if (!c->widget) return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
      CopyBounded(c->widget->toolTip(), value, size);
      return 0;
    case ATTR_CTRL_VAL:
      return GetCtrlVal(panel, control, value, size);
    default:
      return Fail("GetCtrlAttribute", UIE_BAD_ATTRIBUTE);
  }
}

int ResetTimer(int panel, int control) {
  int error;
  Control *c = Find("ResetTimer", panel, control, &error);
  if (!c) return error;
  if (c->kind != CTRL_TIMER) return Fail("ResetTimer", UIE_BAD_ATTRIBUTE);
  // The countdown restarts through the same helper that ATTR_ENABLED and ATTR_INTERVAL use.
  StartTimerIfDue(*c);
  return 0;
}

// ---- rings -----------------------------------------------------------------------------

namespace {
// This returns null with *error set when the control is missing or is not a combo-box ring.
QComboBox *Ring(const char *call, int panel, int control, int *error) {
  Control *c = Find(call, panel, control, error);
  if (!c) return nullptr;
  auto *ring = As<QComboBox>(c);
  if (!ring) *error = Fail(call, UIE_BAD_ATTRIBUTE);
  return ring;
}
}  // namespace

int InsertListItem(int panel, int control, int index, const char *label, int value) {
  int error;
  QComboBox *ring = Ring("InsertListItem", panel, control, &error);
  if (!ring) return error;
  QSignalBlocker block(ring);
  // Any index outside 0..count appends. With 3 items, both -1 and 7 insert at position 3.
  if (index < 0 || index > ring->count()) index = ring->count();
  ring->insertItem(index, FromUtf8(label), value);
  return 0;
}

int ReplaceListItem(int panel, int control, int index, const char *label, int value) {
  int error;
  QComboBox *ring = Ring("ReplaceListItem", panel, control, &error);
  if (!ring) return error;
  // Replacing needs an existing item. Unlike insertion, an out-of-range index fails here.
  if (index < 0 || index >= ring->count()) return Fail("ReplaceListItem", UIE_INDEX);
  QSignalBlocker block(ring);
  ring->setItemText(index, FromUtf8(label));
  ring->setItemData(index, value);
  return 0;
}

int DeleteListItem(int panel, int control, int index, int count) {
  int error;
  QComboBox *ring = Ring("DeleteListItem", panel, control, &error);
  if (!ring) return error;
  if (index < 0 || index >= ring->count()) return Fail("DeleteListItem", UIE_INDEX);
  QSignalBlocker block(ring);
  // A negative count deletes to the end. Items shift down as each is removed, so the loop removes
  // at the same index and stops at the end: with 5 items, index 3 and count 10 removes 2.
  if (count < 0) count = ring->count() - index;
  for (int i = 0; i < count && index < ring->count(); ++i) ring->removeItem(index);
  return 0;
}

int ClearListCtrl(int panel, int control) {
  int error;
  QComboBox *ring = Ring("ClearListCtrl", panel, control, &error);
  if (!ring) return error;
  QSignalBlocker block(ring);
  ring->clear();
  return 0;
}

int GetNumListItems(int panel, int control, int *count) {
  int error;
  QComboBox *ring = Ring("GetNumListItems", panel, control, &error);
  if (!ring) return error;
  // A null count pointer is accepted; the call then only checks the handle.
  if (count) *count = ring->count();
  return 0;
}

int GetLabelFromIndex(int panel, int control, int index, char *label, std::size_t size) {
  int error;
  QComboBox *ring = Ring("GetLabelFromIndex", panel, control, &error);
  if (!ring) return error;
  if (index < 0 || index >= ring->count()) return Fail("GetLabelFromIndex", UIE_INDEX);
  CopyBounded(ring->itemText(index), label, size);
  return 0;
}

int GetValueFromIndex(int panel, int control, int index, int *value) {
  int error;
  QComboBox *ring = Ring("GetValueFromIndex", panel, control, &error);
  if (!ring) return error;
  if (index < 0 || index >= ring->count()) return Fail("GetValueFromIndex", UIE_INDEX);
  if (value) *value = ring->itemData(index).toInt();
  return 0;
}

// ---- graphs ----------------------------------------------------------------------------

namespace {
// This returns null with *error set when the control is missing or is not a graph.
GraphWidget *Graph(const char *call, int panel, int control, int *error) {
  Control *c = Find(call, panel, control, error);
  if (!c) return nullptr;
  auto *graph = As<GraphWidget>(c);
  if (!graph) *error = Fail(call, UIE_BAD_ATTRIBUTE);
  return graph;
}
}  // namespace

int PlotY(int panel, int control, const double *values, int count, int style, int colour) {
  int error;
  GraphWidget *g = Graph("PlotY", panel, control, &error);
  if (!g) return error;
  // The values are copied into the plot, so the caller may reuse its array. A count of 0 gives an
  // empty plot; the result is the new plot's handle.
  if (!values || count < 0) return Fail("PlotY", UIE_BAD_VALUE);
  return g->addPlot(std::vector<double>(values, values + count), style,
                    QColor::fromRgb(static_cast<QRgb>(colour)));
}

int DeleteGraphPlot(int panel, int control, int plot) {
  int error;
  GraphWidget *g = Graph("DeleteGraphPlot", panel, control, &error);
  if (!g) return error;
  // The graph reports an unknown plot handle as false, which becomes UIE_INDEX.
  return g->removePlot(plot) ? 0 : Fail("DeleteGraphPlot", UIE_INDEX);
}

int GetGraphPlotCount(int panel, int control, int *count) {
  int error;
  GraphWidget *g = Graph("GetGraphPlotCount", panel, control, &error);
  if (!g) return error;
  if (count) *count = static_cast<int>(g->plots().size());
  return 0;
}

int RefreshGraph(int panel, int control) {
  int error;
  GraphWidget *g = Graph("RefreshGraph", panel, control, &error);
  if (!g) return error;
  g->refreshNow();
  return 0;
}

int GetGraphPlotData(int panel, int control, int plot, double *values, int maxCount, int *count) {
  int error;
  GraphWidget *g = Graph("GetGraphPlotData", panel, control, &error);
  if (!g) return error;
  for (const auto &p : g->plots()) {
    if (p.handle != plot) continue;
    // At most maxCount values are copied, and *count reports how many were copied, not the plot's
    // length: a plot of 100 points with maxCount 10 gives 10.
    int n = std::min(maxCount, static_cast<int>(p.values.size()));
    for (int i = 0; i < n; ++i) values[i] = p.values[static_cast<std::size_t>(i)];
    if (count) *count = n;
    return 0;
  }
  // No plot carries this handle.
  return Fail("GetGraphPlotData", UIE_INDEX);
}
