// Zorvek1 firmware versions, XK1 logger and XK11 Ethernet module, and event commands.
// Every command passes link errors on. The two file-record readers return 1 or the
// exchange's own code (a caller retries after a TCP time-out, -4); the others 1 or -1.
#pragma once

#include <cstdint>

#include "meters/zorvek1/commands/zorvek1_records.h"

// out: kBytesVersionesFirmware bytes; two reads, -1 at the first failure.
int Quorin_Zorvek1_LeerVersionesFirmware(int puerto, int identidad, unsigned char *out,
                                         const char *telefono, int tcpPuerto, const char *ip);
// out: kBytesConfigModuloXK1 bytes; two reads, -1 at the first failure.
int Quorin_Zorvek1_LeerConfigModuloXK1(int puerto, int identidad, unsigned char *out,
                                       const char *telefono, int tcpPuerto, const char *ip);
// Historic record `registro` of `longitud` registers (1 to 126) into out (2 x longitud
// bytes); a longer record would not fit one reply and is refused with -1, nothing sent.
int Quorin_Zorvek1_LecturaHistoricosXK1(int puerto, int identidad, unsigned char *out, int registro,
                                        int longitud, const char *telefono, int tcpPuerto,
                                        const char *ip);
// Load-curve record `indice` of month `mes` (0 to 11) into out (kBytesRegistroCurvaCarga).
int Quorin_Zorvek1_LecturaCurvaCarga(int puerto, int identidad, unsigned char *out, int mes,
                                     int indice, const char *telefono, int tcpPuerto,
                                     const char *ip);
int Quorin_Zorvek1_LeerNumRegistros(int puerto, int identidad, NumRegistros *out,
                                    const char *telefono, int tcpPuerto, const char *ip);
// out: kBytesConfigModuloXK11 bytes.
int Quorin_Zorvek1_LeerConfigModuloXK11(int puerto, int identidad, unsigned char *out,
                                        const char *telefono, int tcpPuerto, const char *ip);
// in: kBytesConfigModuloXK11 bytes to registers 2095-2104.
int Quorin_Zorvek1_EscribirConfigModuloXK11(int puerto, int identidad, const unsigned char *in,
                                            const char *telefono, int tcpPuerto, const char *ip);
// out: kBytesBloqueEventos bytes; three reads, -1 at the first failure.
int Quorin_Zorvek1_LeerEventos(int puerto, int identidad, unsigned char *out, const char *telefono,
                               int tcpPuerto, const char *ip);
