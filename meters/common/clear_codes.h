// Clear codes of the maker's command 14, the same in both meter models (code 4 is not used).
#pragma once

namespace meter {

inline constexpr int kBorrarEnergia = 1;
inline constexpr int kBorrarMaxDemanda = 2;
inline constexpr int kBorrarMaxMin = 3;
inline constexpr int kBorrarPulsos = 5;
inline constexpr int kBorrarCuentaHoras = 6;
inline constexpr int kBorrarRegistrador = 7;

}  // namespace meter
