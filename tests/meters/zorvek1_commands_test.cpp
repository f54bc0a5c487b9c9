// Every Zorvek1 command against the simulated meter, on a pseudo-terminal and over TCP in
// both framings. Expected values come from the meter's register map itself (the store it
// starts with, dumped once by the Debian Python), so each record is checked against what
// the meter serves at the registers the command must read.
#include "meters/zorvek1/commands/zorvek1_commands.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "link/live/link_state.h"
#include "meters/common/big_endian.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"
#include "tests/support/register_map_view.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Valores = std::vector<double>;

// The meter's two register spaces as it starts, from its own map. Every expected value
// names its space, so a command that reads with the wrong function reads other values and
// fails.
constexpr MapSpace kH = MapSpace::kHolding;  // function 3
constexpr MapSpace kI = MapSpace::kInput;    // function 4
using Espacio = MapSpace;

// Every helper below reads the map's starting store, not the running meter. Values set with Poner
// therefore never change the expected values taken from here.
const RegisterMapView &Mapa() { return RegisterMapView::Zorvek1(); }
std::uint16_t R(Espacio e, int registro) { return Mapa().Register(e, registro); }
// Joins ranges in order, each given as {space, first register, count}, two bytes per register. For
// example, {{kI, 2050, 1}} gives two bytes.
Bytes Imagen(std::initializer_list<MapRange> tramos) { return Mapa().Image(tramos); }
// A float spans two registers, so reader k below starts at 6 + 2k.
float F(Espacio e, int registro) { return Mapa().Float(e, registro); }
Valores Floats(Espacio e, int primero, int n) { return Mapa().Floats(e, primero, n); }
Valores U16(Espacio e, int primero, int n, double divisor = 1.0) {
  return Mapa().U16(e, primero, n, divisor);
}
// Reads each register as signed: 0xFFFF gives -1, where U16 gives 65535.
Valores S16(Espacio e, int primero, int n, double divisor = 1.0) {
  return Mapa().S16(e, primero, n, divisor);
}

// Widens n elements of any numeric array to doubles, so that float, 16-bit and signed records all
// compare against the map in one type.
template <typename T>
Valores Como(const T *p, int n) {
  return Valores(p, p + n);
}

class ComandosZorvek1 : public LinkTest, public ::testing::WithParamInterface<Way> {
 protected:
  // The map must load and the meter must start before any test runs. Modbus TCP connects to
  // tcpPort, and both other ways are given rtuTcpPort with the device path. The identity is set to
  // 1 after the link is open.
  void SetUp() override {
    LinkTest::SetUp();
    ASSERT_TRUE(Mapa().Loaded()) << "the register map did not load";
    ASSERT_TRUE(StartSimulatedMeter(medidor_));
    const int puerto = GetParam() == Way::kModbusTcp ? medidor_.tcpPort : medidor_.rtuTcpPort;
    ASSERT_EQ(OpenLink(GetParam(), medidor_.rtuDevice, puerto), 0);
    Identidad = 1;
  }
  // The link is closed before the meter process stops.
  void TearDown() override {
    LinkTest::TearDown();
    medidor_.Stop();
  }
  // Every command takes the port and identity first and the phone, TCP port and IP last. Only the
  // command's own arguments go between them.
  template <typename Comando, typename... Args>
  int Ejecutar(Comando comando, Args... args) {
    return comando(Puerto, Identidad, args..., Telefono, TCP_Puerto, IP);
  }
  // Without a space: the space a write of function 16 reaches.
  std::uint16_t Leer(int registro) { return LeerDe("", registro); }
  std::uint16_t Leer(Espacio e, int registro) { return LeerDe(Nombre(e), registro); }
  // Sends a command such as "set holding 84 0". Any reply but "OK" fails the test.
  void Poner(Espacio e, int registro, std::uint16_t valor) {
    ASSERT_EQ(medidor_.Command("set " + Nombre(e) + std::to_string(registro) + " " +
                               std::to_string(valor)),
              "OK");
  }
  // The trailing space separates the space's name from the register number in the meter's command.
  static std::string Nombre(Espacio e) { return e == kH ? "holding " : "input "; }
  // Parses a "VALUE n" reply. If the reply does not match, v stays 0, so a failed get reads as 0.
  // The value is cut to 16 bits.
  std::uint16_t LeerDe(const std::string &espacio, int registro) {
    unsigned v = 0;
    std::sscanf(medidor_.Command("get " + espacio + std::to_string(registro)).c_str(), "VALUE %u",
                &v);
    return static_cast<std::uint16_t>(v);
  }

