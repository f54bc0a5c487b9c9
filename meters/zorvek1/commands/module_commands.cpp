/*
 * Reads the Zorvek1 module and logger data and writes the XK11 module configuration. Most commands
 * build a meter::Enlace with zorvek1::E and return a shared helper's result directly. The logger
 * reads go through LeerRegistroFichero on kFicheroRegistrador with a record number, a length and a
 * byte count. The XK11 write calls the Modbus register-write builder itself with the raw link
 * values.
 */
#include "meters/zorvek1/commands/module_commands.h"

#include "link/builders/request_builders.h"
#include "meters/common/big_endian.h"
#include "meters/common/block_read.h"
#include "meters/common/maker_functions.h"
#include "meters/zorvek1/commands/link_values_zorvek1.h"
#include "meters/zorvek1/commands/zorvek1_register_map.h"

using zorvek1::E;

// Copies the segments described by kVersionesFirmware into out as raw bytes; the same helper
// serves kConfigModuloXK1 and kEventos.
int Quorin_Zorvek1_LeerVersionesFirmware(int puerto, int identidad, unsigned char *out,
                                         const char *telefono, int tcpPuerto, const char *ip) {
  return meter::CopiarTramos(E(puerto, identidad, telefono, tcpPuerto, ip),
                             zorvek1::kVersionesFirmware, out);
}

int Quorin_Zorvek1_LeerConfigModuloXK1(int puerto, int identidad, unsigned char *out,
                                       const char *telefono, int tcpPuerto, const char *ip) {
  return meter::CopiarTramos(E(puerto, identidad, telefono, tcpPuerto, ip),
                             zorvek1::kConfigModuloXK1, out);
}

int Quorin_Zorvek1_LecturaHistoricosXK1(int puerto, int identidad, unsigned char *out, int registro,
                                        int longitud, const char *telefono, int tcpPuerto,
                                        const char *ip) {
  // A length outside 1..kMaxRegistrosFichero fails with -1 before any exchange. The byte count
  // passed on is two per register, so 10 registers expect 20 bytes. Registro is passed through
  // unchecked.
  if (longitud < 1 || longitud > meter::kMaxRegistrosFichero) return -1;
  return meter::LeerRegistroFichero(E(puerto, identidad, telefono, tcpPuerto, ip),
                                    zorvek1::kFicheroRegistrador, registro, longitud, 2 * longitud,
                                    out);
}

int Quorin_Zorvek1_LecturaCurvaCarga(int puerto, int identidad, unsigned char *out, int mes,
                                     int indice, const char *telefono, int tcpPuerto,
                                     const char *ip) {
  // The logger addresses the load curve by month in the record field and by the record's
  // index within the month in the length field; a record is always 13 registers.
  return meter::LeerRegistroFichero(E(puerto, identidad, telefono, tcpPuerto, ip),
                                    zorvek1::kFicheroRegistrador, mes, indice,
                                    kBytesRegistroCurvaCarga, out);
}

// The record counts arrive as raw words in the NumRegistros record.
int Quorin_Zorvek1_LeerNumRegistros(int puerto, int identidad, NumRegistros *out,
                                    const char *telefono, int tcpPuerto, const char *ip) {
  return meter::LeerPalabras(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kNumRegistros,
                             out);
}

// The XK11 configuration is read as one block, while the XK1 configuration is copied by segments.
int Quorin_Zorvek1_LeerConfigModuloXK11(int puerto, int identidad, unsigned char *out,
                                        const char *telefono, int tcpPuerto, const char *ip) {
  return meter::LeerBloque(E(puerto, identidad, telefono, tcpPuerto, ip),
                           zorvek1::kConfigModuloXK11, out);
}

int Quorin_Zorvek1_EscribirConfigModuloXK11(int puerto, int identidad, const unsigned char *in,
                                            const char *telefono, int tcpPuerto, const char *ip) {
  // Only the low byte of identidad is sent, so 0x101 addresses unit 1; any builder result other
  // than 1 is turned into -1.
  return Quorin_EscribirRegistrosModbus(
             puerto, identidad & 0xFF, in, 16, zorvek1::kEscrituraXK11.cuenta,
             zorvek1::kEscrituraXK11.primero, telefono, tcpPuerto, ip) == 1
             ? 1
             : -1;
}

int Quorin_Zorvek1_LeerEventos(int puerto, int identidad, unsigned char *out, const char *telefono,
                               int tcpPuerto, const char *ip) {
  return meter::CopiarTramos(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kEventos, out);
}
