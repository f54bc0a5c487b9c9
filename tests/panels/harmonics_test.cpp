// The harmonics panels: the distortion values and spectra in the tables, and the spectra as
// bar graphs that replace themselves at every tick, in one paint each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/ui_test_graph.h"
#include "tests/panels/reading_panel_fixture.h"

namespace {

// Row k of the spectrum as the graph and table show it: registers 546+30k.., in percent.
std::vector<double> Espectro(int fila, double desplazamiento = 0.0) {
  // Each row is 30 consecutive registers, each plus `desplazamiento` and divided by 100. Row 1
  // harmonic 1 is register 576, and a served 1500 shows as 15.0.
  std::vector<double> v;
  for (int h = 0; h < 30; ++h)
    v.push_back((MapRegister(kH, 546 + 30 * fila + h) + desplazamiento) / 100.0);
  return v;
}

class PanelHarmonicos : public PanelLectura {
 protected:
  void SetUp() override {
    PanelLectura::SetUp();
    tabla_ = Abrir(PRINCIPAL_BOTON_HARMONICOS, PANEL_HARMONICOS);
  }
  int AbrirGrafico() { return AbrirDesde(tabla_, HARMONICOS_BOTON_GRAFICO, PANEL_HARMGRAPH); }
  // Adds `d` to every spectrum register of the meter.
  void MoverEspectro(int d) {
    // Registers 546 to 725 are the six 30-register rows. The sum is cast to 16 bits, so it wraps
    // past 65535.
    for (int r = 546; r < 546 + 180; ++r)
      Poner(kH, r, static_cast<std::uint16_t>(MapRegister(kH, r) + d));
  }

