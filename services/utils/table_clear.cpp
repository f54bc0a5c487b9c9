/*
 * Empties a table control: it is hidden, every column and then every row is deleted by 1-based
 * index, and it is shown again.
 */
#include "services/utils/table_clear.h"

#include "platform/ui/ui.h"

void Quorin_GEN_Borra_tabla(int panel, int control) {
  SetCtrlAttribute(panel, control, ATTR_VISIBLE, 0);
  int columns = 0;
  // A failed count query or a count of 0 skips the delete call.
  if (GetNumTableColumns(panel, control, &columns) >= 0 && columns > 0) {
    DeleteTableColumns(panel, control, 1, columns);
  }
  int rows = 0;
  if (GetNumTableRows(panel, control, &rows) >= 0 && rows > 0) {
    DeleteTableRows(panel, control, 1, rows);
  }
  SetCtrlAttribute(panel, control, ATTR_VISIBLE, 1);
}
