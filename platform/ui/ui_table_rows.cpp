/*
 * Handle-based entry points for whole table rows. Each resolves the panel and control to a
 * TableModel through FindTable, which fills `error` when it fails, checks the arguments and
 * forwards them. Row numbers here are 1-based and are converted to 0-based for the store.
 */
#include "platform/ui/ui_table_rows.h"

#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_table_model.h"
#include "platform/ui/ui_tables.h"

using namespace ui;

int AppendTableRows(int panel, int control, const UiCellValue *cells, int rows, int columns) {
  int error = 0;
  TableModel *t = FindTable("AppendTableRows", panel, control, &error);
  if (!t) return error;
  // Zero rows with a null `cells` is accepted, and the model ignores it.
  if (rows < 0 || columns < 0 || (rows > 0 && !cells))
    return Fail("AppendTableRows", UIE_BAD_VALUE);
  t->Append(cells, rows, columns);
  return 0;
}

int GetTableRowValues(int panel, int control, int row, std::vector<UiCellValue> *values) {
  int error = 0;
  TableModel *t = FindTable("GetTableRowValues", panel, control, &error);
  if (!t) return error;
  const TableStore &cells = t->Cells();
  // The check is against the store's rows, so rows that have been appended but not yet shown can
  // already be read.
  if (row < 1 || row > cells.rows()) return Fail("GetTableRowValues", UIE_INDEX);
  values->resize(static_cast<std::size_t>(cells.columns()));
  for (int c = 0; c < cells.columns(); ++c)
    (*values)[static_cast<std::size_t>(c)] = cells.Get(row - 1, c);
  return 0;
}

int GetTableSnapshot(int panel, int control, TableSnapshot *snapshot) {
  int error = 0;
  TableModel *t = FindTable("GetTableSnapshot", panel, control, &error);
  if (!t) return error;
  if (!snapshot) return Fail("GetTableSnapshot", UIE_BAD_VALUE);
  *snapshot = t->Snapshot();
  return 0;
}
