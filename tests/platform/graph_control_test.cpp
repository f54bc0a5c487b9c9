// The graph control: bars drawn in their plots' colours and heights, side by side from the
// zero line, on a round value axis; with delayed drawing a wholesale change shows at once
// at the refresh, in one paint.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/ui/graph_painter.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_graph.h"

namespace {

// Each case gives a data range and the expected axis. Zero is always inside the axis: 2..3 becomes
// 0..3 by 0.5, and −10..−2 becomes −10..0 by 2. An empty range of 0..0 still gets 0..1 by 0.2, and
// 0..100.07 rounds up to 0..120 by 20.
TEST(EscalaDelGrafico, RoundNumbersThatHoldZeroAndEveryValue) {
  struct Caso {
    double menor, mayor, bajo, alto, paso;
  };
  const Caso casos[] = {{0, 100.07, 0, 120, 20}, {0, 4, 0, 4, 1},   {-3, 5, -4, 6, 2},
                        {0, 0, 0, 1, 0.2},       {2, 3, 0, 3, 0.5}, {-10, -2, -10, 0, 2},
                        {0, 0.33, 0, 0.4, 0.1}};
  for (const Caso &c : casos) {
    const ui::AxisScale s = ui::RoundAxisScale(c.menor, c.mayor);
    EXPECT_DOUBLE_EQ(s.low, c.bajo) << c.menor << ".." << c.mayor;
    EXPECT_DOUBLE_EQ(s.high, c.alto) << c.menor << ".." << c.mayor;
    EXPECT_DOUBLE_EQ(s.step, c.paso) << c.menor << ".." << c.mayor;
  }
}

// Rows of `colour` in column x, counted from the bottom up to the first other pixel.
int Altura(const QImage &image, int x, QRgb colour) {
  // The height is the span from the topmost to the bottommost matching pixel in column x, with
  // alpha masked off, and 0 when none matches.
  int top = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
      if (top < 0) top = y;
      bottom = y;
    }
  return top < 0 ? 0 : bottom - top + 1;
}

TEST(BarrasDelGrafico, EachPlotsBarsStandSideBySideInItsColourAndHeight) {
  QImage image(400, 240, QImage::Format_RGB32);
  QPainter painter(&image);
  // Red plots 1 and 4 and blue plots 2 and 0, so the heights relate as 1:4:2 and blue's second bar
  // has no height.
  const std::vector<ui::GraphPlot> plots = {{1, {1.0, 4.0}, VAL_VERTICAL_BAR, QColor(0xFF0000)},
                                            {2, {2.0, 0.0}, VAL_VERTICAL_BAR, QColor(0x0000FF)}};
  ui::PaintGraph(painter, image.rect(), plots, {"Harmonic", "%", 1.0});
  painter.end();

  // Find the columns each colour fills, left to right.
  std::vector<int> rojas, azules;
  for (int x = 0; x < image.width(); ++x) {
    if (Altura(image, x, 0xFF0000) > 0) rojas.push_back(x);
    if (Altura(image, x, 0x0000FF) > 0) azules.push_back(x);
  }
  ASSERT_FALSE(rojas.empty());
  ASSERT_FALSE(azules.empty());
  const int rojaBaja = Altura(image, rojas.front(), 0xFF0000);
  const int rojaAlta = Altura(image, rojas.back(), 0xFF0000);
  const int azul = Altura(image, azules.front(), 0x0000FF);
  // The four-pixel tolerance absorbs rounding at the bar edges.
  EXPECT_NEAR(rojaAlta, 4.0 * rojaBaja, 4.0) << "heights follow the values from zero";
  EXPECT_NEAR(azul, 2.0 * rojaBaja, 4.0);
  EXPECT_LT(rojas.front(), azules.front()) << "the first plot's bar stands left";
  // Blue's second value is 0, so its last coloured column belongs to the first slot and lies left
  // of red's last.
  EXPECT_LT(azules.back(), rojas.back()) << "a zero bar is not drawn in the second slot";
}

// Each test gets a fresh panel with one graph control, displayed and settled before it starts.
class GraficoDiferido : public ::testing::Test {
 protected:
  void SetUp() override {
    panel_ = NewPanel(0, "graph", 10, 10, 300, 500);
    grafico_ = NewCtrl(panel_, CTRL_GRAPH, "", 10, 10);
    DisplayPanel(panel_);
    ProcessSystemEvents();
  }
  void TearDown() override { DiscardPanel(panel_); }
  int panel_ = 0, grafico_ = 0;
};

TEST_F(GraficoDiferido, ChangesShowTogetherAtTheRefreshInOnePaint) {
  // With ATTR_REFRESH_GRAPH set to 0, changes wait for RefreshGraph before they are drawn.
  ASSERT_EQ(SetCtrlAttribute(panel_, grafico_, ATTR_REFRESH_GRAPH, 0), 0);
  const double a[3] = {1, 2, 3}, b[3] = {3, 2, 1};
  PlotY(panel_, grafico_, a, 3, VAL_VERTICAL_BAR, VAL_RED);
  ASSERT_EQ(RefreshGraph(panel_, grafico_), 0);
  // Paint count after the first refresh, the baseline for the one-paint check.
  const int paints = UiTest_GraphPaints(panel_, grafico_);

  // The plot count of 1 afterwards shows that −1 removed the red plot.
  DeleteGraphPlot(panel_, grafico_, -1);
  PlotY(panel_, grafico_, b, 3, VAL_VERTICAL_BAR, VAL_GREEN);
  ProcessSystemEvents();
  ASSERT_EQ(UiTest_GraphShown(panel_, grafico_).size(), 1u);
  EXPECT_EQ(UiTest_GraphShown(panel_, grafico_)[0].colour, VAL_RED) << "nothing shows before";
  int cuenta = 0;
  GetGraphPlotCount(panel_, grafico_, &cuenta);
  EXPECT_EQ(cuenta, 1) << "the graph holds the new plot";

  ASSERT_EQ(RefreshGraph(panel_, grafico_), 0);
  ProcessSystemEvents();
  // The delete and the new plot together cost exactly one paint.
  EXPECT_EQ(UiTest_GraphPaints(panel_, grafico_), paints + 1);
  ASSERT_EQ(UiTest_GraphShown(panel_, grafico_).size(), 1u);
  EXPECT_EQ(UiTest_GraphShown(panel_, grafico_)[0].values, (std::vector<double>{3, 2, 1}));
}

TEST_F(GraficoDiferido, WithoutDelayedDrawingEachChangeShows) {
  int refresco = -1;
  GetCtrlAttribute(panel_, grafico_, ATTR_REFRESH_GRAPH, &refresco);
  // Drawing is immediate by default, with the attribute at 1.
  EXPECT_EQ(refresco, 1);
  const double a[2] = {1, 2};
  PlotY(panel_, grafico_, a, 2, VAL_THIN_LINE, VAL_BLUE);
  EXPECT_EQ(UiTest_GraphShown(panel_, grafico_).size(), 1u);
  const int numero = NewCtrl(panel_, CTRL_NUMERIC, "", 200, 10);
  // The attribute is refused with a negative result on a control that is not a graph.
  EXPECT_LT(SetCtrlAttribute(panel_, numero, ATTR_REFRESH_GRAPH, 0), 0) << "graphs only";
}

}  // namespace
