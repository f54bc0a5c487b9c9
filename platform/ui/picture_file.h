// The pictures of the program folder (tray icons, relay contacts): PNG data, whatever the
// name ends in, read by Qt's own PNG reader so no image plugin is loaded for them.
#pragma once

#include <QPixmap>
#include <QString>

namespace ui {

// A null pixmap when the file is missing or holds no picture Qt can read.
QPixmap ReadPictureFile(const QString &path);

}  // namespace ui
