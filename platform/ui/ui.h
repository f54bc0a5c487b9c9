// The user-interface run time: panels and controls addressed by number, loaded from our
// panel file, with callbacks bound by name. Everything runs on the one UI thread.
//
// Every call on a handle that is not loaded (never loaded, or discarded) fails softly
// with a negative result. Setting a value from code never fires a callback: callbacks
// run only for what the operator does and for timer ticks.
#pragma once

#include <cstddef>

// ---- results --------------------------------------------------------------------------
enum UiError : int {
  UIE_NO_ERROR = 0,
  UIE_BAD_HANDLE = -1,      // panel, control or menu handle not loaded
  UIE_BAD_ATTRIBUTE = -2,   // attribute does not apply to this control
  UIE_BAD_VALUE = -3,       // value of the wrong kind, or out of range
  UIE_FILE = -4,            // panel file missing or unreadable
  UIE_NO_SUCH_PANEL = -5,   // panel number not in the file
  UIE_BAD_CALLBACK = -6,    // callback name in the file that the program does not know
  UIE_NOT_INITIALISED = -7, // InitUserInterface not called
  UIE_INDEX = -8,           // list item, table cell or plot out of range
};

// ---- events ---------------------------------------------------------------------------
enum UiEvent : int {
  EVENT_NONE = 0,
  EVENT_COMMIT = 1,
  EVENT_VAL_CHANGED = 2,
  EVENT_CLOSE = 3,
  EVENT_GOT_FOCUS = 4,
  EVENT_LOST_FOCUS = 5,
  EVENT_TIMER_TICK = 6,
};

