/*
 * Keeps each tray icon's state in a map keyed by handles counted up from 1, recording picture,
 * tool-tip, menu texts and default item whether or not a notification area exists; Qt's icon, menu
 * and actions are built only where one does. Clicks on the Qt icon and menu choices go through
 * TraySimulateEvent, so real and simulated events reach the callback by one path. Removal marks
 * the record uninstalled instead of erasing it: later calls with that handle fail as bad handles
 * while TrayIconState still reads it. Items inserted before a menu is attached get no Qt action.
 */
#include "platform/tray/tray.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <map>
#include <memory>

#include "platform/files/files.h"
#include "platform/ui/picture_file.h"

namespace {

struct TrayIcon {
  TrayIconRecord record;
  TrayIconCallbackPtr callback = nullptr;
  std::unique_ptr<QSystemTrayIcon> shown;  // only where a notification area exists
  std::unique_ptr<QMenu> menu;
  std::vector<QAction *> items;  // item n is items[n - 1]
};

std::map<int, TrayIcon> icons;
// Handles only grow, so a removed icon's record is never taken over by a later icon.
int nextHandle = 1;

TrayIcon *Find(int icon) {
  auto it = icons.find(icon);
  // A removed icon counts as unknown here, which is what turns every call after removal into
  // TRAY_ERR_BAD_HANDLE.
  return it == icons.end() || !it->second.record.installed ? nullptr : &it->second;
}

bool TrayExists() {
  // A tray icon needs a GUI application object, not just a QCoreApplication, as well as an
  // available system tray.
  return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr &&
         QSystemTrayIcon::isSystemTrayAvailable();
}

// The traffic light changes picture several times per exchange: load each file once.
const QIcon &Picture(const std::string &file) {
  static std::map<std::string, QIcon> loaded;
  auto it = loaded.find(file);
  if (it == loaded.end()) {
    QString path = QString::fromStdString(JoinPath(GetProjectDir(), file));
    it = loaded.emplace(file, QIcon(ui::ReadPictureFile(path))).first;
  }
  return it->second;
}

void SetPicture(TrayIcon &icon, const char *file) {
  icon.record.iconFile = file;
  // The light changes several times per exchange, all day long: the record keeps the
  // latest pictures only, enough for any look back over the last exchanges.
  std::vector<std::string> &history = icon.record.history;
  // With kPicturesKept at 4096, the call that finds 8192 entries keeps the latest 4096 and appends
  // its picture as the 4097th, so the erase runs once per 4096 pictures.
  if (history.size() >= 2 * kPicturesKept)
    history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(kPicturesKept));
  history.push_back(file);
  if (icon.shown) icon.shown->setIcon(Picture(file));
}

}  // namespace

int WT_InstallSysTrayIcon(const char *iconFile, const char *toolTip, TrayIconCallbackPtr fn,
                          int *icon) {
  // Zeroed before any check, so every failing call leaves 0 in *icon.
  if (icon) *icon = 0;
  if (!iconFile || !icon) return TRAY_ERR_BAD_ARGUMENT;
  int handle = nextHandle++;
  TrayIcon &entry = icons[handle];
  entry.record.installed = true;
  entry.record.toolTip = toolTip ? toolTip : "";
  entry.callback = fn;
  if (TrayExists()) {
    entry.shown = std::make_unique<QSystemTrayIcon>();
    QObject::connect(entry.shown.get(), &QSystemTrayIcon::activated,
                     [handle](QSystemTrayIcon::ActivationReason reason) {
                       // Other activation reasons, such as a double click, deliver nothing.
                       if (reason == QSystemTrayIcon::Trigger) {
                         TraySimulateEvent(handle, EVENT_TRAY_LEFT_CLICK, 0);
                       } else if (reason == QSystemTrayIcon::Context) {
                         TraySimulateEvent(handle, EVENT_TRAY_RIGHT_CLICK, 0);
                       }
                     });
    entry.shown->setToolTip(QString::fromStdString(entry.record.toolTip));
  }
  // The picture is set before show() so the icon never appears blank.
  SetPicture(entry, iconFile);
  if (entry.shown) entry.shown->show();
  *icon = handle;
  return 0;
}

int WT_SetTrayIconAttr(int icon, int attr, const char *value) {
  TrayIcon *entry = Find(icon);
  if (!entry) return TRAY_ERR_BAD_HANDLE;
  if (!value) return TRAY_ERR_BAD_ARGUMENT;
  switch (attr) {
    case ATTR_TRAY_ICONFILE:
      SetPicture(*entry, value);
      return 0;
    case ATTR_TRAY_TOOLTIP:
      entry->record.toolTip = value;
      if (entry->shown) entry->shown->setToolTip(QString::fromUtf8(value));
      return 0;
    default:
      return TRAY_ERR_BAD_ARGUMENT;
  }
}

