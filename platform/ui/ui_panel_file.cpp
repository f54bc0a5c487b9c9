// Builds panels from our JSON panel file (format in docs/panel-file.md).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <optional>

#include "platform/files/files.h"
#include "platform/ui/panel_file_index.h"
#include "platform/ui/ui_fit_report.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_table_view.h"
#include "platform/ui/ui_widgets.h"

namespace ui {
namespace {

// Sizes no real panel comes near; a file asking for more is refused before anything is
// built, so a damaged number cannot freeze the start for seconds.
constexpr int kMaxTableRows = 10000;
constexpr int kMaxTableColumns = 256;
constexpr int kMaxPanelColumns = 16;
constexpr int kMaxGroupRows = 64;
// The narrowest a table that downloads fill is ever shown.
constexpr int kLeastTableWidth = 360;
// The share of the screen's height (in tenths) a panel with a table that downloads fill
// takes: the rest is left for the window's frame and title.
constexpr int kDownloadPanelTenths = 9;

std::string lastProblem;

// Every failed load ends here: the problem, naming the file and the panel, is printed on
// standard error and kept for the caller's message.
int Problem(int code, const QString &file, int panel, const QString &text) {
  QString line = panel > 0 ? QString("%1: panel %2: %3").arg(file).arg(panel).arg(text)
                           : QString("%1: %2").arg(file, text);
  lastProblem = line.toStdString();
  std::fprintf(stderr, "panel file %s\n", lastProblem.c_str());
  return code;
}

// The last file read: its bytes and where each panel stands in them, and the panels
// parsed so far. A panel is parsed when it is first loaded, not all twenty for the first.
struct CachedFile {
  QString path;
  QDateTime modified;
  QByteArray bytes;
  PanelFileIndex index;
  std::map<int, QJsonObject> parsed;
};
CachedFile cache;

// The file of that name in the program folder, whatever the letter case.
QString FindPanelFile(const char *fileName) {
  QDir folder(QString::fromStdString(GetProjectDir()));
  QString wanted = FromUtf8(fileName);
  if (QFileInfo::exists(folder.filePath(wanted))) return folder.filePath(wanted);
  for (const QString &entry : folder.entryList(QDir::Files))
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
  return {};
}

// The whole file read as one document, for a file the index cannot vouch for: what is
// wrong with it is told as precisely as the reader can. Every panel of the file (the first
// of each number), or nullopt with the problem recorded.
std::optional<std::map<int, QJsonObject>> ReadWholeFile(const QString &path,
                                                        const QByteArray &bytes, int panel) {
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    Problem(UIE_FILE, path, panel,
            QString("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    return std::nullopt;
  }
  if (!doc.isObject() || !doc.object().value("panels").isArray()) {
    Problem(UIE_FILE, path, panel, "holds no list of panels");
    return std::nullopt;
  }
  std::map<int, QJsonObject> panels;
  for (const auto &p : doc.object().value("panels").toArray())
    panels.try_emplace(p.toObject().value("number").toInt(), p.toObject());
  return panels;
}

// The object of one panel of the file (empty when the file has none of that number), or
// nullopt with the problem recorded.
std::optional<QJsonObject> ReadPanelSpec(const QString &path, int panel) {
  QFileInfo info(path);
  if (cache.path != path || cache.modified != info.lastModified()) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      Problem(UIE_FILE, path, panel, "cannot be read: " + file.errorString());
      return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    std::optional<PanelFileIndex> index = IndexPanelFile(bytes);
    if (index) {
      cache = {path, info.lastModified(), std::move(bytes), std::move(*index), {}};
    } else {
      std::optional<std::map<int, QJsonObject>> all = ReadWholeFile(path, bytes, panel);
      if (!all) return std::nullopt;
      cache = {path, info.lastModified(), {}, {}, std::move(*all)};
    }
  }
  if (auto it = cache.parsed.find(panel); it != cache.parsed.end()) return it->second;
  auto at = cache.index.panels.find(panel);
  if (at == cache.index.panels.end()) return QJsonObject();
  const auto [first, last] = at->second;
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(cache.bytes.mid(first, last - first), &error);
  if (error.error != QJsonParseError::NoError) {
    // The scan vouched for the text; should the reader still refuse it, it tells why.
    std::optional<std::map<int, QJsonObject>> all = ReadWholeFile(path, cache.bytes, panel);
    cache = {};
    if (!all) return std::nullopt;
    cache = {path, info.lastModified(), {}, {}, std::move(*all)};
    auto it = cache.parsed.find(panel);
    return it == cache.parsed.end() ? QJsonObject() : it->second;
  }
  return cache.parsed[panel] = doc.object();
}

const std::map<QString, UiCtrlKind> &KindNames() {
  static const std::map<QString, UiCtrlKind> names = {{"numeric", CTRL_NUMERIC},
                                                      {"ring", CTRL_RING},
                                                      {"string", CTRL_STRING},
                                                      {"password", CTRL_PASSWORD},
                                                      {"text_message", CTRL_TEXT_MSG},
                                                      {"text_box", CTRL_TEXT_BOX},
                                                      {"binary_switch", CTRL_BINARY_SWITCH},
                                                      {"led", CTRL_LED},
                                                      {"picture", CTRL_PICTURE},
                                                      {"table", CTRL_TABLE},
                                                      {"graph", CTRL_GRAPH},
                                                      {"timer", CTRL_TIMER},
                                                      {"command_button", CTRL_COMMAND_BUTTON}};
  return names;
}

bool TakesWholeRow(UiCtrlKind kind) {
  return kind == CTRL_COMMAND_BUTTON || kind == CTRL_TABLE || kind == CTRL_GRAPH ||
         kind == CTRL_TEXT_MSG || kind == CTRL_TEXT_BOX;
}

// Checks every callback name of a panel before anything is built, so a panel never
// comes up half-bound. The problem names the first unknown one.
bool CheckCallbacks(const QJsonObject &spec, QString *problem) {
  auto check = [&](const QJsonObject &o, const char *what, bool bound) {
    QString name = o.value("callback").toString();
    if (!name.isEmpty() && !bound && problem->isEmpty())
      *problem = QString("%1 callback '%2' is not a %1 function of the program").arg(what, name);
  };
  auto name = [](const QJsonObject &o) { return o.value("callback").toString().toStdString(); };
  check(spec, "panel", LookupPanelCallback(name(spec)) != nullptr);
  for (const auto &c : spec.value("controls").toArray())
    check(c.toObject(), "control", LookupCtrlCallback(name(c.toObject())) != nullptr);
  for (const auto &m : spec.value("menubar").toObject().value("menus").toArray())
    for (const auto &item : m.toObject().value("items").toArray())
      check(item.toObject(), "menu", LookupMenuCallback(name(item.toObject())) != nullptr);
  return problem->isEmpty();
}

bool Within(const QJsonObject &o, const char *key, int low, int high) {
  if (!o.contains(key)) return true;
  double v = o.value(key).toDouble(-1);
  return v >= low && v <= high;
}

void BuildMenuBar(Panel &panel, const QJsonObject &spec, QVBoxLayout *layout) {
  if (!spec.contains("menubar")) return;
  auto bar = std::make_unique<MenuBar>();
  bar->panel = panel.handle;
  bar->bar = new QMenuBar(panel.window);
  layout->setMenuBar(bar->bar);
  MenuBar *raw = bar.get();
  panel.menuBar = AddMenuBar(std::move(bar));
  int barHandle = panel.menuBar;
  for (const auto &m : spec.value("menubar").toObject().value("menus").toArray()) {
    QJsonObject menuSpec = m.toObject();
    MenuEntry menu;
    menu.isMenu = true;
    menu.menu = raw->bar->addMenu(menuSpec.value("label").toString().replace("&", "&&"));
    for (const auto &i : menuSpec.value("items").toArray()) {
      QJsonObject itemSpec = i.toObject();
      int itemNumber = itemSpec.value("number").toInt();
      MenuEntry item;
      item.action = menu.menu->addAction(itemSpec.value("label").toString().replace("&", "&&"));
      item.callbackName = itemSpec.value("callback").toString().toStdString();
      item.callback = LookupMenuCallback(item.callbackName);
      QObject::connect(item.action, &QAction::triggered, item.action,
                       [barHandle, itemNumber] { DispatchMenuItem(barHandle, itemNumber); });
      raw->entries[itemNumber] = item;
    }
    raw->entries[menuSpec.value("number").toInt()] = menu;
  }
}

// The row numbers of a table that downloads fill are given room for this many digits from
// the start (a month of load-curve records at a one-minute interval takes five), so the
// table does not widen as the count of its rows grows.
constexpr const char *kWidestRowNumber = "99999";

void RoomForRowNumbers(QTableView *table) {
  QHeaderView *rows = table->verticalHeader();
  QStyleOptionHeader option;
  option.initFrom(rows);
  option.orientation = Qt::Vertical;
  option.text = QString::fromLatin1(kWidestRowNumber);
  const QSize room =
      rows->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), rows);
  rows->setMinimumWidth(room.width());
}

