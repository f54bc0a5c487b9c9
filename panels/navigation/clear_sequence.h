// The one way every panel clears something in the meter: its refresh stops, the meter's
// user password is read, one prompt asks the operator to confirm by typing that
// password in a masked entry captioned as the password, and only a matching entry sends
// the clear. An entry that does not match is told that nothing was cleared.
#pragma once

#include <cstdint>

// A clear command of the meter's command 14 (energy counters, maximum demand, ...).
using ComandoBorrado = int (*)(int puerto, int identidad, std::uint16_t password,
                               const char *telefono, int tcpPuerto, const char *ip);

// Result of the sequence.
enum ResultadoBorrado : int {
  kBorradoFallido = -1,   // the password read or the clear command failed
  kBorradoNoEnviado = 0,  // cancelled, or the entry did not match: nothing sent
  kBorradoEnviado = 1,    // the meter answered the clear
};

// Runs the sequence for `panel` with the link globals. `temporizador` is the panel's
// refresh timer, 0 for a panel without one: it goes off at once and on again after the
// prompt, whatever the operator answered; after a failed password read it stays off.
int Zorvek1_Secuencia_Borrado(int panel, int temporizador, const char *titulo, const char *pregunta,
                              ComandoBorrado borrar);

// The operator's entry as a password: the whole text a decimal number from 0 to 65535.
// Empty text, blanks, signs, letters and larger numbers are no password.
bool Zorvek1_Interpretar_Password(const char *texto, std::uint16_t *password);