int WT_AttachTrayIconMenu(int icon) {
  TrayIcon *entry = Find(icon);
  if (!entry) return TRAY_ERR_BAD_HANDLE;
  // Attaching again discards earlier items, so numbering restarts at 1 and the old QMenu, with its
  // actions, is replaced.
  entry->record.menuItems.clear();
  entry->items.clear();
  entry->record.defaultItem = 0;
  if (entry->shown) {
    entry->menu = std::make_unique<QMenu>();
    entry->shown->setContextMenu(entry->menu.get());
  }
  return 0;
}

int WT_InsertTrayIconMenuItem(int icon, const char *text, int *item) {
  if (item) *item = 0;
  TrayIcon *entry = Find(icon);
  if (!entry) return TRAY_ERR_BAD_HANDLE;
  std::string caption = text ? text : "";
  entry->record.menuItems.push_back(caption);
  // The number is the item's position in menuItems, separators included: text, separator, text
  // gives 1, 2, 3.
  int number = static_cast<int>(entry->record.menuItems.size());
  QAction *action = nullptr;
  if (entry->menu) {
    if (caption.empty()) {
      action = entry->menu->addSeparator();
    } else {
      action = entry->menu->addAction(QString::fromStdString(caption));
      QObject::connect(action, &QAction::triggered,
                       [icon, number]() { TraySimulateEvent(icon, EVENT_TRAY_MENU_ITEM, number); });
    }
  }
  // A null entry is pushed where there is no Qt menu, keeping items parallel to menuItems so
  // items[item - 1] below is always in range.
  entry->items.push_back(action);
  if (item) *item = number;
  return number;
}

int WT_SetTrayIconMenuAttr(int icon, int item, int attr, int value) {
  TrayIcon *entry = Find(icon);
  if (!entry) return TRAY_ERR_BAD_HANDLE;
  if (item < 1 || item > static_cast<int>(entry->record.menuItems.size())) {
    return TRAY_ERR_BAD_ARGUMENT;
  }
  QAction *action = entry->items[item - 1];
  switch (attr) {
    case ATTR_TRAY_MENU_DIMMED:
      // Any non-zero value dims the item.
      if (action) action->setEnabled(value == 0);
      return 0;
    case ATTR_TRAY_MENU_CHECKED:
      if (action) {
        action->setCheckable(true);
        action->setChecked(value != 0);
      }
      return 0;
    case ATTR_TRAY_MENU_DEFAULT:
      // The default is recorded even without a Qt menu, so tests can read it.
      entry->record.defaultItem = item;
      if (action && entry->menu) entry->menu->setDefaultAction(action);
      return 0;
    default:
      return TRAY_ERR_BAD_ARGUMENT;
  }
}

namespace {
TrayRemovalObserver removalObserver = nullptr;
}  // namespace

void TraySetRemovalObserver(TrayRemovalObserver observer) { removalObserver = observer; }

int WT_RemoveSysTrayIcon(int icon) {
  TrayIcon *entry = Find(icon);
  if (!entry) return TRAY_ERR_BAD_HANDLE;
  // The observer runs before teardown, while the icon still counts as installed and its callback
  // can still be reached.
  if (removalObserver) removalObserver(icon);
  if (entry->shown) {
    entry->shown->hide();
    // The menu is detached before it is destroyed below, so the tray icon holds no pointer to the
    // deleted menu.
    entry->shown->setContextMenu(nullptr);
  }
  entry->shown.reset();
  entry->menu.reset();
  entry->items.clear();
  entry->record.installed = false;  // the record stays readable for tests
  return 0;
}

TrayIconRecord TrayIconState(int icon) {
  auto it = icons.find(icon);
  return it == icons.end() ? TrayIconRecord{} : it->second.record;
}

void TrayClearHistory(int icon) {
  auto it = icons.find(icon);
  if (it != icons.end()) it->second.record.history.clear();
}

int TraySimulateEvent(int icon, int event, int eventData) {
  TrayIcon *entry = Find(icon);
  if (!entry) return TRAY_ERR_BAD_HANDLE;
  // An icon installed without a callback takes events and returns 0.
  return entry->callback ? entry->callback(icon, event, eventData) : 0;
}