// A table that downloads fill scrolls down its rows, but widens with its columns as
// records arrive, as far as the screen allows, so that every column is seen side by side.
void ShowEveryColumn(QTableView *table) {
  RoomForRowNumbers(table);
  auto widen = [table] {
    int wanted = 2 * table->frameWidth() + table->verticalHeader()->width() +
                 table->horizontalHeader()->length() +
                 table->verticalScrollBar()->sizeHint().width();
    QScreen *screen = table->screen();
    int room = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
    table->setMinimumWidth(std::clamp(wanted, kLeastTableWidth, std::max(kLeastTableWidth, room)));
  };
  QObject::connect(table->horizontalHeader(), &QHeaderView::sectionResized, table, widen);
  QObject::connect(table->verticalHeader(), &QHeaderView::geometriesChanged, table, widen);
  widen();
}

// A table that downloads fill and whose file asks for it takes the height its panel
// leaves on the screen, so that the rows coming in can be watched, not only the last few.
// Measured once the panel is built, before it is first shown, so it never opens short and
// grows.
void GiveDownloadTablesTheRoom(Panel &panel) {
  QWidget *window = panel.window;
  QScreen *screen = window->screen();
  if (!screen || !window->layout()) return;
  window->ensurePolished();
  const int room = screen->availableGeometry().height() * kDownloadPanelTenths / 10;
  for (auto &[number, control] : panel.controls) {
    QWidget *table = control->widget;
    if (!table || !table->property("zk_fill_height").toBool()) continue;
    const int own = table->sizeHint().expandedTo(table->minimumSize()).height();
    const int rest = window->layout()->sizeHint().height() - own;
    table->setMinimumHeight(std::max(table->minimumHeight(), room - rest));
  }
}

