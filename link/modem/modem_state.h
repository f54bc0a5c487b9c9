// The program's one modem connection and its hang-up.
#pragma once

// telefono holds at most kModemNumberSize - 1 characters.
inline constexpr int kModemNumberSize = 44;

struct ConexionModem {
  char telefono[kModemNumberSize];  // number last dialled; empty after every hang-up
  int puerto;                       // COM port of that call
  int velocidad;                    // baud rate of that call
};

// 1 while a call is up or being set up. Engines read it to decide whether to dial.
extern int modem_conectado;
// The last link set-up made through a modem. Callers store their number, port and baud
// rate here before they open the port and dial.
extern ConexionModem modem_ultima_conexion;

// Hangs up: when a call is up, flushes and closes the port the dialler drove, then waits
// 0.1 s, shows the idle modem icon and forgets the number. Safe at any time.
void Quorin_Colgar_Modem();
int Quorin_Estado_del_Modem();

// The hang-up item of the modem icon's menu. Unlike the engines' hang-up it is an operator
// action that may come at any time, so it never closes the live link's COM port, even when
// a past modem call used the same port number.
void Quorin_Colgar_Modem_Bandeja();

// Called by the dialler: the port it is about to drive belongs to the modem until the next
// hang-up, which is the only port a hang-up closes.
void ModemTakesPort(int port);
