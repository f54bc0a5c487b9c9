// Dials a meter's telephone number through a Hayes modem on a COM port that the calling
// engine has opened, showing the call's progress in a small popup.
#pragma once

// Results other than a connect rate (0 or more).
enum ModemDialResult : int {
  MODEM_CANCELLED = -1,  // the popup's button was pressed
  MODEM_NO_OK = -2,      // no "OK" within 5 s of "AT"
  MODEM_NO_RESULT = -3,  // no result word within 300 s of the dial command
  MODEM_BUSY = -4,
  MODEM_NO_ANSWER = -5,
  MODEM_NO_DIALTONE = -6,
  MODEM_NO_CARRIER = -7,
  MODEM_ERROR = -8,  // the modem's "ERROR", or a number no modem should be given
};

// 1 once the dial popup has been closed, by its button or at the end of the failure display.
extern int modem_marcacion_cancelada;

// Before the call the caller stores the number, port and baud rate in
// modem_ultima_conexion and opens the port. Returns the connect rate or a ModemDialResult;
// after a failure the port is already closed.
int Quorin_Conectar_con_modem(int port, const char *number);
// The popup's button: hangs up and closes the popup; the dial returns MODEM_CANCELLED.
int cancelar_modem_conectado(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);
// Keeps a failure's status line up for 5 s, or until the operator closes it.
void retardo_de_salida();

// The controls of the dial popup while a dial runs (all 0 otherwise), for tests.
struct ModemDialPopup {
  int panel;
  int status;
  int button;
};
ModemDialPopup ModemDialPopupNow();
