#include "platform/ui/picture_file.h"

#include <png.h>

#include <QFile>
#include <QImage>

namespace ui {

namespace {

// libpng's own reader, which Qt's PNG support already brought into the process. Going
// through QImageReader instead would first ask every image plugin whether it reads PNG,
// loading each of them (and the libraries behind them) at start-up.
QImage DecodePng(const QByteArray &bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.constData(),
                                        static_cast<png_size_t>(bytes.size())))
    return {};
  image.format = PNG_FORMAT_RGBA;
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    png_image_free(&image);
    return {};
  }
  QImage picture(static_cast<int>(image.width), static_cast<int>(image.height),
                 QImage::Format_RGBA8888);
  if (picture.isNull() ||
      !png_image_finish_read(&image, nullptr, picture.bits(),
                             static_cast<png_int_32>(picture.bytesPerLine()), nullptr)) {
    png_image_free(&image);
    return {};
  }
  return picture;
}

}  // namespace

QPixmap ReadPictureFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QImage picture = DecodePng(file.readAll());
  // Anything else is left to Qt's plugins: a picture saved as a real icon file still shows.
  if (picture.isNull()) return QPixmap(path);
  return QPixmap::fromImage(picture);
}

}  // namespace ui
