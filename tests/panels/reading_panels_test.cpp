// What the reading panels share, one case per panel: the refresh stops after a failed read
// and keeps the values, the close returns to the main panel, and each clear goes through
// the password prompt. Then the quality, energies and tariffs, and maximum and minimum
// panels' own values, each from the meter's map.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "panels/energies/energies_panels.h"
#include "panels/navigation/panel_navigation.h"
#include "tests/panels/reading_panel_fixture.h"

namespace {

// One reading panel reached from the main panel, with a value control and the holding or input
// register behind it, used to see whether a tick changed the display.
struct PanelNivel1 {
  const char *nombre;
  int boton;  // on the main panel
  int numero;
  int temporizador;
  int cerrar;
  int muestra;  // a value control, and the register behind it
  Space espacio;
  int registro;
};

// `muestra` is a raw control id on each panel. `registro` is the register whose change the test
// watches for.
const PanelNivel1 kPaneles[] = {
    {"quality", PRINCIPAL_BOTON_CALIDAD, PANEL_CALIDAD, CALIDAD_TIMER, CALIDAD_CERRAR, 7, kH, 512},
    {"demand", PRINCIPAL_BOTON_DEMANDA, PANEL_DEMANDA, DEMANDA_TIMER, DEMANDA_CERRAR, 8, kH, 238},
    {"energies", PRINCIPAL_BOTON_ENERGIAS, PANEL_ENERGIAS, ENERGIAS_TIMER, ENERGIAS_CERRAR, 23, kH,
     66},
    {"maxmin", PRINCIPAL_BOTON_MAXMIN, PANEL_MAXMIN, MAXMIN_TIMER, MAXMIN_CERRAR, 72, kH, 130},
};

void PrintTo(const PanelNivel1 &p, std::ostream *os) { *os << p.nombre; }

class CadaPanel : public PanelLectura, public ::testing::WithParamInterface<PanelNivel1> {};

TEST_P(CadaPanel, FailedReadStopsTheRefreshAndKeepsTheValues) {
  const PanelNivel1 &c = GetParam();
  const int panel = Abrir(c.boton, c.numero);
  // The timer is already enabled when Abrir returns, before any tick.
  EXPECT_EQ(Encendido(panel, c.temporizador), 1) << "the refresh runs from the opening";
  ASSERT_TRUE(Tick(panel, c.temporizador));
  EXPECT_EQ(Encendido(panel, c.temporizador), 1);
  const double antes = Valor(panel, c.muestra);
  // A zero here would not tell a kept value from a cleared one, so the sample must start nonzero.
  EXPECT_NE(antes, 0.0);

  // The register gets a different value, so a tick that did read it would change the shown value.
  Poner(c.espacio, c.registro, 0x4100);  // a new value, refused this once
  // Only the next request gets an exception reply. The failed tick must then leave the display as
  // it was and disable the timer.
  Fallar(1);
  ASSERT_TRUE(Tick(panel, c.temporizador));
  EXPECT_EQ(Valor(panel, c.muestra), antes);
  EXPECT_EQ(Encendido(panel, c.temporizador), 0);
  // UiTest_FireTimer returns other than 1 for a disabled timer, so Tick reports false.
  EXPECT_FALSE(Tick(panel, c.temporizador)) << "a stopped refresh does not tick";
  EXPECT_EQ(Valor(panel, c.muestra), antes);
  EXPECT_TRUE(UiTest_Popups().empty()) << "a polling read shows no error";
}

TEST_P(CadaPanel, CloseReturnsToTheMainPanel) {
  const PanelNivel1 &c = GetParam();
  const int panel = Abrir(c.boton, c.numero);
  // Opening records the main panel as the one to go back to, and the main panel is hidden while
  // the reading panel is shown.
  EXPECT_EQ(panel_anterior, principal_);
  EXPECT_EQ(IsPanelVisible(panel), 1);
  EXPECT_EQ(IsPanelVisible(principal_), 0);
  Cerrar(panel, c.cerrar);
  EXPECT_EQ(IsPanelLoaded(panel), 0);
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

INSTANTIATE_TEST_SUITE_P(Paneles, CadaPanel, ::testing::ValuesIn(kPaneles),
                         [](const auto &caso) { return std::string(caso.param.nombre); });

// ---- clears ----------------------------------------------------------------------------

struct Borrado {
  // One clear button. `titulo` and `pregunta` are the expected prompt title and question text, and
  // `codigo` is the number the meter must log for that clear.
  const char *nombre;
  int boton;
  int numero;
  int temporizador;
  int borrar;
  const char *titulo;  // with the numbered texts of the fixture
  const char *pregunta;
  int codigo;
  int muestra;  // a value control the clear empties
};

// The energies panel appears twice because it has two separate clear buttons, each with its own
// code and sample control.
const Borrado kBorrados[] = {
    {"demand", PRINCIPAL_BOTON_DEMANDA, PANEL_DEMANDA, DEMANDA_TIMER, DEMANDA_RESET, "RESET T319",
     "T151", 2, 8},
    {"energy", PRINCIPAL_BOTON_ENERGIAS, PANEL_ENERGIAS, ENERGIAS_TIMER, ENERGIAS_BORRAR_ENERGIA,
     "T15", "T85", 1, 23},
    {"hours", PRINCIPAL_BOTON_ENERGIAS, PANEL_ENERGIAS, ENERGIAS_TIMER, ENERGIAS_BORRAR_HORAS,
     "T15. RESET T394", "T151", 6, 28},
    {"maxmin", PRINCIPAL_BOTON_MAXMIN, PANEL_MAXMIN, MAXMIN_TIMER, MAXMIN_RESET, "T250. RESET",
     "T151", 3, 72},
};

void PrintTo(const Borrado &b, std::ostream *os) { *os << b.nombre; }

class CadaBorrado : public PanelLectura, public ::testing::WithParamInterface<Borrado> {
 protected:
  // The map's input register 2050 as a decimal string. The test expects this string to be the
  // password the panel accepts.
  std::string Password() { return std::to_string(MapRegister(kI, 2050)); }
  // Differs from the meter's password in its high byte alone.
  std::string OtroByteAlto() { return std::to_string(MapRegister(kI, 2050) ^ 0x0100); }
};

TEST_P(CadaBorrado, OnlyTheMeterPasswordSendsTheClearWithItsCode) {
  const Borrado &c = GetParam();
  const int panel = Abrir(c.boton, c.numero);
  ASSERT_TRUE(Tick(panel, c.temporizador));
  const double antes = Valor(panel, c.muestra);
  ASSERT_NE(antes, 0.0);

  // The wrong entries are an unrelated number, an empty entry, the password with a digit appended,
  // and a value that differs only in its high byte. An acceptance based on a prefix match or on
  // the low byte alone would then send a clear.
  for (const std::string &mal :
       {std::string("4321"), std::string(""), Password() + "0", OtroByteAlto()}) {
    UiTest_ClearPopups();
    UiTest_ScriptPrompt(mal);
    ASSERT_EQ(UiTest_Commit(panel, c.borrar), 0);
    // The reply "CLEARS" with no codes means the meter carried out no clear.
    EXPECT_EQ(Borrados(), "CLEARS") << '"' << mal << '"';
    EXPECT_EQ(Encendido(panel, c.temporizador), 1) << "the refresh goes on after a No";
    // The prompt, then the notice: the password was wrong and nothing was cleared.
    ASSERT_EQ(UiTest_Popups().size(), 2u) << '"' << mal << '"';
    EXPECT_EQ(UiTest_Popups()[1].kind, "message");
    EXPECT_EQ(UiTest_Popups()[1].title, c.titulo);
    EXPECT_EQ(UiTest_Popups()[1].text, "T430");
  }
  UiTest_ClearPopups();
  // A cancelled prompt must send nothing and must add no notice after the prompt.
  UiTest_ScriptPromptCancel();
  ASSERT_EQ(UiTest_Commit(panel, c.borrar), 0);
  EXPECT_EQ(Borrados(), "CLEARS");
  // The single popup is the prompt itself.
  ASSERT_EQ(UiTest_Popups().size(), 1u) << "a cancel is told nothing";
  ASSERT_TRUE(Tick(panel, c.temporizador));
  // The tick after a cancel reads the meter again and still shows the old value.
  EXPECT_EQ(Valor(panel, c.muestra), antes);

  UiTest_ScriptPrompt(Password());
  ASSERT_EQ(UiTest_Commit(panel, c.borrar), 0);
  // Exactly one clear is logged, with this button's code, for example "CLEARS 2" for the demand
  // reset.
  EXPECT_EQ(Borrados(), "CLEARS " + std::to_string(c.codigo));
  EXPECT_EQ(Encendido(panel, c.temporizador), 1);
  ASSERT_TRUE(Tick(panel, c.temporizador));
  EXPECT_EQ(Valor(panel, c.muestra), 0.0) << "the next tick shows the cleared value";

  ASSERT_FALSE(UiTest_Popups().empty());
  // After the accepted password the last popup is still the prompt, so no wrong-password message
  // follows a clear that was sent.
  const RecordedPopup &prompt = UiTest_Popups().back();
  EXPECT_EQ(prompt.kind, "prompt") << "a clear sent is told of no wrong password";
  EXPECT_EQ(prompt.title, c.titulo);
  // The prompt text is the question, a blank line, then the caption of the masked entry.
  EXPECT_EQ(prompt.text, std::string(c.pregunta) + "\n\nT211:")
      << "the question, then the caption of the masked entry";
}

// The first request after the press, which is the password read, fails. No prompt is shown,
// nothing is cleared, and the refresh timer is disabled.
TEST_P(CadaBorrado, FailedPasswordReadAsksNothingAndStopsTheRefresh) {
  const Borrado &c = GetParam();
  const int panel = Abrir(c.boton, c.numero);
  Fallar(1);
  UiTest_ScriptPrompt(Password());
  ASSERT_EQ(UiTest_Commit(panel, c.borrar), 0);
  EXPECT_EQ(Borrados(), "CLEARS");
  EXPECT_EQ(Encendido(panel, c.temporizador), 0);
  for (const RecordedPopup &p : UiTest_Popups()) EXPECT_NE(p.kind, "prompt");
}

INSTANTIATE_TEST_SUITE_P(Borrados, CadaBorrado, ::testing::ValuesIn(kBorrados),
                         [](const auto &caso) { return std::string(caso.param.nombre); });

// ---- quality ---------------------------------------------------------------------------

using PanelCalidad = PanelLectura;

// Maps each item of holding registers 512 onward to its control and divisor. Item 10 has no row
// because the panel must not show it.
TEST_F(PanelCalidad, EachValueLandsInItsControlScaled) {
  struct Fila {
    int item;
    int control;
    double divisor;
  };
  const Fila tabla[] = {{0, 7, 10},     {1, 3, 10},     {2, 2, 10},    {3, 6, 10},  {4, 5, 10},
                        {5, 4, 10},     {6, 15, 10},    {7, 14, 10},   {8, 13, 10}, {9, 12, 10},
                        {11, 11, 1000}, {12, 10, 1000}, {13, 9, 1000}, {14, 8, 10}};
  const int panel = Abrir(PRINCIPAL_BOTON_CALIDAD, PANEL_CALIDAD);
  ASSERT_TRUE(Tick(panel, CALIDAD_TIMER));
  std::vector<double> mostrados;
  for (const Fila &f : tabla) {
    // Items are read as signed 16-bit values, so a register above 0x7FFF shows as negative.
    const double esperado = MapS16(kH, 512 + f.item) / f.divisor;
    EXPECT_DOUBLE_EQ(Valor(panel, f.control), esperado) << "item " << f.item;
    mostrados.push_back(Valor(panel, f.control));
  }
  // Makes sure the map really puts a negative value under test.
  ASSERT_LT(MapS16(kH, 515), 0) << "the map serves a negative item 3";
  const double item10 = MapS16(kH, 522);
  // Item 10 must not appear on any control, neither raw nor divided by 10.
  for (double v : mostrados) EXPECT_TRUE(v != item10 && v != item10 / 10) << "item 10 is shown";

  // 0xFFFB as a signed 16-bit value is -5, and divided by 10 it is -0.5.
  Poner(kH, 512, 0xFFFB);  // -5 tenths
  // Item 11 is divided by 1000, so 1234 shows as 1.234.
  Poner(kH, 523, 1234);    // 1.234
  ASSERT_TRUE(Tick(panel, CALIDAD_TIMER));
  EXPECT_DOUBLE_EQ(Valor(panel, 7), -0.5);
  EXPECT_DOUBLE_EQ(Valor(panel, 11), 1.234);
}

// ---- energies and tariffs --------------------------------------------------------------

using PanelEnergias = PanelLectura;

TEST(HorasMinutos, WholeHoursAndTheMinutesLeftKeepingTheSign) {
  struct Caso {
    double segundos, horas, minutos;
  };
  // Worked cases: 3630 s is 1 h with 30 s left, which is 0.5 min. 29244330 s is 8123 h, that is
  // 29242800 s, with 1530 s left, which is 25.5 min. Negative input keeps its sign on both parts.
  const Caso casos[] = {{3630, 1, 0.5},        {7199, 1, 7199.0 / 60 - 60}, {7200, 2, 0},
                        {59, 0, 59.0 / 60},    {-3630, -1, -0.5},           {0, 0, 0},
                        {29244330, 8123, 25.5}};
  for (const Caso &c : casos) {
    const HorasMinutos t = Zorvek1_Horas_Minutos(c.segundos);
    EXPECT_DOUBLE_EQ(t.horas, c.horas) << c.segundos;
    EXPECT_DOUBLE_EQ(t.minutos, c.minutos) << c.segundos;
  }
  // 7199 s is 1 h with 3599 s left, and 3599 / 60 is about 59.983.
  EXPECT_NEAR(Zorvek1_Horas_Minutos(7199).minutos, 59.98, 0.005);
}

// Each energies item takes two registers starting at 66, so item k is at 66 + 2k and is read as a
// float.
TEST_F(PanelEnergias, CountersAndHourCountersLandInTheirControls) {
  // Item of the energies record -> control.
  const int contadores[][2] = {{0, 23}, {1, 21},  {2, 20},  {3, 15},  {4, 22},  {5, 19},
                               {6, 18}, {7, 17},  {8, 16},  {11, 14}, {12, 12}, {13, 11},
                               {14, 6}, {15, 13}, {16, 10}, {17, 9},  {18, 8},  {19, 7}};
  // Each row is an item, then its hours control, then its minutes control. The item's two
  // registers hold signed seconds.
  const int horas[][3] = {{9, 28, 36}, {10, 29, 35}, {20, 25, 24}, {21, 27, 26}};
  const int panel = Abrir(PRINCIPAL_BOTON_ENERGIAS, PANEL_ENERGIAS);
  ASSERT_TRUE(Tick(panel, ENERGIAS_TIMER));
  for (const auto &c : contadores)
    EXPECT_EQ(Valor(panel, c[1]), static_cast<double>(MapFloat(kH, 66 + 2 * c[0])))
        << "item " << c[0];
  std::set<double> minutosDelMapa;
  for (const auto &h : horas) {
    const double segundos = MapS32(kH, 66 + 2 * h[0]);
    // The remainder under 3600 gives the minutes and the rest gives whole hours. For example, 3630
    // s gives 1 h and 0.5 min.
    const double resto = std::fmod(segundos, 3600.0);
    minutosDelMapa.insert(resto);
    EXPECT_EQ(Valor(panel, h[1]), (segundos - resto) / 3600) << "hours of item " << h[0];
    EXPECT_DOUBLE_EQ(Valor(panel, h[2]), resto / 60) << "minutes of item " << h[0];
  }
  // Four different remainders mean that minutes shown on the wrong item's control would fail a
  // check.
  EXPECT_EQ(minutosDelMapa.size(), 4u) << "the map's counters must tell their minutes apart";
  EXPECT_EQ(Encendido(panel, ENERGIAS_TIMER), 1);
}

// Opening the tariffs panel hides the energies panel and disables its timer. Closing it shows
// energies again and enables the timer, even one that a failed read had stopped.
TEST_F(PanelEnergias, TariffsStopTheEnergiesRefreshAndStartItAgainOnClose) {
  const int energias = Abrir(PRINCIPAL_BOTON_ENERGIAS, PANEL_ENERGIAS);
  ASSERT_TRUE(Tick(energias, ENERGIAS_TIMER));
  ASSERT_EQ(Encendido(energias, ENERGIAS_TIMER), 1);

  const int tarifas = AbrirDesde(energias, ENERGIAS_BOTON_TARIFAS, PANEL_TARIFAS);
  EXPECT_EQ(IsPanelVisible(energias), 0);
  EXPECT_EQ(IsPanelVisible(tarifas), 1);
  EXPECT_EQ(Encendido(energias, ENERGIAS_TIMER), 0);
  EXPECT_FALSE(Tick(energias, ENERGIAS_TIMER));
  EXPECT_EQ(Encendido(tarifas, TARIFAS_TIMER), 1);
  ASSERT_TRUE(Tick(tarifas, TARIFAS_TIMER));
  for (int grupo = 0; grupo < 2; ++grupo) {
    // Group 0 starts at register 110 and group 1 at 120. The total is the float at the first
    // register, and tariff t is at first + 2t, so group 1's tariff 4 is at 128.
    const int primero = 110 + 10 * grupo;
    EXPECT_EQ(Celda(tarifas, TARIFAS_TABLA, grupo + 1, 6),
              static_cast<double>(MapFloat(kH, primero)))
        << "total of group " << grupo;
    for (int t = 1; t <= 4; ++t)
      EXPECT_EQ(Celda(tarifas, TARIFAS_TABLA, grupo + 1, t),
                static_cast<double>(MapFloat(kH, primero + 2 * t)))
          << "tariff " << t << " of group " << grupo;
    // Rows 1 to 4 hold the tariffs and row 6 the total. Row 5 must stay empty.
    EXPECT_EQ(TextoCelda(tarifas, TARIFAS_TABLA, grupo + 1, 5), "") << "row 5 is not written";
  }

  Cerrar(tarifas, TARIFAS_CERRAR);
  EXPECT_EQ(IsPanelLoaded(tarifas), 0);
  EXPECT_EQ(IsPanelVisible(energias), 1);
  EXPECT_EQ(Encendido(energias, ENERGIAS_TIMER), 1);
  // Going through tariffs must not overwrite where the energies panel returns to.
  EXPECT_EQ(panel_anterior, principal_) << "the energies panel still returns to the main panel";

  // A refresh that a failure stopped starts again too.
  Fallar(1);
  ASSERT_TRUE(Tick(energias, ENERGIAS_TIMER));
  ASSERT_EQ(Encendido(energias, ENERGIAS_TIMER), 0);
  // Opening and closing tariffs again must enable a timer that a failure had disabled.
  Cerrar(AbrirDesde(energias, ENERGIAS_BOTON_TARIFAS, PANEL_TARIFAS), TARIFAS_CERRAR);
  EXPECT_EQ(Encendido(energias, ENERGIAS_TIMER), 1);
  Cerrar(energias, ENERGIAS_CERRAR);
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

// The failed tariffs read disables only the tariffs timer and keeps the shown total, even though
// register 110 now holds a new value.
TEST_F(PanelEnergias, FailedTariffsReadStopsOnlyTheTariffsRefresh) {
  const int energias = Abrir(PRINCIPAL_BOTON_ENERGIAS, PANEL_ENERGIAS);
  const int tarifas = AbrirDesde(energias, ENERGIAS_BOTON_TARIFAS, PANEL_TARIFAS);
  ASSERT_TRUE(Tick(tarifas, TARIFAS_TIMER));
  const double total = Celda(tarifas, TARIFAS_TABLA, 1, 6);
  Poner(kH, 110, 0x4100);
  Fallar(1);
  ASSERT_TRUE(Tick(tarifas, TARIFAS_TIMER));
  EXPECT_EQ(Encendido(tarifas, TARIFAS_TIMER), 0);
  EXPECT_EQ(Celda(tarifas, TARIFAS_TABLA, 1, 6), total);
}

// Pressing a clear button enables the energies timer even when the prompt is cancelled, so a
// refresh stopped by a failed read starts again.
TEST_F(PanelEnergias, AClearAttemptStartsAStoppedRefreshAgain) {
  const int panel = Abrir(PRINCIPAL_BOTON_ENERGIAS, PANEL_ENERGIAS);
  Fallar(1);
  ASSERT_TRUE(Tick(panel, ENERGIAS_TIMER));
  ASSERT_EQ(Encendido(panel, ENERGIAS_TIMER), 0);
  UiTest_ScriptPromptCancel();
  ASSERT_EQ(UiTest_Commit(panel, ENERGIAS_BORRAR_HORAS), 0);
  EXPECT_EQ(Encendido(panel, ENERGIAS_TIMER), 1);
}

// ---- maximum and minimum ---------------------------------------------------------------

using PanelMaxMin = PanelLectura;

// Item k is the float at holding register 130 + 2k, so the last of the 54 values is at 234. The
// array order maps each item to its control.
TEST_F(PanelMaxMin, EachOfThe54ValuesLandsInItsControl) {
  const int controles[54] = {72, 71, 70, 66, 65, 64, 61, 48, 47, 46, 60, 59, 58, 55, 57, 56, 54, 52,
                             53, 51, 50, 49, 45, 44, 63, 62, 43, 33, 32, 31, 27, 26, 25, 22, 9,  8,
                             7,  21, 20, 19, 16, 18, 17, 15, 13, 14, 12, 11, 10, 6,  5,  24, 23, 4};
  const int panel = Abrir(PRINCIPAL_BOTON_MAXMIN, PANEL_MAXMIN);
  ASSERT_TRUE(Tick(panel, MAXMIN_TIMER));
  for (int k = 0; k < 54; ++k)
    EXPECT_EQ(Valor(panel, controles[k]), static_cast<double>(MapFloat(kH, 130 + 2 * k)))
        << "item " << k;
  EXPECT_EQ(Encendido(panel, MAXMIN_TIMER), 1);
}

}  // namespace
