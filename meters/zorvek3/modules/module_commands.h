// Zorvek3 expansion-module commands. Modules XK2 to XK9 have four members per command, one
// per slot, named with the slot as suffix (Quorin_Zorvek3_LeerConfigModuloXK7_X3); XK10 to
// XK13 one command each. Every command passes link errors on and returns 1 when every
// exchange succeeded, else -1 at the first that did not (bytes of earlier reads stay in
// the record, the rest is left as it was). Writes take the register image, high byte
// first, 2 x count bytes.
#pragma once

#include "meters/zorvek3/commands/zorvek3_records.h"

// Declares FAMILIA_X1 to FAMILIA_X4 with the own argument ARG.
#define ZORVEK3_DECLARAR_RANURA(FAMILIA, X, ARG)                                           \
  int Quorin_Zorvek3_##FAMILIA##_##X(int puerto, int identidad, ARG, const char *telefono, \
                                     int tcpPuerto, const char *ip);
#define ZORVEK3_DECLARAR_RANURAS(FAMILIA, ARG) \
  ZORVEK3_DECLARAR_RANURA(FAMILIA, X1, ARG)    \
  ZORVEK3_DECLARAR_RANURA(FAMILIA, X2, ARG)    \
  ZORVEK3_DECLARAR_RANURA(FAMILIA, X3, ARG)    \
  ZORVEK3_DECLARAR_RANURA(FAMILIA, X4, ARG)

// XK2, XK3: the slot's two value registers (1296 / 1304 + 2(n-1)).
ZORVEK3_DECLARAR_RANURAS(LeerModuloXK2, ModuloXK2 *out)
ZORVEK3_DECLARAR_RANURAS(LeerConfigModuloXK3, ModuloXK3 *out)
// XK4: setup register 2248+(n-1), then value registers 1312+2(n-1); in: 2 bytes.
ZORVEK3_DECLARAR_RANURAS(LeerConfigModuloXK4, ModuloXK4 *out)
ZORVEK3_DECLARAR_RANURAS(EscribirConfigModuloXK4, const unsigned char *in)
// XK5: setup registers 2144+16(n-1), then value registers 1288+2(n-1); in: 32 bytes.
ZORVEK3_DECLARAR_RANURAS(LeerConfigModuloXK5, ModuloXK5 *out)
ZORVEK3_DECLARAR_RANURAS(EscribirConfigModuloXK5, const unsigned char *in)
// XK6: inputs (states, counters 1320+8(n-1), setup 2236+2(n-1)); outputs (setup
// 2270+18(n-1), states); in: 38 bytes, the input setup then the output setup, written
// 1.0 s apart; both writes are always sent, and 1 means both succeeded.
ZORVEK3_DECLARAR_RANURAS(LeerConfigModuloXK6_DI, EntradasXK6 *out)
ZORVEK3_DECLARAR_RANURAS(LeerConfigModuloXK6_DO, SalidasXK6 *out)
ZORVEK3_DECLARAR_RANURAS(EscribirConfigModuloXK6, const unsigned char *in)
// The outputs of the module in the slot: coils 2n and 2n+1, on when the low byte of
// `estado` is non-zero.
ZORVEK3_DECLARAR_RANURAS(Cambia_Estado_DO1, int estado)
ZORVEK3_DECLARAR_RANURAS(Cambia_Estado_DO2, int estado)
// XK7: four input states, counters 1320+8(n-1) (8 registers), setup 2236+2(n-1) (2);
// in: 4 bytes.
ZORVEK3_DECLARAR_RANURAS(LeerConfigModuloXK7, ModuloXK7 *out)
ZORVEK3_DECLARAR_RANURAS(EscribirConfigModuloXK7, const unsigned char *in)
// XK8: its output setup is the XK6 output area; in: 36 bytes.
ZORVEK3_DECLARAR_RANURAS(EscribirConfigModuloXK8, const unsigned char *in)
// XK9: one input state and the high byte of setup register 2236+2(n-1); in: 2 bytes.
ZORVEK3_DECLARAR_RANURAS(LeerConfigModuloXK9, ModuloXK9 *out)
ZORVEK3_DECLARAR_RANURAS(EscribirConfigModuloXK9, const unsigned char *in)

#undef ZORVEK3_DECLARAR_RANURAS
#undef ZORVEK3_DECLARAR_RANURA

int Quorin_Zorvek3_LeerConfigModuloXK10(int puerto, int identidad, ModuloXK10 *out,
                                        const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek3_LeerConfigModuloXK11(int puerto, int identidad, ModuloXK11Zorvek3 *out,
                                        const char *telefono, int tcpPuerto, const char *ip);
// in: 20 bytes to registers 2342-2351.
int Quorin_Zorvek3_EscribirConfigModuloXK11(int puerto, int identidad, const unsigned char *in,
                                            const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek3_LeerConfigModuloXK12(int puerto, int identidad, ModuloXK12 *out,
                                        const char *telefono, int tcpPuerto, const char *ip);
// in: 68 bytes to registers 2355-2388.
int Quorin_Zorvek3_EscribirConfigModuloXK12_1(int puerto, int identidad, const unsigned char *in,
                                              const char *telefono, int tcpPuerto, const char *ip);
// in: 96 bytes to registers 2392-2439.
int Quorin_Zorvek3_EscribirConfigModuloXK12_2(int puerto, int identidad, const unsigned char *in,
                                              const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek3_LeerConfigModuloXK13(int puerto, int identidad, ModuloXK13 *out,
                                        const char *telefono, int tcpPuerto, const char *ip);
// in: 144 bytes to registers 2440-2511.
int Quorin_Zorvek3_EscribirConfigModuloXK13_1(int puerto, int identidad, const unsigned char *in,
                                              const char *telefono, int tcpPuerto, const char *ip);
// in: 116 bytes to registers 2512-2569.
int Quorin_Zorvek3_EscribirConfigModuloXK13_2(int puerto, int identidad, const unsigned char *in,
                                              const char *telefono, int tcpPuerto, const char *ip);
