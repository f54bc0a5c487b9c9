#include "platform/ui/no_plugin_style.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QGroupBox>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <optional>

#include "platform/ui/picture_file.h"

namespace ui {

namespace {

// Asks the base style for the icon when it is first drawn or measured.
class DeferredIconEngine : public QIconEngine {
 public:
  DeferredIconEngine(QPointer<QStyle> style, QStyle::StandardPixmap which)
      : style_(std::move(style)), which_(which) {}

  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QIconEngine *clone() const override { return new DeferredIconEngine(*this); }
  // Every style draws these two; a button given the icon reserves room for it at once.
  bool isNull() override { return false; }

 private:
  const QIcon &icon() {
    if (!icon_) icon_ = style_ ? style_->standardIcon(which_) : QIcon();
    return *icon_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  std::optional<QIcon> icon_;
};

}  // namespace

QIcon NoPluginStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                  const QWidget *widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
    return QIcon(new DeferredIconEngine(baseStyle(), icon));
  return QProxyStyle::standardIcon(icon, option, widget);
}

void NoPluginStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const {
  if (element != PE_FrameGroupBox || baseStyle()->name() != "fusion") {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  static const QPixmap frame =
      ReadPictureFile(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
  if (frame.isNull()) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // Below the title where there is one, as Fusion lays it out.
  constexpr int kBelowTitle = 3;
  auto *box = qobject_cast<const QGroupBox *>(widget);
  int top = kBelowTitle;
  if (!box || box->isCheckable() || !box->title().isEmpty())
    top += std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                    option->fontMetrics.height());
  qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), frame);
}

void UseNoPluginStyle() {
  if (qobject_cast<NoPluginStyle *>(QApplication::style())) return;
  // On the style in use (a -style argument, the desktop's), a copy of its own: the proxy
  // owns its base, and the application deletes the style it replaces.
  QApplication::setStyle(new NoPluginStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace ui
