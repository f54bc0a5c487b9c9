// Zorvek3 relay outputs, basic configuration, password, clock, firmware and XK1 logger
// commands. Byte images are the meter's registers, high byte first; writes take the
// caller's register bytes in the same form. Every command passes link errors on and
// returns 1 or -1, except the historic-record reader (below).
#pragma once

#include "meters/zorvek3/commands/zorvek3_records.h"

// DO1 image (2252-2260), DO2 image (2261-2269), output states (1287); two reads.
int Quorin_Zorvek3_LeerConfigRelesZorvek3(int puerto, int identidad, ConfigReles *out,
                                          const char *telefono, int tcpPuerto, const char *ip);
// Coils 0 and 1: on when the low byte of `estado` is non-zero.
int Quorin_Zorvek3_Cambia_Estado_DO1(int puerto, int identidad, int estado, const char *telefono,
                                     int tcpPuerto, const char *ip);
int Quorin_Zorvek3_Cambia_Estado_DO2(int puerto, int identidad, int estado, const char *telefono,
                                     int tcpPuerto, const char *ip);
// in: 2 bytes, the first register of the DO1 (2252) / DO2 (2261) image.
int Quorin_Zorvek3_EscribirModoDO1(int puerto, int identidad, const unsigned char *in,
                                   const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek3_EscribirModoDO2(int puerto, int identidad, const unsigned char *in,
                                   const char *telefono, int tcpPuerto, const char *ip);

int Quorin_Zorvek3_LeerConfiguracionBasica(int puerto, int identidad, ConfiguracionBasica *out,
                                           const char *telefono, int tcpPuerto, const char *ip);
// Writes nothing, so it reports no success: -1. The configuration is written by the five
// writes below.
int Quorin_Zorvek3_EscribirConfiguracionBasica(int puerto, int identidad, const char *telefono,
                                               int tcpPuerto, const char *ip);
// in: 6 bytes (bytes 2-7 of a ConfiguracionBasica image) to registers 2051-2053.
int Quorin_Zorvek3_EscribirConfigPLCBR(int puerto, int identidad, const unsigned char *in,
                                       const char *telefono, int tcpPuerto, const char *ip);
// in: 12 bytes (image bytes 20-31) to registers 2060-2065.
int Quorin_Zorvek3_EscribirConfigEscalas(int puerto, int identidad, const unsigned char *in,
                                         const char *telefono, int tcpPuerto, const char *ip);
// in: 2 bytes (image bytes 16-17) to register 2058.
int Quorin_Zorvek3_EscribirConfigWiring(int puerto, int identidad, const unsigned char *in,
                                        const char *telefono, int tcpPuerto, const char *ip);
// in: 12 bytes (image bytes 32-43) to registers 2066-2071.
int Quorin_Zorvek3_EscribirConfigVarAux(int puerto, int identidad, const unsigned char *in,
                                        const char *telefono, int tcpPuerto, const char *ip);
// in: 4 bytes (image bytes 8-11) to registers 2054-2055: identity, baud rate, parity.
int Quorin_Zorvek3_EscribirConfigIdBaudPar(int puerto, int identidad, const unsigned char *in,
                                           const char *telefono, int tcpPuerto, const char *ip);

// The password is a secret: callers compare it and forget it, and never show or log it.
int Quorin_Zorvek3_LeerPasswordUsuario(int puerto, int identidad, PasswordUsuario *out,
                                       const char *telefono, int tcpPuerto, const char *ip);
// in: 6 bytes to registers 496-498, the date and time of the logger's clock.
int Quorin_Zorvek3_EscribirFechaHora(int puerto, int identidad, const unsigned char *in,
                                     const char *telefono, int tcpPuerto, const char *ip);
int Quorin_Zorvek3_LeerVersionesFirmware(int puerto, int identidad, VersionesFirmwareZorvek3 *out,
                                         const char *telefono, int tcpPuerto, const char *ip);
// The clock (496-499) and the recording interval (2053); two reads.
int Quorin_Zorvek3_LeerConfigModuloXK1(int puerto, int identidad, ConfigModuloXK1 *out,
                                       const char *telefono, int tcpPuerto, const char *ip);
// Record `registro` of file `fichero`, `longitud` registers (1 to 126), into out (2 x
// longitud bytes; a 38-register record fills a RegistroHistorico). Returns 1, or the
// exchange's own code so a caller can retry a TCP time-out (-4); a record that would not
// fit one reply is refused with -1, nothing sent.
int Quorin_Zorvek3_LecturaHistoricosXK1(int puerto, int identidad, unsigned char *out, int fichero,
                                        int registro, int longitud, const char *telefono,
                                        int tcpPuerto, const char *ip);
