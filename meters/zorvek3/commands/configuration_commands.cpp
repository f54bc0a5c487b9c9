/*
 * Reads and writes the Zorvek3's relay, configuration, clock, firmware and XK1 logger registers,
 * with each function making one call to a shared meter routine at a zorvek3 register-map constant.
 * Reads fill the byte array of the caller's record: LeerBloque handles a single block, and
 * CopiarTramos handles images built from separate register ranges. Writes pass the caller's bytes
 * to EscribirRegistros, and the relay states go through CambiarBobina. Each result is returned
 * unchanged, and no state is kept between calls.
 */
#include "meters/zorvek3/commands/configuration_commands.h"

#include "meters/common/block_read.h"
#include "meters/common/maker_functions.h"
#include "meters/common/register_write.h"
#include "meters/zorvek3/commands/zorvek3_register_map.h"

using meter::E;

// The relay image combines separate register ranges, so CopiarTramos fills out->bytes rather than
// LeerBloque. out->bytes must hold the whole combined image.
int Quorin_Zorvek3_LeerConfigRelesZorvek3(int puerto, int identidad, ConfigReles *out,
                                          const char *telefono, int tcpPuerto, const char *ip) {
  return meter::CopiarTramos(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kConfigReles,
                             out->bytes);
}

// estado is passed on as given. The coil constant is the only difference from the DO2 call.
int Quorin_Zorvek3_Cambia_Estado_DO1(int puerto, int identidad, int estado, const char *telefono,
                                     int tcpPuerto, const char *ip) {
  return meter::CambiarBobina(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kBobinaDO1,
                              estado);
}

int Quorin_Zorvek3_Cambia_Estado_DO2(int puerto, int identidad, int estado, const char *telefono,
                                     int tcpPuerto, const char *ip) {
  return meter::CambiarBobina(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kBobinaDO2,
                              estado);
}

// The register count comes from kModoDO1 and not from the caller, so in must hold at least the
// bytes that range covers.
int Quorin_Zorvek3_EscribirModoDO1(int puerto, int identidad, const unsigned char *in,
                                   const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kModoDO1,
                                  in);
}

int Quorin_Zorvek3_EscribirModoDO2(int puerto, int identidad, const unsigned char *in,
                                   const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kModoDO2,
                                  in);
}

// Reads the whole basic configuration as one block. Each of the slice writes below puts part of
// this same image back.
int Quorin_Zorvek3_LeerConfiguracionBasica(int puerto, int identidad, ConfiguracionBasica *out,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  return meter::LeerBloque(E(puerto, identidad, telefono, tcpPuerto, ip),
                           zorvek3::kConfiguracionBasica, out->bytes);
}

int Quorin_Zorvek3_EscribirConfiguracionBasica(int, int, const char *, int, const char *) {
  return -1;
}

// in is read from its first byte. A caller holding a full ConfiguracionBasica image therefore
// passes the image address plus 2 for this slice.
int Quorin_Zorvek3_EscribirConfigPLCBR(int puerto, int identidad, const unsigned char *in,
                                       const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip),
                                  zorvek3::kConfigPLCBR, in);
}

// The scales slice starts at image byte 20, so a caller holding the full image passes image + 20.
int Quorin_Zorvek3_EscribirConfigEscalas(int puerto, int identidad, const unsigned char *in,
                                         const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip),
                                  zorvek3::kConfigEscalas, in);
}

int Quorin_Zorvek3_EscribirConfigWiring(int puerto, int identidad, const unsigned char *in,
                                        const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip),
                                  zorvek3::kConfigWiring, in);
}

int Quorin_Zorvek3_EscribirConfigVarAux(int puerto, int identidad, const unsigned char *in,
                                        const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip),
                                  zorvek3::kConfigVarAux, in);
}

// This slice starts at image byte 8, so in would be image + 8 for a full image.
int Quorin_Zorvek3_EscribirConfigIdBaudPar(int puerto, int identidad, const unsigned char *in,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip),
                                  zorvek3::kConfigIdBaudPar, in);
}

int Quorin_Zorvek3_LeerPasswordUsuario(int puerto, int identidad, PasswordUsuario *out,
                                       const char *telefono, int tcpPuerto, const char *ip) {
  return meter::LeerBloque(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kPasswordUsuario,
                           out->bytes);
}

// The six clock bytes go straight to the kFechaHora range, and nothing here checks their values.
int Quorin_Zorvek3_EscribirFechaHora(int puerto, int identidad, const unsigned char *in,
                                     const char *telefono, int tcpPuerto, const char *ip) {
  return meter::EscribirRegistros(E(puerto, identidad, telefono, tcpPuerto, ip),
                                  zorvek3::kFechaHora, in);
}

int Quorin_Zorvek3_LeerVersionesFirmware(int puerto, int identidad, VersionesFirmwareZorvek3 *out,
                                         const char *telefono, int tcpPuerto, const char *ip) {
  return meter::LeerBloque(E(puerto, identidad, telefono, tcpPuerto, ip),
                           zorvek3::kVersionesFirmware, out->bytes);
}

// Like the relay image, this record is built from two separate ranges, so CopiarTramos fills it.
int Quorin_Zorvek3_LeerConfigModuloXK1(int puerto, int identidad, ConfigModuloXK1 *out,
                                       const char *telefono, int tcpPuerto, const char *ip) {
  return meter::CopiarTramos(E(puerto, identidad, telefono, tcpPuerto, ip),
                             zorvek3::kConfigModuloXK1, out->bytes);
}

// The last two arguments to the reader are the register count and its byte length. For example, a
// 38-register record asks for 76 bytes, and out must have room for them.
int Quorin_Zorvek3_LecturaHistoricosXK1(int puerto, int identidad, unsigned char *out, int fichero,
                                        int registro, int longitud, const char *telefono,
                                        int tcpPuerto, const char *ip) {
  // The shared reader refuses a record that would not fit one reply.
  return meter::LeerRegistroFichero(E(puerto, identidad, telefono, tcpPuerto, ip), fichero,
                                    registro, longitud, 2 * longitud, out);
}
