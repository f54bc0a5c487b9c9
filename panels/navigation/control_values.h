// What a panel's controls hold, read back for a write to the meter.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/ui/ui.h"

// The control's value; 0 when the control cannot be read.
inline double Zorvek1_Valor(int panel, int control) {
  double v = 0.0;
  GetCtrlVal(panel, control, &v);
  return v;
}

// The control's value as an unsigned number of `bits` bits: a value outside that range
// (which the panel file's ranges already keep out) is clamped, never wrapped around.
inline std::uint32_t Zorvek1_Valor_Sin_Signo(int panel, int control, int bits) {
  const double maximo = std::ldexp(1.0, bits) - 1.0;
  const double v = std::round(Zorvek1_Valor(panel, control));
  return static_cast<std::uint32_t>(v < 0.0 ? 0.0 : (v > maximo ? maximo : v));
}

// The control's value as a signed 32-bit number, clamped in the same way.
inline std::int32_t Zorvek1_Valor_S32(int panel, int control) {
  const double v = std::round(Zorvek1_Valor(panel, control));
  if (v < -2147483648.0) return INT32_MIN;
  if (v > 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(v);
}
