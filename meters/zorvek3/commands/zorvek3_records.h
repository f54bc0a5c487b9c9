// The Zorvek3's own records, where its blocks have no Zorvek1 layout. Where they have one
// (instantaneous values, energies, quality, maximum and minimum, maximum demand and its
// settings, distortion, spectrum, relays, basic configuration, password, logger module,
// historic record), the Zorvek3 commands fill the shared record. Each command takes its
// own record type, so a record of the other model's size cannot reach it.
#pragma once

#include "meters/common/meter_records.h"

// Holding registers 110 to 177, 34 floats in register order (the Zorvek1 reads ten).
inline constexpr int kItemsTarifasZorvek3 = 34;
struct ContadoresTarifasZorvek3 {
  float valor[kItemsTarifasZorvek3];
};

// The raw image of input registers 1888 to 1927.
inline constexpr int kBytesVersionesFirmwareZorvek3 = 80;
struct VersionesFirmwareZorvek3 {
  unsigned char bytes[kBytesVersionesFirmwareZorvek3];
};

// ---- expansion modules (byte images, high byte of each register first) -----------------

// XK2 and XK3: the two value registers of the slot.
struct ModuloXK2 {
  unsigned char bytes[4];
};
struct ModuloXK3 {
  unsigned char bytes[4];
};
// XK4: 0-1 the setup register, 2-5 the value registers.
struct ModuloXK4 {
  unsigned char bytes[6];
};
// XK5: 0-31 the sixteen setup registers, 32-35 the value registers.
struct ModuloXK5 {
  unsigned char bytes[36];
};
// XK6 inputs: 0 and 1 the states of inputs 1 and 2 (0 or 1), 2-9 the two 32-bit pulse
// counters, 10-11 the input-setup register.
struct EntradasXK6 {
  unsigned char bytes[12];
};
// XK6 outputs: 0-17 the DO1 image, 18-35 the DO2 image, 36 and 37 the states of DO1 and DO2.
struct SalidasXK6 {
  unsigned char bytes[38];
};
// XK7: 0-3 the states of inputs 1 to 4, 4-19 four 32-bit pulse counters, 20-23 the two
// input-setup registers.
struct ModuloXK7 {
  unsigned char bytes[24];
};
// XK9: 0 the input's state, 1 its setting (the high byte of its setup register).
struct ModuloXK9 {
  unsigned char bytes[2];
};
// XK10: input register 2355.
struct ModuloXK10 {
  unsigned char bytes[2];
};
// XK11, the Ethernet module: input registers 2342 to 2354; bytes 0-19 are the ten
// registers its writer sends. Larger than the Zorvek1's ConfigModuloXK11 (20 bytes).
inline constexpr int kBytesModuloXK11Zorvek3 = 26;
struct ModuloXK11Zorvek3 {
  unsigned char bytes[kBytesModuloXK11Zorvek3];
};
// XK12: input registers 2355 to 2439.
struct ModuloXK12 {
  unsigned char bytes[170];
};
// XK13, the GPRS module: 0-39 input registers 2440-2459, 40-259 input registers 2460-2569.
struct ModuloXK13 {
  unsigned char bytes[260];
};

static_assert(sizeof(ContadoresTarifasZorvek3) == 34 * sizeof(float));
static_assert(sizeof(ModuloXK5) == 36 && sizeof(SalidasXK6) == 38 && sizeof(ModuloXK7) == 24);
static_assert(sizeof(ModuloXK11Zorvek3) == 26 && sizeof(ModuloXK13) == 260);
