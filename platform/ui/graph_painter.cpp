/*
 * Works out a round value scale holding zero from the finite values of all plots, reserves margins
 * for tick numbers and captions around the plot area, and paints grid, value axis, point axis,
 * plots and frame in that order. The point axis has one slot per point of the longest plot, with
 * its numbers thinned so neighbouring labels do not overlap. Non-finite values are left out of the
 * scale and skipped as bars.
 */
#include "platform/ui/graph_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>

#include "platform/ui/ui.h"

namespace ui {

AxisScale RoundAxisScale(double smallest, double largest, int mostSteps) {
  // Widening to zero makes every scale hold zero, so bars can always stand on the zero line.
  double low = std::min(0.0, smallest), high = std::max(0.0, largest);
  if (!std::isfinite(low) || !std::isfinite(high)) low = 0.0, high = 1.0;
  // All values zero gives 0..1; then rough is 1/6, power 0.1 and the step 0.2.
  if (high - low <= 0.0) high = low + 1.0;
  // Example: smallest 3, largest 47, six steps: rough is about 7.83, power 1, no factor of 1, 2 or
  // 5 reaches it, so the step is 10 and the scale 0..50.
  const double rough = (high - low) / std::max(1, mostSteps);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power * 10.0;
  for (double factor : {1.0, 2.0, 5.0}) {
    if (power * factor >= rough) {
      step = power * factor;
      break;
    }
  }
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

namespace {

constexpr int kGap = 4;
const QColor kGrid(225, 225, 225);

QString TickText(double value, double step) {
  // A step of 0.2 gives floor(-0.699) = -1 and so one decimal; a step of 10 gives none; the small
  // offset absorbs rounding in log10 at exact powers of ten.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  // The tick loops add the step repeatedly, so the tick meant as zero can land a hair off it, e.g.
  // -1e-17.
  if (std::fabs(value) < step * 1e-9) value = 0.0;  // no "-0"
  return QString::number(value, 'f', decimals);
}

struct Extent {
  // Starting at zero rather than at the first value matches the scale's rule that zero is always
  // shown.
  double smallest = 0.0, largest = 0.0;
  std::size_t points = 0;
  int bars = 0;
};

Extent Measure(const std::vector<GraphPlot> &plots) {
  Extent e;
  for (const GraphPlot &p : plots) {
    e.points = std::max(e.points, p.values.size());
    // The bar count decides how many bars share each slot.
    if (p.style == VAL_VERTICAL_BAR) ++e.bars;
    for (double v : p.values) {
      if (!std::isfinite(v)) continue;
      e.smallest = std::min(e.smallest, v);
      e.largest = std::max(e.largest, v);
    }
  }
  return e;
}

}  // namespace

void PaintGraph(QPainter &painter, const QRect &area, const std::vector<GraphPlot> &plots,
                const GraphAxes &axes) {
  painter.fillRect(area, Qt::white);
  const Extent extent = Measure(plots);
  const AxisScale scale = RoundAxisScale(extent.smallest, extent.largest);
  const QFontMetrics metrics = painter.fontMetrics();
  const int line = metrics.height();

  // Room for the captions and the tick numbers around the plot area.
  int numberWidth = 0;
  // Half a step of slack keeps the top tick despite the error that repeated adding accumulates.
  for (double v = scale.low; v <= scale.high + scale.step / 2; v += scale.step)
    numberWidth = std::max(numberWidth, metrics.horizontalAdvance(TickText(v, scale.step)));
  // Left margin: gap, the rotated value caption's line when there is one, the widest tick number,
  // gap.
  const int left =
      area.left() + kGap + (axes.yLabel.isEmpty() ? 0 : line + kGap) + numberWidth + kGap;
  // Bottom margin: the point caption's line when there is one, then the line of point numbers.
  const int bottom = area.bottom() - kGap - (axes.xLabel.isEmpty() ? 0 : line + kGap) - line - kGap;
  // Half a line at the top leaves room for the upper half of the top tick's number.
  const int top = area.top() + kGap + line / 2;
  const int right = area.right() - kGap - metrics.horizontalAdvance(QStringLiteral("00")) / 2;
  // Too small an area gets only the white background.
  if (right - left < 20 || bottom - top < 20) return;
  const QRect plotArea(QPoint(left, top), QPoint(right, bottom));

  const auto yOf = [&](double v) {
    // Maps low to bottom and high to top: on a 0..50 scale with top 10 and bottom 110, the value
    // 25 lands at y 60.
    return bottom - (v - scale.low) / (scale.high - scale.low) * (bottom - top);
  };

  // Value axis: grid, numbers, caption.
  painter.setPen(Qt::black);
  for (double v = scale.low; v <= scale.high + scale.step / 2; v += scale.step) {
    const double y = yOf(v);
    painter.setPen(kGrid);
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    painter.setPen(Qt::black);
    const QString text = TickText(v, scale.step);
    painter.drawText(QRectF(left - kGap - numberWidth, y - line / 2.0, numberWidth, line),
                     Qt::AlignRight | Qt::AlignVCenter, text);
  }
  if (!axes.yLabel.isEmpty()) {
    painter.save();
    // Rotated about the left edge's midpoint, the caption box as long as the plot height is
    // centred on the plot's vertical middle.
    painter.translate(area.left() + kGap, (top + bottom) / 2.0);
    painter.rotate(-90);
    painter.drawText(QRectF(-(bottom - top) / 2.0, 0, bottom - top, line), Qt::AlignCenter,
                     axes.yLabel);
    painter.restore();
  }

  // Point axis: one slot per point, numbered from the axis's start.
  const std::size_t points = std::max<std::size_t>(1, extent.points);
  const double slot = static_cast<double>(right - left) / static_cast<double>(points);
  int widest = 0;
  for (std::size_t i = 0; i < points; ++i)
    widest = std::max(
        widest, metrics.horizontalAdvance(QString::number(axes.xStart + static_cast<double>(i))));
  // Labels every n-th point: a 12-pixel slot with 20-pixel numbers gives ceil(24 / 12) = 2, so
  // every other point is numbered.
  const std::size_t every =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil((widest + kGap) / slot)));
  const double labelWidth = slot * static_cast<double>(every);
  for (std::size_t i = 0; i < points; i += every) {
    const double x = left + slot * (static_cast<double>(i) + 0.5);
    painter.drawLine(QPointF(x, bottom), QPointF(x, bottom + kGap / 2.0));
    painter.drawText(QRectF(x - labelWidth / 2.0, bottom + kGap / 2.0, labelWidth, line),
                     Qt::AlignHCenter | Qt::AlignTop,
                     QString::number(axes.xStart + static_cast<double>(i)));
  }
  if (!axes.xLabel.isEmpty())
    painter.drawText(QRectF(left, area.bottom() - kGap - line, right - left, line), Qt::AlignCenter,
                     axes.xLabel);