using CtrlCallbackPtr = int (*)(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
using PanelCallbackPtr = int (*)(int panel, int event, void *callbackData, int eventData1,
                                 int eventData2);
using MenuCallbackPtr = void (*)(int menuBar, int menuItem, void *callbackData, int panel);

// ---- control kinds (for controls built at run time and for checks) ---------------------
enum UiCtrlKind : int {
  CTRL_NUMERIC = 1,
  CTRL_RING = 2,       // one visible choice out of a list; items carry values
  CTRL_STRING = 3,     // one-line text entry
  CTRL_TEXT_MSG = 4,   // a plain-text caption
  CTRL_BINARY_SWITCH = 5,
  CTRL_LED = 6,
  CTRL_PICTURE = 7,
  CTRL_TABLE = 8,
  CTRL_GRAPH = 9,
  CTRL_TIMER = 10,
  CTRL_COMMAND_BUTTON = 11,
  CTRL_PASSWORD = 12,  // a string entry whose characters are masked
  CTRL_TEXT_BOX = 13,  // several lines of read-only text
};

// ---- attributes ----------------------------------------------------------------------
enum UiAttr : int {
  ATTR_LABEL_TEXT = 1,   // control caption (text)
  ATTR_DIMMED = 2,       // int 0/1
  ATTR_VISIBLE = 3,      // int 0/1
  ATTR_TITLE = 4,        // panel title (text)
  ATTR_ON_TEXT = 5,      // binary switch: caption of the on state
  ATTR_OFF_TEXT = 6,     // binary switch: caption of the off state
  ATTR_IMAGE_FILE = 7,   // picture: file name, looked up in the program folder
  ATTR_ENABLED = 8,      // timer: int 0/1
  ATTR_INTERVAL = 9,     // timer: seconds (double)
  ATTR_CTRL_VAL = 10,    // same as Set/GetCtrlVal
  ATTR_MIN_VALUE = 11,   // numeric (double)
  ATTR_MAX_VALUE = 12,   // numeric (double)
  ATTR_PRECISION = 13,   // numeric: digits after the point (int)
  ATTR_TOP = 14,         // int pixels, or VAL_AUTO_CENTER for a panel
  ATTR_LEFT = 15,
  ATTR_HEIGHT = 16,
  ATTR_WIDTH = 17,
  ATTR_MAX_ENTRY_LENGTH = 18,  // string: characters
  ATTR_NUM_ITEMS = 19,         // ring: number of items (read only)
  ATTR_CTRL_KIND = 20,         // read only: UiCtrlKind
  ATTR_CALLBACK_NAME = 21,     // read only: name of the bound callback, "" if none
  ATTR_PANEL_NUMBER = 22,      // panel, read only: number in the panel file (0 if built)
  ATTR_NUM_COLUMNS = 24,       // table, read only
  ATTR_NUM_ROWS = 25,          // table, read only
  ATTR_CHECKED = 26,           // menu item: int 0/1
  ATTR_MENU_NAME = 27,         // menu or menu item caption (text)
  ATTR_PARENT = 28,            // panel, read only: parent handle, 0 for top-level
  ATTR_TOOLTIP = 29,           // text
  ATTR_COLOR = 30,             // LED on-colour, 0xRRGGBB
  ATTR_REFRESH_GRAPH = 31,     // graph: 1 shows each plot change, 0 holds them for RefreshGraph
};

inline constexpr int VAL_AUTO_CENTER = -32768;

// Cursors for SetMouseCursor.
enum UiCursor : int { VAL_DEFAULT_CURSOR = 0, VAL_HOUR_GLASS_CURSOR = 1 };

// RemovePopup argument.
inline constexpr int REMOVE_CURRENT_POPUP = 0;
inline constexpr int REMOVE_ALL_POPUPS = 1;

// ---- start-up, event loop -------------------------------------------------------------
// Creates the application object on first use (a test may have made one already).
int InitUserInterface(int argc, char *argv[]);
int IsUserInterfaceInitialised();

// Runs an event loop until QuitUserInterface; loops nest, and QuitUserInterface ends the
// innermost only. Returns the value passed to QuitUserInterface.
int RunUserInterface();
int QuitUserInterface(int returnCode);
int EventLoopDepth();
// Runs pending events and timer ticks, waiting a few milliseconds for one to arrive.
int ProcessSystemEvents();
// Runs the events and timer ticks pending now and returns at once: for a loop that waits
// elsewhere (a download between its requests).
int ProcessPendingEvents();
// Runs pending events and timer ticks, then blocks until the next event (run before it
// returns) or until the program's clock reaches `deadline` (a Timer() value), whichever
// comes first: the pass of a wait for a callback or a time-out, which neither sleeps past
// an event nor spins. Under a virtual clock it glances at events for a few real
// milliseconds and moves that clock on by a step instead.
int ProcessSystemEventsUntil(double deadline);

// ---- callbacks bound by name ------------------------------------------------------------
// The program registers its functions once; the panel file refers to them by name.
void RegisterCtrlCallback(const char *name, CtrlCallbackPtr fn);
void RegisterPanelCallback(const char *name, PanelCallbackPtr fn);
void RegisterMenuCallback(const char *name, MenuCallbackPtr fn);
int IsCallbackRegistered(const char *name);

// ---- panels ---------------------------------------------------------------------------
// Loads panel `panelNumber` from the panel file `fileName` in the program folder (the name
// is matched ignoring letter case). parent 0 makes a top-level panel. Every load gives a
// fresh instance with the file's values. Returns the handle (> 0) or a UiError.
int LoadPanel(int parent, const char *fileName, int panelNumber);
// The last panel-file problem a failed load met: the file, the panel and what is wrong
// (also printed on standard error when it happened).
const char *GetPanelFileProblem();
int NewPanel(int parent, const char *title, int top, int left, int height, int width);
int DisplayPanel(int panel);
int HidePanel(int panel);
// Safe from the panel's own callbacks: hides at once, deletes later.
int DiscardPanel(int panel);
int IsPanelLoaded(int panel);
int IsPanelVisible(int panel);
int InstallPanelCallback(int panel, PanelCallbackPtr fn, void *callbackData);
int SetPanelAttribute(int panel, int attr, int value);
int SetPanelAttribute(int panel, int attr, const char *value);
int GetPanelAttribute(int panel, int attr, int *value);
int GetPanelAttribute(int panel, int attr, char *value, std::size_t size);

// Modal popups: InstallPopup returns at once; the popup takes all input until removed.
int InstallPopup(int panel);
int RemovePopup(int which);
int GetActivePopup();  // handle of the topmost installed popup, 0 if none
// Waits for a commit on a control of the active popup that has no callback of its own.
// wait 0: return at once (0 when nothing happened). Returns the control, with the panel.
int GetUserEvent(int wait, int *panel, int *control);

// ---- controls -------------------------------------------------------------------------
int NewCtrl(int panel, int kind, const char *label, int top, int left);
int DiscardCtrl(int panel, int control);
int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void *callbackData);
int IsCtrlPresent(int panel, int control);

