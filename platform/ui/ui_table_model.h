// The model behind a table control: the cells in a TableStore, shown in their columns'
// formats. Every change reaches the cells at once, so the program reads back what it set;
// the view learns of changes at most a few times a second, so a download that appends a
// row per record repaints the table a few times a second, not once per record.
#pragma once

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>
#include <optional>
#include <vector>

#include "platform/ui/ui_cell_text.h"
#include "platform/ui/ui_table_store.h"

namespace ui {

// The longest a change waits before the view shows it.
inline constexpr int kTableRefreshMs = 250;

class TableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TableModel(QObject *parent = nullptr);

  const TableStore &Cells() const { return store_; }
  TableSnapshot Snapshot() const { return store_.Snapshot(); }

  void Append(const UiCellValue *values, int rows, int stride);
  void InsertRows(int at, int count);  // at: 0-based, up to the row count
  void RemoveRows(int at, int count);
  void InsertColumns(int at, int count);
  void RemoveColumns(int at, int count);
  void Set(int row, int column, const UiCellValue &value);

  // What the cell shows.
  QString Text(int row, int column) const;
  void SetFormat(int column, ColumnFormat format);

  void SetColumnLabel(int column, const QString &label);
  // The column's caption; nullptr when it has none (the header shows its number).
  const QString *ColumnLabel(int column) const;
  void SetRowLabel(int row, const QString &label);

  // Lets the view see every change made so far, now.
  void Refresh();

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  // After the view learned of changes: rows appended from `firstNewRow` (-1 for none) and
  // cells changed in rows `firstChanged` to `lastChanged` (-1 for none).
  void Refreshed(int firstNewRow, int firstChanged, int lastChanged);

 private:
  void RefreshLater();

  TableStore store_;
  std::vector<ColumnFormat> formats_;
  std::vector<std::optional<QString>> columnLabels_;
  std::vector<std::optional<QString>> rowLabels_;
  int shownRows_ = 0;
  int firstChanged_ = -1, lastChanged_ = -1;
  QTimer timer_;
  QElapsedTimer sinceRefresh_;
  QLocale locale_ = CellLocale();
};

}  // namespace ui
