// The logger panels against the simulated meter: the module panel, the historic and
// load-curve downloads (decoding, stop, bound, retries, the close during a download), the
// export read back with openpyxl and the logger clear behind the prompt.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/live/link_state.h"
#include "meters/common/big_endian.h"
#include "meters/zorvek1/commands/zorvek1_records.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/logger/download_loop.h"
#include "panels/logger/historic_rows.h"
#include "panels/logger/load_curve_rows.h"
#include "panels/logger/table_export.h"
#include "panels/navigation/panel_navigation.h"
#include "platform/files/files.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_table_rows.h"
#include "platform/ui/ui_test.h"
#include "tests/support/kept_state.h"
#include "tests/support/peers_link_fixture.h"
#include "tests/support/peers_process.h"
#include "tests/support/register_map_peer.h"

namespace {

namespace fs = std::filesystem;

// Evaluates a register-map expression with FromRegisterMap and returns its array as ints. The
// tests use it to get the words the simulated meter serves for a record, which they then compare
// against the decoded row.
std::vector<int> Palabras(const std::string &expresion) {
  std::vector<int> v;
  for (const auto &x : FromRegisterMap(expresion).array()) v.push_back(x.toInt());
  return v;
}

// Runs each test on both links, COM port and Modbus TCP, against a fresh simulated meter. Exports
// go to a per-process folder that is removed before and after each test.
class Registrador : public ::testing::TestWithParam<Way> {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zorvek1-logger-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    setenv("ZORVEK_DOCUMENTS_DIR", (folder_ / "Documents").c_str(), 1);
    // Set to 0 here; the opener test removes the variable when it wants the opener to run.
    setenv("ZORVEK_OPEN_WORKBOOKS", "0", 1);
    UiTest_ClearPopups();
    UiTest_ClearActions();
    ASSERT_TRUE(StartSimulatedMeter(medidor_));
    // Modbus TCP uses the meter's TCP port. The COM way uses its RTU device together with the
    // RTU-over-TCP port.
    const int puerto = GetParam() == Way::kModbusTcp ? medidor_.tcpPort : medidor_.rtuTcpPort;
    ASSERT_EQ(OpenLink(GetParam(), medidor_.rtuDevice, puerto), 0);
    Identidad = 1;
    principal_ = LoadPanel(0, kPanelFile, PANEL_PRINCIPAL);
    ASSERT_GT(principal_, 0);
    DisplayPanel(principal_);
  }
  void TearDown() override {
    // Pending wait callbacks are cleared first, so none of them fires while panels are discarded
    // and the link closes.
    UiTest_ClearActions();
    for (int n : {PANEL_REGISTRADOR, PANEL_HISTORICOS, PANEL_CURVA_CARGA})
      for (int p : UiTest_PanelsWithNumber(n)) DiscardPanel(p);
    DiscardPanel(principal_);
    // Excel is released before the link and the meter stop, and the folder is removed last, after
    // every workbook handle is gone.
    Zorvek1_Liberar_Excel();
    CloseLink();
    medidor_.Stop();
    unsetenv("ZORVEK_DOCUMENTS_DIR");
    fs::remove_all(folder_);
  }
  void Poner(int registro, int valor) {
    // An ASSERT in a void helper returns only from the helper, so a failed set still lets the
    // calling test go on.
    ASSERT_EQ(
        medidor_.Command("set input " + std::to_string(registro) + " " + std::to_string(valor)),
        "OK");
  }
  int Peticiones() {
    int n = -1;
    // Gives -1 when the reply does not parse as "REQUESTS n".
    std::sscanf(medidor_.Command("requests").c_str(), "REQUESTS %d", &n);
    return n;
  }
  static int Uno(int numero) {
    const std::vector<int> abiertos = UiTest_PanelsWithNumber(numero);
    // Gives 0 both when no panel has this number and when several do, so a duplicate panel also
    // fails the caller's ASSERT_GT.
    return abiertos.size() == 1 ? abiertos[0] : 0;
  }
  int AbrirModulo() {
    EXPECT_EQ(UiTest_Commit(principal_, PRINCIPAL_BOTON_REGISTRADOR), 0);
    return Uno(PANEL_REGISTRADOR);
  }
  int AbrirHistoricos() {
    const int modulo = AbrirModulo();
    EXPECT_GT(modulo, 0);
    EXPECT_EQ(UiTest_Commit(modulo, REGISTRADOR_DESCARGA), 0);
    return Uno(PANEL_HISTORICOS);
  }
  int AbrirCurva() {
    EXPECT_EQ(UiTest_Commit(principal_, PRINCIPAL_BOTON_CURVA_CARGA), 0);
    return Uno(PANEL_CURVA_CARGA);
  }
  static int Filas(int panel, int tabla = 7) {
    int n = -1;
    // The -1 stays if the table cannot be read.
    GetNumTableRows(panel, tabla, &n);
    return n;
  }
  static std::vector<UiCellValue> Fila(int panel, int fila) {
    std::vector<UiCellValue> v;
    GetTableRowValues(panel, 7, fila, &v);
    return v;
  }
  static int Atenuado(int panel, int control) {
    int d = -1;
    GetCtrlAttribute(panel, control, ATTR_DIMMED, &d);
    return d;
  }
  // Runs `hacer` once the table holds `filas` rows, from inside the download.
  static void CuandoFilas(int panel, int filas, std::function<void()> hacer) {
    // Re-registers itself at each wait until the table has `filas` rows, then runs `hacer` once
    // from inside that wait. The capture is by value because the callback outlives this call.
    UiTest_WhenWaiting([=] {
      if (Filas(panel) >= filas)
        hacer();
      else
        CuandoFilas(panel, filas, hacer);
    });
  }
  std::string UnicoLibro() {
    std::vector<std::string> libros;
    if (fs::exists(folder_ / "Documents"))
      for (const auto &e : fs::directory_iterator(folder_ / "Documents"))
        libros.push_back(e.path().string());
    // The folder must hold exactly one workbook; an empty string comes back when it holds none.
    EXPECT_EQ(libros.size(), 1u);
    return libros.empty() ? "" : libros[0];
  }

  NumberedTexts textos_;
  // Virtual clock that the exports date their files by and the downloads sleep on; TotalSlept
  // gives the fixed waits.
  VirtualTime tiempo_;
  PeerProcess medidor_;
  fs::path folder_;
  int principal_ = 0;
};

