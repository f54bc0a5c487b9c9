/*
 * Turns a 76-byte historic record into its 36 cells. Six time-stamp cells come from bytes 0 to 5,
 * and six groups of big-endian values follow, each with its own scaling by the two ratios. The
 * group table is walked in order with a running cell index: 6 + 6 + 3 + 3 + 7 + 5 + 6 gives the 36
 * cells.
 */
#include "panels/logger/historic_rows.h"

#include <cmath>

#include "meters/common/big_endian.h"

namespace {

using meter_bytes::S32;
using meter_bytes::U16;

// One group of consecutive values of the record and how its cells are worked out.
enum class Escala { kA10, kB100, kAB100, k100, kEntero32AB, kTalCual };
struct Grupo {
  int byte;     // first byte of the group
  int valores;  // values in it
  Escala escala;
};
// The groups lie end to end. 6 + 6×2 = 18, 18 + 3×2 = 24, 24 + 3×2 = 30, 30 + 7×2 = 44, 44 + 5×4 =
// 64, and 64 + 6×2 = 76, the record's length.
constexpr Grupo kGrupos[] = {
    {6, 6, Escala::kA10},  {18, 3, Escala::kB100},       {24, 3, Escala::kAB100},
    {30, 7, Escala::k100}, {44, 5, Escala::kEntero32AB}, {64, 6, Escala::kTalCual},
};

float Cociente(std::int32_t numerador, std::uint16_t denominador) {
  return static_cast<float>(numerador) / static_cast<float>(denominador);
}

}  // namespace

RatiosHistorico Zorvek1_Ratios_Historico(const unsigned char *c) {
  return {Cociente(S32(c + 20), U16(c + 28)), Cociente(S32(c + 24), U16(c + 30))};
}

std::optional<std::uint32_t> Zorvek1_A_Sin_Signo32(float valor) {
  // The negated test also refuses NaN, because every comparison with NaN is false. 4294967296.0f
  // is 2^32 exactly.
  if (!(valor >= 0.0f && valor < 4294967296.0f)) return std::nullopt;
  return static_cast<std::uint32_t>(valor);
}

FilaHistorico Zorvek1_Fila_Historico(const unsigned char *r, RatiosHistorico ratios) {
  FilaHistorico fila;
  for (int k = 0; k < 6; ++k) fila[static_cast<std::size_t>(k)] = UiCellValue::Integer(r[k]);
  // The ratios are widened to double, so every product below is worked out in double.
  const double a = ratios.a, b = ratios.b;
  std::size_t celda = 6;
  for (const Grupo &g : kGrupos) {
    // Only the 32-bit counter group takes 4 bytes a value; all the others take 2.
    const int ancho = g.escala == Escala::kEntero32AB ? 4 : 2;
    for (int n = 0; n < g.valores; ++n, ++celda) {
      const unsigned char *p = r + g.byte + ancho * n;
      // Read as 16 bits for every group, though the counter case reads its own 32-bit value
      // instead.
      const double v = U16(p);
      switch (g.escala) {
        case Escala::kA10:
          // A raw 2305 with a = 40 gives 2305 × 40 / 10 = 9220.
          fila[celda] = UiCellValue::Double(v * a / 10.0);
          break;
        case Escala::kB100:
          fila[celda] = UiCellValue::Double(v * b / 100.0);
          break;
        case Escala::kAB100:
          fila[celda] = UiCellValue::Double(v * a * b / 100.0);
          break;
        case Escala::k100:
          fila[celda] = UiCellValue::Double(v / 100.0);
          break;
        case Escala::kTalCual:
          fila[celda] = UiCellValue::Double(v);
          break;
        case Escala::kEntero32AB: {
          // Through single precision, as the meter's own software shows these counters.
          const float s = static_cast<float>(S32(p));
          // A raw 150000 with a = 40 and b = 1 gives 150000 × 40 / 100 = 60000, rounded to single
          // precision before it is truncated to an unsigned cell.
          const auto producto = static_cast<float>(static_cast<double>(s) * a * b / 100.0);
          const std::optional<std::uint32_t> contador = Zorvek1_A_Sin_Signo32(producto);
          fila[celda] = contador ? UiCellValue::Unsigned(*contador) : UiCellValue{};
          break;
        }
      }
    }
  }
  return fila;
}
