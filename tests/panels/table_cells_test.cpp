// What the tables of the real panel file show: each cell in its column's type and
// precision, never in exponent notation, through the run time's reads and through what
// the view paints; and appended rows reach the view in one refresh, the last one in view.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLocale>
#include <QScrollBar>
#include <QTableView>
#include <string>
#include <vector>

#include "meters/common/big_endian.h"
#include "meters/common/meter_records.h"
#include "meters/zorvek1/zorvek1_panels.h"
#include "panels/logger/historic_rows.h"
#include "panels/logger/load_curve_rows.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_table_rows.h"
#include "platform/ui/ui_table_view.h"
#include "platform/ui/ui_test.h"
#include "tests/support/meter_map.h"

namespace {

class CeldasTabla : public ::testing::Test {
 protected:
  // The C locale gives a '.' decimal point and no group separators, so the samples below are fixed
  // texts. The German test overrides this after SetUp.
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  // Every panel loaded through Cargar is discarded. Events are then processed so the deferred
  // deletions run, and the system locale is restored so later tests do not inherit the C locale.
  void TearDown() override {
    for (int p : panels_) DiscardPanel(p);
    ProcessSystemEvents();
    QLocale::setDefault(QLocale::system());
  }
  // Panels load from kPanelFile with parent 0. A handle that is not positive fails the expectation
  // but is still recorded and returned, so TearDown discards whatever was loaded.
  int Cargar(int numero) {
    const int p = LoadPanel(0, kPanelFile, numero);
    EXPECT_GT(p, 0) << "panel " << numero;
    panels_.push_back(p);
    return p;
  }
  // Columns and rows are 1-based, passed as {columna, fila}. The 64-byte buffer starts as "?", and
  // the read must return 0.
  static std::string Texto(int panel, int tabla, int columna, int fila) {
    char texto[64] = "?";
    EXPECT_EQ(GetTableCellVal(panel, tabla, {columna, fila}, texto, sizeof texto), 0);
    return texto;
  }
  // The result is nullptr when the control is not found or its widget is not an item view.
  static QAbstractItemView *Vista(int panel, int tabla) {
    ui::Control *c = ui::FindControl(panel, tabla);
    return c ? qobject_cast<QAbstractItemView *>(c->widget.data()) : nullptr;
  }
  // What the view paints in the cell, once it has caught up with the table.
  static std::string Pintado(int panel, int tabla, int columna, int fila) {
    QAbstractItemView *v = Vista(panel, tabla);
    if (!v) return "?";
    // Appended rows can reach the model after the run time already has them. Up to 200 event
    // passes wait until the model holds at least `fila` rows, then the 1-based cell maps to the
    // model's 0-based index.
    for (int i = 0; i < 200 && v->model()->rowCount() < fila; ++i) ProcessSystemEvents();
    return v->model()->index(fila - 1, columna - 1).data().toString().toStdString();
  }
  // Handles of every panel loaded in the current test, discarded in TearDown.
  std::vector<int> panels_;
};

// Values are set straight into the rates and harmonics tables, and whole rows are built from raw
// records for the load curve and historic tables. Each listed cell is then compared with its
// sample twice.
TEST_F(CeldasTabla, EachTableShowsItsColumnsTypeAndPrecision) {
  const int tarifas = Cargar(PANEL_TARIFAS);
  SetTableCellVal(tarifas, TARIFAS_TABLA, {1, 6}, 1234567.75);
  // Widened to double, 15428.32f is 15428.3203125. Expecting "15428.32" shows the column rounds to
  // its precision instead of printing every digit.
  SetTableCellVal(tarifas, TARIFAS_TABLA, {1, 1}, static_cast<double>(15428.32f));
  SetTableCellVal(tarifas, TARIFAS_TABLA, {2, 2}, 0.5);

  const int harmonicos = Cargar(PANEL_HARMONICOS);
  SetTableCellVal(harmonicos, HARMONICOS_TABLA_VALORES, {2, 3}, 1234 / 1000.0);

  const int curva = Cargar(PANEL_CURVA_CARGA);
  // The first six bytes reach columns 1 to 6; the samples show 20 in column 1 and 30 in column 6.
  // The floats at offsets 6 and 10 show in columns 7 and 8.
  unsigned char registro[26] = {20, 12, 14, 9, 5, 30};
  // 15000002 lies below 2^24, so the float holds it exactly. Its sample "15000002" shows the cell
  // is written in full, not in exponent form.
  meter_bytes::PutFloat(registro + 6, 15000002.0f);
  meter_bytes::PutFloat(registro + 10, -0.0625f);
  const FilaCurvaCarga filaCurva = Zorvek1_Fila_Curva_Carga(registro);
  ASSERT_EQ(AppendTableRows(curva, CURVA_CARGA_TABLA, filaCurva.data(), 1, kColumnasCurvaCarga), 0);

  const int historicos = Cargar(PANEL_HISTORICOS);
  // The values put in this record are checked by the expected texts of columns 7, 8, 26 and 31,
  // such as "460.00" with two decimals.
  unsigned char r[kBytesRegistroHistorico] = {20, 12, 14, 9, 5, 30};
  meter_bytes::PutU16(r + 6, 2300);
  meter_bytes::PutU32(r + 44, 100000);
  meter_bytes::PutU32(r + 48, static_cast<std::uint32_t>(-120));
  meter_bytes::PutU16(r + 64, 4321);
  const FilaHistorico filaHistorico = Zorvek1_Fila_Historico(r, {2.0f, 3.0f});
  ASSERT_EQ(
      AppendTableRows(historicos, HISTORICOS_TABLA, filaHistorico.data(), 1, kColumnasHistorico),
      0);

  // Each case names one cell, 1-based, and the exact text it must read and paint. An empty sample
  // means the cell shows empty text, as for cell 2,5 of the rates table, which is never set.
  struct Caso {
    int panel, tabla, columna, fila;
    const char *muestra;
  };
  const Caso casos[] = {
      {tarifas, TARIFAS_TABLA, 1, 6, "1234567.75"},
      {tarifas, TARIFAS_TABLA, 1, 1, "15428.32"},
      {tarifas, TARIFAS_TABLA, 2, 2, "0.5"},
      {tarifas, TARIFAS_TABLA, 2, 5, ""},
      {harmonicos, HARMONICOS_TABLA_VALORES, 2, 3, "1.234"},
      {curva, CURVA_CARGA_TABLA, 7, 1, "15000002"},
      {curva, CURVA_CARGA_TABLA, 8, 1, "-0.0625"},
      {curva, CURVA_CARGA_TABLA, 1, 1, "20"},
      {curva, CURVA_CARGA_TABLA, 6, 1, "30"},
      {historicos, HISTORICOS_TABLA, 4, 1, "9"},
      {historicos, HISTORICOS_TABLA, 7, 1, "460.00"},
      {historicos, HISTORICOS_TABLA, 8, 1, "0.00"},
      {historicos, HISTORICOS_TABLA, 26, 1, "6000"},
      {historicos, HISTORICOS_TABLA, 27, 1, ""},
      {historicos, HISTORICOS_TABLA, 31, 1, "4321"},
  };
  // Each cell must match its sample both through GetTableCellVal and in the view's display data.
  // This way the model's formatting cannot drift from the run time's.
  for (const Caso &c : casos) {
    EXPECT_EQ(Texto(c.panel, c.tabla, c.columna, c.fila), c.muestra)
        << "panel " << c.panel << " cell " << c.columna << "," << c.fila;
    EXPECT_EQ(Pintado(c.panel, c.tabla, c.columna, c.fila), c.muestra)
        << "painted, panel " << c.panel << " cell " << c.columna << "," << c.fila;
  }
}

// Under the German locale the decimal point becomes a comma and no thousands separator appears:
// "1234567,75", not "1.234.567,75".
TEST_F(CeldasTabla, TheOperatorsDecimalPointWithoutGroupSeparators) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const int tarifas = Cargar(PANEL_TARIFAS);
  SetTableCellVal(tarifas, TARIFAS_TABLA, {1, 6}, 1234567.75);
  SetTableCellVal(tarifas, TARIFAS_TABLA, {2, 6}, -20.5);
  EXPECT_EQ(Texto(tarifas, TARIFAS_TABLA, 1, 6), "1234567,75");
  EXPECT_EQ(Texto(tarifas, TARIFAS_TABLA, 2, 6), "-20,5");
  double valor = 0;
  // A read into a double returns the stored value, not the displayed text parsed back, so no
  // digits are lost.
  ASSERT_EQ(GetTableCellVal(tarifas, TARIFAS_TABLA, {1, 6}, &valor), 0);
  EXPECT_EQ(valor, 1234567.75) << "the cell keeps its value whole";
}

