// What run-time built dialogs need beyond ui.h: the input focus, a close control set from
// code, and an event loop that ends on its own dialog's condition.
#pragma once

// Puts the input focus on a control (given to it when the window is next activated).
int SetActiveCtrl(int panel, int control);
// The control that holds, or will get, the panel's focus; 0 when none does.
int GetActiveCtrl(int panel);
// The control whose commit the window's close box gives (0: none).
int SetPanelCloseCtrl(int panel, int control);

// Runs events until *done is not 0. Unlike RunUserInterface and QuitUserInterface, which
// end the innermost loop whoever asks, this loop ends only on its own dialog's flag, so a
// dialog finished while another one waits inside it cannot end the wrong one. In test
// mode, 20 s without the flag fail the wait with a negative result.
int RunUserInterfaceUntil(const int *done);
