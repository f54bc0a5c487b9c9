// A register map is written as data: each reading is a block (function, first register,
// count, whether link errors are shown), and a byte image is a list of blocks, each
// copied to its own offset of the image.
#pragma once

#include <cstdint>

namespace meter {

inline constexpr unsigned char kLeerHolding = 3;
inline constexpr unsigned char kLeerInput = 4;

// Polling panels read silently, so a meter that stops answering does not raise a popup
// every tick; everything else passes link errors on.
inline constexpr unsigned char kSilencio = 0;
inline constexpr unsigned char kMostrar = 1;

// A reply carries its data length in one byte and the standard caps reads at 125
// registers; the largest read of either meter model is 108.
inline constexpr int kMaxRegistrosLectura = 125;

struct Bloque {
  unsigned char funcion;
  std::uint16_t primero;
  std::uint8_t cuenta;
  unsigned char mostrar;

  constexpr int Bytes() const { return 2 * cuenta; }
};

// Registers a command writes with function 16.
struct Escritura {
  int primero;
  int cuenta;
};

// One block of a byte image: its data bytes land at `desplazamiento`.
struct Tramo {
  Bloque bloque;
  int desplazamiento;
};

}  // namespace meter
