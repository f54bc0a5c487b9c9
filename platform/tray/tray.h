// Notification-area icons with a pop-up menu. Each icon's current picture, tool-tip and
// menu are always recorded, with or without a tray, so tests can follow the traffic light.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum TrayEvent : int {
  EVENT_TRAY_LEFT_CLICK = 1,
  EVENT_TRAY_RIGHT_CLICK = 2,
  EVENT_TRAY_MENU_ITEM = 3
};
enum TrayAttr : int { ATTR_TRAY_ICONFILE = 1, ATTR_TRAY_TOOLTIP = 2 };
enum TrayMenuAttr : int {
  ATTR_TRAY_MENU_DIMMED = 1,
  ATTR_TRAY_MENU_CHECKED = 2,
  ATTR_TRAY_MENU_DEFAULT = 3,  // the item shown in bold; value ignored
};
enum TrayError : int { TRAY_ERR_BAD_HANDLE = -1, TRAY_ERR_BAD_ARGUMENT = -2 };

using TrayIconCallbackPtr = int (*)(int icon, int event, int eventData);

// Returns 0 and the icon's handle in *icon, or a negative code.
int WT_InstallSysTrayIcon(const char *iconFile, const char *toolTip, TrayIconCallbackPtr fn,
                          int *icon);
int WT_SetTrayIconAttr(int icon, int attr, const char *value);
int WT_AttachTrayIconMenu(int icon);
// A null or empty text inserts a separator. Items are numbered from 1 in the order they
// are inserted, separators included. Returns the new item's number (>= 1), also put in
// *item when given, or a negative code.
int WT_InsertTrayIconMenuItem(int icon, const char *text, int *item);
int WT_SetTrayIconMenuAttr(int icon, int item, int attr, int value);
int WT_RemoveSysTrayIcon(int icon);

inline constexpr std::size_t kPicturesKept = 4096;

struct TrayIconRecord {
  bool installed = false;
  std::string iconFile;
  std::string toolTip;
  std::vector<std::string> menuItems;
  std::vector<std::string> history;  // the pictures set, in order: at least the latest
                                     // kPicturesKept, at most twice as many
  int defaultItem = 0;
};
// What the icon shows now (an empty record for an unknown handle).
TrayIconRecord TrayIconState(int icon);
void TrayClearHistory(int icon);
// Delivers an event to the icon's callback as the notification area would (tests; the
// Qt tray delivers the operator's clicks and menu choices the same way). Returns the
// callback's result, or a negative code for an unknown icon.
int TraySimulateEvent(int icon, int event, int eventData);
// Called as each icon is removed, before it goes (tests: what was still open by then).
using TrayRemovalObserver = void (*)(int icon);
void TraySetRemovalObserver(TrayRemovalObserver observer);
