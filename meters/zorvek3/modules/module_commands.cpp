// Modules XK10 to XK13, which have no slot.
#include "meters/zorvek3/modules/module_commands.h"

#include "meters/common/block_read.h"
#include "meters/common/register_write.h"
#include "meters/zorvek3/modules/module_register_map.h"

using meter::E;

// XK10's single register is 2355, the same register that opens the XK12 read.
int Quorin_Zorvek3_LeerConfigModuloXK10(int puerto, int identidad, ModuloXK10 *out,
                                        const char *telefono, int tcpPuerto, const char *ip) {
  return meter::LeerBloque(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kLecturaXK10,
                           out->bytes);
}

// Reads 13 registers into the 26-byte record; only the first ten, bytes 0-19, are written back by
// the command below.
int Quorin_Zorvek3_LeerConfigModuloXK11(int puerto, int identidad, ModuloXK11Zorvek3 *out,
                                        const char *telefono, int tcpPuerto, const char *ip) {
  return meter::LeerBloque(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kLecturaXK11,
                           out->bytes);
}

int Quorin_Zorvek3_EscribirConfigModuloXK11(int puerto, int identidad, const unsigned char *in,
                                            const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip),
                                  zorvek3::kEscrituraXK11, in);
}

// 85 registers fill the 170-byte record; the two writes below cover 2355-2388 and 2392-2439 and
// leave 2389-2391 as the meter holds them.
int Quorin_Zorvek3_LeerConfigModuloXK12(int puerto, int identidad, ModuloXK12 *out,
                                        const char *telefono, int tcpPuerto, const char *ip) {
  return meter::LeerBloque(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kLecturaXK12,
                           out->bytes);
}

int Quorin_Zorvek3_EscribirConfigModuloXK12_1(int puerto, int identidad, const unsigned char *in,
                                              const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip),
                                  zorvek3::kEscrituraXK12_1, in);
}

// Register 2392 sits at byte (2392 - 2355) x 2 = 74 of the XK12 record, so writing back from that
// image means passing its bytes + 74.
int Quorin_Zorvek3_EscribirConfigModuloXK12_2(int puerto, int identidad, const unsigned char *in,
                                              const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip),
                                  zorvek3::kEscrituraXK12_2, in);
}

// Two reads: 20 registers from 2440 into bytes 0-39, then 110 from 2460 into bytes 40-259; a
// failed first read leaves bytes 40-259 as they were.
int Quorin_Zorvek3_LeerConfigModuloXK13(int puerto, int identidad, ModuloXK13 *out,
                                        const char *telefono, int tcpPuerto, const char *ip) {
  return meter::CopiarTramos(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kLecturaXK13,
                             out->bytes);
}

int Quorin_Zorvek3_EscribirConfigModuloXK13_1(int puerto, int identidad, const unsigned char *in,
                                              const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip),
                                  zorvek3::kEscrituraXK13_1, in);
}

// The XK13 writes split 130 registers at 2512, 72 + 58; 2512 falls at byte (2512 - 2440) x 2 = 144
// of the record, so the pair covers all 260 bytes.
int Quorin_Zorvek3_EscribirConfigModuloXK13_2(int puerto, int identidad, const unsigned char *in,
                                              const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip),
                                  zorvek3::kEscrituraXK13_2, in);
}
