/*
 * Writes a JSON report of what the operator can see on each shown panel and which texts are cut
 * off. StartFitReportIfAsked starts a timer on its first call. Each tick, WriteReport takes the
 * visible panels loaded from the panel file, and PanelReport records the place of each control's
 * widget and caption. CheckWidget measures each shown text against its room and adds any overflow
 * to a shared list of cuts. The whole report replaces the file in one step.
 */
#include "platform/ui/ui_fit_report.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <cstdlib>

#include "platform/ui/ui_internal.h"

namespace ui {
namespace {

QJsonArray RectJson(const QRect &r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Example: "control 5 button 'Start' needs 52 px, has 40".
QString Cut(int control, const QString &what, const QString &text, int needed, int room) {
  return QString("control %1 %2 '%3' needs %4 px, has %5")
      .arg(control)
      .arg(what, text)
      .arg(needed)
      .arg(room);
}

// Room the run time's line edits leave for their text: the frame, the text margins and
// the two pixels Qt keeps clear on each side.
int LineEditRoom(const QLineEdit *edit) {
  // The frame is taken off both sides, as are both text margins.
  int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
  QMargins margins = edit->textMargins();
  // Example: width 100, frame 1, no margins gives 100 - 2 - 0 - 4 = 94 px.
  return edit->width() - 2 * frame - margins.left() - margins.right() - 4;
}

// The text a cell shows: its value as the table's delegate writes it.
QString ShownText(const QTableView *table, int row, int column) {
  QModelIndex index = table->model()->index(row, column);
  QVariant value = index.data(Qt::DisplayRole);
  if (!value.isValid()) return {};
  // The delegate's displayText applies the table's own formatting, so the measured text matches
  // the painted text; without a styled delegate, the raw value's string is used.
  auto *delegate = qobject_cast<QStyledItemDelegate *>(table->itemDelegateForIndex(index));
  return delegate ? delegate->displayText(value, table->locale()) : value.toString();
}

// Cells that show a value; a table of none has not been filled yet.
int CheckTable(int number, const QTableView *table, QJsonArray &cuts) {
  const QFontMetrics cells(table->font());
  // The focus-frame margin plus one pixel is allowed on each side of the text.
  int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
  int filled = 0;
  const int rows = table->model()->rowCount(), columns = table->model()->columnCount();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      QString text = ShownText(table, r, c);
      if (text.isEmpty()) continue;
      ++filled;
      // Example: 50 px of text with a margin of 3 needs 56 px, so a 55 px column is reported.
      int needed = cells.horizontalAdvance(text) + 2 * margin;
      if (needed > table->columnWidth(c))
        cuts.append(Cut(number, QString("cell %1,%2").arg(r + 1).arg(c + 1), text, needed,
                        table->columnWidth(c)));
    }
  const QHeaderView *header = table->horizontalHeader();
  const QFontMetrics heads(header->font());
  int headMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  for (int c = 0; c < columns; ++c) {
    const QString caption = table->model()->headerData(c, Qt::Horizontal).toString();
    // Empty captions and hidden sections are skipped, so they are never reported as cut.
    if (caption.isEmpty() || header->isSectionHidden(c)) continue;
    int needed = heads.horizontalAdvance(caption) + 2 * headMargin;
    if (needed > header->sectionSize(c))
      cuts.append(Cut(number, QString("column header %1").arg(c + 1), caption, needed,
                      header->sectionSize(c)));
  }
  // A table of rows the panel file fixes shows all of them; one that downloads fill
  // scrolls.
  if (!table->property("zk_fixed_rows").toBool()) return filled;
  const QWidget *view = table->viewport();
  int width = header->length(), height = table->verticalHeader()->length();
  // The header lengths sum every section, so their total is compared with the visible viewport.
  if (width > view->width() || height > view->height())
    cuts.append(QString("control %1 table shows %2x%3 px of its %4x%5 px of cells")
                    .arg(number)
                    .arg(view->width())
                    .arg(view->height())
                    .arg(width)
                    .arg(height));
  return filled;
}

// Texts of one widget that it shows cut. For a table, the number of cells that show a
// value; -1 for other widgets.
int CheckWidget(int number, const QWidget *w, QJsonArray &cuts) {
  const QFontMetrics fm(w->font());
  if (auto *label = qobject_cast<const QLabel *>(w)) {
    // A label with no text is not measured and does not count as a table.
    if (label->text().isEmpty()) return -1;
    // The size of the whole text, lines included, so a label that is too short is caught as well
    // as one that is too narrow; the message still gives widths.
    QSize needed = fm.size(0, label->text());
    QSize room = label->contentsRect().size();
    if (needed.width() > room.width() || needed.height() > room.height())
      cuts.append(Cut(number, "text", label->text(), needed.width(), room.width()));
  } else if (auto *button = qobject_cast<const QAbstractButton *>(w)) {
    // A doubled ampersand is shown as one, so the measured text matches the painted text.
    QString text = button->text().replace("&&", "&");
    // An icon adds its width plus 4 px; the 8 px below is a fixed allowance on top of the text.
    int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    int needed = fm.horizontalAdvance(text) + icon + 8;
    if (needed > button->width()) cuts.append(Cut(number, "button", text, needed, button->width()));
  } else if (auto *ring = qobject_cast<const QComboBox *>(w)) {
    QStyleOptionComboBox option;
    // The option is filled as for painting, so subControlRect gives the real width of the text
    // field.
    option.initFrom(ring);
    option.currentText = ring->currentText();
    int room =
        ring->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, ring)
            .width();
    int needed = fm.horizontalAdvance(ring->currentText());
    if (needed > room) cuts.append(Cut(number, "ring", ring->currentText(), needed, room));
  } else if (auto *table = qobject_cast<const QTableView *>(w)) {
    return CheckTable(number, table, cuts);
  } else if (auto *edit = qobject_cast<const QLineEdit *>(w);
             edit || (edit = w->findChild<const QLineEdit *>())) {
    int needed = fm.horizontalAdvance(edit->displayText()), room = LineEditRoom(edit);
    if (needed > room) cuts.append(Cut(number, "field", edit->displayText(), needed, room));
  }
  return -1;
}

void AddItem(int number, const char *part, const QWidget *w, const QWidget *window,
             QJsonArray &items, QJsonArray &cuts) {
  // Missing widgets and widgets hidden within the window are left out of both items and cuts.
  if (!w || !w->isVisibleTo(window)) return;
  if (auto *label = qobject_cast<const QLabel *>(w); label && label->text().isEmpty()) return;
  // The rect is in the window's client coordinates.
  QRect rect(w->mapTo(window, QPoint(0, 0)), w->size());
  QJsonObject item{{"control", number}, {"part", part}, {"rect", RectJson(rect)}};
  // Only tables get a "filled" count, which shows whether a table has received data yet.
  if (int filled = CheckWidget(number, w, cuts); filled >= 0) item["filled"] = filled;
  items.append(item);
}

QJsonObject PanelReport(const Panel &panel) {
  QJsonArray items, cuts;
  // The controls map iterates in control-number order, so items come out sorted by control.
  for (const auto &[number, c] : panel.controls) {
    AddItem(number, "widget", c->widget, panel.window, items, cuts);
    AddItem(number, "caption", c->caption, panel.window, items, cuts);
  }
  // A window with no screen reports an empty screen rect.
  QScreen *screen = panel.window->screen();
  return {{"panel", panel.number},
          {"title", panel.window->windowTitle()},
          {"frame", RectJson(panel.window->frameGeometry())},
          {"client", RectJson(QRect(QPoint(0, 0), panel.window->size()))},
          {"screen", RectJson(screen ? screen->availableGeometry() : QRect())},
          {"items", items},
          {"cut", cuts}};
}

void WriteReport(const QString &path) {
  QJsonArray panels;
  for (int handle : PanelHandles()) {
    const Panel *panel = FindPanel(handle);
    // Only panels from the panel file (number above 0, not built at run time) whose windows are
    // visible are reported.
    if (panel && panel->number > 0 && !panel->built && panel->window && panel->window->isVisible())
      panels.append(PanelReport(*panel));
  }
  // Written whole and renamed into place, so a reader never sees half a report.
  QSaveFile file(path);
  // If the file cannot be opened, this tick writes nothing; the next tick tries again.
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QJsonDocument(QJsonObject{{"panels", panels}}).toJson(QJsonDocument::Compact));
  file.commit();
}

}  // namespace

void StartFitReportIfAsked() {
  // LoadPanelFromFile calls this on every panel load, so the guard keeps the timer from starting
  // twice.
  static bool started = false;
  if (started) return;
  started = true;
  const char *path = std::getenv("ZORVEK1_FIT_REPORT");
  // If the variable is unset or empty, no timer is started, and later calls still do nothing.
  if (!path || !*path) return;
  // Parented to the application object, the timer lives until the application ends.
  auto *timer = new QTimer(QCoreApplication::instance());
  QString file = QString::fromLocal8Bit(path);
  QObject::connect(timer, &QTimer::timeout, timer, [file] { WriteReport(file); });
  // 500 ms gives the twice-a-second rewrite; the first report comes after one interval, not at
  // once.
  timer->start(500);
}

}  // namespace ui
