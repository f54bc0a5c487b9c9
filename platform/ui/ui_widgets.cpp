/*
 * Builds and wires the widgets behind panel controls. MakeControlWidget chooses a Qt widget for
 * each control kind from its panel-file entry, then makes indicators read-only and unfocusable.
 * ConnectControlSignals later routes each widget's signal to DispatchControlEvent as value-changed
 * and commit events. PanelWindow turns the window's close box and activation changes into panel
 * events. GraphWidget keeps the plots it holds apart from the plots it shows, so delayed drawing
 * can batch changes. The helpers convert and bound UTF-8 text, and timers run only outside test
 * mode, where UiTest_FireTimer ticks them instead.
 */
#include "platform/ui/ui_widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "platform/files/files.h"
#include "platform/ui/exact_spin_box.h"
#include "platform/ui/picture_file.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_table_view.h"

namespace ui {

// ---- PanelWindow ------------------------------------------------------------------------

PanelWindow::PanelWindow(int handle, QWidget *parent)
    : QWidget(parent, Qt::Window), handle_(handle) {}

void PanelWindow::closeEvent(QCloseEvent *event) {
  // The window never closes by itself. A panel with a callback gets EVENT_CLOSE; otherwise the
  // panel's close control is committed as if it were pressed.
  event->ignore();
  Panel *panel = FindPanel(handle_);
  if (!panel) return;
  if (panel->callback) {
    DispatchPanelEvent(handle_, EVENT_CLOSE);
  } else if (Control *close = FindControl(handle_, panel->closeControl)) {
    // A dimmed close button cannot be pressed, through the close box neither.
    if (close->widget && close->widget->isEnabled())
      DispatchControlEvent(handle_, panel->closeControl, EVENT_COMMIT);
  }
}

void PanelWindow::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // Activation changes become focus events only for a panel still found by its handle.
  if (event->type() == QEvent::ActivationChange && FindPanel(handle_))
    DispatchPanelEvent(handle_, isActiveWindow() ? EVENT_GOT_FOCUS : EVENT_LOST_FOCUS);
}

// ---- LedWidget ----------------------------------------------------------------------------

LedWidget::LedWidget(QWidget *parent) : QWidget(parent) { setMinimumSize(16, 16); }

void LedWidget::setOn(bool on) {
  // An unchanged state causes no repaint.
  if (on == on_) return;
  on_ = on;
  update();
}

void LedWidget::setOnColour(QColor colour) {
  if (colour == onColour_) return;
  onColour_ = colour;
  // A new colour repaints only when the LED is lit, since the off state does not use it.
  if (on_) update();
}

void LedWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The circle fits the shorter side, with a 2-pixel margin for the outline, and is centred in the
  // widget.
  int side = std::min(width(), height()) - 2;
  painter.setBrush(on_ ? onColour_ : QColor(60, 60, 60));
  painter.setPen(Qt::black);
  painter.drawEllipse((width() - side) / 2, (height() - side) / 2, side, side);
}

// ---- GraphWidget -------------------------------------------------------------------------

GraphWidget::GraphWidget(QWidget *parent) : QWidget(parent) { setMinimumSize(320, 160); }

int GraphWidget::addPlot(std::vector<double> values, int style, QColor colour) {
  // Handles come from nextHandle_ and only increase, so a removed plot's handle is never given out
  // again by this widget.
  plots_.push_back({nextHandle_, std::move(values), style, colour});
  changed();
  return nextHandle_++;
}

bool GraphWidget::removePlot(int handle) {
  // -1 removes every plot and always succeeds.
  if (handle == -1) {
    plots_.clear();
    changed();
    return true;
  }
  auto it = std::find_if(plots_.begin(), plots_.end(),
                         [handle](const GraphPlot &p) { return p.handle == handle; });
  if (it == plots_.end()) return false;
  plots_.erase(it);
  changed();
  return true;
}

void GraphWidget::setDelayedDrawing(bool on) {
  delayed_ = on;
  // Turning delayed drawing off shows everything changed while it was on.
  if (!on) changed();
}

void GraphWidget::changed() {
  // While delayed, plots_ changes but shown_ keeps the last shown set, and nothing repaints.
  if (delayed_) return;
  shown_ = plots_;
  update();
}

void GraphWidget::refreshNow() {
  // Shows the plots even while drawing is delayed, and paints synchronously with repaint instead
  // of scheduling an update.
  shown_ = plots_;
  repaint();
}

void GraphWidget::setAxes(GraphAxes axes) {
  axes_ = std::move(axes);
  update();
}

void GraphWidget::paintEvent(QPaintEvent *) {
  // Counts every paint event; UiTest_GraphPaints reports this count.
  ++paints_;
  QPainter painter(this);
  PaintGraph(painter, rect(), shown_, axes_);
}

// ---- helpers -----------------------------------------------------------------------------

QString FromUtf8(const char *text) { return QString::fromUtf8(text ? text : ""); }

