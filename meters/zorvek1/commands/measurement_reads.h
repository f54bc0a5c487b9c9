// Zorvek1 measurement reads. Every command takes the link values first and last, as the
// exchange wants them, and the caller's record between; it returns 1 when every exchange
// succeeded, else -1 (a record of several blocks keeps the blocks read before a failure;
// a one-block read leaves the record untouched).
#pragma once

#include <cstdint>

#include "meters/zorvek1/commands/zorvek1_records.h"

// Fills DatosInstantaneos in one exchange; each single-item command below reads one item of the
// same set on its own, at kPrimerInstantaneo + 2 * item.
int Quorin_Zorvek1_LeerDatosInstantaneos(int puerto, int identidad, DatosInstantaneos *out,
                                         const char *telefono, int tcpPuerto, const char *ip);

// One item of DatosInstantaneos each, into out[0].
int Quorin_Zorvek1_Leer_V1(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
// Item 1. Each of these commands writes only out[0], so one float is enough storage.
int Quorin_Zorvek1_Leer_V2(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
// Item 2, the last phase voltage.
int Quorin_Zorvek1_Leer_V3(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
// Items 3 to 5: V12, V23 and V31 in that order.
int Quorin_Zorvek1_Leer_V12(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_V23(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_V31(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip);
// Items 6 to 8, the three line currents.
int Quorin_Zorvek1_Leer_IL1(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_IL2(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_IL3(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip);
// Item 9, after the three line currents.
int Quorin_Zorvek1_Leer_IFN(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip);
// Items 10 to 12 are per-phase active power; P123 is item 13.
int Quorin_Zorvek1_Leer_P1(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_P2(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_P3(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_P123(int puerto, int identidad, float *out, const char *telefono,
                             int tcpPuerto, const char *ip);
// Items 14 to 17, reactive power per phase then the total.
int Quorin_Zorvek1_Leer_Q1(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_Q2(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_Q3(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_Q123(int puerto, int identidad, float *out, const char *telefono,
                             int tcpPuerto, const char *ip);
// Items 18 to 21, apparent power per phase then the total.
int Quorin_Zorvek1_Leer_S1(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_S2(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_S3(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_S123(int puerto, int identidad, float *out, const char *telefono,
                             int tcpPuerto, const char *ip);
// Items 22 to 24 per phase; the overall PF is item 25.
int Quorin_Zorvek1_Leer_PF1(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_PF2(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_PF3(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_PF(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
// Item 26.
int Quorin_Zorvek1_Leer_FR(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip);
// Items 27 to 29 are the three averages; IMEDIA at 29 is the highest index LeerValor receives.
int Quorin_Zorvek1_Leer_VFMEDIA(int puerto, int identidad, float *out, const char *telefono,
                                int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_VLMEDIA(int puerto, int identidad, float *out, const char *telefono,
                                int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_IMEDIA(int puerto, int identidad, float *out, const char *telefono,
                               int tcpPuerto, const char *ip);
// Distortion of one phase in percent (the register holds hundredths), into out[0].
int Quorin_Zorvek1_Leer_THDV1(int puerto, int identidad, float *out, const char *telefono,
                              int tcpPuerto, const char *ip);
// Phase offset 1 of the six registers from kPrimerTHD; the voltage phases are offsets 0 to 2.
int Quorin_Zorvek1_Leer_THDV2(int puerto, int identidad, float *out, const char *telefono,
                              int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_THDV3(int puerto, int identidad, float *out, const char *telefono,
                              int tcpPuerto, const char *ip);
// The current phases are offsets 3 to 5, so THDIL1 reads kPrimerTHD + 3.
int Quorin_Zorvek1_Leer_THDIL1(int puerto, int identidad, float *out, const char *telefono,
                               int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_THDIL2(int puerto, int identidad, float *out, const char *telefono,
                               int tcpPuerto, const char *ip);
int Quorin_Zorvek1_Leer_THDIL3(int puerto, int identidad, float *out, const char *telefono,
                               int tcpPuerto, const char *ip);

// Read by its own helper over the kEnergias block.
int Quorin_Zorvek1_LeerEnergias_Tiempos(int puerto, int identidad, EnergiasTiempos *out,
                                        const char *telefono, int tcpPuerto, const char *ip);
// One float-decoded read of kTarifas into out->valor.
int Quorin_Zorvek1_LeerContadoresTarifas(int puerto, int identidad, ContadoresTarifas *out,
                                         const char *telefono, int tcpPuerto, const char *ip);
// out[0..3]: P123, Q123, S123, PF; out[4..7]: the four floats of input registers 66-73.
int Quorin_Zorvek1_Leer_Virtual(int puerto, int identidad, float *out, const char *telefono,
                                int tcpPuerto, const char *ip);
// out[0..33].
int Quorin_Zorvek1_LeerCostesTarifas(int puerto, int identidad, float *out, const char *telefono,
                                     int tcpPuerto, const char *ip);
// Float-decoded kEmisionesCO2 into out; size out to that block.
int Quorin_Zorvek1_LeerEmisionesCO2Tarifas(int puerto, int identidad, float *out,
                                           const char *telefono, int tcpPuerto, const char *ip);
// out[0..31], each register in hundredths.
int Quorin_Zorvek1_LeerConfigCostesTarifas(int puerto, int identidad, float *out,
                                           const char *telefono, int tcpPuerto, const char *ip);
// Unsigned 16-bit registers with the same 100.0 scale as the cost configuration above.
int Quorin_Zorvek1_LeerConfigEmisionesCO2Tarifas(int puerto, int identidad, float *out,
                                                 const char *telefono, int tcpPuerto,
                                                 const char *ip);
// Signed 16-bit decoding, so a raw 0x8000 comes back as -32768.
int Quorin_Zorvek1_LeerCalidad(int puerto, int identidad, DatosCalidad *out, const char *telefono,
                               int tcpPuerto, const char *ip);
// Float-decoded into out->valor in one read.
int Quorin_Zorvek1_LeerMaxMin(int puerto, int identidad, ValoresMaxMin *out, const char *telefono,
                              int tcpPuerto, const char *ip);
// Float-decoded into out->valor in one read.
int Quorin_Zorvek1_LeerMaximaDemanda(int puerto, int identidad, DatosMaximaDemanda *out,
                                     const char *telefono, int tcpPuerto, const char *ip);
// Raw words into out->palabra, with no decoding.
int Quorin_Zorvek1_LeerConfigMaximaDemanda(int puerto, int identidad, ConfigMaximaDemanda *out,
                                           const char *telefono, int tcpPuerto, const char *ip);
// Unsigned 16-bit decoding into out->valor.
int Quorin_Zorvek1_LeerHarmonicosTHD(int puerto, int identidad, HarmonicosTHD *out,
                                     const char *telefono, int tcpPuerto, const char *ip);
// Six reads, one row each; the first failure leaves the rows already written.
int Quorin_Zorvek1_LeerFFT(int puerto, int identidad, EspectroFFT *out, const char *telefono,
                           int tcpPuerto, const char *ip);
// out[0], out[1]: input registers 2048 and 2049.
int Quorin_Zorvek1_LeerModulosConectados(int puerto, int identidad, std::uint16_t *out,
                                         const char *telefono, int tcpPuerto, const char *ip);
