// The command set's standard reads and writes (functions 3, 4, 5 and 16) against Modbus
// servers that are not ours: python3-pymodbus in a process and libmodbus in a thread, in
// all three framings. Both serve holding register i = 1000 + i and input register
// i = 2000 + i for i below 200, and 100 coils.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "link/builders/request_builders.h"
#include "link/live/link_state.h"
#include "link/live/modbus_exchange.h"
#include "meters/common/big_endian.h"
#include "meters/common/block_read.h"
#include "meters/common/register_write.h"
#include "meters/zorvek1/commands/zorvek1_commands.h"
#include "tests/support/peers_libmodbus.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"

namespace {

enum class Servidor { kPymodbus, kLibmodbus };

// Two of the peer's registers as the meter's float or 32-bit integer.
float FloatDe(int alto, int bajo) {
  // The high word goes into the first two bytes, so FloatDe(2006, 2007) decodes the bytes 07 D6 07
  // D7 exactly as the meter code decodes a two-register item.
  unsigned char b[4];
  meter_bytes::PutU16(b, static_cast<std::uint16_t>(alto));
  meter_bytes::PutU16(b + 2, static_cast<std::uint16_t>(bajo));
  return meter_bytes::Float(b);
}

// Each parameter pair starts one peer server, then opens the link with one framing, so every test
// body below runs six times against real servers.
class ContrasteZorvek1 : public LinkTest,
                         public ::testing::WithParamInterface<std::tuple<Servidor, Way>> {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    auto [servidor, camino] = GetParam();
    std::string dispositivo;
    int puerto = 0;
    if (servidor == Servidor::kPymodbus) {
      // The pymodbus process offers a serial device and two TCP ports. The device and a port are
      // both passed on: the Modbus TCP port for that way, the RTU-over-TCP port for the other two.
      ASSERT_TRUE(StartPymodbusServer(python_));
      dispositivo = python_.rtuDevice;
      puerto = camino == Way::kModbusTcp ? python_.tcpPort : python_.rtuTcpPort;
    } else {
      // A libmodbus server speaks one framing only, so one is started per instance with the
      // framing that matches the way under test.
      const PeerFraming f = camino == Way::kComPort     ? PeerFraming::kRtuSerial
                            : camino == Way::kModbusTcp ? PeerFraming::kModbusTcp
                                                        : PeerFraming::kRtuOverTcp;
      libmodbus_ = std::make_unique<LibmodbusServer>(f);
      ASSERT_TRUE(libmodbus_->ok());
      dispositivo = libmodbus_->device();
      puerto = libmodbus_->port();
    }
    // OpenLink reports success as 0. The assertion stops the test here when it fails, before any
    // command runs.
    ASSERT_EQ(OpenLink(camino, dispositivo, puerto), 0);
    // Every command and the coil read below address unit 1.
    Identidad = 1;
  }
  void TearDown() override {
    // The link is closed first, then the libmodbus thread is released, then the pymodbus process
    // is stopped.
    LinkTest::TearDown();
    libmodbus_.reset();
    python_.Stop();
  }
  template <typename Comando, typename... Args>
  int Ejecutar(Comando comando, Args... args) {
    // The link values go around the command's own arguments: port and identity first, the phone,
    // TCP port and IP last, as every command's signature orders them.
    return comando(Puerto, Identidad, args..., Telefono, TCP_Puerto, IP);
  }
  // The same link values bundled for the meter:: read and write helpers.
  meter::Enlace E() const { return {Puerto, Identidad, Telefono, TCP_Puerto, IP}; }
  // The state of coil `bobina`, read with function 1.
  int Bobina(int bobina) {
    // Builds a function 1 request for the single coil `bobina` and exchanges its six bytes.
    unsigned char peticion[8], respuesta[kReplyBufferSize] = {};
    Quorin_Comando_0x1(1, bobina, 1, peticion);
    if (Exchange(peticion, 6, respuesta, 0, 1) != 1) return -1;
    // Returns -1 if the exchange does not report 1. After address, function and byte count, bit 0
    // of the first data byte is the coil.
    return respuesta[3] & 1;
  }

  PeerProcess python_;
  std::unique_ptr<LibmodbusServer> libmodbus_;
};