int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const char *value);
int GetCtrlVal(int panel, int control, int *value);
int GetCtrlVal(int panel, int control, double *value);
// Text of a string, text message or ring; copies at most size-1 bytes, cut at a
// character boundary, and always ends the copy with NUL.
int GetCtrlVal(int panel, int control, char *value, std::size_t size);

int SetCtrlAttribute(int panel, int control, int attr, int value);
int SetCtrlAttribute(int panel, int control, int attr, double value);
int SetCtrlAttribute(int panel, int control, int attr, const char *value);
int GetCtrlAttribute(int panel, int control, int attr, int *value);
int GetCtrlAttribute(int panel, int control, int attr, double *value);
int GetCtrlAttribute(int panel, int control, int attr, char *value, std::size_t size);

// Timers.
int ResetTimer(int panel, int control);

// Rings (list items are 0-based).
int InsertListItem(int panel, int control, int index, const char *label, int value);
int ReplaceListItem(int panel, int control, int index, const char *label, int value);
int DeleteListItem(int panel, int control, int index, int count);
int ClearListCtrl(int panel, int control);
int GetNumListItems(int panel, int control, int *count);
int GetLabelFromIndex(int panel, int control, int index, char *label, std::size_t size);
int GetValueFromIndex(int panel, int control, int index, int *value);

// Tables: rows and columns are 1-based, as cells are addressed.
struct UiCell {
  int column;
  int row;
};
int InsertTableRows(int panel, int control, int index, int count);  // index -1: append
int DeleteTableRows(int panel, int control, int index, int count);  // count -1: to the end
int InsertTableColumns(int panel, int control, int index, int count);
int DeleteTableColumns(int panel, int control, int index, int count);
int GetNumTableRows(int panel, int control, int *rows);
int GetNumTableColumns(int panel, int control, int *columns);
int SetTableColumnLabel(int panel, int control, int column, const char *label);
int GetTableColumnLabel(int panel, int control, int column, char *label, std::size_t size);
int SetTableCellVal(int panel, int control, UiCell cell, double value);
int SetTableCellVal(int panel, int control, UiCell cell, int value);
int SetTableCellVal(int panel, int control, UiCell cell, const char *value);
int GetTableCellVal(int panel, int control, UiCell cell, double *value);
int GetTableCellVal(int panel, int control, UiCell cell, char *value, std::size_t size);

// Graphs: vertical bars or a line over the points 0..count-1. Returns a plot handle > 0.
enum UiPlotStyle : int { VAL_VERTICAL_BAR = 1, VAL_THIN_LINE = 2 };
int PlotY(int panel, int control, const double *values, int count, int style, int colour);
int DeleteGraphPlot(int panel, int control, int plot);  // plot -1: every plot
int GetGraphPlotCount(int panel, int control, int *count);
int GetGraphPlotData(int panel, int control, int plot, double *values, int maxCount, int *count);
// Shows a graph's plots as they stand now (with ATTR_REFRESH_GRAPH 0), in one paint.
int RefreshGraph(int panel, int control);
// Pure colours for plots, 0xRRGGBB.
inline constexpr int VAL_RED = 0xFF0000;
inline constexpr int VAL_GREEN = 0x00FF00;
inline constexpr int VAL_BLUE = 0x0000FF;

// ---- menus ----------------------------------------------------------------------------
// The menu bar of a loaded panel; menus and their items share one numbering per bar.
int GetPanelMenuBar(int panel);
int SetMenuBarAttribute(int menuBar, int menuOrItem, int attr, const char *value);
int SetMenuBarAttribute(int menuBar, int menuOrItem, int attr, int value);
int GetMenuBarAttribute(int menuBar, int menuOrItem, int attr, char *value, std::size_t size);
int GetMenuBarAttribute(int menuBar, int menuOrItem, int attr, int *value);

// ---- popups ---------------------------------------------------------------------------
int MessagePopup(const char *title, const char *message);
// 1 for Yes, 0 for No.
int ConfirmPopup(const char *title, const char *message);
// A prompt with one entry; masked hides the typed characters. Returns 1 on OK (the
// entry copied into response, bounded), 0 on Cancel.
int PromptPopup(const char *title, const char *message, char *response, std::size_t size,
                int masked);

// ---- cursor ---------------------------------------------------------------------------
int SetMouseCursor(int cursor);
int GetMouseCursor();

// ---- misc -----------------------------------------------------------------------------
// Panels, controls and popups of the run time that are loaded now (for tests and checks).
int CountLoadedPanels();
