// Register decodings on the meter's own worked examples, independent of any link.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "meters/common/big_endian.h"
#include "meters/common/decoders.h"

namespace {

using meter::Decodificacion;

// One single-register case: its two wire bytes, how they are read, the divisor applied after
// decoding, and the expected value.
struct CasoRegistro {
  const char *nombre;
  unsigned char bytes[2];
  Decodificacion decodificacion;
  double divisor;
  float esperado;
};

TEST(Zorvek1Decoders, OneRegisterItems) {
  // The same bytes give different values under each decoding. For example, 01 F4 is 500, and as
  // kS16 with divisor 100 it is 5.0.
  const CasoRegistro casos[] = {
      {"quality FF FF is signed", {0xFF, 0xFF}, Decodificacion::kS16, 1.0, -1.0f},
      {"distortion FF FF is unsigned", {0xFF, 0xFF}, Decodificacion::kU16, 1.0, 65535.0f},
      {"single distortion 01 F4 in hundredths", {0x01, 0xF4}, Decodificacion::kS16, 100.0, 5.0f},
      {"distortion block 01 F4 unscaled", {0x01, 0xF4}, Decodificacion::kU16, 1.0, 500.0f},
      {"80 00 unsigned", {0x80, 0x00}, Decodificacion::kU16, 1.0, 32768.0f},
      {"80 00 signed", {0x80, 0x00}, Decodificacion::kS16, 1.0, -32768.0f},
      {"quality -5", {0xFF, 0xFB}, Decodificacion::kS16, 1.0, -5.0f},
  };
  for (const CasoRegistro &c : casos) {
    float out = 0.0f;
    // A count of 1 consumes exactly the two bytes of one register.
    meter::Decodificar(c.bytes, 1, c.decodificacion, c.divisor, &out);
    EXPECT_FLOAT_EQ(out, c.esperado) << c.nombre;
  }
}

TEST(Zorvek1Decoders, TwoRegisterItemsAreHighWordFirst) {
  // The high word 00 00 comes first, then 0E 10, giving 0x00000E10 = 3600.
  const unsigned char horas[] = {0x00, 0x00, 0x0E, 0x10};
  EXPECT_EQ(meter_bytes::S32(horas), 3600);
  // The same bytes as a float are a tiny denormal, not 3600: running times are integers.
  EXPECT_LT(std::fabs(meter_bytes::Float(horas)), 1e-30f);

  // 0x43480000 is 200.0 as an IEEE single.
  const unsigned char doscientos[] = {0x43, 0x48, 0x00, 0x00};
  EXPECT_EQ(meter_bytes::Float(doscientos), 200.0f);

  // In two's complement, 0xFFFFFF88 is -120. U32 returns the same bits unsigned.
  const unsigned char negativo[] = {0xFF, 0xFF, 0xFF, 0x88};
  EXPECT_EQ(meter_bytes::S32(negativo), -120);
  EXPECT_EQ(meter_bytes::U32(negativo), 0xFFFFFF88u);

  // Several items in a row: each from its own four bytes.
  const unsigned char dos[] = {0x43, 0x66, 0x19, 0x9A, 0x42, 0x47, 0xEB, 0x85};
  float out[2] = {};
  // With kFloat and a count of 2, eight bytes are read, four per item, and each item is written to
  // its own slot in out.
  meter::Decodificar(dos, 2, Decodificacion::kFloat, 1.0, out);
  EXPECT_FLOAT_EQ(out[0], 230.1f);
  EXPECT_FLOAT_EQ(out[1], 49.98f);
}

TEST(Zorvek1Decoders, WritesRoundTrip) {
  unsigned char b[4] = {};
  // 100000 is 0x000186A0, written most significant byte first.
  meter_bytes::PutU32(b, 100000);
  EXPECT_EQ(std::vector<unsigned char>(b, b + 4),
            (std::vector<unsigned char>{0x00, 0x01, 0x86, 0xA0}));
  meter_bytes::PutFloat(b, -12.5f);
  EXPECT_EQ(meter_bytes::Float(b), -12.5f);
  // 200 is 0x00C8, high byte first.
  meter_bytes::PutU16(b, 200);
  EXPECT_EQ(b[0], 0x00);
  EXPECT_EQ(b[1], 0xC8);
}

}  // namespace
