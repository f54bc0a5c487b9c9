// Tables: rows, columns, captions and 1-based cells. Values set from code never reach a
// callback; the cells change at once, the view within a moment (TableModel).
#include "platform/ui/ui_tables.h"

#include <QString>

#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_table_view.h"

using namespace ui;

namespace ui {

// A missing control reports a bad handle, and a control whose widget is not a TableView reports a
// bad attribute. *error is set on every path (0 on success), so callers can return it directly
// whenever nullptr comes back.
TableModel *FindTable(const char *call, int panel, int control, int *error) {
  Control *c = FindControl(panel, control);
  if (!c) {
    *error = Fail(call, UIE_BAD_HANDLE);
    return nullptr;
  }
  auto *view = qobject_cast<TableView *>(c->widget.data());
  *error = view ? 0 : Fail(call, UIE_BAD_ATTRIBUTE);
  return view ? &view->Model() : nullptr;
}

}  // namespace ui

namespace {

// Cells are 1-based and are checked against the model's current cell counts.
bool Within(const TableModel &t, UiCell cell) {
  return cell.row >= 1 && cell.column >= 1 && cell.row <= t.Cells().rows() &&
         cell.column <= t.Cells().columns();
}

// Where rows or columns go: index -1, or one past the end, appends.
int InsertionPoint(int index, int size) {
  // With 5 rows: -1 → 5, 6 → 5, 7 → 5, 3 → 2 and 0 → 0 (clamped by max). All results are 0-based.
  return (index == -1 || index > size) ? size : std::max(0, index - 1);
}

int SetCell(int panel, int control, UiCell cell, const UiCellValue &value) {
  int error;
  TableModel *t = FindTable("SetTableCellVal", panel, control, &error);
  if (!t) return error;
  // Out-of-range cells fail before anything is converted to 0-based indices.
  if (!Within(*t, cell)) return Fail("SetTableCellVal", UIE_INDEX);
  t->Set(cell.row - 1, cell.column - 1, value);
  return 0;
}

}  // namespace

int InsertTableRows(int panel, int control, int index, int count) {
  int error;
  TableModel *t = FindTable("InsertTableRows", panel, control, &error);
  if (!t) return error;
  // A zero count still reaches the model; only a negative count is rejected.
  if (count < 0) return Fail("InsertTableRows", UIE_BAD_VALUE);
  t->InsertRows(InsertionPoint(index, t->Cells().rows()), count);
  return 0;
}

int DeleteTableRows(int panel, int control, int index, int count) {
  int error;
  TableModel *t = FindTable("DeleteTableRows", panel, control, &error);
  if (!t) return error;
  // Only the lower bound of the index is checked here.
  if (index < 1) return Fail("DeleteTableRows", UIE_INDEX);
  // A negative count deletes from index to the end: with 10 rows and index 4, the count is 7 (rows
  // 4 to 10).
  if (count < 0) count = t->Cells().rows() - index + 1;
  t->RemoveRows(index - 1, count);
  return 0;
}

int InsertTableColumns(int panel, int control, int index, int count) {
  int error;
  TableModel *t = FindTable("InsertTableColumns", panel, control, &error);
  if (!t) return error;
  if (count < 0) return Fail("InsertTableColumns", UIE_BAD_VALUE);
  t->InsertColumns(InsertionPoint(index, t->Cells().columns()), count);
  return 0;
}

int DeleteTableColumns(int panel, int control, int index, int count) {
  int error;
  TableModel *t = FindTable("DeleteTableColumns", panel, control, &error);
  if (!t) return error;
  if (index < 1) return Fail("DeleteTableColumns", UIE_INDEX);
  if (count < 0) count = t->Cells().columns() - index + 1;
  t->RemoveColumns(index - 1, count);
  return 0;
}

int GetNumTableRows(int panel, int control, int *rows) {
  int error;
  TableModel *t = FindTable("GetNumTableRows", panel, control, &error);
  if (!t) return error;
  // A null out-pointer is accepted; the call then only checks the handle.
  if (rows) *rows = t->Cells().rows();
  return 0;
}

int GetNumTableColumns(int panel, int control, int *columns) {
  int error;
  TableModel *t = FindTable("GetNumTableColumns", panel, control, &error);
  if (!t) return error;
  if (columns) *columns = t->Cells().columns();
  return 0;
}

int SetTableColumnLabel(int panel, int control, int column, const char *label) {
  int error;
  TableModel *t = FindTable("SetTableColumnLabel", panel, control, &error);
  if (!t) return error;
  if (column < 1 || column > t->Cells().columns()) return Fail("SetTableColumnLabel", UIE_INDEX);
  t->SetColumnLabel(column - 1, FromUtf8(label));
  return 0;
}

int GetTableColumnLabel(int panel, int control, int column, char *label, std::size_t size) {
  int error;
  TableModel *t = FindTable("GetTableColumnLabel", panel, control, &error);
  if (!t) return error;
  if (column < 1 || column > t->Cells().columns()) return Fail("GetTableColumnLabel", UIE_INDEX);
  // nullptr means no caption was set, and the 1-based column number is returned instead, such as
  // "3".
  const QString *caption = t->ColumnLabel(column - 1);
  // CopyBounded cuts the text to size-1 bytes without splitting a UTF-8 character.
  CopyBounded(caption ? *caption : QString::number(column), label, size);
  return 0;
}

int SetTableCellVal(int panel, int control, UiCell cell, double value) {
  return SetCell(panel, control, cell, UiCellValue::Double(value));
}

int SetTableCellVal(int panel, int control, UiCell cell, int value) {
  return SetCell(panel, control, cell, UiCellValue::Integer(value));
}

int SetTableCellVal(int panel, int control, UiCell cell, const char *value) {
  UiCellValue text;
  text.type = VAL_CELL_TEXT;
  // A null value becomes an empty text through FromUtf8.
  text.text = FromUtf8(value).toStdString();
  return SetCell(panel, control, cell, text);
}

int GetTableCellVal(int panel, int control, UiCell cell, double *value) {
  int error;
  TableModel *t = FindTable("GetTableCellVal", panel, control, &error);
  if (!t) return error;
  if (!Within(*t, cell)) return Fail("GetTableCellVal", UIE_INDEX);
  const UiCellValue v = t->Cells().Get(cell.row - 1, cell.column - 1);
  bool ok = true;
  // A text cell is parsed as a number; text that does not parse, including empty text, fails with
  // UIE_BAD_VALUE and leaves *value unchanged.
  const double number =
      v.type == VAL_CELL_TEXT ? QString::fromStdString(v.text).toDouble(&ok) : v.number;
  if (!ok) return Fail("GetTableCellVal", UIE_BAD_VALUE);
  if (value) *value = number;
  return 0;
}

int GetTableCellVal(int panel, int control, UiCell cell, char *value, std::size_t size) {
  int error;
  TableModel *t = FindTable("GetTableCellVal", panel, control, &error);
  if (!t) return error;
  if (!Within(*t, cell)) return Fail("GetTableCellVal", UIE_INDEX);
  // The text comes from the model's Text, not from the stored UiCellValue that the numeric
  // overload reads.
  CopyBounded(t->Text(cell.row - 1, cell.column - 1), value, size);
  return 0;
}
