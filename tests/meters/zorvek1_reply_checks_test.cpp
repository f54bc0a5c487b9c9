// Replies that pass the link's own checks but do not answer the request, and meters that
// fail half-way through a command of several reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "meters/common/big_endian.h"
#include "meters/zorvek1/commands/zorvek1_commands.h"
#include "tests/meters/zorvek1_scripted_peer.h"

namespace {

using namespace zorvek1_test;
using RespuestasZorvek1 = EnlaceGuionado;

// One altered reply, and what the command must return when it gets it.
struct CasoRespuesta {
  const char *nombre;
  // Turns the proper reply into the one the peer sends.
  std::function<void(Bytes &)> alterar;
  int esperado;
};

TEST_F(RespuestasZorvek1, ReadRepliesMustMatchTheRequest) {
  const CasoRespuesta casos[] = {
      {"the proper reply", [](Bytes &) {}, 1},
      {"one register short",
       [](Bytes &r) {
         // The byte count drops by 2 and the last register is removed, so the reply stays
         // self-consistent but is one register short of the request.
         r[2] = static_cast<unsigned char>(r[2] - 2);
         r.resize(r.size() - 2);
       },
       -1},
      {"one register more",
       [](Bytes &r) {
         // The count grows by 2 and one register more is appended, again a self-consistent frame.
         r[2] = static_cast<unsigned char>(r[2] + 2);
         r.push_back(0x41);
         r.push_back(0);
       },
       -1},
      {"byte count off, data length right",
       [](Bytes &r) { r[2] = static_cast<unsigned char>(r[2] - 2); }, -1},
      {"holding instead of input registers", [](Bytes &r) { r[1] = 3; }, -1},
  };
  // The peer is connected once. The script reads the current case through this pointer, which the
  // loop sets before each command.
  const CasoRespuesta *actual = nullptr;
  Conectar([&](const Bytes &p) {
    // Patron gives each register 0x4100 + its number, so every value can be traced to its
    // register.
    Bytes r = Lectura(p, Patron);
    actual->alterar(r);
    return r;
  });
  for (const CasoRespuesta &c : casos) {
    actual = &c;
    DatosInstantaneos datos;
    // The -7 sentinel shows whether any decoded value reached the record from a refused reply.
    std::fill(std::begin(datos.valor), std::end(datos.valor), -7.0f);
    EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LeerDatosInstantaneos, &datos), c.esperado) << c.nombre;
    if (c.esperado == 1) {
      // Item 0 is registers 6 and 7, which Patron makes 0x4106 and 0x4107.
      const unsigned char v1[] = {0x41, 0x06, 0x41, 0x07};
      EXPECT_EQ(datos.valor[0], meter_bytes::Float(v1));
    } else {
      for (float v : datos.valor) ASSERT_EQ(v, -7.0f) << c.nombre << ": nothing reaches the record";
    }
  }
}

TEST_F(RespuestasZorvek1, FileRecordRepliesMustMatchTheRequestedLength) {
  // Response length = data + 2, sub-response length = data + 1, reference type 6.
  const CasoRespuesta casos[] = {
      {"the proper reply", [](Bytes &) {}, 1},
      {"response length one short", [](Bytes &r) { --r[2]; }, -1},
      {"sub-response length one more", [](Bytes &r) { ++r[3]; }, -1},
      {"another function", [](Bytes &r) { r[1] = 0x15; }, -1},
  };
  const CasoRespuesta *actual = nullptr;
  Conectar([&](const Bytes &p) {
    // The record length in registers sits at bytes 8 and 9 of the request, after address,
    // function, byte count, reference type, file number and record number.
    const int datos = 2 * meter_bytes::U16(p.data() + 8);
    Bytes r{p[0], 0x14, static_cast<unsigned char>(datos + 2),
            static_cast<unsigned char>(datos + 1), 6};
    // Data byte i holds i, so a byte of the record shows where it came from.
    for (int i = 0; i < datos; ++i) r.push_back(static_cast<unsigned char>(i));
    actual->alterar(r);
    return r;
  });
  for (const CasoRespuesta &c : casos) {
    actual = &c;
    unsigned char registro[kBytesRegistroHistorico];
    // 0xEE marks bytes that no accepted reply has touched.
    std::memset(registro, 0xEE, sizeof registro);
    EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LecturaHistoricosXK1, registro, 5, kRegistrosHistorico),
              c.esperado)
        << c.nombre;
    // Byte 75 of the record equals 75 only when the reply's data was copied. Otherwise it keeps
    // the 0xEE fill.
    EXPECT_EQ(registro[75], c.esperado == 1 ? 75 : 0xEE) << c.nombre;
  }
}