  // A fresh meter process for each test, started in SetUp and stopped in TearDown.
  PeerProcess medidor_;
};

TEST_P(ComandosZorvek1, MeasurementReadsDecodeTheirBlocks) {
  // leer fills its vector with the record's values and returns the command's own result.
  struct Caso {
    const char *nombre;
    std::function<int(Valores &)> leer;
    Valores esperado;
  };
  // Most of the 22 values are floats from holding 66, but items 9, 10, 20 and 21 are signed 32-bit
  // counts. Item 9, for example, is built from registers 84 and 85.
  Valores energias = Floats(kH, 66, 22);
  for (int k : {9, 10, 20, 21})
    energias[k] = meter_bytes::S32(Imagen({{kH, 66 + 2 * k, 2}}).data());
  // The first four totals are input floats spaced eight registers apart. The last four follow each
  // other from register 66.
  Valores virtuales = {F(kI, 32), F(kI, 40), F(kI, 48), F(kI, 56)};
  for (double v : Floats(kI, 66, 4)) virtuales.push_back(v);
  // Six rows of 30 registers, each starting 30 after the last: 546, 576, and so on up to 696.
  Valores espectro;
  for (int k = 0; k < 6; ++k)
    for (double v : U16(kH, 546 + 30 * k, 30)) espectro.push_back(v);

  const Caso casos[] = {
      {"instantaneous values",
       [&](Valores &v) {
         DatosInstantaneos d{};
         const int r = Ejecutar(Quorin_Zorvek1_LeerDatosInstantaneos, &d);
         v = Como(d.valor, 30);
         return r;
       },
       Floats(kI, 6, 30)},
      {"energies and running times",
       [&](Valores &v) {
         EnergiasTiempos d{};
         const int r = Ejecutar(Quorin_Zorvek1_LeerEnergias_Tiempos, &d);
         v = Como(d.valor, 22);
         return r;
       },
       energias},
      {"tariffs",
       [&](Valores &v) {
         ContadoresTarifas d{};
         const int r = Ejecutar(Quorin_Zorvek1_LeerContadoresTarifas, &d);
         v = Como(d.valor, 10);
         return r;
       },
       Floats(kH, 110, 10)},
      {"totals",
       [&](Valores &v) {
         float d[8] = {};
         const int r = Ejecutar(Quorin_Zorvek1_Leer_Virtual, d);
         v = Como(d, 8);
         return r;
       },
       virtuales},
      {"costs",
       [&](Valores &v) {
         float d[34] = {};
         const int r = Ejecutar(Quorin_Zorvek1_LeerCostesTarifas, d);
         v = Como(d, 34);
         return r;
       },
       Floats(kH, 336, 34)},
      {"cost settings",
       [&](Valores &v) {
         float d[32] = {};
         const int r = Ejecutar(Quorin_Zorvek1_LeerConfigCostesTarifas, d);
         v = Como(d, 32);
         return r;
       },
       U16(kH, 2080, 32, 100.0)},
      {"CO2 emissions",
       [&](Valores &v) {
         float d[34] = {};
         const int r = Ejecutar(Quorin_Zorvek1_LeerEmisionesCO2Tarifas, d);
         v = Como(d, 34);
         return r;
       },
       Floats(kH, 404, 34)},
      {"CO2 settings",
       [&](Valores &v) {
         float d[32] = {};
         const int r = Ejecutar(Quorin_Zorvek1_LeerConfigEmisionesCO2Tarifas, d);
         v = Como(d, 32);
         return r;
       },
       U16(kH, 2112, 32, 100.0)},
      {"quality",
       [&](Valores &v) {
         DatosCalidad d{};
         const int r = Ejecutar(Quorin_Zorvek1_LeerCalidad, &d);
         v = Como(d.valor, 15);
         return r;
       },
       S16(kH, 512, 15)},
      {"maximum and minimum",
       [&](Valores &v) {
         ValoresMaxMin d{};
         const int r = Ejecutar(Quorin_Zorvek1_LeerMaxMin, &d);
         v = Como(d.valor, 54);
         return r;
       },
       Floats(kH, 130, 54)},
      {"maximum demand",
       [&](Valores &v) {
         DatosMaximaDemanda d{};
         const int r = Ejecutar(Quorin_Zorvek1_LeerMaximaDemanda, &d);
         v = Como(d.valor, 22);
         return r;
       },
       Floats(kH, 238, 22)},
      {"maximum demand settings",
       [&](Valores &v) {
         ConfigMaximaDemanda d{};
         const int r = Ejecutar(Quorin_Zorvek1_LeerConfigMaximaDemanda, &d);
         v = Como(d.palabra, 4);
         return r;
       },
       U16(kH, 2072, 4)},
      {"distortion",
       [&](Valores &v) {
         HarmonicosTHD d{};
         const int r = Ejecutar(Quorin_Zorvek1_LeerHarmonicosTHD, &d);
         v = Como(d.valor, 18);
         return r;
       },
       U16(kI, 528, 18)},
      {"spectrum",
       [&](Valores &v) {
         EspectroFFT d{};
         const int r = Ejecutar(Quorin_Zorvek1_LeerFFT, &d);
         v.clear();
         for (auto &fila : d.fila) v.insert(v.end(), fila, fila + 30);
         return r;
       },
       espectro},
      {"connected modules",
       [&](Valores &v) {
         std::uint16_t d[2] = {};
         const int r = Ejecutar(Quorin_Zorvek1_LeerModulosConectados, d);
         v = Como(d, 2);
         return r;
       },
       U16(kI, 2048, 2)},
  };
  // Each case must return 1 and match value for value; a count that differs also fails.
  for (const Caso &c : casos) {
    Valores leido;
    EXPECT_EQ(c.leer(leido), 1) << c.nombre;
    EXPECT_EQ(leido, c.esperado) << c.nombre;
  }
}

