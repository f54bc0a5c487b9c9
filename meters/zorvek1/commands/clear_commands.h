// The meter's command 14: clears what its code names, given the meter's user password.
// Each returns 1 when the meter answered, else -1; link errors are passed on.
#pragma once

#include <cstdint>

int Quorin_Zorvek1_BorrarContadoresEnergia(int puerto, int identidad, std::uint16_t password,
                                           const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek1_BorrarMaxDemanda(int puerto, int identidad, std::uint16_t password,
                                    const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek1_BorrarMaxMin(int puerto, int identidad, std::uint16_t password,
                                const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek1_BorrarContadoresPulsos(int puerto, int identidad, std::uint16_t password,
                                          const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek1_BorrarCuentaHoras(int puerto, int identidad, std::uint16_t password,
                                     const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek1_XK1BorrarRegistros(int puerto, int identidad, std::uint16_t password,
                                      const char *telefono, int tcpPuerto, const char *ip);
