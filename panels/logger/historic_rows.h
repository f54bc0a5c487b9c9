// A historic record as its table row: 36 cells, the values scaled by the meter's two
// transformer ratios.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/ui/ui_table_rows.h"

inline constexpr int kColumnasHistorico = 36;
using FilaHistorico = std::array<UiCellValue, kColumnasHistorico>;

struct RatiosHistorico {
  float a;  // current transformers: bytes 20-23 over bytes 28-29 of the basic configuration
  float b;  // voltage transformers: bytes 24-27 over bytes 30-31
};

// From the 44 bytes of ConfiguracionBasica. A divisor of 0 gives an infinite or NaN ratio,
// which the table shows as it is and the export leaves empty.
RatiosHistorico Zorvek1_Ratios_Historico(const unsigned char *configuracionBasica);

// A decoded value as an unsigned 32-bit cell, truncated toward zero; none for a value no
// counter can hold (NaN, negative, from 2^32 up, infinite): its cell stays empty on screen
// and in the export, where 0 or 4294967295 would pass for a real count.
std::optional<std::uint32_t> Zorvek1_A_Sin_Signo32(float valor);

// The row of the 76-byte record.
FilaHistorico Zorvek1_Fila_Historico(const unsigned char *registro, RatiosHistorico ratios);