TEST_F(CeldasTabla, AppendedRowsReachTheViewTogetherWithTheLastInView) {
  const int curva = Cargar(PANEL_CURVA_CARGA);
  // The panel is displayed so the view has a viewport and a scroll bar to check.
  DisplayPanel(curva);
  QAbstractItemView *vista = Vista(curva, CURVA_CARGA_TABLA);
  ASSERT_NE(vista, nullptr);
  int insertadas = 0;
  // The lambda counts the model's rowsInserted signals. The view is the connection's context, so
  // the connection ends with the view.
  QObject::connect(vista->model(), &QAbstractItemModel::rowsInserted, vista,
                   [&insertadas] { ++insertadas; });
  unsigned char registro[26] = {20, 12, 14, 9, 5, 30};
  for (int n = 0; n < 40; ++n) {
    // Column 7 takes the float at offset 6, so the row appended for n shows n there, and row 40
    // shows "39".
    meter_bytes::PutFloat(registro + 6, static_cast<float>(n));
    const FilaCurvaCarga fila = Zorvek1_Fila_Curva_Carga(registro);
    AppendTableRows(curva, CURVA_CARGA_TABLA, fila.data(), 1, kColumnasCurvaCarga);
  }
  int filas = 0;
  // The run time reports all 40 rows at once, even though the view is refreshed in a batch.
  GetNumTableRows(curva, CURVA_CARGA_TABLA, &filas);
  EXPECT_EQ(filas, 40) << "the program reads every row at once";
  EXPECT_EQ(Texto(curva, CURVA_CARGA_TABLA, 7, 40), "39");
  EXPECT_EQ(Pintado(curva, CURVA_CARGA_TABLA, 7, 40), "39");
  // Exactly one rowsInserted signal for forty appends shows they reached the model as a single
  // batch.
  ASSERT_EQ(insertadas, 1) << "forty rows, one refresh of the view";
  ProcessSystemEvents();
  QScrollBar *barra = vista->verticalScrollBar();
  // A maximum above zero proves the 40 rows overflow the viewport, so a value equal to the maximum
  // really means scrolled to the last row.
  EXPECT_GT(barra->maximum(), 0);
  EXPECT_EQ(barra->value(), barra->maximum()) << "the table follows the rows as they come";
}

