/*
 * Builds the 11 cells of a load-curve record and turns a day and hour into that record's index
 * within its month.
 */
#include "panels/logger/load_curve_rows.h"

#include <cmath>

#include "meters/common/big_endian.h"

FilaCurvaCarga Zorvek1_Fila_Curva_Carga(const unsigned char *r) {
  FilaCurvaCarga fila;
  for (int k = 0; k < 6; ++k) fila[static_cast<std::size_t>(k)] = UiCellValue::Integer(r[k]);
  for (int k = 0; k < 5; ++k)
    fila[static_cast<std::size_t>(6 + k)] = UiCellValue::Double(meter_bytes::Float(r + 6 + 4 * k));
  return fila;
}

int Zorvek1_Indice_Curva_Carga(int dia, int hora, int periodo) {
  const double minutos = 60.0 * (24.0 * (dia - 1) + hora);
  // Day 2, hour 6 at 15 minutes: 60 × (24 + 6) = 1800 minutes, giving index 120.
  return static_cast<int>(std::trunc(minutos / periodo));
}