// Instantiated only for Modbus TCP, for tests that need TCP time-outs or the desktop opener.
class RegistradorTcp : public Registrador {};

// ---- rows ------------------------------------------------------------------------------

TEST(FilasRegistrador, WorkedExamplesAndDefinedConversions) {
  // The first six bytes are the date and time fields. The word 2300 at byte 6, times ratio A = 2
  // and divided by 10, gives 460 for field 6.
  unsigned char r[kBytesRegistroHistorico] = {20, 12, 14, 9, 5, 30};
  meter_bytes::PutU16(r + 6, 2300);
  meter_bytes::PutU32(r + 44, 100000);
  meter_bytes::PutU32(r + 48, 16777217);
  meter_bytes::PutU32(r + 52, static_cast<std::uint32_t>(-120));
  meter_bytes::PutU32(r + 56, 2000000000);
  // With ratios {2, 3}: field 25 = 100000 × 6 / 100 = 6000, and field 28 = 2e9 × 6 / 100 = 1.2e8.
  FilaHistorico f = Zorvek1_Fila_Historico(r, {2.0f, 3.0f});
  EXPECT_EQ(f[0].number, 20.0);
  EXPECT_EQ(f[5].number, 30.0);
  EXPECT_EQ(f[6].number, 460.0);
  EXPECT_EQ(f[25].type, VAL_CELL_UNSIGNED);
  EXPECT_EQ(f[25].number, 6000.0);
  EXPECT_EQ(f[28].number, 120000000.0);
  // With {100, 1}: 16777217 is computed in single precision and becomes 16777216, and -120 × 100 /
  // 100 = -120 leaves field 27 empty.
  f = Zorvek1_Fila_Historico(r, {100.0f, 1.0f});
  EXPECT_EQ(f[26].number, 16777216.0) << "through single precision";
  EXPECT_EQ(f[27].type, VAL_CELL_EMPTY) << "a negative product is no counter: empty, not 0";
  EXPECT_EQ(f[28].number, 2000000000.0);
  f = Zorvek1_Fila_Historico(r, {400.0f, 1.0f});
  EXPECT_EQ(f[28].type, VAL_CELL_EMPTY) << "8e9 is past any 32-bit counter";
  // Byte 60 is still zero, so field 29 becomes 0 × infinity, which is NaN and so empty.
  f = Zorvek1_Fila_Historico(r, {INFINITY, 1.0f});
  EXPECT_EQ(f[25].type, VAL_CELL_EMPTY) << "an infinite product is no 4294967295";
  EXPECT_EQ(f[29].type, VAL_CELL_EMPTY) << "0 times infinity";

  struct Caso {
    float valor;
    std::optional<std::uint32_t> celda;
  };
  const Caso casos[] = {{-1.5f, std::nullopt},         {-0.25f, std::nullopt},
                        {NAN, std::nullopt},           {INFINITY, std::nullopt},
                        {-INFINITY, std::nullopt},     {0.0f, 0u},
                        {3000000000.0f, 3000000000u},  {4294967040.0f, 4294967040u},
                        {4294967296.0f, std::nullopt}, {12.9f, 12u}};
  // Positive values are truncated (12.9 becomes 12). Any negative value, even -0.25, is rejected,
  // and so are NaN, the infinities and 2^32. 4294967040 is the largest float below 2^32 and is
  // still kept.
  for (const Caso &c : casos) EXPECT_EQ(Zorvek1_A_Sin_Signo32(c.valor), c.celda) << c.valor;

  unsigned char config[44] = {};
  meter_bytes::PutU32(config + 20, 200);
  meter_bytes::PutU32(config + 24, 1);
  meter_bytes::PutU16(config + 28, 5);
  meter_bytes::PutU16(config + 30, 0);
  // Ratio A is the U32 at byte 20 divided by the U16 at byte 28: 200 / 5 = 40. Ratio B is the U32
  // at 24 divided by the U16 at 30: 1 / 0 gives infinity.
  const RatiosHistorico ratios = Zorvek1_Ratios_Historico(config);
  EXPECT_EQ(ratios.a, 40.0f);
  EXPECT_TRUE(std::isinf(ratios.b));

  struct Indice {
    int dia, hora, periodo, indice;
  };
  for (const Indice &i : {Indice{1, 0, 15, 0}, Indice{2, 5, 15, 116}, Indice{31, 23, 15, 2972},
                          Indice{31, 23, 60, 743}, Indice{1, 1, 7, 8}})
    EXPECT_EQ(Zorvek1_Indice_Curva_Carga(i.dia, i.hora, i.periodo), i.indice);
  // kMinutosMes is 31 days of 1440 minutes = 44640, so a 15-minute month has indexes 0 to 2975.
  EXPECT_EQ(kMinutosMes / 15, 2976);
  EXPECT_EQ(kMinutosMes / 7, 6377);
}

// ---- module panel ----------------------------------------------------------------------