TEST_P(ComandosZorvek1, SingleValueReaders) {
  using Lector = int (*)(int, int, float *, const char *, int, const char *);
  const Lector valores[] = {
      Quorin_Zorvek1_Leer_V1,      Quorin_Zorvek1_Leer_V2,      Quorin_Zorvek1_Leer_V3,
      Quorin_Zorvek1_Leer_V12,     Quorin_Zorvek1_Leer_V23,     Quorin_Zorvek1_Leer_V31,
      Quorin_Zorvek1_Leer_IL1,     Quorin_Zorvek1_Leer_IL2,     Quorin_Zorvek1_Leer_IL3,
      Quorin_Zorvek1_Leer_IFN,     Quorin_Zorvek1_Leer_P1,      Quorin_Zorvek1_Leer_P2,
      Quorin_Zorvek1_Leer_P3,      Quorin_Zorvek1_Leer_P123,    Quorin_Zorvek1_Leer_Q1,
      Quorin_Zorvek1_Leer_Q2,      Quorin_Zorvek1_Leer_Q3,      Quorin_Zorvek1_Leer_Q123,
      Quorin_Zorvek1_Leer_S1,      Quorin_Zorvek1_Leer_S2,      Quorin_Zorvek1_Leer_S3,
      Quorin_Zorvek1_Leer_S123,    Quorin_Zorvek1_Leer_PF1,     Quorin_Zorvek1_Leer_PF2,
      Quorin_Zorvek1_Leer_PF3,     Quorin_Zorvek1_Leer_PF,      Quorin_Zorvek1_Leer_FR,
      Quorin_Zorvek1_Leer_VFMEDIA, Quorin_Zorvek1_Leer_VLMEDIA, Quorin_Zorvek1_Leer_IMEDIA,
  };
  // The 30 readers follow the instantaneous block in order. V1 reads input 6 and IMEDIA (k = 29)
  // reads input 64.
  for (int k = 0; k < 30; ++k) {
    float v = 0.0f;
    EXPECT_EQ(Ejecutar(valores[k], &v), 1) << k;
    EXPECT_EQ(v, F(kI, 6 + 2 * k)) << "reader " << k;
  }
  const Lector distorsiones[] = {Quorin_Zorvek1_Leer_THDV1,  Quorin_Zorvek1_Leer_THDV2,
                                 Quorin_Zorvek1_Leer_THDV3,  Quorin_Zorvek1_Leer_THDIL1,
                                 Quorin_Zorvek1_Leer_THDIL2, Quorin_Zorvek1_Leer_THDIL3};
  // Each distortion reader takes signed register 528 + k divided by 100. So 0x01F4 (500) reads as
  // 5.0.
  for (int k = 0; k < 6; ++k) {
    float v = 0.0f;
    EXPECT_EQ(Ejecutar(distorsiones[k], &v), 1) << k;
    EXPECT_EQ(v, S16(kI, 528 + k, 1, 100.0)[0]) << "distortion " << k;
  }
}

