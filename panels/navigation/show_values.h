// How a refresh puts a record's values into the panel's controls: one control per item,
// a control number 0 for an item the panel does not show, each value divided by its
// item's divisor (meter units to the units shown).
#pragma once

#include <array>
#include <cstddef>

#include "platform/ui/ui.h"

template <typename T, std::size_t N>
void Zorvek1_Mostrar_Valores(int panel, const std::array<int, N> &controles, const T (&valores)[N],
                             const std::array<double, N> &divisores) {
  for (std::size_t k = 0; k < N; ++k)
    if (controles[k] != 0)
      SetCtrlVal(panel, controles[k], static_cast<double>(valores[k]) / divisores[k]);
}

template <typename T, std::size_t N>
void Zorvek1_Mostrar_Valores(int panel, const std::array<int, N> &controles,
                             const T (&valores)[N]) {
  for (std::size_t k = 0; k < N; ++k)
    if (controles[k] != 0) SetCtrlVal(panel, controles[k], static_cast<double>(valores[k]));
}
