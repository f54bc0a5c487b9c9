// Link errors: the self-closing popup and the "comm.log" file beside the program.
#pragma once

// Program-wide switches, 0 at start; nothing in the program sets them.
extern int QUORIN_Loggea_errores_comunicacion;     // 1: append link errors to "comm.log"
extern int QUORIN_Visualiza_errores_comunicacion;  // 0: no popup for texts 22 to 25

// Set when the operator closes a popup of this kind with its button. Each popup also has a
// flag of its own, so a popup shown inside another's wait never ends the outer one.
extern int mensaje_cerrado;

// Logs (when switched on) and shows the error for 2 s, or until the operator presses OK.
void Quorin_Visualiza_mensaje_de_error(const char *title, const char *message);
// As Quorin_Visualiza_mensaje_de_error, but popups of this call never nest: while one is up,
// a new message replaces its title and text and the call returns at once, without
// processing events. The popup still goes 2 s after it was shown, so however many messages
// come, one caller waits and no more.
void ShowErrorWithoutNesting(const char *title, const char *message);
// The popups' OK button: removes the popup, discards its panel and marks it closed.
int valida_error_COM(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
// A popup that closes itself after `seconds`; with countdown set, the button shows the
// whole seconds left. Returns -1 when the operator pressed the button, 0 at the time-out.
int Quorin_GEN_Visualiza_mensaje_de_AUTODESTRUCCION(const char *title, const char *message,
                                                    const char *button, double seconds,
                                                    int countdown);