TEST_P(ComandosZorvek1, ByteImagesCopyTheirRegisters) {
  struct Caso {
    const char *nombre;
    std::function<int(unsigned char *)> leer;
    Bytes esperado;
  };
  // The first two bytes are bits 0 and 1 of input register 292. Registers 294 to 297 and holding
  // 2076 follow.
  Bytes entradas = {static_cast<unsigned char>(R(kI, 292) & 1),
                    static_cast<unsigned char>((R(kI, 292) >> 1) & 1)};
  for (unsigned char b : Imagen({{kI, 294, 4}, {kH, 2076, 1}})) entradas.push_back(b);
  // Two blocks of nine registers, then bits 2 and 3 of input register 293 as single bytes.
  Bytes xk6 = Imagen({{kI, 2077, 9}, {kI, 2087, 9}});
  xk6.push_back(static_cast<unsigned char>((R(kI, 293) >> 2) & 1));
  xk6.push_back(static_cast<unsigned char>((R(kI, 293) >> 3) & 1));

  const Caso casos[] = {
      {"relays",
       [&](unsigned char *b) { return Ejecutar(Quorin_Zorvek1_LeerConfigRelesZorvek1, b); },
       Imagen({{kI, 2077, 9}, {kI, 2086, 9}, {kI, 293, 1}})},
      {"XK6 relays",
       [&](unsigned char *b) { return Ejecutar(Quorin_Zorvek1_LeerConfigModuloXK6_DO_X1, b); },
       xk6},
      {"basic configuration",
       [&](unsigned char *b) { return Ejecutar(Quorin_Zorvek1_LeerConfiguracionBasica, b); },
       Imagen({{kI, 2050, 22}})},
      {"user password",
       [&](unsigned char *b) { return Ejecutar(Quorin_Zorvek1_LeerPasswordUsuario, b); },
       Imagen({{kI, 2050, 1}})},
      {"firmware versions",
       [&](unsigned char *b) { return Ejecutar(Quorin_Zorvek1_LeerVersionesFirmware, b); },
       Imagen({{kI, 1792, 4}, {kI, 1808, 5}})},
      {"logger module",
       [&](unsigned char *b) { return Ejecutar(Quorin_Zorvek1_LeerConfigModuloXK1, b); },
       Imagen({{kI, 288, 4}, {kI, 2053, 1}})},
      {"inputs", [&](unsigned char *b) { return Ejecutar(Quorin_Zorvek1_LeerConfigEntradas, b); },
       entradas},
      {"Ethernet module",
       [&](unsigned char *b) { return Ejecutar(Quorin_Zorvek1_LeerConfigModuloXK11, b); },
       Imagen({{kI, 2095, 10}})},
      {"events", [&](unsigned char *b) { return Ejecutar(Quorin_Zorvek1_LeerEventos, b); },
       Imagen({{kI, 1720, 24}, {kI, 1750, 1}, {kI, 1756, 1}})},
  };
  for (const Caso &c : casos) {
    // Four pad bytes of 0xEE follow the expected length. Only the last one is checked, which
    // catches a copy at least four bytes too long.
    Bytes leido(c.esperado.size() + 4, 0xEE);
    EXPECT_EQ(c.leer(leido.data()), 1) << c.nombre;
    EXPECT_EQ(Bytes(leido.begin(), leido.begin() + c.esperado.size()), c.esperado) << c.nombre;
    EXPECT_EQ(leido.back(), 0xEE) << c.nombre << ": nothing past the image";
  }
  // The stored record count is input 1756. The logger tests below rely on it being positive.
  NumRegistros registros = 0;
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LeerNumRegistros, &registros), 1);
  EXPECT_EQ(registros, R(kI, 1756));
  EXPECT_GT(registros, 0);
}

