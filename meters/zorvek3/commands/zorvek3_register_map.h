// The Zorvek3 base meter's register map: every block its commands read and the registers
// they write. Function 3 reads holding registers, 4 input registers. Where a block has a
// Zorvek1 twin the difference is in the numbers here: maximum and minimum from 178,
// maximum demand from 286 and its settings from 2224, a spectrum row of 62 harmonics,
// relay images from 2252 with their states in 1287, the logger's clock from 496, the
// firmware image from 1888, and the settings write from 2051 (three registers).
#pragma once

#include "meters/common/register_block.h"

namespace zorvek3 {

using meter::Bloque;
using meter::kLeerHolding;
using meter::kLeerInput;
using meter::kMostrar;
using meter::kSilencio;
using meter::Tramo;

// ---- measurements ----------------------------------------------------------------------
inline constexpr Bloque kInstantaneos{kLeerInput, 6, 60, kMostrar};
inline constexpr int kPrimerInstantaneo = 6;  // single value k at 6 + 2k, two registers
inline constexpr int kPrimerTHD = 528;        // single distortion k at 528 + k, one register
inline constexpr Bloque kVirtualPotencias{kLeerInput, 26, 32, kMostrar};
inline constexpr Bloque kVirtualEnergias{kLeerInput, 66, 8, kMostrar};
inline constexpr Bloque kHarmonicosTHD{kLeerInput, 528, 18, kSilencio};
inline constexpr Bloque kModulosConectados{kLeerInput, 2048, 2, kMostrar};

inline constexpr Bloque kEnergias{kLeerHolding, 66, 44, kSilencio};
inline constexpr Bloque kTarifas{kLeerHolding, 110, 68, kSilencio};
inline constexpr Bloque kCostes{kLeerHolding, 336, 68, kSilencio};
inline constexpr Bloque kEmisionesCO2{kLeerHolding, 404, 68, kSilencio};
inline constexpr Bloque kConfigCostes{kLeerHolding, 2080, 32, kSilencio};
inline constexpr Bloque kConfigEmisionesCO2{kLeerHolding, 2112, 32, kSilencio};
inline constexpr Bloque kCalidad{kLeerHolding, 512, 15, kSilencio};
inline constexpr Bloque kMaxMin{kLeerHolding, 178, 108, kSilencio};
inline constexpr Bloque kMaximaDemanda{kLeerHolding, 286, 44, kSilencio};
inline constexpr Bloque kConfigMaximaDemanda{kLeerHolding, 2224, 4, kSilencio};
// Rows of 62 harmonics; elements 62 to 69 of each row are never written.
inline constexpr Bloque kEspectro[] = {
    {kLeerHolding, 546, 62, kSilencio}, {kLeerHolding, 608, 62, kSilencio},
    {kLeerHolding, 670, 62, kSilencio}, {kLeerHolding, 732, 62, kSilencio},
    {kLeerHolding, 794, 62, kSilencio}, {kLeerHolding, 856, 62, kSilencio},
};

// ---- relays, configuration, firmware, logger (byte images) -----------------------------
inline constexpr Tramo kConfigReles[] = {
    {{kLeerInput, 2252, 18, kMostrar}, 0},  // DO1 image 2252-2260, DO2 image 2261-2269
    {{kLeerInput, 1287, 1, kMostrar}, 36},  // output states
};
inline constexpr Bloque kConfiguracionBasica{kLeerInput, 2050, 22, kMostrar};
inline constexpr Bloque kPasswordUsuario{kLeerInput, 2050, 1, kMostrar};
inline constexpr Bloque kVersionesFirmware{kLeerInput, 1888, 40, kMostrar};
inline constexpr Tramo kConfigModuloXK1[] = {
    {{kLeerInput, 496, 4, kMostrar}, 0},
    {{kLeerInput, 2053, 1, kMostrar}, 8},
};

// ---- writes ----------------------------------------------------------------------------
using meter::Escritura;
inline constexpr Escritura kModoDO1{2252, 1};
inline constexpr Escritura kModoDO2{2261, 1};
inline constexpr Escritura kConfigPLCBR{2051, 3};  // bytes 2-7 of the configuration image
inline constexpr Escritura kConfigEscalas{2060, 6};
inline constexpr Escritura kConfigWiring{2058, 1};
inline constexpr Escritura kConfigVarAux{2066, 6};
inline constexpr Escritura kConfigIdBaudPar{2054, 2};
inline constexpr Escritura kFechaHora{496, 3};

// Coils of the base meter's two outputs; the modules' outputs are coils 2 to 9.
inline constexpr int kBobinaDO1 = 0;
inline constexpr int kBobinaDO2 = 1;

}  // namespace zorvek3
