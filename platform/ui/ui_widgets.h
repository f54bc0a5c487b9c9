// Widgets of the run time that Qt has no direct equivalent for.
#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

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

struct GraphPlot {
  int handle;
  std::vector<double> values;
  int style;
  QColor colour;
};

class GraphWidget : public QWidget {
  Q_OBJECT
 public:
  explicit GraphWidget(QWidget *parent = nullptr);
  int addPlot(std::vector<double> values, int style, QColor colour);
  bool removePlot(int handle);  // -1 removes every plot
  const std::vector<GraphPlot> &plots() const { return plots_; }
  QSize sizeHint() const override { return {480, 240}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  std::vector<GraphPlot> plots_;
  int nextHandle_ = 1;
};

}  // namespace ui
