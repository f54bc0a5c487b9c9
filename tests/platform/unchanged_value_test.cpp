// A refresh that sets what a control already shows costs nothing: no paint, no new layout
// of the panel. A changed value shows, and repaints its own control only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/files/files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_test.h"

namespace {

// Panel file the fixture writes for every case. Controls 2 and 9 are doubles with a range of plus
// or minus 1e12 and two decimals, so the wide_reading case's -123456789.75 fits without clamping.
// The two groups sit in separate columns, so controls in one group stand beside those in the
// other.
constexpr const char *kPanelFile = R"({
  "format": "zorvek-panels/1",
  "panels": [
    {"number": 1, "title": "Refresh", "columns": 2,
     "groups": [{"id": "a", "caption": "Readings", "column": 0},
                {"id": "b", "caption": "States", "column": 1}],
     "controls": [
       {"number": 2, "type": "numeric", "label": "V1", "group": "a", "data_type": "double",
        "min": -1000000000000.0, "max": 1000000000000.0, "precision": 2, "indicator": true},
       {"number": 3, "type": "numeric", "label": "Count", "group": "a", "data_type": "int",
        "min": 0, "max": 65535, "indicator": true},
       {"number": 4, "type": "led", "label": "Input", "group": "b"},
       {"number": 5, "type": "binary_switch", "label": "Output", "group": "b",
        "on_text": "On", "off_text": "Off"},
       {"number": 6, "type": "text_message", "label": "", "group": "b"},
       {"number": 7, "type": "string", "label": "Unit", "group": "b", "indicator": true},
       {"number": 8, "type": "ring", "label": "Mode", "group": "b",
        "items": [{"label": "Time", "value": 1}, {"label": "Alarm", "value": 2}]},
       {"number": 9, "type": "numeric", "label": "V2", "group": "a", "data_type": "double",
        "min": -1000000000000.0, "max": 1000000000000.0, "precision": 2, "indicator": true}
     ]}
  ]})";

// Counts paints per widget and layout requests anywhere in one panel window.
class Repaints : public QObject {
 public:
  // Filters go on the window and on every child that exists at this moment; widgets created later
  // are not watched. The test builds this object only after the panel has settled.
  explicit Repaints(QWidget *window) {
    window->installEventFilter(this);
    for (QWidget *w : window->findChildren<QWidget *>()) w->installEventFilter(this);
  }
  void clear() {
    paints.clear();
    layouts = 0;
  }
  std::map<QObject *, int> paints;
  int layouts = 0;

 protected:
  // Returning false lets every event still reach its widget. Paints are counted per widget, while
  // layout requests are counted for the whole window.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint) ++paints[watched];
    if (event->type() == QEvent::LayoutRequest) ++layouts;
    return false;
  }
};

// The widgets of one control: what shows its value and its caption.
struct Own {
  // Either pointer may be null; Holds skips a null one.
  QWidget *widget;
  QWidget *caption;
  bool Holds(QWidget *w) const {
    for (QWidget *own : {widget, caption})
      if (own && (w == own || own->isAncestorOf(w))) return true;
    return false;
  }
  // True for the window and group box that contain the control's value widget; their paints show
  // through the control's corners.
  bool Behind(QWidget *w) const { return w->isAncestorOf(widget); }
};

// Paints of other controls than `own`; the window and group box behind a control show
// through its corners and are not counted.
int PaintsElsewhere(const Repaints &r, const Own &own) {
  // Sums paints on widgets that are neither part of the control nor behind it. For example, one
  // paint of a sibling's spin box makes the result 1.
  int elsewhere = 0;
  for (const auto &[object, count] : r.paints) {
    auto *w = qobject_cast<QWidget *>(object);
    if (!own.Holds(w) && !own.Behind(w)) elsewhere += count;
  }
  return elsewhere;
}

// Counts paints on the control's widget, its caption, or anything inside them.
int PaintsOf(const Repaints &r, const Own &own) {
  int count = 0;
  for (const auto &[object, n] : r.paints)
    if (own.Holds(qobject_cast<QWidget *>(object))) count += n;
  return count;
}