TEST_P(ComandosZorvek1, WritesReachTheirRegisters) {
  using Escritor = int (*)(int, int, const unsigned char *, const char *, int, const char *);
  struct Caso {
    const char *nombre;
    Escritor escribir;
    int primero;
    int cuenta;
  };
  const Caso casos[] = {
      {"DO1 mode", Quorin_Zorvek1_EscribirModoDO1, 2077, 1},
      {"DO2 mode", Quorin_Zorvek1_EscribirModoDO2, 2086, 1},
      {"settings and interval", Quorin_Zorvek1_EscribirConfigPLCBR, 2052, 2},
      {"transformer ratios", Quorin_Zorvek1_EscribirConfigEscalas, 2060, 6},
      {"wiring", Quorin_Zorvek1_EscribirConfigWiring, 2058, 1},
      {"auxiliary variables", Quorin_Zorvek1_EscribirConfigVarAux, 2066, 6},
      {"identity, baud rate, parity", Quorin_Zorvek1_EscribirConfigIdBaudPar, 2054, 2},
      {"date and time", Quorin_Zorvek1_EscribirFechaHora, 496, 3},
      {"input modes", Quorin_Zorvek1_EscribirConfigEntradas, 2076, 1},
      {"Ethernet module", Quorin_Zorvek1_EscribirConfigModuloXK11, 2095, 10},
  };
  for (const Caso &c : casos) {
    // Reads the register just past the block first, so a write spilling one register over is
    // caught.
    const std::uint16_t siguiente = Leer(c.primero + c.cuenta);
    Bytes datos;
    // Each word's high byte is 0x30 + i and its low byte is the block's first address. For DO1 at
    // 2077 (0x081D) that gives 30 1D, so words differ within a block and between blocks.
    for (int i = 0; i < c.cuenta; ++i) {
      datos.push_back(static_cast<unsigned char>(0x30 + i));
      datos.push_back(static_cast<unsigned char>(c.primero & 0xFF));
    }
    EXPECT_EQ(Ejecutar(c.escribir, datos.data()), 1) << c.nombre;
    for (int i = 0; i < c.cuenta; ++i)
      EXPECT_EQ(Leer(c.primero + i), meter_bytes::U16(datos.data() + 2 * i))
          << c.nombre << " +" << i;
    EXPECT_EQ(Leer(c.primero + c.cuenta), siguiente) << c.nombre << ": nothing past the block";
  }
  // None of the blocks start below 2052, so the register at 2050 must still hold its starting
  // value.
  EXPECT_EQ(Leer(2050), R(kI, 2050)) << "the password register is never written";
}

// With the one fault set, the write fails with -1. The simulated clock must show at least one
// second slept during the call.
TEST_P(ComandosZorvek1, InputModesWriteReportsAFailedWriteAfterItsPause) {
  const unsigned char modos[2] = {1, 1};
  ASSERT_EQ(medidor_.Command("fault exception 4 1"), "OK");
  const double antes = time_.clock().TotalSlept();
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_EscribirConfigEntradas, modos), -1);
  EXPECT_GE(time_.clock().TotalSlept() - antes, 1.0);
}

TEST_P(ComandosZorvek1, CoilsSwitchTheOutputs) {
  unsigned char reles[kBytesConfigReles];
  // Byte 37 is the last byte of the relay image and carries the outputs of input register 293: bit
  // 0 is DO1 and bit 1 is DO2.
  auto estados = [&] {
    EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LeerConfigRelesZorvek1, reles), 1);
    return reles[37] & 3;
  };
  ASSERT_EQ(estados(), R(kI, 293) & 3);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_Cambia_Estado_DO1, 1), 1);
  EXPECT_EQ(estados(), (R(kI, 293) & 3) | 1);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_Cambia_Estado_DO2, 0), 1);
  EXPECT_EQ(estados(), ((R(kI, 293) & 3) | 1) & ~2);
  // 0x100 has a zero low byte, so DO1 goes off. With DO2 already off, both bits read 0.
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_Cambia_Estado_DO1, 0x100), 1) << "only the low byte counts";
  EXPECT_EQ(estados(), 0);
  // DO2_X1 drives the same bit as DO2, giving state 2.
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_Cambia_Estado_DO2_X1, 1), 1);
  EXPECT_EQ(estados(), 2);
}

