// A load-curve record as its table row, and how the logger addresses its records: by
// month and by the whole recording intervals since the month's start.
#pragma once

#include <array>

#include "platform/ui/ui_table_rows.h"

inline constexpr int kColumnasCurvaCarga = 11;
using FilaCurvaCarga = std::array<UiCellValue, kColumnasCurvaCarga>;

// The minutes of a 31-day month: a month holds at most this over the interval records.
inline constexpr int kMinutosMes = 31 * 24 * 60;
// The index travels in a 16-bit field of the request.
inline constexpr int kIndiceMaximo = 65535;

// The 26-byte record: six time-stamp bytes, then five singles, unscaled.
FilaCurvaCarga Zorvek1_Fila_Curva_Carga(const unsigned char *registro);

// Index of day `dia`, hour `hora` of a month with interval `periodo` minutes (> 0).
int Zorvek1_Indice_Curva_Carga(int dia, int hora, int periodo);
