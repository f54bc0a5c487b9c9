/*
 * Each measurement command here wraps its link values into a meter::Enlace with zorvek1::E. It
 * hands that, with a block or first register from the Zorvek1 register map, to a shared helper
 * that does the exchange and the decoding. Whole records go through LeerDecodificado with a
 * decoding kind per block, raw words through LeerPalabras, and the energy, totals and spectrum
 * records through their own helpers. The per-quantity reads share two local helpers that turn an
 * item or phase index into one register address, so the index each command passes decides what it
 * reads. Every command returns its helper's result unchanged.
 */
#include "meters/zorvek1/commands/measurement_reads.h"

#include <cstdint>

#include "meters/common/block_read.h"
#include "meters/common/measurement_reads.h"
#include "meters/zorvek1/commands/link_values_zorvek1.h"
#include "meters/zorvek1/commands/zorvek1_register_map.h"

using meter::Decodificacion;
using meter::LeerBloque;
using meter::LeerDecodificado;
using meter::LeerPalabras;
using zorvek1::E;

namespace {

// Item k of the instantaneous block, read on its own.
int LeerValor(const meter::Enlace &e, int item, float *out) {
  // Each item takes two registers, so item k starts at kPrimerInstantaneo + 2k. Item 6 (IL1)
  // starts at kPrimerInstantaneo + 12, and item 29 (IMEDIA) at kPrimerInstantaneo + 58. Item is
  // not range-checked here; the commands below pass only 0 to 29.
  return meter::LeerValorFlotante(e, zorvek1::kPrimerInstantaneo + 2 * item, out);
}

// Phases take one register each, so the stride is 1: fase 0 to 2 are the voltage distortions and 3
// to 5 the current ones, e.g. THDIL2 reads kPrimerTHD + 4.
int LeerDistorsion(const meter::Enlace &e, int fase, float *out) {
  return meter::LeerDistorsionFase(e, zorvek1::kPrimerTHD + fase, out);
}

}  // namespace

// One exchange fills the whole out->valor array from kInstantaneos with float decoding. Prefer it
// when several quantities are wanted, since each single-item command below costs its own exchange.
int Quorin_Zorvek1_LeerDatosInstantaneos(int puerto, int identidad, DatosInstantaneos *out,
                                         const char *telefono, int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kInstantaneos,
                          Decodificacion::kFloat, out->valor);
}

// Items 0 to 2 are the phase voltages; the index given to LeerValor is the only thing that differs
// between these commands.
int Quorin_Zorvek1_Leer_V1(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 0, out);
}

int Quorin_Zorvek1_Leer_V2(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 1, out);
}

int Quorin_Zorvek1_Leer_V3(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 2, out);
}

// Items 3 to 5 are the line-to-line voltages; V12 is item 3, at kPrimerInstantaneo + 6.
int Quorin_Zorvek1_Leer_V12(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 3, out);
}

int Quorin_Zorvek1_Leer_V23(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 4, out);
}

int Quorin_Zorvek1_Leer_V31(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 5, out);
}

// Items 6 to 9 cover the three line currents and then IFN.
int Quorin_Zorvek1_Leer_IL1(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 6, out);
}

int Quorin_Zorvek1_Leer_IL2(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 7, out);
}

int Quorin_Zorvek1_Leer_IL3(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 8, out);
}

int Quorin_Zorvek1_Leer_IFN(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 9, out);
}

// Items 10 to 13 are P1, P2, P3 and P123; the Q, S and PF groups follow from items 14, 18 and 22,
// four items each.
int Quorin_Zorvek1_Leer_P1(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 10, out);
}

int Quorin_Zorvek1_Leer_P2(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 11, out);
}

int Quorin_Zorvek1_Leer_P3(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 12, out);
}

int Quorin_Zorvek1_Leer_P123(int puerto, int identidad, float *out, const char *telefono,
                             int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 13, out);
}

// Reactive power, items 14 to 17, per phase then total.
int Quorin_Zorvek1_Leer_Q1(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 14, out);
}

int Quorin_Zorvek1_Leer_Q2(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 15, out);
}

int Quorin_Zorvek1_Leer_Q3(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 16, out);
}

int Quorin_Zorvek1_Leer_Q123(int puerto, int identidad, float *out, const char *telefono,
                             int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 17, out);
}