TEST_P(Registrador, ModulePanelShowsTheModuleClockAndWritesNothing) {
  // Each clock register packs two fields, high byte first. The year byte 20 is shown as 2020.
  Poner(288, (20 << 8) | 12);
  Poner(289, (14 << 8) | 9);
  Poner(290, (5 << 8) | 30);
  Poner(2053, 15);
  const int modulo = AbrirModulo();
  ASSERT_GT(modulo, 0);
  EXPECT_EQ(IsPanelVisible(principal_), 0);
  EXPECT_EQ(panel_modulo, modulo);
  const std::pair<int, int> valores[] = {{REGISTRADOR_ANIO, 2020},   {REGISTRADOR_MES, 12},
                                         {REGISTRADOR_DIA, 14},      {REGISTRADOR_HORA, 9},
                                         {REGISTRADOR_MINUTO, 5},    {REGISTRADOR_SEGUNDO, 30},
                                         {REGISTRADOR_INTERVALO, 15}};
  for (auto [control, valor] : valores) {
    int v = -1;
    GetCtrlVal(modulo, control, &v);
    EXPECT_EQ(v, valor) << "control " << control;
  }
  char titulo[64] = {};
  GetPanelAttribute(modulo, ATTR_TITLE, titulo, sizeof titulo);
  EXPECT_STREQ(titulo, "T428");

  const int antes = Peticiones();
  // The PC clock button reads the virtual clock and sends no request.
  ASSERT_EQ(UiTest_Commit(modulo, REGISTRADOR_HORA_PC), 0);  // 5 March 2020, virtual clock
  int anio = 0;
  GetCtrlVal(modulo, REGISTRADOR_ANIO, &anio);
  EXPECT_EQ(anio, 2020);
  int mes = 0;
  GetCtrlVal(modulo, REGISTRADOR_MES, &mes);
  EXPECT_EQ(mes, 3);
  ASSERT_EQ(UiTest_Commit(modulo, REGISTRADOR_CERRAR), 0);
  EXPECT_EQ(Peticiones(), antes) << "the PC clock and the close send nothing";
  EXPECT_EQ(IsPanelVisible(principal_), 1);

  ASSERT_EQ(medidor_.Command("fault exception - 1"), "OK");
  // With the fault set, opening the module panel fails: no module panel exists and the main panel
  // stays shown.
  EXPECT_EQ(UiTest_Commit(principal_, PRINCIPAL_BOTON_REGISTRADOR), 0);
  EXPECT_TRUE(UiTest_PanelsWithNumber(PANEL_REGISTRADOR).empty());
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

// ---- historic records ------------------------------------------------------------------

TEST_P(Registrador, HistoricDownloadDecodesEveryColumnAndStopsAtTheCount) {
  // Ratio A = 3/2, ratio B = -7/4: the two words of each, and the divisors, all matter.
  Poner(2060, 0);
  Poner(2061, 3);
  Poner(2062, 0xFFFF);
  Poner(2063, 0xFFF9);
  Poner(2064, 2);
  Poner(2065, 4);
  Poner(1756, 6);
  const int panel = AbrirHistoricos();
  ASSERT_GT(panel, 0);
  int guardados = 0;
  GetCtrlVal(panel, HISTORICOS_NUM_REGISTROS, &guardados);
  EXPECT_EQ(guardados, 6);
  const int antes = Peticiones();
  const double dormido = tiempo_.clock().TotalSlept();
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  ASSERT_EQ(Filas(panel), 6) << "records 0 to 5";
  EXPECT_EQ(Peticiones() - antes, 2 + 6) << "configuration, count, six records, none past";
  // The fixed waits: 0.2 s before each record; on TCP each exchange also waits 0.15 s after
  // its request and holds the traffic light 0.15 s at its end.
  if (GetParam() == Way::kModbusTcp) {
    // 6 × 0.2 + 8 × (0.15 + 0.15) = 3.6 s for eight exchanges.
    EXPECT_NEAR(tiempo_.clock().TotalSlept() - dormido, 6 * 0.2 + 8 * (0.15 + 0.15), 1e-9);
  }

  const double a = 1.5, b = -1.75;
  for (int n : {0, 5}) {
    const std::vector<int> w =
        Palabras("m.file_record(m.build_stores(), 4, " + std::to_string(n) + ", 38, 'historic')");
    const std::vector<UiCellValue> f = Fila(panel, n + 1);
    ASSERT_EQ(f.size(), 36u);
    EXPECT_EQ(f[0].number, w[0] >> 8);
    EXPECT_EQ(f[5].number, w[2] & 0xFF);
    // Fields 6 to 11 are words 3 to 8 times A / 10; the loops below cover the other groups of
    // words, ending at w[37].
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(f[6 + k].number, w[3 + k] * a / 10) << k;
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(f[12 + k].number, w[9 + k] * b / 100) << k;
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(f[15 + k].number, w[12 + k] * a * b / 100) << k;
    for (int k = 0; k < 7; ++k) EXPECT_DOUBLE_EQ(f[18 + k].number, w[15 + k] / 100.0) << k;
    for (int k = 0; k < 5; ++k) {
      // Each counter is a pair of words, high word first, read as signed 32-bit. It is multiplied
      // by A × B = -2.625 in single precision and kept only if Zorvek1_A_Sin_Signo32 accepts the
      // result.
      const auto s = static_cast<std::int32_t>((static_cast<std::uint32_t>(w[22 + 2 * k]) << 16) |
                                               static_cast<std::uint32_t>(w[23 + 2 * k]));
      const std::optional<std::uint32_t> contador =
          Zorvek1_A_Sin_Signo32(static_cast<float>(static_cast<float>(s) * a * b / 100));
      EXPECT_EQ(f[25 + k].type, contador ? VAL_CELL_UNSIGNED : VAL_CELL_EMPTY) << k;
      if (contador) {
        EXPECT_EQ(f[25 + k].number, *contador) << k;
      }
    }
    for (int k = 0; k < 6; ++k) EXPECT_EQ(f[30 + k].number, w[32 + k]) << k;
  }
  EXPECT_GT(Fila(panel, 1)[27].number, 0.0) << "a negative counter times B < 0";
  EXPECT_EQ(Fila(panel, 1)[26].type, VAL_CELL_EMPTY) << "a positive one gives a negative product";
  // Buttons 3 to 6 must be undimmed once the download ends.
  for (int c : {3, 4, 5, 6}) EXPECT_EQ(Atenuado(panel, c), 0);

  // A second download appends the same records again.
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  // Historic downloads append to the table: the second pass adds rows 7 to 12, which repeat rows 1
  // to 6.
  EXPECT_EQ(Filas(panel), 12);
  EXPECT_EQ(Fila(panel, 7)[30].number, Fila(panel, 1)[30].number);
}

TEST_P(Registrador, StopDimmingAndAStopPressedBeforeTheDownload) {
  const int panel = AbrirHistoricos();
  ASSERT_GT(panel, 0);
  // A stop pressed while nothing runs must not carry over, otherwise the download below would end
  // at 0 rows instead of 3.
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_PARAR), 0);  // while nothing runs
  std::vector<int> atenuados;
  // Runs only at the first wait, so it sees the buttons' state at the start of the download.
  UiTest_WhenWaiting([&] {
    for (int c : {3, 4, 5, 6}) atenuados.push_back(Atenuado(panel, c));
  });
  CuandoFilas(panel, 3, [panel] { UiTest_Commit(panel, HISTORICOS_PARAR); });
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  EXPECT_EQ(Filas(panel), 3) << "the stop ends it after the record in hand";
  EXPECT_EQ(atenuados, (std::vector<int>{1, 1, 1, 1})) << "dimmed from the start";
  for (int c : {3, 4, 5, 6}) EXPECT_EQ(Atenuado(panel, c), 0);
}

