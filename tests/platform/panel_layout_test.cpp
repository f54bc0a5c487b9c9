// How the panel file's layout keys place controls: a unit beside its field, groups that
// line up in rows, a table of fixed rows shown whole, a download table as wide as its
// columns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTableView>
#include <fstream>
#include <string>

#include "platform/files/files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_table_view.h"
#include "platform/ui/ui_test.h"

namespace {

constexpr const char *kPanelFile = R"({
  "format": "zorvek-panels/1",
  "panels": [
    {"number": 1, "title": "Units",
     "groups": [{"id": "g", "caption": "Output"}],
     "controls": [
       {"number": 2, "type": "numeric", "label": "Time", "group": "g", "value": 5},
       {"number": 3, "type": "text_message", "label": "s", "group": "g", "beside": true},
       {"number": 4, "type": "ring", "label": "Prefix", "group": "g",
        "items": [{"label": "k", "value": 3}]},
       {"number": 5, "type": "text_message", "label": "V", "group": "g", "beside": true},
       {"number": 6, "type": "numeric", "label": "Delay", "group": "g", "value": 1}
     ]},
    {"number": 2, "title": "Rows", "columns": 3,
     "groups": [{"id": "a", "caption": "A", "column": 0, "row": 0},
                {"id": "b", "caption": "B", "column": 1, "row": 0},
                {"id": "c", "caption": "C", "column": 2, "row": 0},
                {"id": "d", "caption": "D", "column": 0, "row": 1},
                {"id": "e", "caption": "E", "column": 1}],
     "controls": [
       {"number": 2, "type": "numeric", "label": "a", "group": "a"},
       {"number": 3, "type": "numeric", "label": "b1", "group": "b"},
       {"number": 4, "type": "numeric", "label": "b2", "group": "b"},
       {"number": 5, "type": "numeric", "label": "b3", "group": "b"},
       {"number": 6, "type": "numeric", "label": "c", "group": "c"},
       {"number": 7, "type": "numeric", "label": "d", "group": "d"},
       {"number": 8, "type": "numeric", "label": "e", "group": "e"}
     ]},
    {"number": 3, "title": "Tables",
     "controls": [
       {"number": 2, "type": "table", "label": "Spectrum", "rows": 8, "columns": 30},
       {"number": 3, "type": "table", "label": "Records", "rows": 0, "columns": 30}
     ]},
    {"number": 4, "title": "Curve",
     "controls": [{"number": 2, "type": "table", "label": "Curve", "rows": 0, "columns": 8}]}
  ]})";

class PanelLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = ::testing::TempDir() + "zorvek1-layout-test-" + std::to_string(getpid());
    MakeDir(folder_);
    std::ofstream(folder_ + "/Layout.uir") << kPanelFile;
    SetProjectDir(folder_);
  }
  void TearDown() override {
    for (int n = 1; n <= 4; ++n)
      for (int h : UiTest_PanelsWithNumber(n)) DiscardPanel(h);
    SetProjectDir(ZORVEK_BIN_DIR);
  }
  // A panel of the file, shown and laid out.
  int Show(int number) {
    int panel = LoadPanel(0, "Layout.uir", number);
    EXPECT_GT(panel, 0);
    DisplayPanel(panel);
    ui::FindPanel(panel)->window->layout()->activate();
    QApplication::processEvents();
    return panel;
  }
  // Where a control's field stands in its panel.
  static QRect Place(int panel, int control) {
    QWidget *w = ui::FindControl(panel, control)->widget;
    return {w->mapTo(w->window(), QPoint(0, 0)), w->size()};
  }
  std::string folder_;
};

TEST_F(PanelLayout, AControlBesideStandsOnTheRowOfTheFieldBeforeIt) {
  int panel = Show(1);
  for (auto [field, unit] : {std::pair{2, 3}, std::pair{4, 5}}) {
    SCOPED_TRACE(field);
    QRect f = Place(panel, field), u = Place(panel, unit);
    EXPECT_TRUE(u.top() < f.bottom() && f.top() < u.bottom()) << "unit on a row of its own";
    EXPECT_GT(u.left(), f.right());
  }
  // The control after a unit takes the next row, under the field.
  EXPECT_GT(Place(panel, 6).top(), Place(panel, 4).bottom());
  EXPECT_EQ(Place(panel, 6).left(), Place(panel, 4).left());
}

TEST_F(PanelLayout, GroupsThatNameTheirRowsLineUpAndReadLeftToRight) {
  int panel = Show(2);
  // Row 1 starts below the tallest box of row 0 (B, three fields), in every column.
  EXPECT_GT(Place(panel, 7).top(), Place(panel, 5).bottom());
  // A group without a row takes the next free row of its column.
  EXPECT_GT(Place(panel, 8).top(), Place(panel, 5).bottom());
  EXPECT_LT(Place(panel, 2).right(), Place(panel, 3).left());
  EXPECT_LT(Place(panel, 3).right(), Place(panel, 6).left());
  EXPECT_EQ(Place(panel, 2).top(), Place(panel, 6).top());
}

TEST_F(PanelLayout, TablesOfFixedRowsShowEveryCellAndDownloadTablesEveryColumn) {
  int panel = Show(3), alone = Show(4);
  InsertTableRows(panel, 3, -1, 20);
  InsertTableRows(alone, 2, -1, 20);
  for (int row = 1; row <= 8; ++row)
    for (int column = 1; column <= 30; ++column) {
      SetTableCellVal(panel, 2, {column, row}, 12345.678 + column);
      SetTableCellVal(panel, 3, {column, row}, 12345.678 + column);
      if (column <= 8) SetTableCellVal(alone, 2, {column, row}, 12345.678 + column);
    }
  // The view learns of appended rows a few times a second; let it see them now.
  for (auto [p, control] : {std::pair{panel, 2}, std::pair{panel, 3}, std::pair{alone, 2}})
    qobject_cast<ui::TableView *>(ui::FindControl(p, control)->widget.data())->Model().Refresh();
  QApplication::processEvents();
  for (int p : {panel, alone}) ui::FindPanel(p)->window->layout()->activate();
  QApplication::processEvents();
  auto *whole = qobject_cast<QTableView *>(ui::FindControl(panel, 2)->widget.data());
  ASSERT_NE(whole, nullptr);
  EXPECT_LE(whole->horizontalHeader()->length(), whole->viewport()->width());
  EXPECT_LE(whole->verticalHeader()->length(), whole->viewport()->height());
  // A table that downloads fill scrolls down its rows; it widens to show its columns side
  // by side, as far as the screen allows.
  auto *records = qobject_cast<QTableView *>(ui::FindControl(panel, 3)->widget.data());
  auto *curve = qobject_cast<QTableView *>(ui::FindControl(alone, 2)->widget.data());
  ASSERT_TRUE(records && curve);
  EXPECT_GT(records->horizontalHeader()->length(), records->viewport()->width());
  EXPECT_LE(records->minimumWidth(), records->screen()->availableGeometry().width());
  EXPECT_LE(curve->horizontalHeader()->length(), curve->viewport()->width());
  EXPECT_GT(curve->verticalHeader()->length(), curve->viewport()->height());
}

}  // namespace
