/*
 * Holds the Zorvek1 configuration commands. Each packs its link arguments into an Enlace and hands
 * on to the shared block reads, register writes or coil switches, using a block, write range or
 * coil from the Zorvek1 register map. Reads fill caller-owned byte images in the meter's
 * high-byte-first order, and writes send the caller's bytes as they are. Two reads post-process
 * their image, turning state bits into 0/1 bytes.
 */
#include "meters/zorvek1/commands/configuration_commands.h"

#include "link/builders/request_builders.h"
#include "meters/common/block_read.h"
#include "meters/common/register_write.h"
#include "meters/zorvek1/commands/link_values_zorvek1.h"
#include "meters/zorvek1/commands/zorvek1_register_map.h"
#include "platform/clock/clock.h"

using zorvek1::E;

namespace {

// Unpacks a Zorvek1 write range into meter::EscribirRegistros, which returns -1 for counts outside
// 1 to 127.
int Escribir(const meter::Enlace &e, zorvek1::Escritura w, const unsigned char *in) {
  return meter::EscribirRegistros(e, w.primero, w.cuenta, in);
}

}  // namespace

int Quorin_Zorvek1_LeerConfigRelesZorvek1(int puerto, int identidad, unsigned char *out,
                                          const char *telefono, int tcpPuerto, const char *ip) {
  // CopiarTramos places each block of kConfigReles at its own offset of out.
  return meter::CopiarTramos(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kConfigReles,
                             out);
}

int Quorin_Zorvek1_Cambia_Estado_DO1(int puerto, int identidad, int estado, const char *telefono,
                                     int tcpPuerto, const char *ip) {
  // Any estado whose low byte is non-zero turns the coil on, so 256 turns it off.
  return meter::CambiarBobina(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kBobinaDO1,
                              estado);
}

int Quorin_Zorvek1_Cambia_Estado_DO2(int puerto, int identidad, int estado, const char *telefono,
                                     int tcpPuerto, const char *ip) {
  return meter::CambiarBobina(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kBobinaDO2,
                              estado);
}

int Quorin_Zorvek1_EscribirModoDO1(int puerto, int identidad, const unsigned char *in,
                                   const char *telefono, int tcpPuerto, const char *ip) {
  return Escribir(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kModoDO1, in);
}

int Quorin_Zorvek1_EscribirModoDO2(int puerto, int identidad, const unsigned char *in,
                                   const char *telefono, int tcpPuerto, const char *ip) {
  return Escribir(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kModoDO2, in);
}

int Quorin_Zorvek1_LeerConfigModuloXK6_DO_X1(int puerto, int identidad, unsigned char *out,
                                             const char *telefono, int tcpPuerto, const char *ip) {
  // A failed copy returns -1 before the state bits are decoded.
  if (meter::CopiarTramos(E(puerto, identidad, telefono, tcpPuerto, ip),
                          zorvek1::kConfigModuloXK6X1, out) != 1)
    return -1;
  // The module's outputs are bits 2 and 3 of the states register.
  const unsigned char estados = out[37];
  // estados is taken from byte 37 first because that byte is overwritten next; byte 37 holds the
  // low byte of the states register. For example, 0x08 gives out[36] = 0 and out[37] = 1.
  out[36] = (estados >> 2) & 1;
  out[37] = (estados >> 3) & 1;
  return 1;
}

int Quorin_Zorvek1_Cambia_Estado_DO1_X1(int puerto, int identidad, int estado, const char *telefono,
                                        int tcpPuerto, const char *ip) {
  // Switches the same coil as Quorin_Zorvek1_Cambia_Estado_DO1.
  return meter::CambiarBobina(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kBobinaDO1,
                              estado);
}

int Quorin_Zorvek1_Cambia_Estado_DO2_X1(int puerto, int identidad, int estado, const char *telefono,
                                        int tcpPuerto, const char *ip) {
  return meter::CambiarBobina(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kBobinaDO2,
                              estado);
}

int Quorin_Zorvek1_LeerConfiguracionBasica(int puerto, int identidad, unsigned char *out,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  return meter::LeerBloque(E(puerto, identidad, telefono, tcpPuerto, ip),
                           zorvek1::kConfiguracionBasica, out);
}

// This write and the other Escribir calls send their range's registers from in, so in must hold at
// least twice the range's register count in bytes.
int Quorin_Zorvek1_EscribirConfigPLCBR(int puerto, int identidad, const unsigned char *in,
                                       const char *telefono, int tcpPuerto, const char *ip) {
  return Escribir(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kConfigPLCBR, in);
}

int Quorin_Zorvek1_EscribirConfigEscalas(int puerto, int identidad, const unsigned char *in,
                                         const char *telefono, int tcpPuerto, const char *ip) {
  return Escribir(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kConfigEscalas, in);
}

int Quorin_Zorvek1_EscribirConfigWiring(int puerto, int identidad, const unsigned char *in,
                                        const char *telefono, int tcpPuerto, const char *ip) {
  return Escribir(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kConfigWiring, in);
}

int Quorin_Zorvek1_EscribirConfigVarAux(int puerto, int identidad, const unsigned char *in,
                                        const char *telefono, int tcpPuerto, const char *ip) {
  return Escribir(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kConfigVarAux, in);
}

int Quorin_Zorvek1_EscribirConfigIdBaudPar(int puerto, int identidad, const unsigned char *in,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  return Escribir(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kConfigIdBaudPar, in);
}

int Quorin_Zorvek1_EscribirConfiguracionBasica(int, int, const char *, int, const char *) {
  return -1;
}

int Quorin_Zorvek1_LeerPasswordUsuario(int puerto, int identidad, unsigned char *out,
                                       const char *telefono, int tcpPuerto, const char *ip) {
  return meter::LeerBloque(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kPasswordUsuario,
                           out);
}

int Quorin_Zorvek1_EscribirFechaHora(int puerto, int identidad, const unsigned char *in,
                                     const char *telefono, int tcpPuerto, const char *ip) {
  // The caller's bytes go out unchanged, so the date and time must already be in the meter's
  // register order.
  return Escribir(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kFechaHora, in);
}

int Quorin_Zorvek1_LeerConfigEntradas(int puerto, int identidad, unsigned char *out,
                                      const char *telefono, int tcpPuerto, const char *ip) {
  // The Enlace is built once because two reads use it.
  const meter::Enlace e = E(puerto, identidad, telefono, tcpPuerto, ip);
  unsigned char estados[2];
  if (meter::LeerBloque(e, zorvek1::kEstadoEntradas, estados) != 1) return -1;
  // estados[1] is the register's low byte, and the input states are its bits 0 and 1, so 0x02
  // gives out[0] = 0 and out[1] = 1. Both bytes are written before the second read, which can
  // still fail and return -1.
  out[0] = estados[1] & 1;
  out[1] = (estados[1] >> 1) & 1;
  return meter::CopiarTramos(e, zorvek1::kContadoresYModos, out);
}

int Quorin_Zorvek1_EscribirConfigEntradas(int puerto, int identidad, const unsigned char *in,
                                          const char *telefono, int tcpPuerto, const char *ip) {
  // Writes through the exchange directly, addressing the meter with identidad's low byte as
  // Direccion does, without the count check of meter::EscribirRegistros.
  const int r = Quorin_EscribirRegistrosModbus(
      puerto, identidad & 0xFF, in, 16, zorvek1::kModosEntradas.cuenta,
      zorvek1::kModosEntradas.primero, telefono, tcpPuerto, ip);
  // The pause follows every write, whether it failed or not.
  Delay(1.0);
  // Any result other than 1 becomes -1.
  return r == 1 ? 1 : -1;
}