TEST_P(Registrador, FailedConfigurationReadFetchesNothing) {
  const int panel = AbrirHistoricos();
  ASSERT_GT(panel, 0);
  const int antes = Peticiones();
  ASSERT_EQ(medidor_.Command("fault exception - 1"), "OK");
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  EXPECT_EQ(Filas(panel), 0);
  // The failed configuration read is the only request sent.
  EXPECT_EQ(Peticiones() - antes, 1);
  for (int c : {3, 4, 5, 6}) EXPECT_EQ(Atenuado(panel, c), 0);

  // The count choice: one 2-register fetch of record 0, no row; the date choice: nothing.
  UiTest_CommitValue(panel, HISTORICOS_POR_NUMERO, 1);
  EXPECT_EQ(Atenuado(panel, HISTORICOS_NUMERO), 0);
  EXPECT_EQ(Atenuado(panel, HISTORICOS_DIA_DESDE), 1);
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  EXPECT_EQ(Peticiones() - antes, 3);
  // The two choices are exclusive: choosing by date clears the count choice.
  UiTest_CommitValue(panel, HISTORICOS_POR_FECHA, 1);
  int porNumero = -1;
  GetCtrlVal(panel, HISTORICOS_POR_NUMERO, &porNumero);
  EXPECT_EQ(porNumero, 0);
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  // The date choice adds a single request and still no rows.
  EXPECT_EQ(Peticiones() - antes, 4);
  EXPECT_EQ(Filas(panel), 0);
}

TEST_P(Registrador, CloseBoxDuringADownloadWaitsForTheStop) {
  const int panel = AbrirHistoricos();
  ASSERT_GT(panel, 0);
  const int modulo = panel_modulo;
  // The close box, pressed at 2 rows, has to wait until the download has ended.
  CuandoFilas(panel, 2, [panel] { UiTest_CloseBox(panel); });
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  EXPECT_EQ(IsPanelLoaded(panel), 0) << "closed once the download ended";
  EXPECT_EQ(IsPanelVisible(modulo), 1);

  // A panel discarded from inside the download ends it at once.
  ASSERT_EQ(UiTest_Commit(modulo, REGISTRADOR_CERRAR), 0);
  const int otro = AbrirHistoricos();
  ASSERT_GT(otro, 0);
  CuandoFilas(otro, 1, [otro] { DiscardPanel(otro); });
  const int antes = Peticiones();
  ASSERT_EQ(UiTest_Commit(otro, HISTORICOS_DESCARGAR), 0);
  // At most the configuration, the count and two record fetches are sent, because discarding the
  // panel ends the download at once.
  EXPECT_LE(Peticiones() - antes, 2 + 2);
}

TEST_P(RegistradorTcp, TcpTimeOutIsRetriedOnTheSameRecord) {
  Poner(1756, 4);
  const int panel = AbrirHistoricos();
  ASSERT_GT(panel, 0);
  // After 2 rows the meter goes silent; the time-out must retry the same record rather than skip
  // it.
  CuandoFilas(panel, 2, [this] { medidor_.Command("fault silence - 1"); });
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  ASSERT_EQ(Filas(panel), 4);
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(Fila(panel, n + 1)[31].number, n) << "record " << n << " once, in order";
}

// The retry rule of both downloads, on the loop they share: each TCP time-out of a meter
// costs the 10 s reply wait, so the sequences are played by a scripted fetch.
TEST(DescargaRegistrador, TimeOutsAreRetriedThreeInARowAtMostAndARecordRefillsTheRetries) {
  struct Caso {
    const char *nombre;
    std::vector<int> resultados;  // what the fetches return, in order; then -1
    std::vector<int> pedidos;     // the record indexes asked for
    int guardados;                // the records kept
  };
  const Caso casos[] = {
      {"one time-out", {1, kTiempoAgotadoTcp, 1}, {0, 1, 1, 2}, 2},
      {"three time-outs in a row end the pass",
       {1, kTiempoAgotadoTcp, kTiempoAgotadoTcp, kTiempoAgotadoTcp, 1},
       {0, 1, 1, 1},
       1},
      {"a record between time-outs refills the retries",
       {1, kTiempoAgotadoTcp, kTiempoAgotadoTcp, 1, kTiempoAgotadoTcp, kTiempoAgotadoTcp, 1},
       {0, 1, 1, 1, 2, 2, 2, 3},
       3},
      {"another failure ends the pass at once", {1, -5, 1}, {0, 1}, 1},
  };
  NumberedTexts textos;
  VirtualTime tiempo;
  const int panel = LoadPanel(0, kPanelFile, PANEL_HISTORICOS);
  ASSERT_GT(panel, 0);
  static const int botones[] = {3, 4, 5, 6};
  for (const Caso &caso : casos) {
    // Each case gets a fresh Descarga, started on the same panel with buttons 3 to 6 and the
    // historic stop control.
    Descarga d;
    d.parar = HISTORICOS_PARAR;
    d.botones = botones;
    d.numBotones = 4;
    std::vector<int> pedidos;
    int guardados = 0;
    ASSERT_TRUE(Zorvek1_Empezar_Descarga(d, panel));
    int indice = 0;
    // Zorvek1_Traer_Registro is driven until the download stops running. The index advances only
    // when a record is kept.
    while (d.corriendo)
      Zorvek1_Traer_Registro(
          d, &indice,
          [&](int i) {
            pedidos.push_back(i);
            const std::size_t n = pedidos.size() - 1;
            // Scripted results are returned in order; once they run out, -1 ends the pass.
            return n < caso.resultados.size() ? caso.resultados[n] : -1;
          },
          [&] { ++guardados; });
    // The end callback ignores its argument here; calling it restores the panel after each case.
    Zorvek1_Acabar_Descarga(d, [](int) {});
    EXPECT_EQ(pedidos, caso.pedidos) << caso.nombre;
    EXPECT_EQ(guardados, caso.guardados) << caso.nombre;
  }
  DiscardPanel(panel);
}

// ---- load curve --------------------------------------------------------------------------