// A table whose rows the panel file fixes is shown whole: it grows with its columns as
// values arrive and never hides a cell behind a scroll bar. Tables that downloads fill
// keep their scroll bars.
void ShowWholeTable(QWidget *widget, const QJsonObject &spec) {
  auto *table = qobject_cast<QTableView *>(widget);
  if (!table) return;
  if (spec.value("rows").toInt(0) <= 0 && spec.value("row_labels").toArray().isEmpty()) {
    ShowEveryColumn(table);
    table->setProperty("zk_fill_height", spec.value("fill_height").toBool(false));
    return;
  }
  table->setProperty("zk_fixed_rows", true);  // for the fit report
  table->setMinimumSize(0, 0);
  table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QLabel *NewCaption(Panel &panel, const QString &label) {
  auto *caption = new QLabel(panel.window);
  caption->setTextFormat(Qt::PlainText);
  caption->setText(label);
  return caption;
}

void AddControl(Panel &panel, const QJsonObject &spec, QGridLayout *grid, int &row) {
  auto control = std::make_unique<Control>();
  Control &c = *control;
  c.number = spec.value("number").toInt();
  c.kind = KindNames().at(spec.value("type").toString());
  c.integer = spec.value("data_type").toString() == "int";
  c.indicator = spec.value("indicator").toBool(false);
  c.callbackName = spec.value("callback").toString().toStdString();
  c.callback = LookupCtrlCallback(c.callbackName);
  if (spec.contains("on_text")) c.onText = spec.value("on_text").toString().toStdString();
  if (spec.contains("off_text")) c.offText = spec.value("off_text").toString().toStdString();
  c.imageFile = spec.value("image").toString().toStdString();
  if (c.kind == CTRL_TIMER) {
    c.interval = spec.value("interval").toDouble(1.0);
    c.enabled = spec.value("enabled").toBool(false);
    c.timer = new QTimer(panel.window);
    int handle = panel.handle, number = c.number;
    QObject::connect(c.timer, &QTimer::timeout, c.timer, [handle, number] {
      Control *t = FindControl(handle, number);
      if (t && t->enabled) DispatchControlEvent(handle, number, EVENT_TIMER_TICK);
    });
    panel.controls[c.number] = std::move(control);
    StartTimerIfDue(*panel.controls[spec.value("number").toInt()]);
    return;
  }
  c.widget = MakeControlWidget(panel, c, &spec);
  QString label = spec.value("label").toString();
  if (spec.value("beside").toBool(false) && row > 0) {
    // A unit or a further field on the row of the control before it.
    if (!TakesWholeRow(c.kind)) {
      c.caption = NewCaption(panel, label);
      grid->addWidget(c.caption, row - 1, 2);
      grid->addWidget(c.widget, row - 1, 3);
    } else {
      grid->addWidget(c.widget, row - 1, 2);
    }
  } else if (c.kind == CTRL_TABLE || c.kind == CTRL_GRAPH) {
    ShowWholeTable(c.widget, spec);
    c.caption = NewCaption(panel, label);
    c.caption->setVisible(!label.isEmpty());
    grid->addWidget(c.caption, row++, 0, 1, 2);
    grid->addWidget(c.widget, row++, 0, 1, 2);
  } else if (TakesWholeRow(c.kind)) {
    grid->addWidget(c.widget, row++, 0, 1, 2);
  } else {
    c.caption = NewCaption(panel, label);
    grid->addWidget(c.caption, row, 0);
    grid->addWidget(c.widget, row++, 1);
  }
  if (spec.value("dimmed").toBool(false)) c.widget->setEnabled(false);
  if (!spec.value("visible").toBool(true)) {
    c.widget->setVisible(false);
    if (c.caption) c.caption->setVisible(false);
  }
  ConnectControlSignals(panel.handle, c);
  panel.controls[c.number] = std::move(control);
}

// Where a panel's groups go. By default each column stacks its groups independently;
// once a group names its row, the groups stand in a grid, so boxes of one row line up
// and read left to right.
class GroupPlaces {
 public:
  GroupPlaces(const QJsonObject &spec, QVBoxLayout *body) {
    columnCount_ = std::max(1, spec.value("columns").toInt(1));
    for (const auto &g : spec.value("groups").toArray())
      if (g.toObject().contains("row")) grid_ = new QGridLayout;
    if (grid_) {
      body->addLayout(grid_);
      nextRow_.assign(static_cast<std::size_t>(columnCount_), 0);
      return;
    }
    auto *columns = new QHBoxLayout;
    body->addLayout(columns);
    for (int i = 0; i < columnCount_; ++i) {
      stacks_.push_back(new QVBoxLayout);
      columns->addLayout(stacks_.back());
    }
  }

  void Add(const QJsonObject &group, QWidget *box, QLayout *bare) {
    int column = std::clamp(group.value("column").toInt(0), 0, columnCount_ - 1);
    if (!grid_) {
      auto *stack = stacks_[static_cast<std::size_t>(column)];
      box ? stack->addWidget(box) : stack->addLayout(bare);
      return;
    }
    int &next = nextRow_[static_cast<std::size_t>(column)];
    int row = std::clamp(group.value("row").toInt(next), 0, kMaxGroupRows);
    int span = std::clamp(group.value("column_span").toInt(1), 1, columnCount_ - column);
    box ? grid_->addWidget(box, row, column, 1, span)
        : grid_->addLayout(bare, row, column, 1, span);
    next = std::max(next, row + 1);
  }

  // Spare height goes below the groups, never between their rows.
  void Finish() {
    if (!grid_) {
      for (auto *stack : stacks_) stack->addStretch(1);
      return;
    }
    grid_->setRowStretch(grid_->rowCount(), 1);
  }

 private:
  int columnCount_ = 1;
  QGridLayout *grid_ = nullptr;
  std::vector<int> nextRow_;
  std::vector<QVBoxLayout *> stacks_;
};

void BuildBody(Panel &panel, const QJsonObject &spec) {
  auto *layout = new QVBoxLayout(panel.window);
  BuildMenuBar(panel, spec, layout);

  auto *loose = new QGridLayout;
  int looseRow = 0;
  layout->addLayout(loose);
  GroupPlaces places(spec, layout);

  struct Group {
    QGridLayout *grid;
    int row;
  };
  std::map<QString, Group> groups;
  for (const auto &g : spec.value("groups").toArray()) {
    QJsonObject gs = g.toObject();
    auto *grid = new QGridLayout;
    QString caption = gs.value("caption").toString();
    if (caption.isEmpty() && !gs.value("frame").toBool(false)) {
      places.Add(gs, nullptr, grid);
    } else {
      auto *box = new QGroupBox(caption, panel.window);
      box->setLayout(grid);
      places.Add(gs, box, nullptr);
    }
    groups[gs.value("id").toString()] = {grid, 0};
  }
  places.Finish();

  for (const auto &c : spec.value("controls").toArray()) {
    QJsonObject cs = c.toObject();
    auto it = groups.find(cs.value("group").toString());
    if (it == groups.end()) {
      AddControl(panel, cs, loose, looseRow);
    } else {
      AddControl(panel, cs, it->second.grid, it->second.row);
    }
  }
}

bool ValidControls(const QJsonObject &spec, QString *problem) {
  if (!Within(spec, "columns", 0, kMaxPanelColumns)) {
    *problem = QString("a panel of more than %1 columns").arg(kMaxPanelColumns);
    return false;
  }
  for (const auto &c : spec.value("controls").toArray()) {
    QJsonObject cs = c.toObject();
    QString type = cs.value("type").toString();
    int number = cs.value("number").toInt();
    if (!KindNames().count(type)) {
      *problem = QString("control %1: unknown control type '%2'").arg(number).arg(type);
      return false;
    }
    if (!Within(cs, "rows", 0, kMaxTableRows) || !Within(cs, "columns", 0, kMaxTableColumns) ||
        cs.value("column_labels").toArray().size() > kMaxTableColumns) {
      *problem = QString("control %1: a table beyond %2 rows or %3 columns")
                     .arg(number)
                     .arg(kMaxTableRows)
                     .arg(kMaxTableColumns);
      return false;
    }
    if (!ColumnFormatsValid(cs)) {
      *problem = QString(
                     "control %1: a column type other than int, double or text, or a "
                     "precision outside 0 to 15")
                     .arg(number);
      return false;
    }
  }
  return true;
}

}  // namespace

