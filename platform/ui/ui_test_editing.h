// Test mode: the operator editing a field, key by key, through the widgets' own handling.
#pragma once

// Gives the control the keyboard focus as a click on it would (its window comes first).
int UiTest_FocusCtrl(int panel, int control);
// Focus on the control, its text selected, then `text` typed over it key by key; nothing
// is committed yet.
int UiTest_TypeInCtrl(int panel, int control, const char *text);
// Enter in the control: what was typed becomes its value (a value-changed and a commit
// event reach its callback when the value changed).
int UiTest_EnterInCtrl(int panel, int control);
// Escape in the control: the edit is abandoned.
int UiTest_EscapeInCtrl(int panel, int control);
// The focus leaves the control as Tab would move it on.
int UiTest_LeaveCtrl(int panel, int control);
// The window manager makes the panel's window the active one, as when it is first shown
// and clicked on; Qt then hands the focus to the window's first field.
int UiTest_ActivatePanel(int panel);
