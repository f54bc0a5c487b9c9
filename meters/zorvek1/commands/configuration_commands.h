// Zorvek1 relay, input and basic-configuration commands. Byte images are the meter's
// registers, high byte first; writes take the caller's register bytes in the same form.
// Every command passes link errors on and returns 1 or -1.
#pragma once

#include <cstdint>

#include "meters/zorvek1/commands/zorvek1_records.h"

// out: kBytesConfigReles bytes; three reads, -1 at the first failure.
int Quorin_Zorvek1_LeerConfigRelesZorvek1(int puerto, int identidad, unsigned char *out,
                                          const char *telefono, int tcpPuerto, const char *ip);
// On when the low byte of `estado` is non-zero.
int Quorin_Zorvek1_Cambia_Estado_DO1(int puerto, int identidad, int estado, const char *telefono,
                                     int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Cambia_Estado_DO2(int puerto, int identidad, int estado, const char *telefono,
                                     int tcpPuerto, const char *ip);
// in: 2 bytes.
int Quorin_Zorvek1_EscribirModoDO1(int puerto, int identidad, const unsigned char *in,
                                   const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek1_EscribirModoDO2(int puerto, int identidad, const unsigned char *in,
                                   const char *telefono, int tcpPuerto, const char *ip);

// The same for the XK6 module in slot X1; bytes 36 and 37 hold bits 2 and 3 of register 293.
int Quorin_Zorvek1_LeerConfigModuloXK6_DO_X1(int puerto, int identidad, unsigned char *out,
                                             const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Cambia_Estado_DO1_X1(int puerto, int identidad, int estado, const char *telefono,
                                        int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Cambia_Estado_DO2_X1(int puerto, int identidad, int estado, const char *telefono,
                                        int tcpPuerto, const char *ip);

// out: kBytesConfiguracionBasica bytes.
int Quorin_Zorvek1_LeerConfiguracionBasica(int puerto, int identidad, unsigned char *out,
                                           const char *telefono, int tcpPuerto, const char *ip);
// in: 4 bytes to registers 2052-2053.
int Quorin_Zorvek1_EscribirConfigPLCBR(int puerto, int identidad, const unsigned char *in,
                                       const char *telefono, int tcpPuerto, const char *ip);
// in: 12 bytes to registers 2060-2065.
int Quorin_Zorvek1_EscribirConfigEscalas(int puerto, int identidad, const unsigned char *in,
                                         const char *telefono, int tcpPuerto, const char *ip);
// in: 2 bytes to register 2058.
int Quorin_Zorvek1_EscribirConfigWiring(int puerto, int identidad, const unsigned char *in,
                                        const char *telefono, int tcpPuerto, const char *ip);
// in: 12 bytes to registers 2066-2071.
int Quorin_Zorvek1_EscribirConfigVarAux(int puerto, int identidad, const unsigned char *in,
                                        const char *telefono, int tcpPuerto, const char *ip);
// in: 4 bytes to registers 2054-2055 (identity, baud rate, parity).
int Quorin_Zorvek1_EscribirConfigIdBaudPar(int puerto, int identidad, const unsigned char *in,
                                           const char *telefono, int tcpPuerto, const char *ip);
// Sends nothing (the basic configuration is written by the five writes above), so -1.
int Quorin_Zorvek1_EscribirConfiguracionBasica(int puerto, int identidad, const char *telefono,
                                               int tcpPuerto, const char *ip);

// out: kBytesPasswordUsuario bytes. The password is a secret: callers compare it and
// forget it, and never show or log it.
int Quorin_Zorvek1_LeerPasswordUsuario(int puerto, int identidad, unsigned char *out,
                                       const char *telefono, int tcpPuerto, const char *ip);
// in: 6 bytes to registers 496-498.
int Quorin_Zorvek1_EscribirFechaHora(int puerto, int identidad, const unsigned char *in,
                                     const char *telefono, int tcpPuerto, const char *ip);

// out: kBytesConfigEntradas bytes; three reads, -1 at the first failure.
int Quorin_Zorvek1_LeerConfigEntradas(int puerto, int identidad, unsigned char *out,
                                      const char *telefono, int tcpPuerto, const char *ip);
// in: 2 bytes to register 2076 (DI1 mode, DI2 mode); pauses 1.0 s after the write, which
// the meter needs before it answers again, and returns the write's 1 or -1.
int Quorin_Zorvek1_EscribirConfigEntradas(int puerto, int identidad, const unsigned char *in,
                                          const char *telefono, int tcpPuerto, const char *ip);