int LoadPanelFromFile(int parent, const char *fileName, int panelNumber) {
  if (parent != 0 && !FindPanel(parent)) return UIE_BAD_HANDLE;
  const QString name = FromUtf8(fileName);
  QString path = FindPanelFile(fileName);
  if (path.isEmpty()) {
    return Problem(UIE_FILE, name, panelNumber,
                   "not found in " + QString::fromStdString(GetProjectDir()));
  }
  std::optional<QJsonObject> found = ReadPanelSpec(path, panelNumber);
  if (!found) return UIE_FILE;
  const QJsonObject spec = *found;
  if (spec.isEmpty()) return Problem(UIE_NO_SUCH_PANEL, path, panelNumber, "no such panel");
  QString problem;
  if (!CheckCallbacks(spec, &problem)) return Problem(UIE_BAD_CALLBACK, path, panelNumber, problem);
  if (!ValidControls(spec, &problem)) return Problem(UIE_FILE, path, panelNumber, problem);

  auto owned = std::make_unique<Panel>();
  owned->number = panelNumber;
  owned->parent = parent;
  owned->callbackName = spec.value("callback").toString().toStdString();
  owned->callback = LookupPanelCallback(owned->callbackName);
  owned->closeControl = spec.value("close_control").toInt(0);
  Panel &panel = AddPanel(std::move(owned));
  Panel *parentPanel = FindPanel(parent);
  panel.window = NewPanelWindow(panel.handle, parentPanel ? parentPanel->window : nullptr);
  panel.window->setWindowTitle(spec.value("title").toString());
  BuildBody(panel, spec);
  GiveDownloadTablesTheRoom(panel);
  StartFitReportIfAsked();
  for (auto &[n, c] : panel.controls) panel.nextControl = std::max(panel.nextControl, n + 1);
  return panel.handle;
}

const char *PanelFileProblem() { return lastProblem.c_str(); }

QWidget *NewPanelWindow(int handle, QWidget *parent) { return new PanelWindow(handle, parent); }

}  // namespace ui

const char *GetPanelFileProblem() { return ui::PanelFileProblem(); }