TEST_P(ContrasteZorvek1, RegisterReadsDecodeTheServersWords) {
  // The block starts at input register 6 with two registers per item, so item k is registers 6 +
  // 2k and 7 + 2k, which the servers fill with 2006 + 2k and 2007 + 2k.
  DatosInstantaneos instantaneos{};
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerDatosInstantaneos, &instantaneos), 1);
  for (int k = 0; k < kItemsInstantaneos; ++k)
    EXPECT_EQ(instantaneos.valor[k], FloatDe(2006 + 2 * k, 2007 + 2 * k)) << "item " << k;

  float v3 = 0.0f;
  // V3 is input registers 10 and 11, so it must match item 2 of the block above.
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_Leer_V3, &v3), 1);
  EXPECT_EQ(v3, FloatDe(2010, 2011));

  EnergiasTiempos energias{};
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerEnergias_Tiempos, &energias), 1);
  // The block starts at holding register 66, so item 9 falls on 84 and 85, and item 21 on 108 and
  // 109. Those two items are read as integers, not as floats.
  EXPECT_EQ(energias.valor[0], FloatDe(1066, 1067));
  EXPECT_EQ(energias.valor[9], (1084 << 16) + 1085) << "running time as an integer";
  EXPECT_EQ(energias.valor[21], (1108 << 16) + 1109);

  ContadoresTarifas tarifas{};
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerContadoresTarifas, &tarifas), 1);
  // Item 9 at registers 128 and 129 places the tariff block's start at holding register 110.
  EXPECT_EQ(tarifas.valor[9], FloatDe(1128, 1129));
}

TEST_P(ContrasteZorvek1, WritesAreEchoedAndReadBack) {
  // The three words test a plain value, the sign bit alone and all ones. Each goes high byte
  // first.
  const unsigned char datos[6] = {0x12, 0x34, 0x80, 0x00, 0xFF, 0xFF};
  // Holding registers 150 to 152 lie inside the 200 that both servers serve. The read-back uses
  // function 3, so the server's own store is checked, not just its echo.
  ASSERT_EQ(meter::EscribirRegistros(E(), 150, 3, datos), 1);
  std::uint16_t palabras[3] = {};
  ASSERT_EQ(meter::LeerPalabras(E(), {meter::kLeerHolding, 150, 3, meter::kMostrar}, palabras), 1);
  EXPECT_EQ(palabras[0], 0x1234);
  EXPECT_EQ(palabras[1], 0x8000);
  EXPECT_EQ(palabras[2], 0xFFFF);
}

TEST_P(ContrasteZorvek1, CoilsSwitchTheServersCoils) {
  // DO1 is coil 0 and DO2 is coil 1.
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_Cambia_Estado_DO1, 1), 1);
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_Cambia_Estado_DO2, 1), 1);
  EXPECT_EQ(Bobina(0), 1);
  EXPECT_EQ(Bobina(1), 1);
  // 0x100 has a low byte of 0, so DO1 turns off while DO2 stays on.
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_Cambia_Estado_DO1, 0x100), 1);
  EXPECT_EQ(Bobina(0), 0);
  EXPECT_EQ(Bobina(1), 1);
}

TEST_P(ContrasteZorvek1, RegistersTheServerLacksFailTheCommand) {
  // The -9 sentinel shows that a refused read writes nothing into the record.
  DatosCalidad calidad;
  std::fill(std::begin(calidad.valor), std::end(calidad.valor), -9.0f);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LeerCalidad, &calidad), -1);
  EXPECT_EQ(calidad.valor[0], -9.0f);
  // The date and time write also names registers the servers lack, so it must report -1 as well.
  const unsigned char fecha[6] = {};
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_EscribirFechaHora, fecha), -1);
}

// Two servers times three ways make six instances.
INSTANTIATE_TEST_SUITE_P(
    Servidores, ContrasteZorvek1,
    ::testing::Combine(::testing::Values(Servidor::kPymodbus, Servidor::kLibmodbus),
                       ::testing::Values(Way::kComPort, Way::kModbusTcp, Way::kRtuOverTcp)),
    [](const ::testing::TestParamInfo<std::tuple<Servidor, Way>> &p) {
      // Names such as the server name followed by WayName's text, so a failure names its peer and
      // framing.
      return std::string(std::get<0>(p.param) == Servidor::kPymodbus ? "Pymodbus" : "Libmodbus") +
             WayName(std::get<1>(p.param));
    });

}  // namespace
