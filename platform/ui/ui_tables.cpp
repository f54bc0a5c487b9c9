// Tables: rows, columns, captions and 1-based cells. Values set from code never reach a
// callback.
#include <QTableWidget>
#include <QVariant>

#include "platform/ui/ui_internal.h"

using namespace ui;

namespace {

template <typename W>
W *As(Control *c) {
  return c ? qobject_cast<W *>(c->widget.data()) : nullptr;
}

Control *Find(const char *call, int panel, int control, int *error) {
  Control *c = FindControl(panel, control);
  *error = c ? 0 : Fail(call, UIE_BAD_HANDLE);
  return c;
}

QTableWidgetItem *Cell(QTableWidget *t, UiCell cell, bool create) {
  if (cell.row < 1 || cell.column < 1 || cell.row > t->rowCount() || cell.column > t->columnCount())
    return nullptr;
  QTableWidgetItem *item = t->item(cell.row - 1, cell.column - 1);
  if (!item && create) {
    item = new QTableWidgetItem;
    t->setItem(cell.row - 1, cell.column - 1, item);
  }
  return item;
}

}  // namespace

// ---- tables ----------------------------------------------------------------------------

namespace {
QTableWidget *Table(const char *call, int panel, int control, int *error) {
  Control *c = Find(call, panel, control, error);
  if (!c) return nullptr;
  auto *table = As<QTableWidget>(c);
  if (!table) *error = Fail(call, UIE_BAD_ATTRIBUTE);
  return table;
}
}  // namespace

int InsertTableRows(int panel, int control, int index, int count) {
  int error;
  QTableWidget *t = Table("InsertTableRows", panel, control, &error);
  if (!t) return error;
  if (count < 0) return Fail("InsertTableRows", UIE_BAD_VALUE);
  int at = (index == -1 || index > t->rowCount()) ? t->rowCount() : std::max(0, index - 1);
  for (int i = 0; i < count; ++i) t->insertRow(at);
  return 0;
}

int DeleteTableRows(int panel, int control, int index, int count) {
  int error;
  QTableWidget *t = Table("DeleteTableRows", panel, control, &error);
  if (!t) return error;
  if (index < 1) return Fail("DeleteTableRows", UIE_INDEX);
  if (count < 0) count = t->rowCount() - index + 1;
  for (int i = 0; i < count && index - 1 < t->rowCount(); ++i) t->removeRow(index - 1);
  return 0;
}

int InsertTableColumns(int panel, int control, int index, int count) {
  int error;
  QTableWidget *t = Table("InsertTableColumns", panel, control, &error);
  if (!t) return error;
  if (count < 0) return Fail("InsertTableColumns", UIE_BAD_VALUE);
  int at = (index == -1 || index > t->columnCount()) ? t->columnCount() : std::max(0, index - 1);
  for (int i = 0; i < count; ++i) t->insertColumn(at);
  return 0;
}

int DeleteTableColumns(int panel, int control, int index, int count) {
  int error;
  QTableWidget *t = Table("DeleteTableColumns", panel, control, &error);
  if (!t) return error;
  if (index < 1) return Fail("DeleteTableColumns", UIE_INDEX);
  if (count < 0) count = t->columnCount() - index + 1;
  for (int i = 0; i < count && index - 1 < t->columnCount(); ++i) t->removeColumn(index - 1);
  return 0;
}

int GetNumTableRows(int panel, int control, int *rows) {
  int error;
  QTableWidget *t = Table("GetNumTableRows", panel, control, &error);
  if (!t) return error;
  if (rows) *rows = t->rowCount();
  return 0;
}

int GetNumTableColumns(int panel, int control, int *columns) {
  int error;
  QTableWidget *t = Table("GetNumTableColumns", panel, control, &error);
  if (!t) return error;
  if (columns) *columns = t->columnCount();
  return 0;
}

int SetTableColumnLabel(int panel, int control, int column, const char *label) {
  int error;
  QTableWidget *t = Table("SetTableColumnLabel", panel, control, &error);
  if (!t) return error;
  if (column < 1 || column > t->columnCount()) return Fail("SetTableColumnLabel", UIE_INDEX);
  t->setHorizontalHeaderItem(column - 1, new QTableWidgetItem(FromUtf8(label)));
  return 0;
}

int GetTableColumnLabel(int panel, int control, int column, char *label, std::size_t size) {
  int error;
  QTableWidget *t = Table("GetTableColumnLabel", panel, control, &error);
  if (!t) return error;
  if (column < 1 || column > t->columnCount()) return Fail("GetTableColumnLabel", UIE_INDEX);
  QTableWidgetItem *header = t->horizontalHeaderItem(column - 1);
  CopyBounded(header ? header->text() : QString::number(column), label, size);
  return 0;
}

namespace {
int SetCell(int panel, int control, UiCell cell, const QVariant &value) {
  int error;
  QTableWidget *t = Table("SetTableCellVal", panel, control, &error);
  if (!t) return error;
  QTableWidgetItem *item = Cell(t, cell, true);
  if (!item) return Fail("SetTableCellVal", UIE_INDEX);
  item->setData(Qt::DisplayRole, value);
  return 0;
}
}  // namespace

int SetTableCellVal(int panel, int control, UiCell cell, double value) {
  return SetCell(panel, control, cell, value);
}

int SetTableCellVal(int panel, int control, UiCell cell, int value) {
  return SetCell(panel, control, cell, value);
}

int SetTableCellVal(int panel, int control, UiCell cell, const char *value) {
  return SetCell(panel, control, cell, FromUtf8(value));
}

int GetTableCellVal(int panel, int control, UiCell cell, double *value) {
  int error;
  QTableWidget *t = Table("GetTableCellVal", panel, control, &error);
  if (!t) return error;
  if (cell.row < 1 || cell.column < 1 || cell.row > t->rowCount() || cell.column > t->columnCount())
    return Fail("GetTableCellVal", UIE_INDEX);
  QTableWidgetItem *item = Cell(t, cell, false);
  bool ok = true;
  double number = item ? item->data(Qt::DisplayRole).toDouble(&ok) : 0.0;
  if (!ok) return Fail("GetTableCellVal", UIE_BAD_VALUE);
  if (value) *value = number;
  return 0;
}

int GetTableCellVal(int panel, int control, UiCell cell, char *value, std::size_t size) {
  int error;
  QTableWidget *t = Table("GetTableCellVal", panel, control, &error);
  if (!t) return error;
  if (cell.row < 1 || cell.column < 1 || cell.row > t->rowCount() || cell.column > t->columnCount())
    return Fail("GetTableCellVal", UIE_INDEX);
  QTableWidgetItem *item = Cell(t, cell, false);
  CopyBounded(item ? item->data(Qt::DisplayRole).toString() : QString(), value, size);
  return 0;
}

