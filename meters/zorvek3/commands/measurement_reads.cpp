/*
 * Provides the Zorvek3 measurement reads. Macro lists generate one single-value reader per
 * instantaneous quantity and per phase distortion. The remaining functions each read a register
 * block, or a set of blocks, through a shared meter routine. Block reads use LeerDecodificado with
 * a Decodificacion that says how to turn registers into the caller's values: float pairs, unsigned
 * 16-bit or signed 16-bit, optionally scaled. Each function returns the shared routine's result,
 * and no state is kept between calls.
 */
#include "meters/zorvek3/commands/measurement_reads.h"

#include "meters/common/block_read.h"
#include "meters/common/measurement_reads.h"
#include "meters/zorvek3/commands/zorvek3_register_map.h"

using meter::Decodificacion;
using meter::E;
using meter::LeerDecodificado;
using meter::LeerPalabras;

// Each instantaneous quantity is a float spanning two registers, so item k starts at
// kPrimerInstantaneo + 2k. For example, IL1 (k = 6) starts 12 registers after V1.
#define DEFINIR_LECTOR_VALOR(nombre, k)                                                         \
  int Quorin_Zorvek3_Leer_##nombre(int puerto, int identidad, float *out, const char *telefono, \
                                   int tcpPuerto, const char *ip) {                             \
    return meter::LeerValorFlotante(E(puerto, identidad, telefono, tcpPuerto, ip),              \
                                    zorvek3::kPrimerInstantaneo + 2 * (k), out);                \
  }
// Expands to thirty readers, Quorin_Zorvek3_Leer_V1 through Quorin_Zorvek3_Leer_IMEDIA, and adding
// an item to the list adds a reader here. The distortion readers that follow step one register per
// phase (kPrimerTHD + k), since each phase value is a single register.
ZORVEK3_VALORES_INSTANTANEOS(DEFINIR_LECTOR_VALOR)

#define DEFINIR_LECTOR_DISTORSION(nombre, k)                                                    \
  int Quorin_Zorvek3_Leer_##nombre(int puerto, int identidad, float *out, const char *telefono, \
                                   int tcpPuerto, const char *ip) {                             \
    return meter::LeerDistorsionFase(E(puerto, identidad, telefono, tcpPuerto, ip),             \
                                     zorvek3::kPrimerTHD + (k), out);                           \
  }
ZORVEK3_DISTORSIONES(DEFINIR_LECTOR_DISTORSION)

int Quorin_Zorvek3_LeerDatosInstantaneos(int puerto, int identidad, DatosInstantaneos *out,
                                         const char *telefono, int tcpPuerto, const char *ip) {
  // Decodes every float of the kInstantaneos block straight into out->valor. The block size comes
  // from the map constant, not from the record.
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kInstantaneos,
                          Decodificacion::kFloat, out->valor);
}

// Two blocks are read, powers then energies, and LeerTotales combines them into out[0..7].
int Quorin_Zorvek3_Leer_Virtual(int puerto, int identidad, float *out, const char *telefono,
                                int tcpPuerto, const char *ip) {
  return meter::LeerTotales(E(puerto, identidad, telefono, tcpPuerto, ip),
                            zorvek3::kVirtualPotencias, zorvek3::kVirtualEnergias, out);
}

int Quorin_Zorvek3_LeerHarmonicosTHD(int puerto, int identidad, HarmonicosTHD *out,
                                     const char *telefono, int tcpPuerto, const char *ip) {
  // The THD registers decode as unsigned 16-bit words, not as the float pairs of the instantaneous
  // block.
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kHarmonicosTHD,
                          Decodificacion::kU16, out->valor);
}

int Quorin_Zorvek3_LeerModulosConectados(int puerto, int identidad, std::uint16_t *out,
                                         const char *telefono, int tcpPuerto, const char *ip) {
  // Raw words with no decoding: out receives the two register values exactly as read.
  return LeerPalabras(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kModulosConectados,
                      out);
}

int Quorin_Zorvek3_LeerEnergias_Tiempos(int puerto, int identidad, EnergiasTiempos *out,
                                        const char *telefono, int tcpPuerto, const char *ip) {
  // Energies and times are decoded by their own shared routine rather than LeerDecodificado, which
  // this file uses for the other blocks.
  return meter::LeerEnergiasTiempos(E(puerto, identidad, telefono, tcpPuerto, ip),
                                    zorvek3::kEnergias, out);
}

int Quorin_Zorvek3_LeerContadoresTarifas(int puerto, int identidad, ContadoresTarifasZorvek3 *out,
                                         const char *telefono, int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kTarifas,
                          Decodificacion::kFloat, out->valor);
}

int Quorin_Zorvek3_LeerCostesTarifas(int puerto, int identidad, float *out, const char *telefono,
                                     int tcpPuerto, const char *ip) {
  // out must hold the 34 floats of the cost block, and nothing here checks its size.
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kCostes,
                          Decodificacion::kFloat, out);
}

int Quorin_Zorvek3_LeerEmisionesCO2Tarifas(int puerto, int identidad, float *out,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kEmisionesCO2,
                          Decodificacion::kFloat, out);
}

int Quorin_Zorvek3_LeerConfigCostesTarifas(int puerto, int identidad, float *out,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  // The registers are unsigned with a divisor of 100.0, so a register holding 1234 reads as 12.34.
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kConfigCostes,
                          Decodificacion::kU16, out, 100.0);
}

int Quorin_Zorvek3_LeerConfigEmisionesCO2Tarifas(int puerto, int identidad, float *out,
                                                 const char *telefono, int tcpPuerto,
                                                 const char *ip) {
  // Decoded the same way as the cost configuration: unsigned registers divided by 100.
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip),
                          zorvek3::kConfigEmisionesCO2, Decodificacion::kU16, out, 100.0);
}

int Quorin_Zorvek3_LeerCalidad(int puerto, int identidad, DatosCalidad *out, const char *telefono,
                               int tcpPuerto, const char *ip) {
  // The quality registers are signed 16-bit, so 0xFFFF reads as -1 and not 65535.
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kCalidad,
                          Decodificacion::kS16, out->valor);
}

int Quorin_Zorvek3_LeerMaxMin(int puerto, int identidad, ValoresMaxMin *out, const char *telefono,
                              int tcpPuerto, const char *ip) {
  // The max/min block is decoded as float pairs into out->valor.
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kMaxMin,
                          Decodificacion::kFloat, out->valor);
}

int Quorin_Zorvek3_LeerMaximaDemanda(int puerto, int identidad, DatosMaximaDemanda *out,
                                     const char *telefono, int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kMaximaDemanda,
                          Decodificacion::kFloat, out->valor);
}

int Quorin_Zorvek3_LeerConfigMaximaDemanda(int puerto, int identidad, ConfigMaximaDemanda *out,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  // Kept as raw words in out->palabra, without conversion to floats.
  return LeerPalabras(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kConfigMaximaDemanda,
                      out->palabra);
}

int Quorin_Zorvek3_LeerFFT(int puerto, int identidad, EspectroFFT *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  // LeerEspectro makes the six harmonic reads into the rows of out.
  return meter::LeerEspectro(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek3::kEspectro,
                             out);
}
