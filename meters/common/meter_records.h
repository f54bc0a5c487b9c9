// The meters' records: fixed size, owned by the caller, filled by one command each.
// Decoded records hold host values; byte images hold the meter's registers as received
// (high byte first) for the panel that decodes or builds them. The register numbers below
// are the Zorvek1's; the Zorvek3 fills the same layouts from its own map.
#pragma once

#include <cstdint>

// Input registers 6 to 65, item k from registers 6+2k and 7+2k: V1, V2, V3, V12, V23, V31,
// IL1, IL2, IL3, IFN, P1, P2, P3, P123, Q1, Q2, Q3, Q123, S1, S2, S3, S123, PF1, PF2,
// PF3, PF, FR, VFMEDIA, VLMEDIA, IMEDIA.
inline constexpr int kItemsInstantaneos = 30;
struct DatosInstantaneos {
  float valor[kItemsInstantaneos];
};

// Holding registers 66 to 109: two groups of nine energy counters followed by two
// running times in seconds (items 9, 10, 20 and 21).
inline constexpr int kItemsEnergias = 22;
struct EnergiasTiempos {
  double valor[kItemsEnergias];
};

// Holding registers 110 to 129: two groups of a total followed by tariffs 1 to 4.
struct ContadoresTarifas {
  float valor[10];
};

// Holding registers 512 to 526, unscaled: the quality panel applies its divisors.
struct DatosCalidad {
  float valor[15];
};

// Holding registers 130 to 237.
struct ValoresMaxMin {
  float valor[54];
};

// Holding registers 238 to 281: groups of six at items 0, 8 and 16.
struct DatosMaximaDemanda {
  float valor[22];
};

// Holding registers 2072 to 2075 as 16-bit words; items 1 to 3 are the three settings.
struct ConfigMaximaDemanda {
  std::uint16_t palabra[4];
};

// Input registers 528 to 545, unscaled: THDV1, THDV2, THDV3, THDIL1, THDIL2, THDIL3, then
// four groups of three.
struct HarmonicosTHD {
  float valor[18];
};

// Six rows; elements 0 to 29 of row k from holding registers 546+30k to 575+30k. The rest of
// each row is never written.
inline constexpr int kFilasEspectro = 6;
inline constexpr int kArmonicosLeidos = 30;
struct EspectroFFT {
  float fila[kFilasEspectro][70];
};

// ---- byte images -----------------------------------------------------------------------

// DO1 (registers 2077-2085) at 0, DO2 (2086-2094) at 18, output states (293) at 36.
inline constexpr int kBytesConfigReles = 38;
struct ConfigReles {
  unsigned char bytes[kBytesConfigReles];
};

// Registers 2050 to 2071: password, identity, baud rate and parity, logger interval,
// wiring, transformer ratios, auxiliary-variable codes.
inline constexpr int kBytesConfiguracionBasica = 44;
struct ConfiguracionBasica {
  unsigned char bytes[kBytesConfiguracionBasica];
};

// Register 2050: the meter's user password, byte 0 x 256 + byte 1.
inline constexpr int kBytesPasswordUsuario = 2;
struct PasswordUsuario {
  unsigned char bytes[kBytesPasswordUsuario];
};

// Two texts of exactly 8 and 10 characters (registers 1792-1795, 1808-1812), not ended.
inline constexpr int kBytesVersionesFirmware = 18;
struct VersionesFirmware {
  unsigned char bytes[kBytesVersionesFirmware];
};

// The logger's clock (registers 288-291) and its recording interval (2053).
inline constexpr int kBytesConfigModuloXK1 = 10;
struct ConfigModuloXK1 {
  unsigned char bytes[kBytesConfigModuloXK1];
};

// One historic record: 38 registers of file 4.
inline constexpr int kRegistrosHistorico = 38;
inline constexpr int kBytesRegistroHistorico = 2 * kRegistrosHistorico;
struct RegistroHistorico {
  unsigned char bytes[kBytesRegistroHistorico];
};

// One load-curve record: a six-byte time stamp and five floats.
inline constexpr int kBytesRegistroCurvaCarga = 26;
struct RegistroCurvaCarga {
  unsigned char bytes[kBytesRegistroCurvaCarga];
};

// Register 1756: the records stored in the logger.
using NumRegistros = std::uint16_t;

// Input states as 0/1 (bits 0 and 1 of register 292) in bytes 0 and 1, the two pulse
// counters (294-297) in bytes 2-9, the two input modes (2076) in bytes 10-11.
inline constexpr int kBytesConfigEntradas = 12;
struct ConfigEntradas {
  unsigned char bytes[kBytesConfigEntradas];
};

// The Ethernet module's settings, registers 2095 to 2104, the IP address's octets first.
inline constexpr int kBytesConfigModuloXK11 = 20;
struct ConfigModuloXK11 {
  unsigned char bytes[kBytesConfigModuloXK11];
};

// Six events of 8 bytes (registers 1720-1743), register 1750, the stored-record count (1756).
inline constexpr int kBytesBloqueEventos = 52;
struct BloqueEventos {
  unsigned char bytes[kBytesBloqueEventos];
};

// The input/output view's block: a ConfigEntradas image followed by a ConfigReles image.
inline constexpr int kBytesBloqueModulos = kBytesConfigEntradas + kBytesConfigReles;
inline constexpr int kOffsetRelesEnBloqueModulos = kBytesConfigEntradas;
struct BloqueModulos {
  unsigned char bytes[kBytesBloqueModulos];
};

static_assert(sizeof(DatosInstantaneos) == 30 * sizeof(float));
static_assert(sizeof(ConfigReles) == 38 && sizeof(ConfiguracionBasica) == 44);
static_assert(sizeof(VersionesFirmware) == 18 && sizeof(ConfigModuloXK1) == 10);
static_assert(sizeof(RegistroHistorico) == 76 && sizeof(RegistroCurvaCarga) == 26);
static_assert(sizeof(ConfigEntradas) == 12 && sizeof(ConfigModuloXK11) == 20);
static_assert(sizeof(BloqueEventos) == 52 && sizeof(BloqueModulos) == 50);