// Apparent power, items 18 to 21, in the same per-phase-then-total order.
int Quorin_Zorvek1_Leer_S1(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 18, out);
}

int Quorin_Zorvek1_Leer_S2(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 19, out);
}

int Quorin_Zorvek1_Leer_S3(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 20, out);
}

int Quorin_Zorvek1_Leer_S123(int puerto, int identidad, float *out, const char *telefono,
                             int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 21, out);
}

int Quorin_Zorvek1_Leer_PF1(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 22, out);
}

int Quorin_Zorvek1_Leer_PF2(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 23, out);
}

int Quorin_Zorvek1_Leer_PF3(int puerto, int identidad, float *out, const char *telefono,
                            int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 24, out);
}

// PF, item 25, closes the power-factor group; FR, VFMEDIA, VLMEDIA and IMEDIA follow as items 26
// to 29.
int Quorin_Zorvek1_Leer_PF(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 25, out);
}

int Quorin_Zorvek1_Leer_FR(int puerto, int identidad, float *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 26, out);
}

// VFMEDIA and VLMEDIA are items 27 and 28; IMEDIA at 29 is the highest item any command passes.
int Quorin_Zorvek1_Leer_VFMEDIA(int puerto, int identidad, float *out, const char *telefono,
                                int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 27, out);
}

int Quorin_Zorvek1_Leer_VLMEDIA(int puerto, int identidad, float *out, const char *telefono,
                                int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 28, out);
}

int Quorin_Zorvek1_Leer_IMEDIA(int puerto, int identidad, float *out, const char *telefono,
                               int tcpPuerto, const char *ip) {
  return LeerValor(E(puerto, identidad, telefono, tcpPuerto, ip), 29, out);
}

// The THD commands use LeerDistorsion rather than LeerValor, so their index is a phase offset from
// kPrimerTHD, not an item of the instantaneous block.
int Quorin_Zorvek1_Leer_THDV1(int puerto, int identidad, float *out, const char *telefono,
                              int tcpPuerto, const char *ip) {
  return LeerDistorsion(E(puerto, identidad, telefono, tcpPuerto, ip), 0, out);
}

int Quorin_Zorvek1_Leer_THDV2(int puerto, int identidad, float *out, const char *telefono,
                              int tcpPuerto, const char *ip) {
  return LeerDistorsion(E(puerto, identidad, telefono, tcpPuerto, ip), 1, out);
}

int Quorin_Zorvek1_Leer_THDV3(int puerto, int identidad, float *out, const char *telefono,
                              int tcpPuerto, const char *ip) {
  return LeerDistorsion(E(puerto, identidad, telefono, tcpPuerto, ip), 2, out);
}

// Current distortion starts at phase offset 3, right after the three voltage phases.
int Quorin_Zorvek1_Leer_THDIL1(int puerto, int identidad, float *out, const char *telefono,
                               int tcpPuerto, const char *ip) {
  return LeerDistorsion(E(puerto, identidad, telefono, tcpPuerto, ip), 3, out);
}

int Quorin_Zorvek1_Leer_THDIL2(int puerto, int identidad, float *out, const char *telefono,
                               int tcpPuerto, const char *ip) {
  return LeerDistorsion(E(puerto, identidad, telefono, tcpPuerto, ip), 4, out);
}

int Quorin_Zorvek1_Leer_THDIL3(int puerto, int identidad, float *out, const char *telefono,
                               int tcpPuerto, const char *ip) {
  return LeerDistorsion(E(puerto, identidad, telefono, tcpPuerto, ip), 5, out);
}

// Energies and times have their own helper, which receives the kEnergias block and fills the
// EnergiasTiempos record.
int Quorin_Zorvek1_LeerEnergias_Tiempos(int puerto, int identidad, EnergiasTiempos *out,
                                        const char *telefono, int tcpPuerto, const char *ip) {
  return meter::LeerEnergiasTiempos(E(puerto, identidad, telefono, tcpPuerto, ip),
                                    zorvek1::kEnergias, out);
}

// Tariff counters are float-decoded from kTarifas straight into out->valor in one call.
int Quorin_Zorvek1_LeerContadoresTarifas(int puerto, int identidad, ContadoresTarifas *out,
                                         const char *telefono, int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kTarifas,
                          Decodificacion::kFloat, out->valor);
}

