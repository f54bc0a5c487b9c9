// Today's date as the dd-mm-yyyy text of log lines and download file names.
#pragma once

// Ten characters and the NUL: day at position 0, month at 3, year at 6.
inline constexpr int kDateTextSize = 11;

// out must hold kDateTextSize bytes.
void Quorin_Trae_Fecha_dd_mm_aaaa(char *out);