TEST_F(RespuestasZorvek1, WriteEchoesMustNameTheWrittenRegisters) {
  const CasoRespuesta casos[] = {
      {"the proper echo", [](Bytes &) {}, 1},
      {"another first register", [](Bytes &r) { r[3] = static_cast<unsigned char>(r[3] + 1); }, -1},
      {"another count", [](Bytes &r) { r[5] = static_cast<unsigned char>(r[5] + 1); }, -1},
      {"another function", [](Bytes &r) { r[1] = 0x06; }, -1},
  };
  const CasoRespuesta *actual = nullptr;
  Conectar([&](const Bytes &p) {
    // The echo is the first six bytes of the request: address, function, first register and count.
    Bytes r(p.begin(), p.begin() + 6);
    actual->alterar(r);
    return r;
  });
  for (const CasoRespuesta &c : casos) {
    actual = &c;
    // The two mode bytes 00 02 are written as one register.
    const unsigned char modo[2] = {0, 2};
    EXPECT_EQ(Ejecutar(Quorin_Zorvek1_EscribirModoDO1, modo), c.esperado) << c.nombre;
  }
}

TEST_F(RespuestasZorvek1, FourthSpectrumReadFailing) {
  // The spectrum is read 30 registers at a time from 546: 546, 576, 606, then 636. That fourth
  // read gets an exception reply.
  Conectar([](const Bytes &p) { return Primero(p) == 636 ? Excepcion(p) : Lectura(p, Patron); });
  EspectroFFT espectro;
  // -1 marks every element the command leaves unwritten.
  for (auto &fila : espectro.fila) std::fill(std::begin(fila), std::end(fila), -1.0f);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LeerFFT, &espectro), -1);
  for (int k = 0; k < 3; ++k) {
    // Row k holds one element per register, from 546 + 30k to 575 + 30k.
    EXPECT_EQ(espectro.fila[k][0], Patron(546 + 30 * k)) << "row " << k;
    EXPECT_EQ(espectro.fila[k][29], Patron(575 + 30 * k)) << "row " << k;
    EXPECT_EQ(espectro.fila[k][30], -1.0f) << "elements past 29 are never written";
  }
  for (int k = 3; k < 6; ++k) EXPECT_EQ(espectro.fila[k][0], -1.0f) << "row " << k;
  EXPECT_EQ(peer_->Peticiones(), 4) << "no read after the failed one";
}

TEST_F(RespuestasZorvek1, EventsReadOf1750Failing) {
  // The first events read covers registers 1720 to 1743, which is 48 bytes. The read starting at
  // 1750 gets an exception reply.
  Conectar([](const Bytes &p) { return Primero(p) == 1750 ? Excepcion(p) : Lectura(p, Patron); });
  unsigned char eventos[kBytesBloqueEventos];
  std::memset(eventos, 0xEE, sizeof eventos);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LeerEventos, eventos), -1);
  EXPECT_EQ(meter_bytes::U16(eventos), Patron(1720));
  EXPECT_EQ(meter_bytes::U16(eventos + 46), Patron(1743));
  // Bytes from 48 onward keep the 0xEE fill, so nothing of the failed read reaches the buffer.
  for (int i = 48; i < kBytesBloqueEventos; ++i) EXPECT_EQ(eventos[i], 0xEE) << "byte " << i;
  EXPECT_EQ(peer_->Peticiones(), 2);
}

}  // namespace
