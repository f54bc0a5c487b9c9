// Where the Zorvek3's expansion modules live. Modules XK2 to XK9 sit in slot n = 1 to 4
// (X1 to X4): each slot area starts at its base plus the step times (n - 1). The states
// of every slot share two input registers: the inputs take bits 4(n-1) to 4(n-1)+3 of
// 1286, the outputs bits 2n and 2n+1 of 1287, switched by coils 2n and 2n+1 (coils 0 and
// 1 are the base meter's own outputs). Bit b is bit b of the 16-bit value, so bits 0-7
// travel in the second data byte.
#pragma once

#include <cstdint>

#include "meters/common/register_block.h"

namespace zorvek3 {

inline constexpr int kRanuras = 4;

struct AreaRanura {
  unsigned char funcion;  // how it is read
  int base;               // first register in slot X1
  int paso;               // registers between one slot's area and the next
  int cuenta;             // registers of one slot's area
};

inline constexpr AreaRanura kValorXK5{meter::kLeerInput, 1288, 2, 2};
inline constexpr AreaRanura kValorXK2{meter::kLeerInput, 1296, 2, 2};
inline constexpr AreaRanura kValorXK3{meter::kLeerInput, 1304, 2, 2};
inline constexpr AreaRanura kValorXK4{meter::kLeerInput, 1312, 2, 2};
inline constexpr AreaRanura kContadoresXK6{meter::kLeerInput, 1320, 8, 4};  // two inputs
inline constexpr AreaRanura kContadoresXK7{meter::kLeerInput, 1320, 8, 8};  // four inputs
inline constexpr AreaRanura kAjusteXK5{meter::kLeerInput, 2144, 16, 16};
// The input setup is read with function 3: one register for XK6 and XK9, two for XK7.
inline constexpr AreaRanura kAjusteEntradasXK6{meter::kLeerHolding, 2236, 2, 1};
inline constexpr AreaRanura kAjusteEntradasXK7{meter::kLeerHolding, 2236, 2, 2};
inline constexpr AreaRanura kAjusteXK4{meter::kLeerInput, 2248, 1, 1};
// DO1 image (9 registers) then DO2 image (9): the outputs of XK6 and XK8.
inline constexpr AreaRanura kAjusteSalidas{meter::kLeerInput, 2270, 18, 18};

inline constexpr int kEstadosEntradas = 1286;
inline constexpr int kEstadosSalidas = 1287;

constexpr int Primero(AreaRanura a, int ranura) { return a.base + a.paso * (ranura - 1); }

constexpr meter::Bloque EnRanura(AreaRanura a, int ranura) {
  return {a.funcion, static_cast<std::uint16_t>(Primero(a, ranura)),
          static_cast<std::uint8_t>(a.cuenta), meter::kMostrar};
}

constexpr int PrimerBitEntradas(int ranura) { return 4 * (ranura - 1); }
constexpr int PrimerBitSalidas(int ranura) { return 2 * ranura; }
constexpr int BobinaDO1(int ranura) { return 2 * ranura; }
constexpr int BobinaDO2(int ranura) { return 2 * ranura + 1; }

// Modules without a slot.
inline constexpr meter::Bloque kLecturaXK10{meter::kLeerInput, 2355, 1, meter::kMostrar};
inline constexpr meter::Bloque kLecturaXK11{meter::kLeerInput, 2342, 13, meter::kMostrar};
inline constexpr meter::Bloque kLecturaXK12{meter::kLeerInput, 2355, 85, meter::kMostrar};
// 110 registers in one read (220 data bytes), the largest of the Zorvek3's reads.
inline constexpr meter::Tramo kLecturaXK13[] = {
    {{meter::kLeerInput, 2440, 20, meter::kMostrar}, 0},
    {{meter::kLeerInput, 2460, 110, meter::kMostrar}, 40},
};

inline constexpr meter::Escritura kEscrituraXK11{2342, 10};
inline constexpr meter::Escritura kEscrituraXK12_1{2355, 34};
inline constexpr meter::Escritura kEscrituraXK12_2{2392, 48};  // 2389-2391 are not written
inline constexpr meter::Escritura kEscrituraXK13_1{2440, 72};
inline constexpr meter::Escritura kEscrituraXK13_2{2512, 58};

}  // namespace zorvek3