TEST_P(Registrador, LoadCurveByRangeAndByCountAcrossAMonthEnd) {
  ASSERT_EQ(medidor_.Command("filemode load_curve"), "OK");
  const int panel = AbrirCurva();
  ASSERT_GT(panel, 0);
  EXPECT_EQ(Atenuado(panel, CURVA_CARGA_DESCARGAR), 1);
  UiTest_CommitValue(panel, CURVA_CARGA_POR_FECHA, 1);
  EXPECT_EQ(Atenuado(panel, CURVA_CARGA_DESCARGAR), 0);
  const std::pair<int, int> campos[] = {{CURVA_CARGA_MES_DESDE, 1},   {CURVA_CARGA_DIA_DESDE, 31},
                                        {CURVA_CARGA_HORA_DESDE, 23}, {CURVA_CARGA_MES_HASTA, 2},
                                        {CURVA_CARGA_DIA_HASTA, 1},   {CURVA_CARGA_HORA_HASTA, 0}};
  for (auto [c, v] : campos) SetCtrlVal(panel, c, v);
  ASSERT_EQ(UiTest_Commit(panel, CURVA_CARGA_DESCARGAR), 0);
  // The end, 1 February 00:00, is index 0 of February and is excluded. January gives indexes 2972
  // to 2975.
  ASSERT_EQ(Filas(panel), 4) << "indexes 2972 to 2975 of January, none of February";
  for (int i = 0; i < 4; ++i) {
    const std::vector<int> w = Palabras("m.file_record(m.build_stores(), 4, 0, " +
                                        std::to_string(2972 + i) + ", 'load_curve')");
    const std::vector<UiCellValue> f = Fila(panel, i + 1);
    EXPECT_EQ(f[1].number, 1);
    EXPECT_EQ(f[2].number, w[1] >> 8);
    EXPECT_EQ(f[4].number, w[2] >> 8) << "minute";
    for (int k = 0; k < 5; ++k) {
      unsigned char b[4];
      meter_bytes::PutU16(b, static_cast<std::uint16_t>(w[3 + 2 * k]));
      meter_bytes::PutU16(b + 2, static_cast<std::uint16_t>(w[4 + 2 * k]));
      // Each value is a big-endian float built from a pair of words, first word high.
      EXPECT_EQ(f[6 + k].number, static_cast<double>(meter_bytes::Float(b))) << k;
    }
  }
  EXPECT_LT(Fila(panel, 1)[7].number, 0.0);

  // An empty range fetches nothing.
  SetCtrlVal(panel, CURVA_CARGA_MES_HASTA, 1);
  SetCtrlVal(panel, CURVA_CARGA_DIA_HASTA, 31);
  SetCtrlVal(panel, CURVA_CARGA_HORA_HASTA, 23);
  const int antes = Peticiones();
  ASSERT_EQ(UiTest_Commit(panel, CURVA_CARGA_DESCARGAR), 0);
  // With the start equal to the end, nothing is fetched after the two configuration reads, and the
  // download button comes back undimmed.
  EXPECT_EQ(Peticiones() - antes, 2) << "the module configuration only (two reads)";
  EXPECT_EQ(Atenuado(panel, CURVA_CARGA_DESCARGAR), 0);

  // Count choice from 31 January 23:00 at 60 minutes: index 743, then 744 is past the month.
  Poner(2053, 60);
  UiTest_CommitValue(panel, CURVA_CARGA_POR_NUMERO, 1);
  for (auto [c, v] : {std::pair{CURVA_CARGA_MES_INICIO, 1}, std::pair{CURVA_CARGA_DIA_INICIO, 31},
                      std::pair{CURVA_CARGA_HORA_INICIO, 23}, std::pair{CURVA_CARGA_NUMERO, 5}})
    SetCtrlVal(panel, c, v);
  ASSERT_EQ(UiTest_Commit(panel, CURVA_CARGA_DESCARGAR), 0);
  // The table holds just these 5 rows, so the load curve replaces the earlier rows instead of
  // appending to them.
  EXPECT_EQ(Filas(panel), 5);
  EXPECT_EQ(Fila(panel, 5)[3].number, 23);
}

TEST_P(Registrador, LoadCurveStopEndsOnlyTheMonthInHand) {
  ASSERT_EQ(medidor_.Command("filemode load_curve"), "OK");
  // 44640 / 240 = 186. 31 January 16:00 is 44160 minutes, which is index 184.
  Poner(2053, 240);  // 186 records a month
  const int panel = AbrirCurva();
  ASSERT_GT(panel, 0);
  UiTest_CommitValue(panel, CURVA_CARGA_POR_FECHA, 1);
  const std::pair<int, int> campos[] = {{CURVA_CARGA_MES_DESDE, 1},   {CURVA_CARGA_DIA_DESDE, 31},
                                        {CURVA_CARGA_HORA_DESDE, 16}, {CURVA_CARGA_MES_HASTA, 4},
                                        {CURVA_CARGA_DIA_HASTA, 1},   {CURVA_CARGA_HORA_HASTA, 8}};
  for (auto [c, v] : campos) SetCtrlVal(panel, c, v);
  // January gives 2 records (indexes 184, 185); stop during February after 3 of its own.
  // Once the download has its interval, the meter answers past that month's bound too, so
  // only the download's own bound ends each month.
  CuandoFilas(panel, 1, [this] { Poner(2053, 120); });
  CuandoFilas(panel, 5, [panel] { UiTest_Commit(panel, CURVA_CARGA_PARAR); });
  ASSERT_EQ(UiTest_Commit(panel, CURVA_CARGA_DESCARGAR), 0);
  // January gives 2 rows and the stopped February 3. March is complete with 186 rows, and April
  // gives 2, because 1 April 08:00 is index 2 and is excluded.
  EXPECT_EQ(Filas(panel), 2 + 3 + 186 + 2);
  EXPECT_EQ(Fila(panel, 3)[1].number, 2) << "January ends before index 186";
  EXPECT_EQ(Fila(panel, 6)[1].number, 3) << "March follows the stopped February";
  EXPECT_EQ(Fila(panel, 6 + 185)[1].number, 3);
  EXPECT_EQ(Fila(panel, 6 + 186)[1].number, 4) << "March ends before index 186";
  EXPECT_EQ(Fila(panel, Filas(panel))[1].number, 4);
}

// ---- export and clear ------------------------------------------------------------------

