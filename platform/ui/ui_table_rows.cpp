#include "platform/ui/ui_table_rows.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVariant>

#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

using namespace ui;

namespace {

QTableWidget *Table(const char *call, int panel, int control, int *error) {
  Control *c = FindControl(panel, control);
  if (!c) {
    *error = Fail(call, UIE_BAD_HANDLE);
    return nullptr;
  }
  auto *table = qobject_cast<QTableWidget *>(c->widget.data());
  *error = table ? 0 : Fail(call, UIE_BAD_ATTRIBUTE);
  return table;
}

QVariant AsVariant(const UiCellValue &cell) {
  switch (cell.type) {
    case VAL_CELL_INTEGER:
      return QVariant(static_cast<int>(cell.number));
    case VAL_CELL_UNSIGNED:
      return QVariant(static_cast<uint>(cell.number));
    case VAL_CELL_DOUBLE:
      return QVariant(cell.number);
    case VAL_CELL_TEXT:
      return QVariant(FromUtf8(cell.text.c_str()));
    case VAL_CELL_EMPTY:
      break;
  }
  return {};
}

UiCellValue FromVariant(const QVariant &v) {
  UiCellValue cell;
  switch (v.typeId()) {
    case QMetaType::Int:
      return UiCellValue::Integer(v.toInt());
    case QMetaType::UInt:
      return UiCellValue::Unsigned(v.toUInt());
    case QMetaType::Double:
    case QMetaType::Float:
      return UiCellValue::Double(v.toDouble());
    case QMetaType::UnknownType:
      return cell;
    default:
      cell.type = VAL_CELL_TEXT;
      cell.text = v.toString().toStdString();
      return cell;
  }
}

}  // namespace

int AppendTableRows(int panel, int control, const UiCellValue *cells, int rows, int columns) {
  int error = 0;
  QTableWidget *t = Table("AppendTableRows", panel, control, &error);
  if (!t) return error;
  if (rows < 0 || columns < 0 || (rows > 0 && !cells))
    return Fail("AppendTableRows", UIE_BAD_VALUE);
  const int first = t->rowCount();
  const int width = std::min(columns, t->columnCount());
  // One layout pass for the whole batch, not one per cell.
  t->setUpdatesEnabled(false);
  t->setRowCount(first + rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < width; ++c) {
      const UiCellValue &cell =
          cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                static_cast<std::size_t>(c)];
      if (cell.type == VAL_CELL_EMPTY) continue;
      auto *item = new QTableWidgetItem;
      item->setData(Qt::DisplayRole, AsVariant(cell));
      t->setItem(first + r, c, item);
    }
  }
  t->setUpdatesEnabled(true);
  return 0;
}

int GetTableRowValues(int panel, int control, int row, std::vector<UiCellValue> *values) {
  int error = 0;
  QTableWidget *t = Table("GetTableRowValues", panel, control, &error);
  if (!t) return error;
  if (row < 1 || row > t->rowCount()) return Fail("GetTableRowValues", UIE_INDEX);
  values->resize(static_cast<std::size_t>(t->columnCount()));
  for (int c = 0; c < t->columnCount(); ++c) {
    const QTableWidgetItem *item = t->item(row - 1, c);
    (*values)[static_cast<std::size_t>(c)] =
        item ? FromVariant(item->data(Qt::DisplayRole)) : UiCellValue{};
  }
  return 0;
}
