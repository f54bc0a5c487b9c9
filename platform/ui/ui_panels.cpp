// Panels, modal popups and menu bars.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "platform/ui/ui_internal.h"

using namespace ui;

namespace ui {
// Handles of the panels installed as popups, oldest first; the last entry is the active popup. It
// is a function-local static, so it is created on first use and shared by every caller.
std::vector<int> &PopupStack() {
  static std::vector<int> stack;
  return stack;
}
}  // namespace ui

namespace {

// Centres the window in the usable area of its own screen, or of the primary screen when it has
// none, and does nothing when neither exists. It uses the window's current size, so the size must
// be set first. For example, an area centred on (960,540) and a 400×300 window put the top-left
// corner at (760,390).
void Centre(QWidget *window) {
  QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

}  // namespace

int LoadPanel(int parent, const char *fileName, int panelNumber) {
  if (!IsUserInterfaceInitialised()) return Fail("LoadPanel", UIE_NOT_INITIALISED);
  int handle = LoadPanelFromFile(parent, fileName, panelNumber);
  // A handle above zero is a loaded panel; any other result is passed on to Fail as the error
  // code.
  return handle > 0 ? handle : Fail("LoadPanel", handle);
}

int NewPanel(int parent, const char *title, int top, int left, int height, int width) {
  if (!IsUserInterfaceInitialised()) return Fail("NewPanel", UIE_NOT_INITIALISED);
  // A parent of 0 asks for a top-level panel; any other parent must already be loaded.
  if (parent != 0 && !FindPanel(parent)) return Fail("NewPanel", UIE_BAD_HANDLE);
  auto owned = std::make_unique<Panel>();
  owned->parent = parent;
  // A panel built here keeps a fixed size, so later ATTR_WIDTH and ATTR_HEIGHT changes in
  // SetPanelAttribute fix the size rather than just resizing.
  owned->built = true;
  Panel &panel = AddPanel(std::move(owned));
  Panel *parentPanel = FindPanel(parent);
  // When no parent panel is found, the window is created with no parent widget.
  panel.window = NewPanelWindow(panel.handle, parentPanel ? parentPanel->window : nullptr);
  panel.window->setWindowTitle(FromUtf8(title));
  // The size is fixed before the window is placed because Centre works from the window's current
  // size.
  panel.window->setFixedSize(width, height);
  // Either coordinate being VAL_AUTO_CENTER centres the window on both axes; otherwise both values
  // are used as given.
  if (top == VAL_AUTO_CENTER || left == VAL_AUTO_CENTER) {
    Centre(panel.window);
  } else {
    panel.window->move(left, top);
  }
  return panel.handle;
}

int DisplayPanel(int panel) {
  Panel *p = FindPanel(panel);
  if (!p) return Fail("DisplayPanel", UIE_BAD_HANDLE);
  // Raising after showing brings an already visible panel in front of other windows.
  p->window->show();
  p->window->raise();
  return 0;
}

int HidePanel(int panel) {
  Panel *p = FindPanel(panel);
  if (!p) return Fail("HidePanel", UIE_BAD_HANDLE);
  p->window->hide();
  return 0;
}

int DiscardPanel(int panel) {
  Panel *p = FindPanel(panel);
  if (!p) return Fail("DiscardPanel", UIE_BAD_HANDLE);
  // After RemovePanel, `p` may not be usable, so the window is held in a QPointer first. The
  // QPointer reads null if the widget has already been destroyed, and then nothing more is done.
  QPointer<QWidget> window = p->window;
  RemovePanel(panel);
  if (window) {
    window->hide();
    // The caller may be running inside a callback of this very panel.
    window->deleteLater();
  }
  return 0;
}

int IsPanelLoaded(int panel) { return FindPanel(panel) != nullptr; }

int IsPanelVisible(int panel) {
  Panel *p = FindPanel(panel);
  // Also reports 0 for a panel that has no window yet.
  return p && p->window && p->window->isVisible();
}

int InstallPanelCallback(int panel, PanelCallbackPtr fn, void *callbackData) {
  Panel *p = FindPanel(panel);
  if (!p) return Fail("InstallPanelCallback", UIE_BAD_HANDLE);
  p->callback = fn;
  p->callbackData = callbackData;
  // Clearing the name makes ATTR_CALLBACK_NAME read back empty once a callback is set by pointer.
  p->callbackName.clear();
  return 0;
}

int SetPanelAttribute(int panel, int attr, int value) {
  Panel *p = FindPanel(panel);
  if (!p) return Fail("SetPanelAttribute", UIE_BAD_HANDLE);
  QWidget *w = p->window;
  switch (attr) {
    case ATTR_VISIBLE: w->setVisible(value != 0); return 0;
    // Dimming is the inverse of enabling: any nonzero value dims the panel. GetPanelAttribute
    // reads it back as 1 when the panel is disabled.
    case ATTR_DIMMED: w->setEnabled(value == 0); return 0;
    case ATTR_TOP:
      // Moves only the vertical position and keeps x. VAL_AUTO_CENTER centres on both axes, not
      // just this one.
      if (value == VAL_AUTO_CENTER) Centre(w); else w->move(w->x(), value);
      return 0;
    case ATTR_LEFT:
      if (value == VAL_AUTO_CENTER) Centre(w); else w->move(value, w->y());
      return 0;
    case ATTR_WIDTH:
      // Panels made by NewPanel keep a fixed width. Other panels are only resized, which still
      // lets the user change their size.
      if (p->built) w->setFixedWidth(value); else w->resize(value, w->height());
      return 0;
    case ATTR_HEIGHT:
      if (p->built) w->setFixedHeight(value); else w->resize(w->width(), value);
      return 0;
    default: return Fail("SetPanelAttribute", UIE_BAD_ATTRIBUTE);
  }
}

int SetPanelAttribute(int panel, int attr, const char *value) {
  Panel *p = FindPanel(panel);
  if (!p) return Fail("SetPanelAttribute", UIE_BAD_HANDLE);
  if (attr != ATTR_TITLE) return Fail("SetPanelAttribute", UIE_BAD_ATTRIBUTE);
  p->window->setWindowTitle(FromUtf8(value));
  return 0;
}

int GetPanelAttribute(int panel, int attr, int *value) {
  Panel *p = FindPanel(panel);
  if (!p) return Fail("GetPanelAttribute", UIE_BAD_HANDLE);
  if (!value) return Fail("GetPanelAttribute", UIE_BAD_VALUE);
  QWidget *w = p->window;
  switch (attr) {
    case ATTR_VISIBLE: *value = w->isVisible(); return 0;
    case ATTR_DIMMED: *value = !w->isEnabled(); return 0;
    case ATTR_TOP: *value = w->y(); return 0;
    case ATTR_LEFT: *value = w->x(); return 0;
    case ATTR_WIDTH: *value = w->width(); return 0;
    case ATTR_HEIGHT: *value = w->height(); return 0;
    case ATTR_PANEL_NUMBER: *value = p->number; return 0;
    case ATTR_PARENT: *value = p->parent; return 0;
    default: return Fail("GetPanelAttribute", UIE_BAD_ATTRIBUTE);
  }
}

int GetPanelAttribute(int panel, int attr, char *value, std::size_t size) {
  Panel *p = FindPanel(panel);
  if (!p) return Fail("GetPanelAttribute", UIE_BAD_HANDLE);
  if (attr == ATTR_TITLE) {
    // The title is copied into the caller's buffer, bounded by `size`.
    CopyBounded(p->window->windowTitle(), value, size);
    return 0;
  }
  if (attr == ATTR_CALLBACK_NAME) {
    CopyBounded(QString::fromStdString(p->callbackName), value, size);
    return 0;
  }
  return Fail("GetPanelAttribute", UIE_BAD_ATTRIBUTE);
}

// ---- modal popups ----------------------------------------------------------------------

int InstallPopup(int panel) {
  Panel *p = FindPanel(panel);
  if (!p) return Fail("InstallPopup", UIE_BAD_HANDLE);
  auto &stack = PopupStack();
  // A panel that is already on the stack moves to the top instead of appearing twice.
  std::erase(stack, panel);
  stack.push_back(panel);
  ClearUserEvents();
  // Application-modal blocks input to every other window until the popup is hidden.
  p->window->setWindowModality(Qt::ApplicationModal);
  p->window->show();
  p->window->raise();
  p->window->activateWindow();
  // In test mode the popup is still shown, and its content is also recorded for the test to check.
  if (TestMode()) {
    // The popup's texts and buttons, in control order, as an operator would read them.
    std::string text;
    std::vector<std::string> buttons;
    for (auto &[number, c] : p->controls) {
      char caption[512];
      if (c->kind == CTRL_TEXT_MSG && GetCtrlVal(panel, number, caption, sizeof caption) == 0)
        text += (text.empty() ? "" : "\n") + std::string(caption);
      // Only buttons whose label could be read are listed.
      if (c->kind == CTRL_COMMAND_BUTTON &&
          GetCtrlAttribute(panel, number, ATTR_LABEL_TEXT, caption, sizeof caption) == 0)
        buttons.emplace_back(caption);
    }
    RecordPopup("popup", p->window->windowTitle().toUtf8().constData(), text.c_str(), buttons);
  }
  return 0;
}

int RemovePopup(int which) {
  auto &stack = PopupStack();
  // Removing from an empty stack is an error. Any value of `which` other than REMOVE_ALL_POPUPS
  // removes the top popup only.
  if (stack.empty()) return Fail("RemovePopup", UIE_BAD_HANDLE);
  auto removeTop = [&stack] {
    int handle = stack.back();
    stack.pop_back();
    // A popup whose panel was discarded is still popped, but there is nothing to hide.
    if (Panel *p = FindPanel(handle)) {
      p->window->hide();
      // The panel goes back to non-modal, so a later DisplayPanel shows it as an ordinary window.
      p->window->setWindowModality(Qt::NonModal);
    }
  };
  if (which == REMOVE_ALL_POPUPS) {
    while (!stack.empty()) removeTop();
  } else {
    removeTop();
  }
  return 0;
}

int GetActivePopup() {
  auto &stack = PopupStack();
  // 0 when no popup is installed.
  return stack.empty() ? 0 : stack.back();
}

int GetUserEvent(int wait, int *panel, int *control) {
  if (!IsUserInterfaceInitialised()) return Fail("GetUserEvent", UIE_NOT_INITIALISED);
  int p = 0, c = 0;
  // An event that is already queued is returned at once, before any event processing. The return
  // value is the control number.
  if (TakeUserEvent(&p, &c)) {
    if (panel) *panel = p;
    if (control) *control = c;
    return c;
  }
  if (!wait) {
    ProcessPendingEvents();  // "at once": without waiting for an event to come
    if (!TakeUserEvent(&p, &c)) return 0;
  } else {
    int idle = 0;
    // Outside test mode this waits without a limit. In test mode it counts the passes on which no
    // scripted action ran, and that count is not reset when an action does run. After 5000 such
    // passes the wait gives up.
    while (!TakeUserEvent(&p, &c)) {
      if (TestMode() && !RunPendingTestAction() && ++idle > 5000)
        return Fail("GetUserEvent(test: no operator action scripted)", -1);
      ProcessSystemEvents();
    }
  }
  if (panel) *panel = p;
  if (control) *control = c;
  return c;
}

// ---- menu bars -------------------------------------------------------------------------

int GetPanelMenuBar(int panel) {
  Panel *p = FindPanel(panel);
  if (!p) return Fail("GetPanelMenuBar", UIE_BAD_HANDLE);
  // A panel without a menu bar is reported with the same error as an unknown panel.
  if (!p->menuBar) return Fail("GetPanelMenuBar", UIE_BAD_HANDLE);
  return p->menuBar;
}

namespace {

// Null when either the menu bar or the entry id is unknown.
MenuEntry *FindEntry(int menuBar, int id) {
  MenuBar *bar = FindMenuBar(menuBar);
  if (!bar) return nullptr;
  auto it = bar->entries.find(id);
  return it == bar->entries.end() ? nullptr : &it->second;
}

// A submenu is dimmed, checked or hidden through the action that stands for it in its parent, and
// an item through its own action.
QAction *ActionOf(MenuEntry &e) { return e.isMenu ? e.menu->menuAction() : e.action.data(); }

}  // namespace

int SetMenuBarAttribute(int menuBar, int menuOrItem, int attr, const char *value) {
  MenuEntry *e = FindEntry(menuBar, menuOrItem);
  if (!e) return Fail("SetMenuBarAttribute", UIE_BAD_HANDLE);
  if (attr != ATTR_MENU_NAME) return Fail("SetMenuBarAttribute", UIE_BAD_ATTRIBUTE);
  if (e->isMenu) {
    e->menu->setTitle(PlainCaption(value));
  } else {
    e->action->setText(PlainCaption(value));
  }
  return 0;
}

int SetMenuBarAttribute(int menuBar, int menuOrItem, int attr, int value) {
  MenuEntry *e = FindEntry(menuBar, menuOrItem);
  if (!e) return Fail("SetMenuBarAttribute", UIE_BAD_HANDLE);
  QAction *a = ActionOf(*e);
  switch (attr) {
    case ATTR_DIMMED: a->setEnabled(value == 0); return 0;
    case ATTR_CHECKED:
      // Setting the check state, even to 0, makes the entry checkable from then on.
      a->setCheckable(true);
      a->setChecked(value != 0);
      return 0;
    case ATTR_VISIBLE: a->setVisible(value != 0); return 0;
    default: return Fail("SetMenuBarAttribute", UIE_BAD_ATTRIBUTE);
  }
}

int GetMenuBarAttribute(int menuBar, int menuOrItem, int attr, char *value, std::size_t size) {
  MenuEntry *e = FindEntry(menuBar, menuOrItem);
  if (!e) return Fail("GetMenuBarAttribute", UIE_BAD_HANDLE);
  if (attr == ATTR_MENU_NAME) {
    QString text = e->isMenu ? e->menu->title() : e->action->text();
    // Qt treats a single & as a mnemonic marker and && as a literal &. Turning && back into &
    // returns the caption as it was given, so "Save && Exit" reads back as "Save & Exit".
    CopyBounded(text.replace("&&", "&"), value, size);
    return 0;
  }
  if (attr == ATTR_CALLBACK_NAME) {
    CopyBounded(QString::fromStdString(e->callbackName), value, size);
    return 0;
  }
  return Fail("GetMenuBarAttribute", UIE_BAD_ATTRIBUTE);
}

int GetMenuBarAttribute(int menuBar, int menuOrItem, int attr, int *value) {
  MenuEntry *e = FindEntry(menuBar, menuOrItem);
  if (!e) return Fail("GetMenuBarAttribute", UIE_BAD_HANDLE);
  if (!value) return Fail("GetMenuBarAttribute", UIE_BAD_VALUE);
  QAction *a = ActionOf(*e);
  switch (attr) {
    case ATTR_DIMMED: *value = !a->isEnabled(); return 0;
    // An entry that was never made checkable reads 0.
    case ATTR_CHECKED: *value = a->isChecked(); return 0;
    case ATTR_VISIBLE: *value = a->isVisible(); return 0;
    default: return Fail("GetMenuBarAttribute", UIE_BAD_ATTRIBUTE);
  }
}
