// The 4-byte number format of the meter's microcontroller: b0 sign (odd is negative),
// b1 b2 an unsigned 16-bit mantissa (low byte first) read as a fraction of 65536, b3 a
// signed power of two.
#pragma once

double Quorin_GEN_convierte_float_micro(const unsigned char *bytes);