  int tabla_ = 0;
};

// Each column entry gives table, column, first item and divisor. Table row r shows register 528 +
// first item + r - 1 divided by the divisor, so table 4 column 2 row 2 is register 538 / 1000.
TEST_F(PanelHarmonicos, DistortionAndSpectraLandInTheirCellsScaled) {
  struct Columna {
    int tabla, columna, primerItem;
    double divisor;
  };
  const Columna columnas[] = {{3, 1, 0, 100},  {3, 2, 3, 100}, {4, 1, 6, 10},
                              {4, 2, 9, 1000}, {4, 3, 12, 10}, {4, 4, 15, 1000}};
  ASSERT_TRUE(Tick(tabla_, HARMONICOS_TIMER));
  for (const Columna &c : columnas)
    for (int fila = 1; fila <= 3; ++fila)
      EXPECT_DOUBLE_EQ(Celda(tabla_, c.tabla, c.columna, fila),
                       MapRegister(kI, 528 + c.primerItem + fila - 1) / c.divisor)
          << "table " << c.tabla << " column " << c.columna << " row " << fila;
  // Register 544 lands in table 4 column 4 row 2, so the column check above only passes if that
  // word is read unsigned.
  ASSERT_GT(MapRegister(kI, 528 + 16), 32767) << "the map serves an unsigned value";

  // Spectrum rows 0 to 5 go to table rows 1, 2, 3, 6, 7 and 8; table rows 4 and 5 stay empty.
  const int filaTabla[6] = {1, 2, 3, 6, 7, 8};
  for (int k = 0; k < 6; ++k) {
    const std::vector<double> esperado = Espectro(k);
    for (int h = 1; h <= 30; ++h)
      EXPECT_DOUBLE_EQ(Celda(tabla_, 5, h, filaTabla[k]), esperado[static_cast<std::size_t>(h - 1)])
          << "spectrum row " << k << " harmonic " << h;
  }
  for (int fila : {4, 5})
    for (int h = 1; h <= 30; ++h) EXPECT_EQ(TextoCelda(tabla_, 5, h, fila), "");
  EXPECT_EQ(Encendido(tabla_, HARMONICOS_TIMER), 1);

  Poner(kH, 546, 1500);
  ASSERT_TRUE(Tick(tabla_, HARMONICOS_TIMER));
  EXPECT_EQ(Celda(tabla_, 5, 1, 1), 15.0);
}

TEST_F(PanelHarmonicos, AFailedReadOfEitherBlockShowsNothingOfTheTick) {
  // The distortion read fails; then the distortion and three spectrum reads answer and the
  // fourth spectrum read does not.
  for (int antesDelFallo : {0, 4}) {
    ASSERT_TRUE(Tick(tabla_, HARMONICOS_TIMER));
    const double thd = Celda(tabla_, 3, 1, 1);
    const double v1 = Celda(tabla_, 5, 1, 1);
    Poner(kI, 528, static_cast<std::uint16_t>(999 + antesDelFallo));
    Poner(kH, 546, static_cast<std::uint16_t>(1500 + antesDelFallo));
    Fallar(1, antesDelFallo);
    ASSERT_TRUE(Tick(tabla_, HARMONICOS_TIMER));
    EXPECT_EQ(Celda(tabla_, 3, 1, 1), thd) << antesDelFallo;
    EXPECT_EQ(Celda(tabla_, 5, 1, 1), v1) << antesDelFallo;
    EXPECT_EQ(Encendido(tabla_, HARMONICOS_TIMER), 0);
    Cerrar(tabla_, HARMONICOS_CERRAR);
    tabla_ = Abrir(PRINCIPAL_BOTON_HARMONICOS, PANEL_HARMONICOS);
  }
}

// GRAFICO_V holds spectrum rows 0 to 2 and GRAFICO_I rows 3 to 5, each as three vertical-bar plots
// coloured red, green and blue in plot order.
TEST_F(PanelHarmonicos, GraphsHoldTheSpectraInOrderInRedGreenAndBlue) {
  const int grafico = AbrirGrafico();
  ASSERT_TRUE(Tick(grafico, HARMGRAPH_TIMER));
  struct Grafico {
    int control;
    int primeraFila;
  };
  const int colores[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  for (const Grafico g : {Grafico{HARMGRAPH_GRAFICO_V, 0}, Grafico{HARMGRAPH_GRAFICO_I, 3}}) {
    int cuenta = 0;
    ASSERT_EQ(GetGraphPlotCount(grafico, g.control, &cuenta), 0);
    EXPECT_EQ(cuenta, 3);
    const std::vector<ShownPlot> vistos = UiTest_GraphShown(grafico, g.control);
    ASSERT_EQ(vistos.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(vistos[static_cast<std::size_t>(k)].values, Espectro(g.primeraFila + k))
          << "graph " << g.control << " plot " << k;
      EXPECT_EQ(vistos[static_cast<std::size_t>(k)].colour, colores[k]);
      EXPECT_EQ(vistos[static_cast<std::size_t>(k)].style, VAL_VERTICAL_BAR);
    }
  }
  EXPECT_EQ(Encendido(grafico, HARMGRAPH_TIMER), 1);
}

// Paints are counted once the first tick's events are processed. After every spectrum register
// moves by 7, the next tick must paint each graph exactly once more and leave three plots holding
// the moved values.
TEST_F(PanelHarmonicos, EachGraphTickReplacesThePlotsInOnePaint) {
  const int grafico = AbrirGrafico();
  ASSERT_TRUE(Tick(grafico, HARMGRAPH_TIMER));
  ProcessSystemEvents();
  struct Grafico {
    int control;
    int primeraFila;
    int pintadas;
  };
  Grafico graficos[] = {{HARMGRAPH_GRAFICO_V, 0, 0}, {HARMGRAPH_GRAFICO_I, 3, 0}};
  for (Grafico &g : graficos) g.pintadas = UiTest_GraphPaints(grafico, g.control);
  MoverEspectro(7);
  ASSERT_TRUE(Tick(grafico, HARMGRAPH_TIMER));
  ProcessSystemEvents();
  for (const Grafico &g : graficos) {
    EXPECT_EQ(UiTest_GraphPaints(grafico, g.control), g.pintadas + 1) << "graph " << g.control;
    int cuenta = 0;
    ASSERT_EQ(GetGraphPlotCount(grafico, g.control, &cuenta), 0);
    EXPECT_EQ(cuenta, 3) << "graph " << g.control << ": the plots are replaced, not stacked";
    const std::vector<ShownPlot> vistos = UiTest_GraphShown(grafico, g.control);
    ASSERT_EQ(vistos.size(), 3u) << "graph " << g.control;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(vistos[static_cast<std::size_t>(k)].values, Espectro(g.primeraFila + k, 7))
          << "graph " << g.control << " plot " << k;
  }

  // Kept as a test artifact: the graph as the operator sees it.
  const std::filesystem::path carpeta = std::filesystem::path(ZORVEK_BIN_DIR) / ".." / "artifacts";
  // create_directories succeeds when the folder already exists.
  std::filesystem::create_directories(carpeta);
  EXPECT_TRUE(UiTest_GraphSaveImage(grafico, HARMGRAPH_GRAFICO_V,
                                    (carpeta / "harmonics_graph_voltages.png").string()));
}

// While the graph panel is open, the table is hidden, its timer is off and a tick of it is
// refused. A failed graph read stops only the graph timer. Closing the graph unloads it and shows
// the table with its timer on, and the table's next tick shows spectra moved by 3.
TEST_F(PanelHarmonicos, TheGraphPanelStopsTheTablesRefreshUntilItCloses) {
  ASSERT_TRUE(Tick(tabla_, HARMONICOS_TIMER));
  const int grafico = AbrirGrafico();
  EXPECT_EQ(IsPanelVisible(tabla_), 0);
  EXPECT_EQ(Encendido(tabla_, HARMONICOS_TIMER), 0);
  EXPECT_FALSE(Tick(tabla_, HARMONICOS_TIMER));
  EXPECT_EQ(Encendido(grafico, HARMGRAPH_TIMER), 1);

  Fallar(1);  // a failed graph read stops only the graph's refresh
  ASSERT_TRUE(Tick(grafico, HARMGRAPH_TIMER));
  EXPECT_EQ(Encendido(grafico, HARMGRAPH_TIMER), 0);

  Cerrar(grafico, HARMGRAPH_CERRAR);
  EXPECT_EQ(IsPanelLoaded(grafico), 0);
  EXPECT_EQ(IsPanelVisible(tabla_), 1);
  EXPECT_EQ(Encendido(tabla_, HARMONICOS_TIMER), 1);
  MoverEspectro(3);
  ASSERT_TRUE(Tick(tabla_, HARMONICOS_TIMER));
  EXPECT_DOUBLE_EQ(Celda(tabla_, 5, 2, 1), Espectro(0, 3)[1]);

  Cerrar(tabla_, HARMONICOS_CERRAR);
  EXPECT_EQ(IsPanelVisible(principal_), 1);
}

}  // namespace
