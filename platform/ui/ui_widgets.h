// Widgets of the run time that Qt has no direct equivalent for.
#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

#include "platform/ui/graph_painter.h"

namespace ui {

// A panel's window. The window manager's close box never hides or destroys it: it
// becomes the panel's close event, or a commit of its close button.
class PanelWindow : public QWidget {
  Q_OBJECT
 public:
  PanelWindow(int handle, QWidget *parent);

 protected:
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  int handle_;
};

class LedWidget : public QWidget {
  Q_OBJECT
 public:
  explicit LedWidget(QWidget *parent = nullptr);
  void setOn(bool on);
  bool isOn() const { return on_; }
  void setOnColour(QColor colour);
  QSize sizeHint() const override { return {20, 20}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  bool on_ = false;
  QColor onColour_{0, 200, 0};
};

// A graph control. With delayed drawing on, plots added or deleted are held and shown
// together at the next refresh, in one paint, so a graph that is replaced wholesale never
// shows half a change.
class GraphWidget : public QWidget {
  Q_OBJECT
 public:
  explicit GraphWidget(QWidget *parent = nullptr);
  int addPlot(std::vector<double> values, int style, QColor colour);
  bool removePlot(int handle);  // -1 removes every plot
  const std::vector<GraphPlot> &plots() const { return plots_; }
  const std::vector<GraphPlot> &shownPlots() const { return shown_; }
  void setDelayedDrawing(bool on);
  bool delayedDrawing() const { return delayed_; }
  // Shows the plots held now, painted at once.
  void refreshNow();
  void setAxes(GraphAxes axes);
  const GraphAxes &axes() const { return axes_; }
  int paintCount() const { return paints_; }
  QSize sizeHint() const override { return {560, 260}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void changed();

  std::vector<GraphPlot> plots_;
  std::vector<GraphPlot> shown_;
  GraphAxes axes_;
  bool delayed_ = false;
  int nextHandle_ = 1;
  int paints_ = 0;
};

}  // namespace ui