// Two blocks, powers and energies, go to LeerTotales; the header lists out[0..3] and out[4..7], so
// out must hold eight floats.
int Quorin_Zorvek1_Leer_Virtual(int puerto, int identidad, float *out, const char *telefono,
                                int tcpPuerto, const char *ip) {
  return meter::LeerTotales(E(puerto, identidad, telefono, tcpPuerto, ip),
                            zorvek1::kVirtualPotencias, zorvek1::kVirtualEnergias, out);
}

// Costs, and CO2 emissions in the next command, are float blocks read straight into the caller's
// array, which must be as long as the block.
int Quorin_Zorvek1_LeerCostesTarifas(int puerto, int identidad, float *out, const char *telefono,
                                     int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kCostes,
                          Decodificacion::kFloat, out);
}

int Quorin_Zorvek1_LeerEmisionesCO2Tarifas(int puerto, int identidad, float *out,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kEmisionesCO2,
                          Decodificacion::kFloat, out);
}

// The configured costs are unsigned 16-bit registers, not floats; the trailing 100.0 is the scale
// handed to LeerDecodificado for registers the header describes as hundredths.
int Quorin_Zorvek1_LeerConfigCostesTarifas(int puerto, int identidad, float *out,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kConfigCostes,
                          Decodificacion::kU16, out, 100.0);
}

// Same decoding and scale as the cost configuration, over the kConfigEmisionesCO2 block.
int Quorin_Zorvek1_LeerConfigEmisionesCO2Tarifas(int puerto, int identidad, float *out,
                                                 const char *telefono, int tcpPuerto,
                                                 const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip),
                          zorvek1::kConfigEmisionesCO2, Decodificacion::kU16, out, 100.0);
}

// Quality values are decoded as signed 16-bit, so a raw 0xFFFF arrives as -1 rather than 65535.
int Quorin_Zorvek1_LeerCalidad(int puerto, int identidad, DatosCalidad *out, const char *telefono,
                               int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kCalidad,
                          Decodificacion::kS16, out->valor);
}

// Max/min values, and maximum demand in the next command, are float blocks decoded in one call
// into the record's valor array.
int Quorin_Zorvek1_LeerMaxMin(int puerto, int identidad, ValoresMaxMin *out, const char *telefono,
                              int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kMaxMin,
                          Decodificacion::kFloat, out->valor);
}

int Quorin_Zorvek1_LeerMaximaDemanda(int puerto, int identidad, DatosMaximaDemanda *out,
                                     const char *telefono, int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kMaximaDemanda,
                          Decodificacion::kFloat, out->valor);
}

// The maximum-demand configuration comes back as raw words in out->palabra, with no decoding or
// scaling.
int Quorin_Zorvek1_LeerConfigMaximaDemanda(int puerto, int identidad, ConfigMaximaDemanda *out,
                                           const char *telefono, int tcpPuerto, const char *ip) {
  return LeerPalabras(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kConfigMaximaDemanda,
                      out->palabra);
}

// Harmonics are unsigned 16-bit values, unlike the float blocks above.
int Quorin_Zorvek1_LeerHarmonicosTHD(int puerto, int identidad, HarmonicosTHD *out,
                                     const char *telefono, int tcpPuerto, const char *ip) {
  return LeerDecodificado(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kHarmonicosTHD,
                          Decodificacion::kU16, out->valor);
}

// The spectrum has its own helper, which takes the kEspectro description and fills the EspectroFFT
// record.
int Quorin_Zorvek1_LeerFFT(int puerto, int identidad, EspectroFFT *out, const char *telefono,
                           int tcpPuerto, const char *ip) {
  return meter::LeerEspectro(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kEspectro,
                             out);
}

// Connected modules come back as raw 16-bit words; out must hold as many words as
// kModulosConectados covers.
int Quorin_Zorvek1_LeerModulosConectados(int puerto, int identidad, std::uint16_t *out,
                                         const char *telefono, int tcpPuerto, const char *ip) {
  return LeerPalabras(E(puerto, identidad, telefono, tcpPuerto, ip), zorvek1::kModulosConectados,
                      out);
}
