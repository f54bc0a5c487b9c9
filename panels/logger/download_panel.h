// The openers of the two download panels share their first steps: the stored-record
// count, today's date in the date fields, the date captions.
#pragma once

#include <array>
#include <span>

struct CamposApertura {
  int numRegistros;                 // shows the stored-record count (0 when the read fails)
  std::array<int, 3> dias;          // take today's day
  std::array<int, 3> meses;         // today's month
  std::array<int, 3> anios;         // today's year; 0 for none
  std::array<int, 2> textosInicio;  // text 37, the start-date caption
  int textoFin;                     // text 39, the end-date caption
};

void Zorvek1_Preparar_Panel_Descarga(int panel, const CamposApertura &campos);

// Dims (or undims) every control of the list.
void Zorvek1_Atenuar_Campos(int panel, std::span<const int> controles, bool atenuar);