// Doubling & makes Qt show a literal ampersand instead of taking it as a mnemonic marker.
QString PlainCaption(const char *text) { return FromUtf8(text).replace("&", "&&"); }

void CopyBounded(const QString &text, char *out, std::size_t size) {
  // A null buffer or zero size writes nothing, not even a terminator.
  if (!out || size == 0) return;
  QByteArray bytes = text.toUtf8();
  // "hé" is 68 C3 A9; with size 3, n starts at 2, bytes[2] is a continuation byte, so n drops to 1
  // and the output is "h".
  std::size_t n = std::min(static_cast<std::size_t>(bytes.size()), size - 1);
  // Never cut a UTF-8 sequence in two.
  while (n > 0 && n < static_cast<std::size_t>(bytes.size()) &&
         (static_cast<unsigned char>(bytes[static_cast<qsizetype>(n)]) & 0xC0) == 0x80)
    --n;
  std::memcpy(out, bytes.constData(), n);
  out[n] = '\0';
}

std::string ProgramFile(const std::string &name) { return JoinPath(GetProjectDir(), name); }

// ---- control widgets ----------------------------------------------------------------------

namespace {

double Number(const QJsonObject *spec, const char *key, double fallback) {
  // A missing key, or a value that is not a number, gives the fallback.
  return spec && spec->contains(key) ? spec->value(key).toDouble(fallback) : fallback;
}

QString Text(const QJsonObject *spec, const char *key) {
  return spec ? spec->value(key).toString() : QString();
}

QWidget *MakeNumeric(Control &control, const QJsonObject *spec, QWidget *parent) {
  bool indicator = control.indicator;
  // Without limits in the entry, the range is ±1e9.
  double min = Number(spec, "min", -1e9), max = Number(spec, "max", 1e9);
  double value = Number(spec, "value", 0.0);
  QAbstractSpinBox *box;
  if (control.integer) {
    auto *spin = new QSpinBox(parent);
    // The limits are clamped to ±2147483647 before conversion, so the default ±1e9 converts
    // exactly and larger limits do not overflow int.
    spin->setRange(static_cast<int>(std::max(min, -2147483647.0)),
                   static_cast<int>(std::min(max, 2147483647.0)));
    spin->setSingleStep(static_cast<int>(Number(spec, "step", 1)));
    spin->setValue(static_cast<int>(value));
    box = spin;
  } else {
    auto *spin = new ExactSpinBox(parent);
    spin->setShownDecimals(static_cast<int>(Number(spec, "precision", 2)));
    spin->setRange(min, max);
    spin->setSingleStep(Number(spec, "step", 1.0));
    spin->setExact(value);
    box = spin;
  }
  // valueChanged fires only on Enter or loss of focus, not on each keystroke, so one edit produces
  // one commit.
  box->setKeyboardTracking(false);
  box->setAlignment(Qt::AlignRight);
  // Spin boxes are made indicators here; MakeControlWidget skips them for that reason.
  if (indicator) {
    box->setReadOnly(true);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setFocusPolicy(Qt::NoFocus);
  }
  box->setMinimumWidth(90);
  return box;
}

QWidget *MakeRing(const QJsonObject *spec, QWidget *parent) {
  auto *ring = new QComboBox(parent);
  if (spec) {
    for (const auto &item : spec->value("items").toArray()) {
      QJsonObject o = item.toObject();
      // Each item's value is kept as its item data, which findData looks up below.
      ring->addItem(o.value("label").toString(), o.value("value").toInt());
    }
    if (spec->contains("value")) {
      // A value matching no item leaves the first item current.
      int index = ring->findData(spec->value("value").toInt());
      if (index >= 0) ring->setCurrentIndex(index);
    }
  }
  return ring;
}

}  // namespace

static QWidget *MakeBareWidget(Panel &panel, Control &control, const QJsonObject *spec);

