/*
 * Wraps a TableStore as a Qt table model and tells the view about changes in batches. Appends and
 * cell sets go into the store at once but only record what changed: rows beyond shownRows_ and a
 * changed-row range. RefreshLater arms a single-shot timer, and Refresh then announces the new
 * rows and one dataChanged range, and emits Refreshed. Inserting or removing in the middle of the
 * table, and any column change, first calls Refresh so the view matches the store, then notifies
 * the view directly. Formats and row and column labels are kept beside the store and are shifted
 * along with it.
 */
#include "platform/ui/ui_table_model.h"

#include <algorithm>

namespace ui {

namespace {

template <typename T>
void InsertAt(std::vector<T> &v, int at, int count, std::size_t size) {
  // The vector is grown to `size` first, so an insert position past a short vector is valid. For
  // example, with 2 column labels in a 5-column table, inserting 1 column at 4 pads the labels to
  // 5 entries and then makes 6.
  if (v.size() < size) v.resize(size);
  v.insert(v.begin() + at, static_cast<std::size_t>(count), T{});
}

template <typename T>
void EraseAt(std::vector<T> &v, int at, int count) {
  // Nothing is erased when `at` is past the end, and the end is clamped. For example, with size 3,
  // at 1 and count 5, entries 1 and 2 are erased.
  if (static_cast<std::size_t>(at) >= v.size()) return;
  const auto end = std::min(v.size(), static_cast<std::size_t>(at + count));
  v.erase(v.begin() + at, v.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

TableModel::TableModel(QObject *parent) : QAbstractTableModel(parent) {
  timer_.setSingleShot(true);
  // Single-shot, so each RefreshLater arms at most one pending Refresh.
  connect(&timer_, &QTimer::timeout, this, &TableModel::Refresh);
}

void TableModel::RefreshLater() {
  if (timer_.isActive()) return;
  // The first change after a quiet spell shows at once; those after it wait their turn.
  const qint64 since = sinceRefresh_.isValid() ? sinceRefresh_.elapsed() : kTableRefreshMs;
  timer_.start(static_cast<int>(std::max<qint64>(0, kTableRefreshMs - since)));
}

void TableModel::Refresh() {
  // Refresh may also be called directly, so a pending timer is cancelled to avoid a second, empty
  // refresh.
  timer_.stop();
  int firstNew = -1;
  // Rows appended to the store since the last refresh become visible here, all in one insert.
  if (store_.rows() > shownRows_) {
    firstNew = shownRows_;
    beginInsertRows({}, shownRows_, store_.rows() - 1);
    shownRows_ = store_.rows();
    endInsertRows();
  }
  // The changed range is clipped to the rows the view knows, and it is reset before any signal
  // goes out.
  const int first = firstChanged_, last = std::min(lastChanged_, shownRows_ - 1);
  firstChanged_ = lastChanged_ = -1;
  if (first >= 0 && first <= last && store_.columns() > 0)
    emit dataChanged(index(first, 0), index(last, store_.columns() - 1), {Qt::DisplayRole});
  sinceRefresh_.restart();
  // Refreshed is emitted only when rows were added or cells changed.
  if (firstNew >= 0 || first >= 0) emit Refreshed(firstNew, first, first >= 0 ? last : -1);
}

void TableModel::Append(const UiCellValue *values, int rows, int stride) {
  if (rows <= 0) return;
  store_.Append(values, rows, stride);
  RefreshLater();
}

void TableModel::InsertRows(int at, int count) {
  if (count <= 0) return;
  // Rows added at or past the end stay hidden until the next refresh, like appended rows.
  if (at >= store_.rows()) {
    store_.InsertRows(store_.rows(), count);
    RefreshLater();
    return;
  }
  // The view must know every row before a mid-table insert, so the indices it is given match the
  // store.
  Refresh();
  beginInsertRows({}, at, at + count - 1);
  store_.InsertRows(at, count);
  shownRows_ += count;
  // Row labels shift only when the insert lands within them; labels after the insert point move
  // down with their rows.
  if (static_cast<std::size_t>(at) < rowLabels_.size()) InsertAt(rowLabels_, at, count, 0);
  endInsertRows();
}

void TableModel::RemoveRows(int at, int count) {
  // The count is clamped to the rows from `at` onward, and the view is refreshed first so the
  // whole range lies within rows it knows.
  count = std::min(count, store_.rows() - at);
  if (at < 0 || count <= 0) return;
  Refresh();
  beginRemoveRows({}, at, at + count - 1);
  store_.RemoveRows(at, count);
  shownRows_ -= count;
  EraseAt(rowLabels_, at, count);
  endRemoveRows();
}

void TableModel::InsertColumns(int at, int count) {
  if (count <= 0) return;
  Refresh();
  beginInsertColumns({}, at, at + count - 1);
  store_.InsertColumns(at, count);
  // Column count before the insert. Formats and labels are padded to it so that `at` falls at the
  // right index.
  const auto columns = static_cast<std::size_t>(store_.columns() - count);
  InsertAt(formats_, at, count, columns);
  InsertAt(columnLabels_, at, count, columns);
  endInsertColumns();
}

void TableModel::RemoveColumns(int at, int count) {
  count = std::min(count, store_.columns() - at);
  if (at < 0 || count <= 0) return;
  Refresh();
  beginRemoveColumns({}, at, at + count - 1);
  store_.RemoveColumns(at, count);
  EraseAt(formats_, at, count);
  EraseAt(columnLabels_, at, count);
  endRemoveColumns();
}

void TableModel::Set(int row, int column, const UiCellValue &value) {
  store_.Set(row, column, value);
  // A row the view does not know yet needs no change record, because it shows in full when it is
  // inserted.
  if (row >= shownRows_) return;  // shown with its row
  // The range only widens. Setting row 7 and then row 3 gives 3 to 7, so the rows in between are
  // repainted too.
  firstChanged_ = firstChanged_ < 0 ? row : std::min(firstChanged_, row);
  lastChanged_ = std::max(lastChanged_, row);
  RefreshLater();
}

QString TableModel::Text(int row, int column) const {
  const UiCellValue v = store_.Get(row, column);
  // A column with no format set uses the default ColumnFormat.
  const ColumnFormat format =
      static_cast<std::size_t>(column) < formats_.size() ? formats_[column] : ColumnFormat{};
  return CellText(v.type, v.number, v.text, format, locale_);
}

void TableModel::SetFormat(int column, ColumnFormat format) {
  // Emits no signal, unlike the label setters.
  if (formats_.size() <= static_cast<std::size_t>(column)) formats_.resize(column + 1);
  formats_[static_cast<std::size_t>(column)] = format;
}

void TableModel::SetColumnLabel(int column, const QString &label) {
  if (columnLabels_.size() <= static_cast<std::size_t>(column)) columnLabels_.resize(column + 1);
  columnLabels_[static_cast<std::size_t>(column)] = label;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

const QString *TableModel::ColumnLabel(int column) const {
  const auto c = static_cast<std::size_t>(column);
  // Null when the label vector is too short or the entry was never set.
  return c < columnLabels_.size() && columnLabels_[c] ? &*columnLabels_[c] : nullptr;
}

void TableModel::SetRowLabel(int row, const QString &label) {
  if (rowLabels_.size() <= static_cast<std::size_t>(row)) rowLabels_.resize(row + 1);
  rowLabels_[static_cast<std::size_t>(row)] = label;
  emit headerDataChanged(Qt::Vertical, row, row);
}

int TableModel::rowCount(const QModelIndex &parent) const {
  // Counts only the rows the view has been told of, not every row in the store.
  return parent.isValid() ? 0 : shownRows_;
}

int TableModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : store_.columns();
}

QVariant TableModel::data(const QModelIndex &index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return Text(index.row(), index.column());
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  const auto &labels = orientation == Qt::Horizontal ? columnLabels_ : rowLabels_;
  const auto s = static_cast<std::size_t>(section);
  if (s < labels.size() && labels[s]) return *labels[s];
  // A section without a label shows its 1-based number.
  return section + 1;
}

}  // namespace ui