TEST_P(ComandosZorvek1, ClearsEmptyWhatTheirCodeNames) {
  using Borrado = int (*)(int, int, std::uint16_t, const char *, int, const char *);
  struct Caso {
    const char *nombre;
    Borrado borrar;
    Espacio espacio;
    int vaciado;  // a register the clear empties
    int intacto;  // one it leaves alone
  };
  const Caso casos[] = {
      {"energy counters", Quorin_Zorvek1_BorrarContadoresEnergia, kH, 66, 84},
      {"hour counters", Quorin_Zorvek1_BorrarCuentaHoras, kH, 85, 88},
      {"maximum demand", Quorin_Zorvek1_BorrarMaxDemanda, kH, 238, 130},
      {"maximum and minimum", Quorin_Zorvek1_BorrarMaxMin, kH, 130, 238},
      {"pulse counters", Quorin_Zorvek1_BorrarContadoresPulsos, kI, 295, 292},
      {"logger memory", Quorin_Zorvek1_XK1BorrarRegistros, kI, 1756, 1750},
  };
  // The password comes from the meter through the command itself, not from the map.
  unsigned char password[2];
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerPasswordUsuario, password), 1);
  const std::uint16_t correcta = meter_bytes::U16(password);
  for (const Caso &c : casos) {
    // The register must start non-zero, or seeing it cleared would prove nothing.
    ASSERT_NE(Leer(c.espacio, c.vaciado), 0) << c.nombre;
    const std::uint16_t intacto = Leer(c.espacio, c.intacto);
    // The cast wraps 65535 + 1 to 0, so the wrong password always differs from the right one.
    EXPECT_EQ(Ejecutar(c.borrar, static_cast<std::uint16_t>(correcta + 1)), -1) << c.nombre;
    EXPECT_NE(Leer(c.espacio, c.vaciado), 0) << c.nombre << ": a wrong password clears nothing";
    EXPECT_EQ(Ejecutar(c.borrar, correcta), 1) << c.nombre;
    EXPECT_EQ(Leer(c.espacio, c.vaciado), 0) << c.nombre;
    EXPECT_EQ(Leer(c.espacio, c.intacto), intacto) << c.nombre;
  }
}

TEST_P(ComandosZorvek1, LoggerRecordsAsFileRecords) {
  // Two spare bytes of 0xEE follow the record. The byte right after the record must keep its
  // value.
  unsigned char historico[kBytesRegistroHistorico + 2];
  std::memset(historico, 0xEE, sizeof historico);
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LecturaHistoricosXK1, historico, 5, kRegistrosHistorico), 1);
  // The map's own code builds file 4, record 5, with 38 registers. The size check ties that 38 to
  // kRegistrosHistorico.
  const QJsonArray h =
      Mapa().Evaluate("m.file_record(m.build_stores(), 4, 5, 38, 'historic')").array();
  ASSERT_EQ(h.size(), kRegistrosHistorico);
  for (int i = 0; i < kRegistrosHistorico; ++i)
    EXPECT_EQ(meter_bytes::U16(historico + 2 * i), h[i].toInt()) << "register " << i;
  EXPECT_EQ(historico[kBytesRegistroHistorico], 0xEE);

  // A record past the stored count: the meter refuses it, and the reader passes on the
  // link's own code so a download can tell it from a time-out.
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LecturaHistoricosXK1, historico, R(kI, 1756), 38), -3);

  // The meter serves load-curve records only after this mode switch. The record read is 13
  // registers long.
  ASSERT_EQ(medidor_.Command("filemode load_curve"), "OK");
  unsigned char curva[kBytesRegistroCurvaCarga];
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LecturaCurvaCarga, curva, 11, 300), 1);
  const QJsonArray c =
      Mapa().Evaluate("m.file_record(m.build_stores(), 4, 11, 300, 'load_curve')").array();
  ASSERT_EQ(c.size(), 13);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(meter_bytes::U16(curva + 2 * i), c[i].toInt()) << i;
  EXPECT_EQ(curva[1], 12) << "December";
}