// An event handled in one round can post another, such as a layout request that leads to a paint.
// Repeated rounds let such chains finish before anything is counted.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::sendPostedEvents();
    ProcessSystemEvents();
  }
}

// Text of a spin box or line edit, and empty for any other widget. It checks how a number is
// formatted and explains failures.
std::string Shown(QWidget *w) {
  if (auto *box = qobject_cast<QAbstractSpinBox *>(w)) return box->text().toStdString();
  if (auto *edit = qobject_cast<QLineEdit *>(w)) return edit->text().toStdString();
  return {};
}

// One case: setFirst and setSecond set two different states through the run time, and showsSecond
// says whether the second one is on screen.
struct Refresh {
  const char *name;
  int control;
  std::function<int(int panel, int control)> setFirst, setSecond;
  std::function<bool(int panel, int control)> showsSecond;
  // A caption that changes may need more room than it had: the panel is laid out again,
  // and what stands beside it may move.
  bool captionChanges = false;
};

// Gives gtest the case name to print instead of the struct's bytes.
void PrintTo(const Refresh &r, std::ostream *os) { *os << r.name; }

// Reads 0 if GetCtrlVal fails, because the value is initialised first.
double Number(int p, int c) {
  double v = 0;
  GetCtrlVal(p, c, &v);
  return v;
}

std::string Text(int p, int c) {
  char text[64] = "";
  GetCtrlVal(p, c, text, sizeof text);
  return text;
}

// Each case loads a fresh, displayed panel in a folder named for this process.
class UnchangedValue : public ::testing::TestWithParam<Refresh> {
 protected:
  void SetUp() override {
    folder_ = ::testing::TempDir() + "zorvek1-unchanged-" + std::to_string(getpid());
    MakeDir(folder_);
    std::ofstream(folder_ + "/Refresh.uir") << kPanelFile;
    // The picture names that contact_picture sets are copied into the folder that becomes the
    // project folder.
    for (const char *picture : {"OPEN3.ICO", "CLOSE3.ICO"})
      std::filesystem::copy_file(JoinPath(ZORVEK_BIN_DIR, picture), folder_ + "/" + picture,
                                 std::filesystem::copy_options::overwrite_existing);
    SetProjectDir(folder_);
    panel_ = LoadPanel(0, "Refresh.uir", 1);
    ASSERT_GT(panel_, 0);
    DisplayPanel(panel_);
    Settle();
  }
  void TearDown() override {
    DiscardPanel(panel_);
    SetProjectDir(ZORVEK_BIN_DIR);
  }
  std::string folder_;
  int panel_ = 0;
};

// Setting the first value once and settling keeps that first change out of the counts. Three more
// identical sets must then cause no paint and no layout request. The second value must show and
// paint its own control.
TEST_P(UnchangedValue, CostsNothingAndAChangeRepaintsItsControlOnly) {
  const Refresh &c = GetParam();
  const ui::Control *control = ui::FindControl(panel_, c.control);
  const Own own{control->widget.data(), control->caption.data()};
  ASSERT_EQ(c.setFirst(panel_, c.control), 0);
  Settle();

  // Built after the settle, so only paints from here on are counted.
  Repaints repaints(ui::FindPanel(panel_)->window);
  for (int tick = 0; tick < 3; ++tick) ASSERT_EQ(c.setFirst(panel_, c.control), 0);
  Settle();
  EXPECT_EQ(repaints.paints.size(), 0u) << "an unchanged value repainted the panel";
  EXPECT_EQ(repaints.layouts, 0);

  // Ensures the first and second states differ; otherwise the change check would prove nothing.
  ASSERT_FALSE(c.showsSecond(panel_, c.control));
  ASSERT_EQ(c.setSecond(panel_, c.control), 0);
  Settle();
  EXPECT_TRUE(c.showsSecond(panel_, c.control)) << Shown(own.widget);
  EXPECT_GT(PaintsOf(repaints, own), 0) << "a changed value was not drawn";
  // A changed caption may relayout the panel and move neighbours, so those cases stop after
  // checking their own paint.
  if (c.captionChanges) return;
  EXPECT_EQ(PaintsElsewhere(repaints, own), 0) << "a changed value repainted other controls";
  EXPECT_EQ(repaints.layouts, 0) << "a changed value laid the panel out again";
}