  // Plots: the bars of one point side by side, lines through the middle of each slot.
  painter.save();
  // One pixel wider and taller so drawing on the frame's right and bottom edges is kept.
  painter.setClipRect(plotArea.adjusted(0, 0, 1, 1));
  const double zero = yOf(0.0);
  // All bars of a point share 80 % of the slot, leaving 10 % at each side: two bar plots in a
  // 50-pixel slot are 20 pixels wide, at offsets 5 and 25.
  const double barWidth = extent.bars > 0 ? slot * 0.8 / extent.bars : 0.0;
  int bar = 0;
  for (const GraphPlot &p : plots) {
    if (p.style == VAL_VERTICAL_BAR) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(p.colour);
      for (std::size_t i = 0; i < p.values.size(); ++i) {
        const double v = p.values[i];
        if (!std::isfinite(v)) continue;
        const double x = left + slot * (static_cast<double>(i) + 0.1) + barWidth * bar;
        const double y = yOf(v);
        // Bars grow from the zero line, up for positive and down for negative values.
        painter.drawRect(QRectF(x, std::min(y, zero), barWidth, std::fabs(zero - y)));
      }
      ++bar;
    } else {
      painter.setPen(QPen(p.colour, 1.5));
      // Segments join the centres of neighbouring slots, so a plot with a single value draws
      // nothing.
      for (std::size_t i = 1; i < p.values.size(); ++i)
        painter.drawLine(
            QPointF(left + slot * (static_cast<double>(i) - 0.5), yOf(p.values[i - 1])),
            QPointF(left + slot * (static_cast<double>(i) + 0.5), yOf(p.values[i])));
    }
  }
  painter.restore();

  // The frame and the zero line over the plots.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Qt::black);
  painter.drawRect(plotArea);
  // Drawn last, the frame and zero line stay visible over the plots.
  painter.drawLine(QPointF(left, zero), QPointF(right, zero));
}

}  // namespace ui