// A line edit stays read-only but selectable; any other widget ignores the mouse entirely.
static void MakeIndicator(QWidget *w) {
  if (auto *edit = qobject_cast<QLineEdit *>(w)) {
    edit->setReadOnly(true);
  } else {
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  w->setFocusPolicy(Qt::NoFocus);
}

QWidget *MakeControlWidget(Panel &panel, Control &control, const QJsonObject *spec) {
  QWidget *w = MakeBareWidget(panel, control, spec);
  // A null widget (timers) and spin boxes, which MakeNumeric has already handled, are left alone.
  if (w && control.indicator && !qobject_cast<QAbstractSpinBox *>(w)) MakeIndicator(w);
  return w;
}

static QWidget *MakeBareWidget(Panel &panel, Control &control, const QJsonObject *spec) {
  QWidget *parent = panel.window;
  QString label = Text(spec, "label");
  switch (control.kind) {
    case CTRL_NUMERIC:
      return MakeNumeric(control, spec, parent);
    case CTRL_RING:
      return MakeRing(spec, parent);
    case CTRL_STRING:
    case CTRL_PASSWORD: {
      auto *edit = new QLineEdit(parent);
      if (spec && spec->contains("max_length"))
        edit->setMaxLength(spec->value("max_length").toInt());
      edit->setText(Text(spec, "value"));
      if (control.kind == CTRL_PASSWORD) edit->setEchoMode(QLineEdit::Password);
      return edit;
    }
    case CTRL_TEXT_MSG: {
      auto *text = new QLabel(parent);
      text->setTextFormat(Qt::PlainText);
      // A "value" entry wins over the label.
      text->setText(spec && spec->contains("value") ? Text(spec, "value") : label);
      return text;
    }
    case CTRL_TEXT_BOX: {
      auto *box = new QPlainTextEdit(parent);
      box->setReadOnly(true);
      box->setPlainText(Text(spec, "value"));
      return box;
    }
    case CTRL_BINARY_SWITCH: {
      auto *button = new QPushButton(parent);
      button->setCheckable(true);
      button->setChecked(Number(spec, "value", 0) != 0);
      // The caption is the on or off text for the switch's initial state, with & escaped.
      button->setText(
          PlainCaption((button->isChecked() ? control.onText : control.offText).c_str()));
      if (!control.imageFile.empty())
        button->setIcon(
            QIcon(ReadPictureFile(QString::fromStdString(ProgramFile(control.imageFile)))));
      return button;
    }
    case CTRL_LED: {
      auto *led = new LedWidget(parent);
      led->setOn(Number(spec, "value", 0) != 0);
      return led;
    }
    case CTRL_PICTURE: {
      auto *picture = new QLabel(parent);
      picture->setMinimumSize(32, 32);
      if (!control.imageFile.empty())
        picture->setPixmap(ReadPictureFile(QString::fromStdString(ProgramFile(control.imageFile))));
      return picture;
    }
    case CTRL_TABLE:
      return new TableView(spec, parent);
    case CTRL_GRAPH: {
      auto *graph = new GraphWidget(parent);
      // The axes come from x_label, y_label and x_start, which defaults to 0.
      graph->setAxes({Text(spec, "x_label"), Text(spec, "y_label"), Number(spec, "x_start", 0.0)});
      return graph;
    }
    case CTRL_COMMAND_BUTTON: {
      auto *button = new QPushButton(parent);
      button->setText(label.replace("&", "&&"));
      return button;
    }
    case CTRL_TIMER:
      // A timer has no widget.
      return nullptr;
  }
  return nullptr;
}

void ConnectControlSignals(int panel, Control &control) {
  QWidget *w = control.widget;
  int number = control.number;
  WatchOperatorEdits(w);
  auto changedAndCommit = [panel, number, w] {
    NoteOperatorEdit(w);
    DispatchControlEvent(panel, number, EVENT_VAL_CHANGED);
    DispatchControlEvent(panel, number, EVENT_COMMIT);
  };
  if (auto *spin = qobject_cast<QSpinBox *>(w)) {
    // With keyboard tracking off, this fires once per finished edit and also when a step button is
    // pressed.
    QObject::connect(spin, &QSpinBox::valueChanged, spin, changedAndCommit);
  } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(w)) {
    QObject::connect(dspin, &QDoubleSpinBox::valueChanged, dspin, changedAndCommit);
  } else if (auto *ring = qobject_cast<QComboBox *>(w)) {
    // activated fires only on the operator's choice, not when code sets the current index.
    QObject::connect(ring, &QComboBox::activated, ring, changedAndCommit);
  } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
    QObject::connect(edit, &QLineEdit::editingFinished, edit, changedAndCommit);
  } else if (auto *button = qobject_cast<QPushButton *>(w)) {
    if (control.kind == CTRL_BINARY_SWITCH) {
      // The caption is updated before the events are dispatched, so the callback sees the switch's
      // new caption.
      QObject::connect(button, &QPushButton::clicked, button, [panel, number, button] {
        if (Control *c = FindControl(panel, number))
          button->setText(PlainCaption((button->isChecked() ? c->onText : c->offText).c_str()));
        DispatchControlEvent(panel, number, EVENT_VAL_CHANGED);
        DispatchControlEvent(panel, number, EVENT_COMMIT);
      });
    } else {
      // A command button only commits; it has no value to change.
      QObject::connect(button, &QPushButton::clicked, button,
                       [panel, number] { DispatchControlEvent(panel, number, EVENT_COMMIT); });
    }
  }
}

// ---- timers --------------------------------------------------------------------------------

void StartTimerIfDue(Control &control) {
  // In test mode no real timer starts, so ticks come only from UiTest_FireTimer.
  if (!control.timer || !control.enabled || TestMode()) return;
  // The interval in seconds is rounded to milliseconds with a minimum of 1: 0.25 gives 250, and
  // 0.0004 gives 0, raised to 1.
  control.timer->start(std::max(1, static_cast<int>(control.interval * 1000.0 + 0.5)));
}

void StopTimer(Control &control) {
  // A control without a timer is left untouched.
  if (control.timer) control.timer->stop();
}

}  // namespace ui
