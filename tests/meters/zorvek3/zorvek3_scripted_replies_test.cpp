// The Zorvek3 commands on a scripted peer: requests checked byte for byte, meters that fail
// half-way through a command of several reads, and replies that pass the link's checks
// but do not answer the request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "meters/common/big_endian.h"
#include "meters/zorvek3/commands/zorvek3_commands.h"
#include "tests/meters/zorvek1_scripted_peer.h"

namespace {

using namespace zorvek1_test;
using RespuestasZorvek3 = EnlaceGuionado;

// The peer answers by the request's second byte. 0x14 gets header bytes 78, 77 and 6 followed by
// 76 bytes of 0x5A. 0x0E gets an echo of its first 8 bytes, 0x05 and 0x10 an echo of their first
// 6, and any other request a read filled with Patron. The five requests are then checked byte for
// byte, and the record must hold only 0x5A, so all 76 data bytes were copied.
TEST_F(RespuestasZorvek3, RequestsCarryTheZorvek3Registers) {
  std::vector<Bytes> seen;
  Conectar([&](const Bytes &p) {
    seen.push_back(p);
    if (p[1] == 0x14) {
      Bytes r{p[0], 0x14, 2 * 38 + 2, 2 * 38 + 1, 6};
      r.resize(r.size() + 2 * 38, 0x5A);
      return r;
    }
    if (p[1] == 0x0E) return Bytes(p.begin(), p.begin() + 8);
    if (p[1] == 0x05 || p[1] == 0x10) return Bytes(p.begin(), p.begin() + 6);
    return Lectura(p, Patron);
  });
  ConfigMaximaDemanda demand{};
  EXPECT_EQ(Ejecutar(Quorin_Zorvek3_LeerConfigMaximaDemanda, &demand), 1);
  unsigned char record[kBytesRegistroHistorico];
  EXPECT_EQ(Ejecutar(Quorin_Zorvek3_LecturaHistoricosXK1, record, 4, 1, 38), 1);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek3_XK1BorrarRegistros, 0x1A2B), 1);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek3_Cambia_Estado_DO1_X1, 1), 1);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek3_Cambia_Estado_DO2_X3, 0), 1);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], (Bytes{1, 3, 0x08, 0xB0, 0x00, 0x04}));
  // The arguments 4, 1 and 38 travel as big-endian words: 00 04, 00 01, 00 26.
  EXPECT_EQ(seen[1], (Bytes{1, 0x14, 7, 6, 0x00, 0x04, 0x00, 0x01, 0x00, 0x26}));
  // The argument 0x1A2B is sent high byte first, between fixed bytes.
  EXPECT_EQ(seen[2], (Bytes{1, 0x0E, 0xAA, 0xCC, 0x1A, 0x2B, 0x07, 0xFF}));
  // A state of 1 is sent as FF 00, and a state of 0, on the next line, as 00 00.
  EXPECT_EQ(seen[3], (Bytes{1, 5, 0x00, 0x02, 0xFF, 0x00})) << "slot X1's DO1 is coil 2";
  EXPECT_EQ(seen[4], (Bytes{1, 5, 0x00, 0x07, 0x00, 0x00})) << "slot X3's DO2 is coil 7";
  EXPECT_TRUE(
      std::all_of(record, record + sizeof record, [](unsigned char b) { return b == 0x5A; }));
}

// Reads of 62 registers start at 546, 608, 670 and 732, so the fourth read is the one that fails.
// Rows start at -1. Rows 0 to 2 must hold Patron of their 62 registers, while element 62 and rows
// 3 to 5 must keep -1, and no request may follow the refused one.
TEST_F(RespuestasZorvek3, FourthSpectrumReadFailing) {
  Conectar([](const Bytes &p) { return Primero(p) == 732 ? Excepcion(p) : Lectura(p, Patron); });
  EspectroFFT spectrum;
  for (auto &row : spectrum.fila) std::fill(std::begin(row), std::end(row), -1.0f);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek3_LeerFFT, &spectrum), -1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(spectrum.fila[k][0], Patron(546 + 62 * k)) << "row " << k;
    EXPECT_EQ(spectrum.fila[k][61], Patron(607 + 62 * k)) << "row " << k;
    EXPECT_EQ(spectrum.fila[k][62], -1.0f) << "elements past 61 are never written";
  }
  for (int k = 3; k < 6; ++k) EXPECT_EQ(spectrum.fila[k][0], -1.0f) << "row " << k;
  EXPECT_EQ(peer_->Peticiones(), 4) << "no read after the failed one";
}