// The harmonics panel opens as wide as the meter's values make it, so it does not widen at
// its first refresh while the operator looks at it: the values here are the simulated
// meter's, put where the panel's tick puts them.
TEST_F(CeldasTabla, TheHarmonicsPanelOpensAsWideAsItsValuesMakeIt) {
  // The values below come from the simulated meter's map, so the map must be loaded.
  ASSERT_TRUE(MapLoaded());
  const int panel = Cargar(PANEL_HARMONICOS);
  DisplayPanel(panel);
  ProcessSystemEvents();
  const int tablas[] = {HARMONICOS_TABLA_THD, HARMONICOS_TABLA_ESPECTRO};
  // Collects every column width of both tables, then the panel's width last, so one vector
  // comparison covers all of them.
  auto anchos = [&] {
    std::vector<int> a;
    for (int tabla : tablas)
      for (int c = 0; c < Vista(panel, tabla)->model()->columnCount(); ++c)
        a.push_back(qobject_cast<QTableView *>(Vista(panel, tabla))->columnWidth(c));
    int ancho = 0;
    GetPanelAttribute(panel, ATTR_WIDTH, &ancho);
    a.push_back(ancho);
    return a;
  };
  const std::vector<int> alAbrir = anchos();

  // The THD table takes input registers 528 + 3·(columna−1) + (fila−1), scaled by 1/100. For
  // example, column 2, row 3 reads register 533.
  for (int fila = 1; fila <= 3; ++fila)
    for (int columna = 1; columna <= 2; ++columna)
      SetTableCellVal(panel, HARMONICOS_TABLA_THD, {columna, fila},
                      MapRegister(Space::kInput, 528 + 3 * (columna - 1) + fila - 1) / 100.0);
  // The spectrum fills rows 1–3 and 6–8, 30 harmonics each, from holding register 546 + 30·k + h −
  // 1. For example, k = 3 (row 6) with h = 3 reads register 638, the cell sampled below.
  const int filaTabla[6] = {1, 2, 3, 6, 7, 8};
  for (int k = 0; k < 6; ++k)
    for (int h = 1; h <= 30; ++h)
      SetTableCellVal(panel, HARMONICOS_TABLA_ESPECTRO, {h, filaTabla[k]},
                      MapRegister(Space::kHolding, 546 + 30 * k + h - 1) / 100.0);
  // Refresh pushes the new values to the views, and five event passes let the layout settle before
  // the widths are measured.
  for (int tabla : tablas) qobject_cast<ui::TableView *>(Vista(panel, tabla))->Model().Refresh();
  for (int i = 0; i < 5; ++i) ProcessSystemEvents();
  EXPECT_EQ(Texto(panel, HARMONICOS_TABLA_ESPECTRO, 3, 6), "40.03") << "a value of the widest";
  EXPECT_EQ(anchos(), alAbrir) << "column widths, then the panel's width";
}

}  // namespace