TEST_P(Registrador, ExportReadsBackAndTheCloseKeepsTheFile) {
  Poner(1756, 3);
  const int panel = AbrirHistoricos();
  ASSERT_GT(panel, 0);
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  // 6 March 2020, 9:05: hour and minute without leading zeros.
  tiempo_.clock().Advance(23 * 3600 + 5 * 60);
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_EXPORTAR), 0);
  const std::string libro = UnicoLibro();
  EXPECT_EQ(fs::path(libro).filename(), "XK1_03-06-2020_9_5.xlsx");
  const QJsonArray hoja = ReadWorkbook(libro).object()["sheet"].toArray();
  // The sheet has a header row and three records.
  ASSERT_EQ(hoja.size(), 4);
  char cabecera[64];
  GetTableColumnLabel(panel, 7, 36, cabecera, sizeof cabecera);
  // Column labels are numbered from 1, so label 36 heads the sheet's cell 35.
  EXPECT_EQ(hoja[0].toArray()[35].toString(), QString::fromUtf8(cabecera));
  const std::vector<UiCellValue> f = Fila(panel, 3);
  for (int c = 0; c < 36; ++c)
    EXPECT_EQ(hoja[3].toArray()[c].toDouble(), f[static_cast<std::size_t>(c)].number) << c;
  EXPECT_NE(excel_libro, 0);

  // Same minute, second export: a new file beside the first. The close releases the second
  // workbook, which it holds unchanged: neither file is written again.
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_EXPORTAR), 0);
  // A second export in the same minute gets " (2)" added to the name instead of overwriting the
  // first file.
  const fs::path segundo = folder_ / "Documents" / "XK1_03-06-2020_9_5 (2).xlsx";
  ASSERT_TRUE(fs::exists(segundo));
  struct stat antesPrimero {
  }, antesSegundo{}, despues{};
  ASSERT_EQ(stat(libro.c_str(), &antesPrimero), 0);
  ASSERT_EQ(stat(segundo.c_str(), &antesSegundo), 0);
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_CERRAR), 0);
  for (const auto &[ruta, antes] :
       {std::pair{fs::path(libro), antesPrimero}, std::pair{segundo, antesSegundo}}) {
    ASSERT_EQ(stat(ruta.c_str(), &despues), 0) << ruta;
    // Inode and modification time must both stay unchanged; a replaced or rewritten file would
    // change one of them.
    EXPECT_EQ(despues.st_ino, antes.st_ino) << ruta << " replaced";
    EXPECT_EQ(despues.st_mtim.tv_sec, antes.st_mtim.tv_sec) << ruta << " rewritten";
    EXPECT_EQ(despues.st_mtim.tv_nsec, antes.st_mtim.tv_nsec) << ruta << " rewritten";
  }
  // The close leaves no Excel handle of any kind.
  EXPECT_EQ(excel_aplicacion + excel_libro + excel_hoja, 0);
  EXPECT_EQ(ExcelRpt_CountHandles(), 0);
  ASSERT_EQ(UiTest_Commit(panel_modulo, REGISTRADOR_CERRAR), 0);

  // The load curve's prefix; an unusable folder shows the message and writes nothing.
  const int curva = AbrirCurva();
  ASSERT_GT(curva, 0);
  UiTest_CommitValue(curva, CURVA_CARGA_POR_NUMERO, 1);
  ASSERT_EQ(UiTest_Commit(curva, CURVA_CARGA_EXPORTAR), 0);
  EXPECT_TRUE(fs::exists(folder_ / "Documents" / "Zorvek1_03-06-2020_9_5.xlsx"));
  UiTest_ClearPopups();
  // Exports now point at a folder that cannot be created, so the export must fail.
  setenv("ZORVEK_DOCUMENTS_DIR", "/proc/zorvek1-none", 1);
  const int libroAntes = excel_libro;
  ASSERT_EQ(UiTest_Commit(curva, CURVA_CARGA_EXPORTAR), 0);
  ASSERT_EQ(UiTest_Popups().size(), 1u);
  EXPECT_EQ(UiTest_Popups()[0].title, kTituloErrorExcel);
  // No workbook was opened for the failed export.
  EXPECT_EQ(excel_libro, libroAntes);
}

TEST_P(Registrador, CountersNoCounterHoldsStayEmptyAndTheMessageNamesTheFile) {
  // Ratio A = 3/0: every product with it is infinite (or 0 times infinity).
  for (auto [registro, valor] :
       {std::pair{2060, 0}, std::pair{2061, 3}, std::pair{2062, 0}, std::pair{2063, 7},
        std::pair{2064, 0}, std::pair{2065, 4}, std::pair{1756, 2}})
    Poner(registro, valor);
  const int panel = AbrirHistoricos();
  ASSERT_GT(panel, 0);
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  ASSERT_EQ(Filas(panel), 2);
  char texto[32] = "?";
  GetTableCellVal(panel, HISTORICOS_TABLA, {27, 2}, texto, sizeof texto);
  EXPECT_STREQ(texto, "") << "shown empty, not 0 or 4294967295";
  UiTest_ClearPopups();
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_EXPORTAR), 0);
  const std::string libro = UnicoLibro();
  const QJsonArray hoja = ReadWorkbook(libro).object()["sheet"].toArray();
  ASSERT_EQ(hoja.size(), 3);
  const QJsonArray fila = hoja[2].toArray();
  const std::vector<UiCellValue> f = Fila(panel, 2);
  for (int c = 0; c < 36; ++c) {
    // Cells are empty where A enters the product: 6 to 11 (A), 15 to 17 (A × B) and the counters
    // 25 to 29.
    const bool vacia = (c >= 6 && c < 12) || (c >= 15 && c < 18) || (c >= 25 && c < 30);
    if (vacia) {
      // A cell left empty may be missing from the end of the row or present as null.
      EXPECT_TRUE(c >= fila.size() || fila[c].isNull()) << "cell " << c + 1;
    } else {
      ASSERT_LT(c, fila.size());
      EXPECT_EQ(fila[c].toDouble(), f[static_cast<std::size_t>(c)].number) << "cell " << c + 1;
    }
  }
  // No desktop program shows the workbook here: the message says where it went.
  ASSERT_EQ(UiTest_Popups().size(), 1u);
  EXPECT_EQ(UiTest_Popups()[0].title, "T431");
  EXPECT_EQ(UiTest_Popups()[0].text, "T432\n" + libro);
}