// Each case fails one read after earlier ones succeeded. The bytes before `filled` must be written
// and the rest of the `size` bytes left untouched. TearDown is called by hand at the end of each
// case, before the next Conectar.
TEST_F(RespuestasZorvek3, SecondReadFailingKeepsTheFirstsBytes) {
  struct Case {
    const char *name;
    int failing;  // first register of the read that fails
    std::function<int(unsigned char *)> run;
    int filled;  // bytes the reads before it fill
    int size;
  };
  const Case cases[] = {
      {"relays, output states", 1287,
       [&](unsigned char *b) {
         return Ejecutar(Quorin_Zorvek3_LeerConfigRelesZorvek3, reinterpret_cast<ConfigReles *>(b));
       },
       36, 38},
      {"XK7 in X2, counters", 1328,
       [&](unsigned char *b) {
         return Ejecutar(Quorin_Zorvek3_LeerConfigModuloXK7_X2, reinterpret_cast<ModuloXK7 *>(b));
       },
       4, 24},
      {"XK13, second block", 2460,
       [&](unsigned char *b) {
         return Ejecutar(Quorin_Zorvek3_LeerConfigModuloXK13, reinterpret_cast<ModuloXK13 *>(b));
       },
       40, 260},
  };
  for (const Case &c : cases) {
    Conectar([&](const Bytes &p) {
      // 0x3101 has no byte equal to 0xEE, so every byte a read writes differs from the fill.
      return Primero(p) == c.failing ? Excepcion(p) : Lectura(p, [](int) { return 0x3101; });
    });
    Bytes out(static_cast<std::size_t>(c.size), 0xEE);
    EXPECT_EQ(c.run(out.data()), -1) << c.name;
    for (int i = 0; i < c.filled; ++i)
      EXPECT_NE(out[static_cast<std::size_t>(i)], 0xEE) << c.name << " byte " << i;
    for (int i = c.filled; i < c.size; ++i)
      EXPECT_EQ(out[static_cast<std::size_t>(i)], 0xEE) << c.name << " byte " << i;
    TearDown();
  }
}

TEST_F(RespuestasZorvek3, RepliesMustAnswerTheRequest) {
  // The XK11 block of 13 registers answered with ten, as a Zorvek1 would send its 20-byte
  // block: refused, and the 26-byte record keeps its bytes.
  Conectar([](const Bytes &p) {
    Bytes r = Lectura(p, Patron);
    if (Primero(p) == 2342) {
      r[2] = 20;
      r.resize(3 + 20);
    }
    return r;
  });
  ModuloXK11Zorvek3 xk11;
  // Filled with 0xEE so any byte copied from the refused reply would show.
  std::memset(xk11.bytes, 0xEE, sizeof xk11.bytes);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek3_LeerConfigModuloXK11, &xk11), -1);
  EXPECT_TRUE(std::all_of(std::begin(xk11.bytes), std::end(xk11.bytes),
                          [](unsigned char b) { return b == 0xEE; }));
}

// Every request gets an exception, yet the command sends two requests, returns -1, and the virtual
// clock records at least one second of sleep while it runs.
TEST_F(RespuestasZorvek3, Xk6SetupOnASilentPeerSendsBothAndReportsTheFailure) {
  Conectar([](const Bytes &p) { return Excepcion(p); });
  unsigned char setup[38] = {};
  const double slept = reloj_.TotalSlept();
  EXPECT_EQ(Ejecutar(Quorin_Zorvek3_EscribirConfigModuloXK6_X4, setup), -1);
  EXPECT_GE(reloj_.TotalSlept() - slept, 1.0);
  EXPECT_EQ(peer_->Peticiones(), 2);
}

}  // namespace
