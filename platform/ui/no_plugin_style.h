// The application style, drawing what every panel shows at start-up without Qt's image
// plugins: reading a picture through Qt's image reader first loads every image plugin (and
// the libraries behind them), although all the program's own pictures are PNG.
#pragma once

#include <QProxyStyle>

namespace ui {

// A menu bar takes its overflow buttons' icons from the style when it is built; reading
// those pictures then makes Qt load every image plugin at start-up, although the buttons
// show only when the bar is too narrow for its menus. Everything else is the base style's.
class NoPluginStyle : public QProxyStyle {
  Q_OBJECT
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                     const QWidget *widget = nullptr) const override;
  // The group-box frame of the Fusion style, its picture read by our own PNG reader.
  void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

// Puts the style in place once per application.
void UseNoPluginStyle();

}  // namespace ui
