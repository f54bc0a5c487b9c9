// Zorvek3 measurement reads. Every command takes the link values first and last, as the
// exchange wants them, and the caller's record between; it returns 1 when every exchange
// succeeded, else -1 (a record of several blocks keeps the blocks read before a failure;
// a one-block read leaves the record untouched).
#pragma once

#include <cstdint>

#include "meters/zorvek3/commands/zorvek3_records.h"

// The single-value readers, name and item of DatosInstantaneos (first register 6 + 2k).
#define ZORVEK3_VALORES_INSTANTANEOS(X)                                                     \
  X(V1, 0)                                                                                  \
  X(V2, 1)                                                                                  \
  X(V3, 2)                                                                                  \
  X(V12, 3) X(V23, 4) X(V31, 5) X(IL1, 6) X(IL2, 7) X(IL3, 8) X(IFN, 9) X(P1, 10) X(P2, 11) \
      X(P3, 12) X(P123, 13) X(Q1, 14) X(Q2, 15) X(Q3, 16) X(Q123, 17) X(S1, 18) X(S2, 19)   \
          X(S3, 20) X(S123, 21) X(PF1, 22) X(PF2, 23) X(PF3, 24) X(PF, 25) X(FR, 26)        \
              X(VFMEDIA, 27) X(VLMEDIA, 28) X(IMEDIA, 29)
// The distortion readers, name and phase (register 528 + k), in percent.
#define ZORVEK3_DISTORSIONES(X) \
  X(THDV1, 0) X(THDV2, 1) X(THDV3, 2) X(THDIL1, 3) X(THDIL2, 4) X(THDIL3, 5)

// Quorin_Zorvek3_Leer_V1 ... Quorin_Zorvek3_Leer_IMEDIA and Quorin_Zorvek3_Leer_THDV1 ...
// Quorin_Zorvek3_Leer_THDIL3: one value into out[0].
#define ZORVEK3_DECLARAR_LECTOR(nombre, k)                                                      \
  int Quorin_Zorvek3_Leer_##nombre(int puerto, int identidad, float *out, const char *telefono, \
                                   int tcpPuerto, const char *ip);
ZORVEK3_VALORES_INSTANTANEOS(ZORVEK3_DECLARAR_LECTOR)
ZORVEK3_DISTORSIONES(ZORVEK3_DECLARAR_LECTOR)
#undef ZORVEK3_DECLARAR_LECTOR

int Quorin_Zorvek3_LeerDatosInstantaneos(int puerto, int identidad, DatosInstantaneos *out,
                                         const char *telefono, int tcpPuerto, const char *ip);
// out[0..3]: P123, Q123, S123, PF; out[4..7]: the four floats of input registers 66-73.
int Quorin_Zorvek3_Leer_Virtual(int puerto, int identidad, float *out, const char *telefono,
                                int tcpPuerto, const char *ip);
int Quorin_Zorvek3_LeerHarmonicosTHD(int puerto, int identidad, HarmonicosTHD *out,
                                     const char *telefono, int tcpPuerto, const char *ip);
// out[0], out[1]: input registers 2048 and 2049.
int Quorin_Zorvek3_LeerModulosConectados(int puerto, int identidad, std::uint16_t *out,
                                         const char *telefono, int tcpPuerto, const char *ip);

int Quorin_Zorvek3_LeerEnergias_Tiempos(int puerto, int identidad, EnergiasTiempos *out,
                                        const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek3_LeerContadoresTarifas(int puerto, int identidad, ContadoresTarifasZorvek3 *out,
                                         const char *telefono, int tcpPuerto, const char *ip);
// out[0..33].
int Quorin_Zorvek3_LeerCostesTarifas(int puerto, int identidad, float *out, const char *telefono,
                                     int tcpPuerto, const char *ip);
int Quorin_Zorvek3_LeerEmisionesCO2Tarifas(int puerto, int identidad, float *out,
                                           const char *telefono, int tcpPuerto, const char *ip);
// out[0..31], each register in hundredths.
int Quorin_Zorvek3_LeerConfigCostesTarifas(int puerto, int identidad, float *out,
                                           const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek3_LeerConfigEmisionesCO2Tarifas(int puerto, int identidad, float *out,
                                                 const char *telefono, int tcpPuerto,
                                                 const char *ip);
int Quorin_Zorvek3_LeerCalidad(int puerto, int identidad, DatosCalidad *out, const char *telefono,
                               int tcpPuerto, const char *ip);
int Quorin_Zorvek3_LeerMaxMin(int puerto, int identidad, ValoresMaxMin *out, const char *telefono,
                              int tcpPuerto, const char *ip);
int Quorin_Zorvek3_LeerMaximaDemanda(int puerto, int identidad, DatosMaximaDemanda *out,
                                     const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek3_LeerConfigMaximaDemanda(int puerto, int identidad, ConfigMaximaDemanda *out,
                                           const char *telefono, int tcpPuerto, const char *ip);
// Six reads of 62 harmonics, elements 0-61 of each row; the first failure leaves the rows
// already written.
int Quorin_Zorvek3_LeerFFT(int puerto, int identidad, EspectroFFT *out, const char *telefono,
                           int tcpPuerto, const char *ip);
