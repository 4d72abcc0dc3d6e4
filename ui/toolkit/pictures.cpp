#include "ui/toolkit/pictures.h"

#include <QGuiApplication>

namespace skelmora {

QString twiceSizePath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= path.lastIndexOf(u'/')) {
        return path + QStringLiteral("@2x");
    }
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

QPixmap loadPicture(const QString& path, qreal ratio) {
    if (ratio > 1.0) {
        QPixmap sharp(twiceSizePath(path));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QPixmap(path);
}

// The densest screen rather than the primary one: a window moved there stays sharp, and on a
// less dense screen the picture is only scaled down, which loses nothing.
QPixmap loadPicture(const QString& path) {
    return loadPicture(path, qGuiApp->devicePixelRatio());
}

QIcon loadIcon(const QString& path) {
    QIcon icon(path);
    // Qt adds the @2x file by itself only while a screen is that dense, and a window can be
    // moved to a denser screen later.
    const QPixmap twice(twiceSizePath(path));
    if (!twice.isNull() && !icon.availableSizes().contains(twice.size())) {
        icon.addPixmap(twice);
    }
    return icon;
}

}  // namespace skelmora