TEST_P(Registrador, ASecondExportAndACloseDuringAnExportWaitForIt) {
  Poner(1756, 3);
  const int panel = AbrirHistoricos();
  ASSERT_GT(panel, 0);
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  std::vector<int> atenuados;
  int pulsado = 0, cargado = -1;
  UiTest_WhenWaiting([&] {
    for (int c : {3, 4, 5, 6}) atenuados.push_back(Atenuado(panel, c));
    // The export's own button is dimmed during the export, so pressing it again is refused with a
    // negative result.
    pulsado = UiTest_Commit(panel, HISTORICOS_EXPORTAR);
    // The handler is called directly, bypassing the dimmed button. This export must queue behind
    // the first one instead of running inside it.
    Zorvek1_Exportar_Historicos(panel, HISTORICOS_EXPORTAR, EVENT_COMMIT, nullptr, 0, 0);
    UiTest_CloseBox(panel);
    // Read while the first export is still writing, so the panel must still be loaded here.
    cargado = IsPanelLoaded(panel);
  });
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_EXPORTAR), 0);
  EXPECT_EQ(atenuados, (std::vector<int>{1, 1, 1, 1})) << "dimmed while it writes";
  EXPECT_LT(pulsado, 0) << "its own button cannot be pressed again";
  EXPECT_EQ(cargado, 1) << "the close waits for the workbook";
  EXPECT_EQ(IsPanelLoaded(panel), 0) << "and follows it";
  EXPECT_EQ(IsPanelVisible(panel_modulo), 1);
  EXPECT_EQ(ExcelRpt_CountHandles(), 0);
  for (const char *nombre : {"XK1_03-05-2020_10_0.xlsx", "XK1_03-05-2020_10_0 (2).xlsx"}) {
    const fs::path libro = folder_ / "Documents" / nombre;
    // Both files hold the header and three rows, so the second export ran completely after the
    // first.
    ASSERT_TRUE(fs::exists(libro)) << nombre << ": the second export ran after the first";
    EXPECT_EQ(ReadWorkbook(libro.string()).object()["sheet"].toArray().size(), 4) << nombre;
  }
}

TEST_P(Registrador, ClearFromBothPanelsBehindThePrompt) {
  Poner(1756, 2);
  const int panel = AbrirHistoricos();
  ASSERT_GT(panel, 0);
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_DESCARGAR), 0);
  UiTest_ClearPopups();
  UiTest_ScriptPrompt("4321");
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_BORRAR), 0);
  // Register 1756 holds the record count; it keeps 2 after the wrong password.
  EXPECT_EQ(medidor_.Command("get input 1756"), "VALUE 2") << "a wrong password clears nothing";
  UiTest_ScriptPrompt("1234");
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_BORRAR), 0);
  EXPECT_EQ(medidor_.Command("get input 1756"), "VALUE 0");
  ASSERT_EQ(UiTest_Popups().size(), 3u) << "prompt, wrong password, prompt";
  EXPECT_EQ(UiTest_Popups()[0].title, "XK1. RESET T218");
  EXPECT_EQ(UiTest_Popups()[0].text, "T151\n\nT211:");
  EXPECT_EQ(UiTest_Popups()[1].text, "T430");
  EXPECT_EQ(Filas(panel), 2) << "the rows stay";
  ASSERT_EQ(UiTest_Commit(panel, HISTORICOS_CERRAR), 0);

  Poner(1756, 9);
  ASSERT_EQ(UiTest_Commit(panel_modulo, REGISTRADOR_CERRAR), 0);
  const int curva = AbrirCurva();
  ASSERT_GT(curva, 0);
  UiTest_ClearPopups();
  // A cancelled prompt clears nothing.
  UiTest_ScriptPromptCancel();
  ASSERT_EQ(UiTest_Commit(curva, CURVA_CARGA_BORRAR), 0);
  EXPECT_EQ(medidor_.Command("get input 1756"), "VALUE 9");
  UiTest_ScriptPrompt("1234");
  ASSERT_EQ(UiTest_Commit(curva, CURVA_CARGA_BORRAR), 0);
  EXPECT_EQ(medidor_.Command("get input 1756"), "VALUE 0");
  ASSERT_EQ(UiTest_Popups().size(), 2u);
  // The curve panel's prompt carries its own title.
  EXPECT_EQ(UiTest_Popups()[1].title, "MEMOR. RESET T218");
}

// The load-curve panel opens as wide as the meter's values make it: it does not widen
// while the operator watches the rows come in. The records are the simulated meter's,
// from a month whose values are among its widest.
TEST_P(RegistradorTcp, TheLoadCurvePanelKeepsItsWidthAsRowsArrive) {
  ASSERT_EQ(medidor_.Command("filemode load_curve"), "OK");
  const int panel = AbrirCurva();
  ASSERT_GT(panel, 0);
  // The opening layout is let settle before the width is taken.
  for (int i = 0; i < 5; ++i) ProcessSystemEvents();
  auto ancho = [&] {
    int a = 0;
    GetPanelAttribute(panel, ATTR_WIDTH, &a);
    return a;
  };
  const int alAbrir = ancho();
  UiTest_CommitValue(panel, CURVA_CARGA_POR_NUMERO, 1);
  for (auto [c, v] : {std::pair{CURVA_CARGA_MES_INICIO, 12}, std::pair{CURVA_CARGA_DIA_INICIO, 15},
                      std::pair{CURVA_CARGA_HORA_INICIO, 0}, std::pair{CURVA_CARGA_NUMERO, 40}})
    SetCtrlVal(panel, c, v);
  std::vector<int> anchos;
  // Watched as the operator does: at every row that comes in.
  std::function<void()> mirar = [&] {
    anchos.push_back(ancho());
    if (anchos.size() < 100000) UiTest_WhenWaiting(mirar);
  };
  UiTest_WhenWaiting(mirar);
  ASSERT_EQ(UiTest_Commit(panel, CURVA_CARGA_DESCARGAR), 0);
  UiTest_ClearActions();
  ASSERT_EQ(Filas(panel), 40);
  // Until the view has every row.
  const auto *vista =
      qobject_cast<QAbstractItemView *>(ui::FindControl(panel, CURVA_CARGA_TABLA)->widget.data());
  ASSERT_NE(vista, nullptr);
  // The event loop is pumped until the view shows all 40 rows, with at most 2000 passes.
  for (int i = 0; i < 2000 && vista->model()->rowCount() < 40; ++i) ProcessSystemEvents();
  ASSERT_EQ(vista->model()->rowCount(), 40);
  for (int i = 0; i < 5; ++i) ProcessSystemEvents();
  anchos.push_back(ancho());
  // Both the largest and the smallest width seen must equal the opening width.
  EXPECT_EQ(*std::max_element(anchos.begin(), anchos.end()), alAbrir);
  EXPECT_EQ(*std::min_element(anchos.begin(), anchos.end()), alAbrir);
}

