/*
 * Each Zorvek1 clear command packs its link arguments into an Enlace and sends command 14 through
 * EnviarBorrado, with the user password and its own clear code. The commands differ only in that
 * code.
 */
#include "meters/zorvek1/commands/clear_commands.h"

#include "meters/common/maker_functions.h"
#include "meters/zorvek1/commands/link_values_zorvek1.h"
#include "meters/zorvek1/commands/zorvek1_register_map.h"

using zorvek1::E;

// Returns 1 only when the exchange reports 1; a failed exchange, or any other code, becomes -1.
int Quorin_Zorvek1_BorrarContadoresEnergia(int puerto, int identidad, std::uint16_t password,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  // Only identidad's low byte addresses the meter, so identities 1 and 257 reach the same meter.
  return meter::EnviarBorrado(E(puerto, identidad, telefono, tcpPuerto, ip), password,
                              zorvek1::kBorrarEnergia);
}

// EnviarBorrado wipes its own request buffer after the exchange because that buffer held the
// password; the caller's password argument is left as it was.
int Quorin_Zorvek1_BorrarMaxDemanda(int puerto, int identidad, std::uint16_t password,
                                    const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EnviarBorrado(E(puerto, identidad, telefono, tcpPuerto, ip), password,
                              zorvek1::kBorrarMaxDemanda);
}

int Quorin_Zorvek1_BorrarMaxMin(int puerto, int identidad, std::uint16_t password,
                                const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EnviarBorrado(E(puerto, identidad, telefono, tcpPuerto, ip), password,
                              zorvek1::kBorrarMaxMin);
}

int Quorin_Zorvek1_BorrarContadoresPulsos(int puerto, int identidad, std::uint16_t password,
                                          const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EnviarBorrado(E(puerto, identidad, telefono, tcpPuerto, ip), password,
                              zorvek1::kBorrarPulsos);
}

int Quorin_Zorvek1_BorrarCuentaHoras(int puerto, int identidad, std::uint16_t password,
                                     const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EnviarBorrado(E(puerto, identidad, telefono, tcpPuerto, ip), password,
                              zorvek1::kBorrarCuentaHoras);
}

// Clears the logger's stored records with kBorrarRegistrador through the same command 14 as the
// counters.
int Quorin_Zorvek1_XK1BorrarRegistros(int puerto, int identidad, std::uint16_t password,
                                      const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EnviarBorrado(E(puerto, identidad, telefono, tcpPuerto, ip), password,
                              zorvek1::kBorrarRegistrador);
}