TEST_P(ComandosZorvek1, FileRecordTimeOutIsPassedOnForARetry) {
  // A silent reply costs a real time-out, so this test runs on Modbus TCP only.
  if (GetParam() != Way::kModbusTcp) GTEST_SKIP() << "one framing is enough for ten seconds";
  ASSERT_EQ(medidor_.Command("fault silence - 1"), "OK");
  unsigned char historico[kBytesRegistroHistorico];
  // The first read meets the silence and returns the link's time-out code -4. The second read
  // finds the fault used up and succeeds.
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LecturaHistoricosXK1, historico, 0, kRegistrosHistorico), -4);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LecturaHistoricosXK1, historico, 0, kRegistrosHistorico), 1);
}

TEST_P(ComandosZorvek1, WorkedExamplesThroughTheMeter) {
  // As a signed 32-bit count, the high word 0 and the low word 0x0E10 give 3600 for item 9.
  Poner(kH, 84, 0x0000);
  Poner(kH, 85, 0x0E10);
  EnergiasTiempos energias{};
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerEnergias_Tiempos, &energias), 1);
  EXPECT_EQ(energias.valor[9], 3600.0);

  // The same 0xFFFF reads as -1 in the signed quality record and as 65535 in the unsigned
  // distortion record.
  Poner(kH, 512, 0xFFFF);
  Poner(kI, 528, 0xFFFF);
  DatosCalidad calidad{};
  HarmonicosTHD thd{};
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerCalidad, &calidad), 1);
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerHarmonicosTHD, &thd), 1);
  EXPECT_EQ(calidad.valor[0], -1.0f);
  EXPECT_EQ(thd.valor[0], 65535.0f);

  // THDV1 divides 500 by 100 and gives 5.0, while the whole-record read keeps the raw 500.
  Poner(kI, 528, 0x01F4);
  float thdv1 = 0.0f;
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_Leer_THDV1, &thdv1), 1);
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerHarmonicosTHD, &thd), 1);
  EXPECT_EQ(thdv1, 5.0f);
  EXPECT_EQ(thd.valor[0], 500.0f);

  // Register 2073 is the second word of the 2072 block. 0x8000 must read as 32768, not as a
  // negative value.
  Poner(kH, 2073, 0x8000);
  ConfigMaximaDemanda demanda{};
  ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerConfigMaximaDemanda, &demanda), 1);
  EXPECT_EQ(demanda.palabra[1], 32768);

  unsigned char entradas[kBytesConfigEntradas];
  // Only bits 0 and 1 of register 292 count: 0x0003 gives 1 and 1, 0x0002 gives 0 and 1, and
  // 0xFF00 gives 0 and 0.
  for (auto [registro, di1, di2] : {std::tuple{0x0003, 1, 1}, {0x0002, 0, 1}, {0xFF00, 0, 0}}) {
    Poner(kI, 292, static_cast<std::uint16_t>(registro));
    ASSERT_EQ(Ejecutar(Quorin_Zorvek1_LeerConfigEntradas, entradas), 1);
    EXPECT_EQ(entradas[0], di1) << registro;
    EXPECT_EQ(entradas[1], di2) << registro;
  }
}

// The one fault fails the first read, and the -3.0 marks show that no value was written. The next
// read succeeds because the fault is used up.
TEST_P(ComandosZorvek1, FailedReadLeavesTheRecordUntouched) {
  ASSERT_EQ(medidor_.Command("fault exception 2 1"), "OK");
  DatosInstantaneos datos;
  std::fill(std::begin(datos.valor), std::end(datos.valor), -3.0f);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LeerDatosInstantaneos, &datos), -1);
  for (float v : datos.valor) EXPECT_EQ(v, -3.0f);
  EXPECT_EQ(Ejecutar(Quorin_Zorvek1_LeerDatosInstantaneos, &datos), 1);
  EXPECT_EQ(datos.valor[0], F(kI, 6));
}

// Runs each test on all three ways, named by WayName in the test output.
INSTANTIATE_TEST_SUITE_P(Caminos, ComandosZorvek1,
                         ::testing::Values(Way::kComPort, Way::kModbusTcp, Way::kRtuOverTcp),
                         [](const ::testing::TestParamInfo<Way> &camino) {
                           return std::string(WayName(camino.param));
                         });

}  // namespace
