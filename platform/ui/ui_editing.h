// Whether the operator is in the middle of editing a control, so that a refresh does not
// put the meter's value over what is being typed.
#pragma once

// 1 while the operator edits the control: it has the keyboard focus, or the operator
// changed its value and the program has not taken that value since (AcceptCtrlEdit, or a
// value set from code). Escape in the control abandons the edit. 0 otherwise; negative
// for a handle that is not loaded.
int IsCtrlBeingEdited(int panel, int control);

// The program has taken the operator's value (written it, say): the control counts as
// edited again only after the operator changes it again.
int AcceptCtrlEdit(int panel, int control);
