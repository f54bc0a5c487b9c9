// A table control: a view over a TableModel, built from its entry in the panel file.
#pragma once

#include <QTableView>
#include <vector>

#include "platform/ui/ui_table_model.h"

class QJsonObject;

namespace ui {

class TableView : public QTableView {
  Q_OBJECT
 public:
  explicit TableView(const QJsonObject *spec, QWidget *parent = nullptr);
  TableModel &Model() { return *model_; }

 private:
  // Columns widen to their captions and to what the rows in `first`..`last` show (a few
  // rows at most, so a large batch costs no more than a small one); they never narrow, so
  // nothing jumps, unless `fresh` fits them anew.
  void FitColumns(int first, int last, bool fresh = false);
  void Refreshed(int firstNewRow, int firstChanged, int lastChanged);
  // The width a cell of the column needs to show the panel file's sample of that column
  // (`column_samples`, else `cell_sample`) whole; 0 without one.
  int SampleWidth(int column);

  TableModel *model_;  // a child of the view
  QString sample_;
  std::vector<QString> columnSamples_;
};

// The column formats of a table entry of the panel file: `column_types` and the precision
// of its double columns (`precision`, or per column `column_precisions`).
std::vector<ColumnFormat> ColumnFormats(const QJsonObject &spec, int columns);
// False for a column type other than int, double or text, or a precision outside 0 to 15
// (null: as many digits as the value needs): a misspelt type would quietly show as double.
bool ColumnFormatsValid(const QJsonObject &spec);

}  // namespace ui
