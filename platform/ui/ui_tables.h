// The table control behind a panel and control number, for the files of the run time.
#pragma once

namespace ui {

class TableModel;

// The model of a table control, or nullptr with the failure recorded in *error.
TableModel *FindTable(const char *call, int panel, int control, int *error);

}  // namespace ui
