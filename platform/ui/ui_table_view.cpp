/*
 * Builds a table control from its entry in the panel file and keeps its column widths fitted to
 * what it shows. The constructor reads the column count, captions, formats, row count and row
 * labels from the entry into the TableModel, then fits the columns to their captions and samples
 * alone. After that, each Refreshed signal from the model widens the columns to fit at most
 * kMeasuredRows of the new or changed rows, and a change to the horizontal header fits them again.
 * ColumnFormats turns the entry's type and precision arrays into one format per column, and
 * ColumnFormatsValid rejects entries that ColumnFormats would read silently as double or as the
 * common precision.
 */
#include "platform/ui/ui_table_view.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace ui {

namespace {

// Rows measured per refresh for the column widths.
constexpr int kMeasuredRows = 32;

// Any other name, including a misspelt or empty one, falls through to double; ColumnFormatsValid
// is what catches such names.
ColumnKind KindNamed(const QString &name) {
  if (name == "int") return ColumnKind::kInteger;
  if (name == "text") return ColumnKind::kText;
  return ColumnKind::kDouble;
}

}  // namespace

std::vector<ColumnFormat> ColumnFormats(const QJsonObject &spec, int columns) {
  // A negative count gives an empty vector rather than a huge size_t allocation.
  std::vector<ColumnFormat> formats(static_cast<std::size_t>(std::max(0, columns)));
  const QJsonArray types = spec.value("column_types").toArray();
  const QJsonArray precisions = spec.value("column_precisions").toArray();
  // -1 when "precision" is absent or not a number; it serves every column that has no entry of its
  // own.
  const int common = spec.value("precision").toInt(-1);
  for (int c = 0; c < columns; ++c) {
    ColumnFormat &f = formats[static_cast<std::size_t>(c)];
    if (c < types.size()) f.kind = KindNamed(types[c].toString());
    // An entry that is not a number, such as null, falls back to the common value: precision 3
    // with column_precisions [1] gives column 0 a precision of 1 and every other column 3.
    f.precision = c < precisions.size() ? precisions[c].toInt(common) : common;
  }
  return formats;
}

bool ColumnFormatsValid(const QJsonObject &spec) {
  for (const auto &t : spec.value("column_types").toArray())
    if (t.toString() != "int" && t.toString() != "double" && t.toString() != "text") return false;
  auto precision = [](const QJsonValue &v) {
    // Null passes, meaning as many digits as the value needs; a string fails because it is not a
    // double.
    return v.isNull() || (v.isDouble() && v.toDouble() >= 0 && v.toDouble() <= 15);
  };
  // The top-level "precision" is checked only for an entry whose type is "table".
  if (spec.value("type").toString() == "table" && spec.contains("precision") &&
      !precision(spec.value("precision")))
    return false;
  for (const auto &p : spec.value("column_precisions").toArray())
    if (!precision(p)) return false;
  return true;
}

TableView::TableView(const QJsonObject *spec, QWidget *parent)
    : QTableView(parent), model_(new TableModel(this)) {
  setModel(model_);
  if (spec) {
    const QJsonArray labels = spec->value("column_labels").toArray();
    // The larger of "columns" and the number of captions wins, so three captions with "columns": 2
    // give three columns.
    const int columns = std::max(spec->value("columns").toInt(0), static_cast<int>(labels.size()));
    const QJsonArray rowLabels = spec->value("row_labels").toArray();
    const int rows = std::max(spec->value("rows").toInt(0), static_cast<int>(rowLabels.size()));
    model_->InsertColumns(0, columns);
    const std::vector<ColumnFormat> formats = ColumnFormats(*spec, columns);
    for (int c = 0; c < columns; ++c) model_->SetFormat(c, formats[static_cast<std::size_t>(c)]);
    for (int c = 0; c < labels.size(); ++c) model_->SetColumnLabel(c, labels[c].toString());
    model_->InsertRows(0, rows);
    for (int r = 0; r < rowLabels.size(); ++r) model_->SetRowLabel(r, rowLabels[r].toString());
    model_->Refresh();
    sample_ = spec->value("cell_sample").toString();
    for (const auto &v : spec->value("column_samples").toArray())
      columnSamples_.push_back(v.toString());
  }
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A table the program fills is read, not edited: Tab moves on to the next control.
  setTabKeyNavigation(false);
  setWordWrap(false);
  // Rows of one height: a long table never measures its rows.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setMinimumSize(360, 180);
  // With last at -1 no row is measured, and fresh ignores the current section sizes, so the widths
  // come only from the captions and samples.
  FitColumns(0, -1, true);
  connect(model_, &TableModel::Refreshed, this, &TableView::Refreshed);
  // A caption change fits all columns again, measuring no rows and never narrowing any column.
  connect(model_, &QAbstractItemModel::headerDataChanged, this,
          [this](Qt::Orientation orientation, int, int) {
            if (orientation == Qt::Horizontal) FitColumns(0, -1);
          });
}

void TableView::FitColumns(int first, int last, bool fresh) {
  QHeaderView *header = horizontalHeader();
  const int grid = showGrid() ? 1 : 0;
  // At most kMeasuredRows rows are measured: first 100 and last 1000 give last 131.
  last = std::min(last, first + kMeasuredRows - 1);
  for (int c = 0; c < model_->columnCount(); ++c) {
    int width = std::max(header->sectionSizeHint(c), SampleWidth(c));
    // A refit that is not fresh keeps each column at least as wide as it already is.
    if (!fresh) width = std::max(width, header->sectionSize(c));
    for (int r = first; r <= last; ++r)
      width = std::max(width, sizeHintForIndex(model_->index(r, c)).width() + grid);
    if (width != header->sectionSize(c)) header->resizeSection(c, width);
  }
}

int TableView::SampleWidth(int column) {
  const auto at = static_cast<std::size_t>(column);
  // An empty per-column sample falls back to the common cell_sample.
  const QString &sample =
      at < columnSamples_.size() && !columnSamples_[at].isEmpty() ? columnSamples_[at] : sample_;
  if (sample.isEmpty()) return 0;
  // Measured as the cells' delegate measures a cell's text, so the columns are as wide
  // before the first value as a value of that width makes them.
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.features |= QStyleOptionViewItem::HasDisplay;
  option.text = sample;
  return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width() +
         (showGrid() ? 1 : 0);
}

void TableView::Refreshed(int firstNewRow, int firstChanged, int lastChanged) {
  // Rows were added: they are measured from the first new row to the current end, capped by
  // FitColumns.
  if (firstNewRow >= 0) FitColumns(firstNewRow, model_->rowCount() - 1);
  if (firstChanged >= 0) FitColumns(firstChanged, lastChanged);
  // The table follows a download: its last row comes into view.
  if (firstNewRow >= 0) scrollToBottom();
}

}  // namespace ui
