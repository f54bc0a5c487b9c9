// Drawing of the graph control: bar and line plots over the points 0..n-1, with a value
// axis scaled to round numbers, a point axis numbered from a given start, and captions.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

class QPainter;
class QRect;

namespace ui {

struct GraphPlot {
  int handle;
  std::vector<double> values;
  int style;  // UiPlotStyle
  QColor colour;
};

struct GraphAxes {
  QString xLabel;
  QString yLabel;
  double xStart = 0.0;  // the number the point axis shows under point 0
};

// A value axis from `low` to `high` in steps of `step`, all round numbers, holding zero.
struct AxisScale {
  double low;
  double high;
  double step;
};
AxisScale RoundAxisScale(double smallest, double largest, int mostSteps = 6);

// Paints the whole graph into `area`: background, grid, axes, then every plot. The bar
// plots of one point stand side by side in the order of `plots`, each from the zero line.
void PaintGraph(QPainter &painter, const QRect &area, const std::vector<GraphPlot> &plots,
                const GraphAxes &axes);

}  // namespace ui
