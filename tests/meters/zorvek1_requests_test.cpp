// What the commands put on the wire: the requests a scripted peer receives, for the
// commands whose arguments reach the frame in a way of their own.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "meters/zorvek1/commands/zorvek1_commands.h"
#include "tests/meters/zorvek1_scripted_peer.h"

namespace {

using namespace zorvek1_test;

// Records every request in order and answers each one with a proper reply.
class PeticionesZorvek1 : public EnlaceGuionado {
 protected:
  void SetUp() override {
    Conectar([this](const Bytes &p) {
      recibidas_.push_back(p);
      // A function 20 request gets a reply of reference type 6. Response length is data + 2, and
      // sub-response length is data + 1.
      if (p[1] == 0x14) {  // a file record of the requested size, or of 13 registers
        // When the low byte of the record number is 11, the length field carries an index, for
        // example 300, not a size. Those replies get 13 registers, 26 bytes.
        const int largo = p[7] == 0x0B ? 26 : 2 * meter_bytes::U16(p.data() + 8);
        Bytes r{p[0], 0x14, static_cast<unsigned char>(largo + 2),
                static_cast<unsigned char>(largo + 1), 6};
        // The data bytes are 0x5A throughout.
        r.resize(r.size() + static_cast<std::size_t>(largo), 0x5A);
        return r;
      }
      // A function 5 request is echoed as its first six bytes.
      if (p[1] == 0x05) return Bytes(p.begin(), p.begin() + 6);
      // Register 292 returns 0x0003 for the input-states test below. Every other register returns
      // Patron.
      return Lectura(p, [](int r) { return r == 292 ? std::uint16_t{0x0003} : Patron(r); });
    });
  }
  std::vector<Bytes> recibidas_;
};

TEST_F(PeticionesZorvek1, ArgumentsReachTheirFields) {
  struct Caso {
    const char *nombre;
    std::function<int()> comando;
    std::vector<Bytes> peticiones;
  };
  // 252 bytes hold 126 registers, the longest record accepted.
  unsigned char buffer[2 * 126];
  // In the frames, 38 appears as 0x0026, 300 as 0x012C, and an "on" coil as FF 00.
  const Caso casos[] = {
      {"DO1 with 0x100: only the low byte counts",
       [&] { return Ejecutar(Quorin_Zorvek1_Cambia_Estado_DO1, 0x100); },
       {{1, 0x05, 0x00, 0x00, 0x00, 0x00}}},
      {"DO1 on",
       [&] { return Ejecutar(Quorin_Zorvek1_Cambia_Estado_DO1, 1); },
       {{1, 0x05, 0x00, 0x00, 0xFF, 0x00}}},
      {"DO2 on",
       [&] { return Ejecutar(Quorin_Zorvek1_Cambia_Estado_DO2, 0xFF); },
       {{1, 0x05, 0x00, 0x01, 0xFF, 0x00}}},
      {"historic record 5 of 38 registers",
       [&] { return Ejecutar(Quorin_Zorvek1_LecturaHistoricosXK1, buffer, 5, 38); },
       {{1, 0x14, 0x07, 0x06, 0x00, 0x04, 0x00, 0x05, 0x00, 0x26}}},
      {"load curve month 11 index 300",
       [&] { return Ejecutar(Quorin_Zorvek1_LecturaCurvaCarga, buffer, 11, 300); },
       {{1, 0x14, 0x07, 0x06, 0x00, 0x04, 0x00, 0x0B, 0x01, 0x2C}}},
      {"inputs: two input-register reads, then the modes as a holding register",
       [&] { return Ejecutar(Quorin_Zorvek1_LeerConfigEntradas, buffer); },
       {{1, 4, 0x01, 0x24, 0, 1}, {1, 4, 0x01, 0x26, 0, 4}, {1, 3, 0x08, 0x1C, 0, 1}}},
      {"relays: DO1, DO2, the states",
       [&] { return Ejecutar(Quorin_Zorvek1_LeerConfigRelesZorvek1, buffer); },
       {{1, 4, 0x08, 0x1D, 0, 9}, {1, 4, 0x08, 0x26, 0, 9}, {1, 4, 0x01, 0x25, 0, 1}}},
      {"the XK6 module's second block one register later",
       [&] { return Ejecutar(Quorin_Zorvek1_LeerConfigModuloXK6_DO_X1, buffer); },
       {{1, 4, 0x08, 0x1D, 0, 9}, {1, 4, 0x08, 0x27, 0, 9}, {1, 4, 0x01, 0x25, 0, 1}}},
  };
  // The whole list of requests is compared, so both their order and their number must match.
  for (const Caso &c : casos) {
    recibidas_.clear();
    EXPECT_EQ(c.comando(), 1) << c.nombre;
    EXPECT_EQ(recibidas_, c.peticiones) << c.nombre;
  }
}

TEST_F(PeticionesZorvek1, IdentityIsSentAsItsLowByte) {
  // 0x105 should reach the frame as address 5.
  Identidad = 0x105;
  DatosInstantaneos datos;
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LeerDatosInstantaneos, &datos), 1);
  ASSERT_EQ(recibidas_.size(), 1u);
  // A read of 60 input registers starting at 6.
  EXPECT_EQ(recibidas_[0], (Bytes{5, 4, 0, 6, 0, 60}));
}

TEST_F(PeticionesZorvek1, InputStatesAreTheLowTwoBits) {
  unsigned char entradas[kBytesConfigEntradas] = {};
  // 0x0003 sets bits 0 and 1, so both input states are 1.
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerConfigEntradas, entradas), 1);  // register 292: 0x0003
  EXPECT_EQ(entradas[0], 1);
  EXPECT_EQ(entradas[1], 1);
  // The 2-register input read at 0x126 = 294 fills bytes 2 to 9. Bytes 10 and 11 hold holding
  // register 2076 = 0x81C.
  EXPECT_EQ(meter_bytes::U16(entradas + 2), Patron(294));
  EXPECT_EQ(meter_bytes::U16(entradas + 10), Patron(2076));

  unsigned char reles[kBytesConfigReles] = {};
  // Register 293 is the third request here, read as 0x4100 + 0x125.
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerConfigModuloXK6_DO_X1, reles), 1);
  // Register 293 holds 0x4225 here: bits 2 and 3 of its low byte are 1 and 0.
  EXPECT_EQ(reles[36], 1);
  EXPECT_EQ(reles[37], 0);
}

TEST_F(PeticionesZorvek1, HistoricRecordLongerThanOneReplyIsRefusedUnsent) {
  unsigned char registro[2 * 127] = {};
  // 127 and 200 exceed one reply, and 0 and -1 are refused too. None of the four may send a
  // request.
  for (int largo : {127, 200, 0, -1}) {
    EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LecturaHistoricosXK1, registro, 1, largo), -1) << largo;
  }
  EXPECT_TRUE(recibidas_.empty());
  // 126 registers is 252 bytes, so the last data byte lands at index 251.
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LecturaHistoricosXK1, registro, 1, 126), 1);
  EXPECT_EQ(registro[251], 0x5A);
  // Byte 252 keeps its zero, so the copy stops at the record's length.
  EXPECT_EQ(registro[252], 0) << "nothing past the record";
}

TEST_F(PeticionesZorvek1, BasicConfigurationWriteSendsNothingAndSaysSo) {
  // The command returns -1 and puts no request on the wire.
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_EscribirConfiguracionBasica), -1);
  EXPECT_TRUE(recibidas_.empty());
}

}  // namespace
