// Object model shared by the files of the user-interface run time. Not for callers.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

class QLabel;
class QMenu;
class QAction;
class QMenuBar;
class QTimer;
class QGroupBox;
class QGridLayout;
class QJsonObject;

namespace ui {

struct Control {
  int number = 0;
  UiCtrlKind kind = CTRL_NUMERIC;
  QPointer<QWidget> widget;  // null for timers
  QPointer<QLabel> caption;  // null where the widget shows its own caption
  std::string callbackName;
  CtrlCallbackPtr callback = nullptr;
  void *callbackData = nullptr;
  bool integer = false;    // numeric holding whole numbers
  bool indicator = false;  // shows a value, takes no operator input
  std::string onText = "ON", offText = "OFF";
  std::string imageFile;
  // timers
  QTimer *timer = nullptr;
  double interval = 1.0;
  bool enabled = false;
  bool inCallback = false;
};

struct MenuEntry {
  bool isMenu = false;
  QPointer<QMenu> menu;
  QPointer<QAction> action;
  std::string callbackName;
  MenuCallbackPtr callback = nullptr;
};

struct MenuBar {
  int handle = 0;
  int panel = 0;
  QPointer<QMenuBar> bar;
  std::map<int, MenuEntry> entries;
};

struct Panel {
  int handle = 0;
  int number = 0;  // number in the panel file; 0 when built at run time
  int parent = 0;
  bool built = false;  // built at run time: controls keep their coordinates
  QPointer<QWidget> window;
  std::map<int, std::unique_ptr<Control>> controls;
  std::string callbackName;
  PanelCallbackPtr callback = nullptr;
  void *callbackData = nullptr;
  int closeControl = 0;
  int menuBar = 0;
  int nextControl = 2;
};

// ---- registry of loaded objects ------------------------------------------------------
Panel *FindPanel(int handle);
Control *FindControl(int panel, int control);
MenuBar *FindMenuBar(int handle);
Panel &AddPanel(std::unique_ptr<Panel> panel);
int AddMenuBar(std::unique_ptr<MenuBar> bar);
void RemovePanel(int handle);  // drops handles of the panel, its menu bar and its children
std::vector<int> PanelHandles();

// ---- failures: every negative result passes through here -------------------------------
int Fail(const char *call, int code);

// ---- callbacks --------------------------------------------------------------------------
CtrlCallbackPtr LookupCtrlCallback(const std::string &name);
PanelCallbackPtr LookupPanelCallback(const std::string &name);
MenuCallbackPtr LookupMenuCallback(const std::string &name);
bool KnownCallbackName(const std::string &name);

// Delivers an operator event or a timer tick. Returns false when nothing received it.
bool DispatchControlEvent(int panel, int control, int event);
bool DispatchPanelEvent(int panel, int event);
void DispatchMenuItem(int menuBar, int item);
// A commit on a control without a callback, for GetUserEvent.
void QueueUserEvent(int panel, int control);
bool TakeUserEvent(int *panel, int *control);
void ClearUserEvents();

// ---- widgets ----------------------------------------------------------------------------
QWidget *NewPanelWindow(int handle, QWidget *parent);
QWidget *MakeControlWidget(Panel &panel, Control &control, const QJsonObject *spec);
void ConnectControlSignals(int panel, Control &control);
void StartTimerIfDue(Control &control);
void StopTimer(Control &control);
// Operator edits (ui_editing.cpp): watched on every editable control, noted on each change
// the operator makes, forgotten when the program sets the value.
void WatchOperatorEdits(QWidget *widget);
void NoteOperatorEdit(QWidget *widget);
void ForgetOperatorEdit(QWidget *widget);
QString PlainCaption(const char *text);  // escapes '&' for buttons and menus
QString FromUtf8(const char *text);
void CopyBounded(const QString &text, char *out, std::size_t size);
std::string ProgramFile(const std::string &name);  // path in the program folder

// ---- panel file ------------------------------------------------------------------------
int LoadPanelFromFile(int parent, const char *fileName, int panelNumber);
const char *PanelFileProblem();

// ---- popups -----------------------------------------------------------------------------
std::vector<int> &PopupStack();

// ---- test mode ---------------------------------------------------------------------------
bool TestMode();
void RecordPopup(const char *kind, const char *title, const char *text,
                 std::vector<std::string> buttons);
bool RunPendingTestAction();  // runs one queued action; false when none
int NextScriptedConfirm();
bool NextScriptedPrompt(std::string *text);

}  // namespace ui
