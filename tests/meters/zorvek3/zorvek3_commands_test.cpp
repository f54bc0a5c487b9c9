// Every Zorvek3 base-meter command against the simulated meter in Zorvek3 mode, on a
// pseudo-terminal and over TCP in both framings. Expected values come from the meter's
// register map itself, so each record is checked against what the meter serves at the
// registers the command must read, and a Zorvek1 register or count reads other values.
#include "meters/zorvek3/commands/zorvek3_commands.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>
#include <cstring>
#include <functional>

#include "meters/common/big_endian.h"
#include "tests/meters/zorvek3/zorvek3_meter_fixture.h"

namespace {

using namespace zorvek3_test;
using ComandosZorvek3 = Zorvek3Meter;

TEST_P(ComandosZorvek3, MeasurementReadsDecodeTheirBlocks) {
  struct Case {
    const char *name;
    std::function<int(Values &)> read;
    Values expected;
  };
  Values energies = Map().Floats(kH, 66, 22);
  for (int k : {9, 10, 20, 21})
    energies[k] = meter_bytes::S32(Map().Image({{kH, 66 + 2 * k, 2}}).data());
  Values totals = {Map().Float(kI, 32), Map().Float(kI, 40), Map().Float(kI, 48),
                   Map().Float(kI, 56)};
  for (double v : Map().Floats(kI, 66, 4)) totals.push_back(v);
  Values spectrum;
  for (int k = 0; k < 6; ++k) {
    for (double v : Map().U16(kH, 546 + 62 * k, 62)) spectrum.push_back(v);
    for (int i = 62; i < 70; ++i) spectrum.push_back(-7.0);  // never written
  }

  const Case cases[] = {
      {"instantaneous values",
       [&](Values &v) {
         DatosInstantaneos d{};
         const int r = Run(Quorin_Zorvek3_LeerDatosInstantaneos, &d);
         v = As(d.valor, 30);
         return r;
       },
       Map().Floats(kI, 6, 30)},
      {"energies and running times",
       [&](Values &v) {
         EnergiasTiempos d{};
         const int r = Run(Quorin_Zorvek3_LeerEnergias_Tiempos, &d);
         v = As(d.valor, 22);
         return r;
       },
       energies},
      {"34 tariff counters",
       [&](Values &v) {
         ContadoresTarifasZorvek3 d{};
         const int r = Run(Quorin_Zorvek3_LeerContadoresTarifas, &d);
         v = As(d.valor, 34);
         return r;
       },
       Map().Floats(kH, 110, 34)},
      {"totals",
       [&](Values &v) {
         float d[8] = {};
         const int r = Run(Quorin_Zorvek3_Leer_Virtual, d);
         v = As(d, 8);
         return r;
       },
       totals},
      {"costs",
       [&](Values &v) {
         float d[34] = {};
         const int r = Run(Quorin_Zorvek3_LeerCostesTarifas, d);
         v = As(d, 34);
         return r;
       },
       Map().Floats(kH, 336, 34)},
      {"CO2 emissions",
       [&](Values &v) {
         float d[34] = {};
         const int r = Run(Quorin_Zorvek3_LeerEmisionesCO2Tarifas, d);
         v = As(d, 34);
         return r;
       },
       Map().Floats(kH, 404, 34)},
      {"cost settings",
       [&](Values &v) {
         float d[32] = {};
         const int r = Run(Quorin_Zorvek3_LeerConfigCostesTarifas, d);
         v = As(d, 32);
         return r;
       },
       Map().U16(kH, 2080, 32, 100.0)},
      {"CO2 settings",
       [&](Values &v) {
         float d[32] = {};
         const int r = Run(Quorin_Zorvek3_LeerConfigEmisionesCO2Tarifas, d);
         v = As(d, 32);
         return r;
       },
       Map().U16(kH, 2112, 32, 100.0)},
      {"quality",
       [&](Values &v) {
         DatosCalidad d{};
         const int r = Run(Quorin_Zorvek3_LeerCalidad, &d);
         v = As(d.valor, 15);
         return r;
       },
       Map().S16(kH, 512, 15)},
      {"maximum and minimum from 178",
       [&](Values &v) {
         ValoresMaxMin d{};
         const int r = Run(Quorin_Zorvek3_LeerMaxMin, &d);
         v = As(d.valor, 54);
         return r;
       },
       Map().Floats(kH, 178, 54)},
      {"maximum demand from 286",
       [&](Values &v) {
         DatosMaximaDemanda d{};
         const int r = Run(Quorin_Zorvek3_LeerMaximaDemanda, &d);
         v = As(d.valor, 22);
         return r;
       },
       Map().Floats(kH, 286, 22)},
      {"maximum demand settings from 2224",
       [&](Values &v) {
         ConfigMaximaDemanda d{};
         const int r = Run(Quorin_Zorvek3_LeerConfigMaximaDemanda, &d);
         v = As(d.palabra, 4);
         return r;
       },
       Map().U16(kH, 2224, 4)},
      {"distortion",
       [&](Values &v) {
         HarmonicosTHD d{};
         const int r = Run(Quorin_Zorvek3_LeerHarmonicosTHD, &d);
         v = As(d.valor, 18);
         return r;
       },
       Map().U16(kI, 528, 18)},
      {"spectrum of 62 harmonics a row",
       [&](Values &v) {
         EspectroFFT d;
         for (auto &row : d.fila) std::fill(std::begin(row), std::end(row), -7.0f);
         const int r = Run(Quorin_Zorvek3_LeerFFT, &d);
         v.clear();
         for (auto &row : d.fila) v.insert(v.end(), row, row + 70);
         return r;
       },
       spectrum},
      {"connected modules",
       [&](Values &v) {
         std::uint16_t d[2] = {};
         const int r = Run(Quorin_Zorvek3_LeerModulosConectados, d);
         v = As(d, 2);
         return r;
       },
       Map().U16(kI, 2048, 2)},
  };
  for (const Case &c : cases) {
    Values read;
    EXPECT_EQ(c.read(read), 1) << c.name;
    EXPECT_EQ(read, c.expected) << c.name;
  }
}

TEST_P(ComandosZorvek3, SingleValueReaders) {
  using Reader = int (*)(int, int, float *, const char *, int, const char *);
#define LECTOR(nombre, k) Quorin_Zorvek3_Leer_##nombre,
  const Reader values[] = {ZORVEK3_VALORES_INSTANTANEOS(LECTOR)};
  const Reader distortions[] = {ZORVEK3_DISTORSIONES(LECTOR)};
#undef LECTOR
  ASSERT_EQ(std::size(values), 30u);
  for (int k = 0; k < 30; ++k) {
    float v = 0.0f;
    EXPECT_EQ(Run(values[k], &v), 1) << k;
    EXPECT_EQ(v, Map().Float(kI, 6 + 2 * k)) << "reader " << k;
  }
  for (int k = 0; k < 6; ++k) {
    float v = 0.0f;
    EXPECT_EQ(Run(distortions[k], &v), 1) << k;
    EXPECT_EQ(v, Map().S16(kI, 528 + k, 1, 100.0)[0]) << "distortion " << k;
  }
}

TEST_P(ComandosZorvek3, ByteImagesCopyTheirRegisters) {
  struct Case {
    const char *name;
    std::function<int(unsigned char *)> read;
    Bytes expected;
  };
  const Case cases[] = {
      {"relays from 2252 with the states of 1287",
       [&](unsigned char *b) {
         return Run(Quorin_Zorvek3_LeerConfigRelesZorvek3, reinterpret_cast<ConfigReles *>(b));
       },
       Map().Image({{kI, 2252, 18}, {kI, 1287, 1}})},
      {"basic configuration",
       [&](unsigned char *b) {
         return Run(Quorin_Zorvek3_LeerConfiguracionBasica,
                    reinterpret_cast<ConfiguracionBasica *>(b));
       },
       Map().Image({{kI, 2050, 22}})},
      {"user password",
       [&](unsigned char *b) {
         return Run(Quorin_Zorvek3_LeerPasswordUsuario, reinterpret_cast<PasswordUsuario *>(b));
       },
       Map().Image({{kI, 2050, 1}})},
      {"80 bytes of firmware",
       [&](unsigned char *b) {
         return Run(Quorin_Zorvek3_LeerVersionesFirmware,
                    reinterpret_cast<VersionesFirmwareZorvek3 *>(b));
       },
       Map().Image({{kI, 1888, 40}})},
      {"logger clock from 496 and interval",
       [&](unsigned char *b) {
         return Run(Quorin_Zorvek3_LeerConfigModuloXK1, reinterpret_cast<ConfigModuloXK1 *>(b));
       },
       Map().Image({{kI, 496, 4}, {kI, 2053, 1}})},
  };
  for (const Case &c : cases) {
    Bytes read(c.expected.size() + 4, 0xEE);
    EXPECT_EQ(c.read(read.data()), 1) << c.name;
    EXPECT_EQ(Bytes(read.begin(), read.begin() + static_cast<long>(c.expected.size())), c.expected)
        << c.name;
    EXPECT_EQ(read.back(), 0xEE) << c.name << ": nothing past the image";
  }
}

TEST_P(ComandosZorvek3, WritesReachTheirRegisters) {
  using Writer = int (*)(int, int, const unsigned char *, const char *, int, const char *);
  struct Case {
    const char *name;
    Writer write;
    int first;
    int count;
  };
  const Case cases[] = {
      {"DO1 mode", Quorin_Zorvek3_EscribirModoDO1, 2252, 1},
      {"DO2 mode", Quorin_Zorvek3_EscribirModoDO2, 2261, 1},
      {"settings and interval from 2051", Quorin_Zorvek3_EscribirConfigPLCBR, 2051, 3},
      {"transformer ratios", Quorin_Zorvek3_EscribirConfigEscalas, 2060, 6},
      {"wiring", Quorin_Zorvek3_EscribirConfigWiring, 2058, 1},
      {"auxiliary variables", Quorin_Zorvek3_EscribirConfigVarAux, 2066, 6},
      {"identity, baud rate, parity", Quorin_Zorvek3_EscribirConfigIdBaudPar, 2054, 2},
      {"date and time", Quorin_Zorvek3_EscribirFechaHora, 496, 3},
  };
  for (const Case &c : cases) {
    const std::uint16_t before = Get(c.first - 1);
    const std::uint16_t after = Get(c.first + c.count);
    Bytes data;
    for (int i = 0; i < c.count; ++i) {
      data.push_back(static_cast<unsigned char>(0xA0 + i));
      data.push_back(static_cast<unsigned char>(c.first & 0xFF));
    }
    EXPECT_EQ(Run(c.write, data.data()), 1) << c.name;
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(Get(c.first + i), meter_bytes::U16(data.data() + 2 * i)) << c.name << " +" << i;
    EXPECT_EQ(Get(c.first - 1), before) << c.name << ": nothing before the block";
    EXPECT_EQ(Get(c.first + c.count), after) << c.name << ": nothing past the block";
  }
  // Read back through the relay and configuration images, the writes land where the
  // reads find them.
  ConfiguracionBasica image{};
  ASSERT_EQ(Run(Quorin_Zorvek3_LeerConfiguracionBasica, &image), 1);
  EXPECT_EQ(image.bytes[2], 0xA0) << "register 2051 is the first the settings write reaches";
  EXPECT_EQ(meter_bytes::U16(image.bytes), Map().Register(kI, 2050));
}

TEST_P(ComandosZorvek3, BasicConfigurationWriteSendsNothingAndClaimsNothing) {
  const int before = Requests();
  EXPECT_EQ(Run(Quorin_Zorvek3_EscribirConfiguracionBasica), -1);
  EXPECT_EQ(Requests(), before);
}

TEST_P(ComandosZorvek3, BaseOutputsAreCoilsZeroAndOne) {
  ConfigReles relays{};
  auto states = [&] {
    EXPECT_EQ(Run(Quorin_Zorvek3_LeerConfigRelesZorvek3, &relays), 1);
    return meter_bytes::U16(relays.bytes + 36);
  };
  const std::uint16_t initial = Map().Register(kI, 1287);
  ASSERT_EQ(states(), initial);
  EXPECT_EQ(Run(Quorin_Zorvek3_Cambia_Estado_DO2, 1), 1);
  EXPECT_EQ(states(), initial | 2);
  EXPECT_EQ(Run(Quorin_Zorvek3_Cambia_Estado_DO1, 256), 1) << "only the low byte counts";
  EXPECT_EQ(states(), (initial | 2) & ~1);
  EXPECT_EQ(Run(Quorin_Zorvek3_Cambia_Estado_DO1, 1), 1);
  EXPECT_EQ(states(), initial | 3) << "no module output moved";
}

TEST_P(ComandosZorvek3, ClearsEmptyWhatTheirCodeNames) {
  using Clear = int (*)(int, int, int, const char *, int, const char *);
  struct Case {
    const char *name;
    Clear clear;
    MapSpace space;
    int emptied;  // a register the clear empties
    int kept;     // one it leaves alone
  };
  const Case cases[] = {
      {"energy counters", Quorin_Zorvek3_BorrarContadoresEnergia, kH, 66, 84},
      {"hour counters", Quorin_Zorvek3_BorrarCuentaHoras, kH, 85, 88},
      {"maximum demand", Quorin_Zorvek3_BorrarMaxDemanda, kH, 286, 285},
      {"maximum and minimum", Quorin_Zorvek3_BorrarMaxMin, kH, 178, 286},
      {"pulse counters", Quorin_Zorvek3_BorrarContadoresPulsos, kI, 1321, 1286},
      {"logger memory", Quorin_Zorvek3_XK1BorrarRegistros, kI, 1756, 2050},
  };
  PasswordUsuario password{};
  ASSERT_EQ(Run(Quorin_Zorvek3_LeerPasswordUsuario, &password), 1);
  const int right = meter_bytes::U16(password.bytes);
  for (const Case &c : cases) {
    ASSERT_NE(Get(c.space, c.emptied), 0) << c.name;
    const std::uint16_t kept = Get(c.space, c.kept);
    EXPECT_EQ(Run(c.clear, right + 1), -1) << c.name;
    EXPECT_NE(Get(c.space, c.emptied), 0) << c.name << ": a wrong password clears nothing";
    EXPECT_EQ(Run(c.clear, right + 0x10000), 1) << c.name << ": only the low 16 bits are sent";
    EXPECT_EQ(Get(c.space, c.emptied), 0) << c.name;
    EXPECT_EQ(Get(c.space, c.kept), kept) << c.name;
  }
}

TEST_P(ComandosZorvek3, HistoricRecordsOfTheCallersFile) {
  for (int file : {4, 5}) {
    unsigned char record[kBytesRegistroHistorico + 2];
    std::memset(record, 0xEE, sizeof record);
    ASSERT_EQ(Run(Quorin_Zorvek3_LecturaHistoricosXK1, record, file, 5, kRegistrosHistorico), 1);
    const QJsonArray expected = Map()
                                    .Evaluate("m.file_record(m.build_stores(), " +
                                              std::to_string(file) + ", 5, 38, 'historic')")
                                    .array();
    ASSERT_EQ(expected.size(), kRegistrosHistorico);
    for (int i = 0; i < kRegistrosHistorico; ++i)
      EXPECT_EQ(meter_bytes::U16(record + 2 * i), expected[i].toInt())
          << "file " << file << " register " << i;
    EXPECT_EQ(record[kBytesRegistroHistorico], 0xEE);
  }
  unsigned char record[2 * 127];
  // A record past the stored count: the meter refuses it and the link's own code is
  // passed on, so a download can tell it from a time-out.
  EXPECT_EQ(Run(Quorin_Zorvek3_LecturaHistoricosXK1, record, 4, Map().Register(kI, 1756), 38), -3);
  const int before = Requests();
  EXPECT_EQ(Run(Quorin_Zorvek3_LecturaHistoricosXK1, record, 4, 0, 127), -1)
      << "a record that cannot fit one reply";
  EXPECT_EQ(Run(Quorin_Zorvek3_LecturaHistoricosXK1, record, 4, 0, 0), -1);
  EXPECT_EQ(Requests(), before) << "refused before anything is sent";
  EXPECT_EQ(Run(Quorin_Zorvek3_LecturaHistoricosXK1, record, 4, 0, 100), 1) << "a long record";
}

TEST_P(ComandosZorvek3, WorkedExamplesThroughTheMeter) {
  Set(kH, 84, 0xFFFF);
  Set(kH, 85, 0xFFFF);
  Set(kH, 512, 0xFFFF);
  EnergiasTiempos energies{};
  DatosCalidad quality{};
  ASSERT_EQ(Run(Quorin_Zorvek3_LeerEnergias_Tiempos, &energies), 1);
  ASSERT_EQ(Run(Quorin_Zorvek3_LeerCalidad, &quality), 1);
  EXPECT_EQ(energies.valor[9], -1.0) << "an hour counter is an integer, not a float";
  EXPECT_EQ(quality.valor[0], -1.0f);

  Set(kI, 528, 0x01F4);
  float thdv1 = 0.0f;
  HarmonicosTHD thd{};
  ASSERT_EQ(Run(Quorin_Zorvek3_Leer_THDV1, &thdv1), 1);
  ASSERT_EQ(Run(Quorin_Zorvek3_LeerHarmonicosTHD, &thd), 1);
  EXPECT_EQ(thdv1, 5.0f);
  EXPECT_EQ(thd.valor[0], 500.0f);

  ConfigMaximaDemanda demand{};
  ASSERT_EQ(Run(Quorin_Zorvek3_LeerConfigMaximaDemanda, &demand), 1);
  EXPECT_EQ(demand.palabra[2], 0x8000);
}

TEST_P(ComandosZorvek3, FailedReadLeavesTheRecordUntouched) {
  Fault("exception 2 1");
  DatosInstantaneos data;
  std::fill(std::begin(data.valor), std::end(data.valor), -3.0f);
  EXPECT_EQ(Run(Quorin_Zorvek3_LeerDatosInstantaneos, &data), -1);
  for (float v : data.valor) EXPECT_EQ(v, -3.0f);
  EXPECT_EQ(Run(Quorin_Zorvek3_LeerDatosInstantaneos, &data), 1);
  EXPECT_EQ(data.valor[0], Map().Float(kI, 6));
}

ZORVEK3_ON_EVERY_WAY(ComandosZorvek3);

}  // namespace
