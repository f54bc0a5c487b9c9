// The Zorvek1's register map: every block its commands read, and the registers they
// write. Function 3 reads holding registers, 4 input registers: two spaces, and where both
// have a register of one number they hold different things (input 66 is the virtual
// meter's first energy, holding 66 the first energy counter). The settings written with
// function 16 are read back with function 4.
#pragma once

#include "meters/common/clear_codes.h"
#include "meters/common/register_block.h"

namespace zorvek1 {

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
inline constexpr Bloque kEnergias{kLeerHolding, 66, 44, kSilencio};
inline constexpr Bloque kTarifas{kLeerHolding, 110, 20, kSilencio};
inline constexpr Bloque kVirtualPotencias{kLeerInput, 26, 32, kMostrar};
inline constexpr Bloque kVirtualEnergias{kLeerInput, 66, 8, kMostrar};
inline constexpr Bloque kCostes{kLeerHolding, 336, 68, kSilencio};
inline constexpr Bloque kConfigCostes{kLeerHolding, 2080, 32, kSilencio};
inline constexpr Bloque kEmisionesCO2{kLeerHolding, 404, 68, kSilencio};
inline constexpr Bloque kConfigEmisionesCO2{kLeerHolding, 2112, 32, kSilencio};
inline constexpr Bloque kCalidad{kLeerHolding, 512, 15, kSilencio};
inline constexpr Bloque kMaxMin{kLeerHolding, 130, 108, kSilencio};
inline constexpr Bloque kMaximaDemanda{kLeerHolding, 238, 44, kSilencio};
inline constexpr Bloque kConfigMaximaDemanda{kLeerHolding, 2072, 4, kSilencio};
inline constexpr Bloque kHarmonicosTHD{kLeerInput, 528, 18, kSilencio};
inline constexpr Bloque kEspectro[] = {
    {kLeerHolding, 546, 30, kSilencio}, {kLeerHolding, 576, 30, kSilencio},
    {kLeerHolding, 606, 30, kSilencio}, {kLeerHolding, 636, 30, kSilencio},
    {kLeerHolding, 666, 30, kSilencio}, {kLeerHolding, 696, 30, kSilencio},
};
inline constexpr Bloque kModulosConectados{kLeerInput, 2048, 2, kMostrar};

// ---- configuration, modules, logger, events (byte images) ------------------------------
inline constexpr Tramo kConfigReles[] = {
    {{kLeerInput, 2077, 9, kMostrar}, 0},
    {{kLeerInput, 2086, 9, kMostrar}, 18},
    {{kLeerInput, 293, 1, kMostrar}, 36},
};
// The XK6 module's second block is read one register later than the relay block's.
inline constexpr Tramo kConfigModuloXK6X1[] = {
    {{kLeerInput, 2077, 9, kMostrar}, 0},
    {{kLeerInput, 2087, 9, kMostrar}, 18},
    {{kLeerInput, 293, 1, kMostrar}, 36},
};
inline constexpr Bloque kConfiguracionBasica{kLeerInput, 2050, 22, kMostrar};
inline constexpr Bloque kPasswordUsuario{kLeerInput, 2050, 1, kMostrar};
inline constexpr Tramo kVersionesFirmware[] = {
    {{kLeerInput, 1792, 4, kMostrar}, 0},
    {{kLeerInput, 1808, 5, kMostrar}, 8},
};
inline constexpr Tramo kConfigModuloXK1[] = {
    {{kLeerInput, 288, 4, kMostrar}, 0},
    {{kLeerInput, 2053, 1, kMostrar}, 8},
};
inline constexpr Bloque kNumRegistros{kLeerInput, 1756, 1, kMostrar};
inline constexpr Bloque kEstadoEntradas{kLeerInput, 292, 1, kMostrar};
inline constexpr Tramo kContadoresYModos[] = {
    {{kLeerInput, 294, 4, kMostrar}, 2},
    {{kLeerHolding, 2076, 1, kMostrar}, 10},  // function 3, unlike the other two reads
};
inline constexpr Bloque kConfigModuloXK11{kLeerInput, 2095, 10, kMostrar};
inline constexpr Tramo kEventos[] = {
    {{kLeerInput, 1720, 24, kMostrar}, 0},
    {{kLeerInput, 1750, 1, kMostrar}, 48},
    {{kLeerInput, 1756, 1, kMostrar}, 50},
};

// ---- writes ----------------------------------------------------------------------------
using meter::Escritura;
inline constexpr Escritura kModoDO1{2077, 1};
inline constexpr Escritura kModoDO2{2086, 1};
inline constexpr Escritura kConfigPLCBR{2052, 2};
inline constexpr Escritura kConfigIdBaudPar{2054, 2};
inline constexpr Escritura kConfigWiring{2058, 1};
inline constexpr Escritura kConfigEscalas{2060, 6};
inline constexpr Escritura kConfigVarAux{2066, 6};
inline constexpr Escritura kFechaHora{496, 3};
inline constexpr Escritura kModosEntradas{2076, 1};
inline constexpr Escritura kEscrituraXK11{2095, 10};
// The three maximum-demand settings, written where kConfigMaximaDemanda reads them.
inline constexpr Escritura kAjustesMaximaDemanda{2073, 3};

// Coils of the two relay outputs.
inline constexpr int kBobinaDO1 = 0;
inline constexpr int kBobinaDO2 = 1;

// ---- maker's functions -----------------------------------------------------------------
inline constexpr int kFicheroRegistrador = 4;

using meter::kBorrarCuentaHoras;
using meter::kBorrarEnergia;
using meter::kBorrarMaxDemanda;
using meter::kBorrarMaxMin;
using meter::kBorrarPulsos;
using meter::kBorrarRegistrador;

}  // namespace zorvek1
