// The Zorvek3's command 14: clears what its code names, given the meter's user password
// (its low 16 bits are sent). Each returns 1 when the meter answered, else -1.
#pragma once

int Quorin_Zorvek3_BorrarContadoresEnergia(int puerto, int identidad, int password,
                                           const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek3_BorrarMaxDemanda(int puerto, int identidad, int password, const char *telefono,
                                    int tcpPuerto, const char *ip);
int Quorin_Zorvek3_BorrarMaxMin(int puerto, int identidad, int password, const char *telefono,
                                int tcpPuerto, const char *ip);
int Quorin_Zorvek3_BorrarContadoresPulsos(int puerto, int identidad, int password,
                                          const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek3_BorrarCuentaHoras(int puerto, int identidad, int password, const char *telefono,
                                     int tcpPuerto, const char *ip);
int Quorin_Zorvek3_XK1BorrarRegistros(int puerto, int identidad, int password, const char *telefono,
                                      int tcpPuerto, const char *ip);
