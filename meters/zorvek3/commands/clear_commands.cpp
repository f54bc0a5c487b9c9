/*
 * Sends Zorvek3 clear commands. Each public function chooses one clear code from the meter
 * constants and passes it, with the caller's link values and password, to the shared Borrar
 * helper. Borrar makes one meter::EnviarBorrado call and returns its result unchanged. No state is
 * kept between calls.
 */
#include "meters/zorvek3/commands/clear_commands.h"

#include <cstdint>

#include "meters/common/maker_functions.h"
#include "meters/zorvek3/commands/zorvek3_register_map.h"

namespace {

// This is the common path for all six clears, and only the code argument differs between them. The
// link arguments go through E in the order the exchange takes them.
int Borrar(int puerto, int identidad, int password, int codigo, const char *telefono, int tcpPuerto,
           const char *ip) {
  // Only the low 16 bits of the password are sent. For example, 70000 is 0x11170, so the mask
  // leaves 0x1170, which is 4464.
  return meter::EnviarBorrado(meter::E(puerto, identidad, telefono, tcpPuerto, ip),
                              static_cast<std::uint16_t>(password & 0xFFFF), codigo);
}

}  // namespace

// Clears the energy counters with kBorrarEnergia. The same password masking applies as in every
// other clear.
int Quorin_Zorvek3_BorrarContadoresEnergia(int puerto, int identidad, int password,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  return Borrar(puerto, identidad, password, meter::kBorrarEnergia, telefono, tcpPuerto, ip);
}

int Quorin_Zorvek3_BorrarMaxDemanda(int puerto, int identidad, int password, const char *telefono,
                                    int tcpPuerto, const char *ip) {
  return Borrar(puerto, identidad, password, meter::kBorrarMaxDemanda, telefono, tcpPuerto, ip);
}

int Quorin_Zorvek3_BorrarMaxMin(int puerto, int identidad, int password, const char *telefono,
                                int tcpPuerto, const char *ip) {
  return Borrar(puerto, identidad, password, meter::kBorrarMaxMin, telefono, tcpPuerto, ip);
}

int Quorin_Zorvek3_BorrarContadoresPulsos(int puerto, int identidad, int password,
                                          const char *telefono, int tcpPuerto, const char *ip) {
  return Borrar(puerto, identidad, password, meter::kBorrarPulsos, telefono, tcpPuerto, ip);
}

int Quorin_Zorvek3_BorrarCuentaHoras(int puerto, int identidad, int password, const char *telefono,
                                     int tcpPuerto, const char *ip) {
  return Borrar(puerto, identidad, password, meter::kBorrarCuentaHoras, telefono, tcpPuerto, ip);
}

// Uses the same path as the counter clears, with the logger's register-clearing code.
int Quorin_Zorvek3_XK1BorrarRegistros(int puerto, int identidad, int password, const char *telefono,
                                      int tcpPuerto, const char *ip) {
  return Borrar(puerto, identidad, password, meter::kBorrarRegistrador, telefono, tcpPuerto, ip);
}