// Each helper returns a lambda holding its value; SetText keeps only the pointer, which points to
// a string literal in every case here.
auto SetNumber(double v) {
  return [v](int p, int c) { return SetCtrlVal(p, c, v); };
}
auto SetText(const char *v) {
  return [v](int p, int c) { return SetCtrlVal(p, c, v); };
}
auto SetAttribute(int attribute, const char *v) {
  return [attribute, v](int p, int c) { return SetCtrlAttribute(p, c, attribute, v); };
}
// The int overload serves attributes such as ATTR_DIMMED, and the other serves text attributes.
auto SetAttribute(int attribute, int v) {
  return [attribute, v](int p, int c) { return SetCtrlAttribute(p, c, attribute, v); };
}
std::string Attribute(int p, int c, int attribute) {
  char text[64] = "";
  GetCtrlAttribute(p, c, attribute, text, sizeof text);
  return text;
}

// Controls 4 and 5 each appear in two cases, once for the value and once for the caption or
// picture. Test names come from the name field.
INSTANTIATE_TEST_SUITE_P(
    Controls, UnchangedValue,
    ::testing::Values(
        Refresh{"reading", 2, SetNumber(230.25), SetNumber(231.5),
                [](int p, int c) {
                  // Checks both the stored value and its text, which precision 2 renders as
                  // "231.50".
                  return Number(p, c) == 231.5 && Shown(ui::FindControl(p, c)->widget) == "231.50";
                }},
        Refresh{
            "wide_reading", 2, SetNumber(1.5), SetNumber(-123456789.75),
            [](int p, int c) { return Shown(ui::FindControl(p, c)->widget) == "-123456789.75"; }},
        Refresh{"count", 3, SetNumber(7), SetNumber(65000),
                [](int p, int c) { return Number(p, c) == 65000; }},
        Refresh{"led", 4, SetNumber(0), SetNumber(1),
                [](int p, int c) { return Number(p, c) == 1; }},
        Refresh{"switch", 5, SetNumber(0), SetNumber(1),
                [](int p, int c) { return Number(p, c) == 1; }, true},
        Refresh{"message", 6, SetText("Idle"), SetText("Busy"),
                [](int p, int c) { return Text(p, c) == "Busy"; }, true},
        Refresh{"unit", 7, SetText("kWh"), SetText("MWh"),
                [](int p, int c) { return Text(p, c) == "MWh"; }},
        Refresh{"mode", 8, SetNumber(1), SetNumber(2),
                [](int p, int c) { return Number(p, c) == 2; }},
        Refresh{"contact_picture", 5, SetAttribute(ATTR_IMAGE_FILE, "OPEN3.ICO"),
                SetAttribute(ATTR_IMAGE_FILE, "CLOSE3.ICO"),
                [](int p, int c) { return Attribute(p, c, ATTR_IMAGE_FILE) == "CLOSE3.ICO"; },
                true},
        Refresh{"caption", 4, SetAttribute(ATTR_LABEL_TEXT, "DI1"),
                SetAttribute(ATTR_LABEL_TEXT, "DI2"),
                [](int p, int c) { return Attribute(p, c, ATTR_LABEL_TEXT) == "DI2"; }, true},
        Refresh{
            "dimmed",
            9,
            SetAttribute(ATTR_DIMMED, 1),
            SetAttribute(ATTR_DIMMED, 0),
            [](int p, int c) {
              // Starts at 1 so that a failed read counts as still dimmed.
              int dimmed = 1;
              GetCtrlAttribute(p, c, ATTR_DIMMED, &dimmed);
              return dimmed == 0;
            },
        }),
    [](const auto &param) { return std::string(param.param.name); });

}  // namespace