// The desktop's answer reaches the export through its own finish loop: an opener that
// ended with 0 showed the workbook; one that failed, or that a signal ended, did not, and
// the message names the file; one that never answers is given up 5 s after it started, by
// the program's clock, which moves here only while the loop waits and only once the
// opener runs. It goes on running (the spreadsheet program is the operator's) and is
// reaped once it ends.
TEST_P(RegistradorTcp, TheOpenersAnswerDecidesTheMessageWithinItsBound) {
  const fs::path bin = folder_ / "bin";
  fs::create_directories(bin);
  // The fake opener's folder goes first on PATH, so the export finds its xdg-open instead of any
  // other.
  const std::string path = bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  KeptEnvironment enPath("PATH", path.c_str()), pantalla("DISPLAY", ":93"),
      abrir("ZORVEK_OPEN_WORKBOOKS", nullptr);
  struct Caso {
    const char *nombre;
    const char *fin;  // of the opener, once it has noted that it runs
    bool mensaje;
  };
  // Never-answering ending: the script loops until the test creates the go file, so the opener is
  // still running when the export gives up on it.
  const std::string sigue = "while [ ! -e " + (bin / "go").string() + " ]; do sleep 0.02; done";
  const Caso casos[] = {{"shown", "exit 0", false},
                        {"no program for it", "exit 3", true},
                        {"ended by a signal", "kill -KILL $$", true},
                        {"never answers", sigue.c_str(), true}};
  const int curva = AbrirCurva();
  ASSERT_GT(curva, 0);
  UiTest_CommitValue(curva, CURVA_CARGA_POR_NUMERO, 1);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    const fs::path visto = bin / "running";
    fs::remove(visto);
    {
      std::ofstream script(bin / "xdg-open");
      // The pid is written under another name and then moved. This way the running file appears
      // only with the whole pid in it, and a wait that sees the file can trust its contents.
      script << "#!/bin/sh\necho $$ > " << (bin / "pid.new").string() << "\nmv "
             << (bin / "pid.new").string() << " " << visto.string() << "\n"
             << c.fin << "\n";
    }
    // The script must be executable for the export to run it.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // Every wait of the loop moves the clock 20 ms once the opener runs; past a minute an
    // hour at a time, so that no bound can keep the loop waiting.
    double inicio = -1;
    int esperas = 0;
    std::function<void()> paso = [&] {
      Clock &reloj = tiempo_.clock();
      if (inicio < 0 && fs::exists(visto)) inicio = reloj.Now();
      // The clock moves 20 ms per wait once the opener runs. Past 60 s it moves an hour per wait,
      // so a wrongly long bound still lets the export end.
      if (inicio >= 0) tiempo_.clock().Advance(reloj.Now() - inicio < 60 ? 0.02 : 3600);
      if (++esperas < 1000000) UiTest_WhenWaiting(paso);
    };
    UiTest_WhenWaiting(paso);
    UiTest_ClearPopups();
    ASSERT_EQ(UiTest_Commit(curva, CURVA_CARGA_EXPORTAR), 0);
    // An opener that ends at once may end before any wait has seen it run.
    const double esperado = inicio < 0 ? 0 : tiempo_.clock().Now() - inicio;
    UiTest_ClearActions();
    ASSERT_TRUE(fs::exists(visto)) << "the opener ran";
    // The content of c.fin is compared with sigue (a std::string), not the pointer.
    if (c.fin == sigue) {
      EXPECT_GE(esperado, 5.0) << "given up before its bound";
      // With 20 ms steps, giving up at 5 s lands between 5.0 and 5.1.
      EXPECT_LE(esperado, 5.1) << "waited for beyond its bound";
    } else {
      EXPECT_LT(esperado, 5.0);
    }
    ASSERT_EQ(UiTest_Popups().size(), c.mensaje ? 1u : 0u);
    if (c.mensaje) {
      EXPECT_EQ(UiTest_Popups()[0].title, "T431");
      // The message starts with T432, a newline and the Documents folder, followed by the
      // workbook's name.
      EXPECT_EQ(UiTest_Popups()[0].text.rfind("T432\n" + (folder_ / "Documents").string(), 0), 0u)
          << UiTest_Popups()[0].text;
    }
    std::ifstream pidFile(visto);
    std::string pid;
    pidFile >> pid;
    const fs::path proceso = "/proc/" + pid;
    if (c.fin == sigue) {
      std::ifstream stat(proceso / "stat");
      std::string linea;
      std::getline(stat, linea);
      const std::size_t fin = linea.rfind(')');
      ASSERT_NE(fin, std::string::npos) << "the opener goes on running";
      // The state field follows the last ')' and a space in /proc/pid/stat. Anything but Z means
      // the opener is still a live process.
      EXPECT_NE(linea.substr(fin + 2, 1), "Z") << "the opener goes on running";
      // Creating the go file lets the never-answering opener end, so the loop below can check that
      // it is reaped.
      std::ofstream(bin / "go") << "";
    }
    // Reaped by the program's event loop once it has ended: no zombie is left of it.
    for (int vueltas = 0; fs::exists(proceso) && vueltas < 6000; ++vueltas) ProcessSystemEvents();
    EXPECT_FALSE(fs::exists(proceso)) << "opener " << pid << " left unreaped";
  }
}

// Tests are named after each way by WayName.
INSTANTIATE_TEST_SUITE_P(Ways, Registrador, ::testing::Values(Way::kComPort, Way::kModbusTcp),
                         [](const auto &i) { return std::string(WayName(i.param)); });
INSTANTIATE_TEST_SUITE_P(Ways, RegistradorTcp, ::testing::Values(Way::kModbusTcp),
                         [](const auto &i) { return std::string(WayName(i.param)); });

}  // namespace
