// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/pictures.h"

#include <QGuiApplication>
#include <QThread>
#include <algorithm>

namespace skelmora {

QString twiceSizePath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= path.lastIndexOf(u'/')) {
        return path + QStringLiteral("@2x");
    }
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

namespace {

// Past four the load gets no faster on a busy machine, and every thread keeps its stack and its
// allocation arena in memory.
constexpr int kMostDecodingThreads = 4;

QImage loadImage(const QString& path, qreal ratio) {
    if (ratio > 1.0) {
        QImage sharp(twiceSizePath(path));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QImage(path);
}

}  // namespace

// Through Qt's pixmap cache: the windows that are loaded afresh at every opening (the viewer,
// About, the splash) share their pictures instead of decoding them again each time, which over a
// long run left the heap ever larger.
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

PictureLoad::PictureLoad(std::vector<QString> paths)
    : paths_(std::move(paths)), images_(paths_.size()) {
    const qreal ratio = qGuiApp->devicePixelRatio();
    const std::size_t threads =
        static_cast<std::size_t>(std::clamp(QThread::idealThreadCount(), 1, kMostDecodingThreads));
    for (std::size_t first = 0; first < std::min(threads, paths_.size()); ++first) {
        workers_.emplace_back([this, first, threads, ratio] {
            for (std::size_t i = first; i < paths_.size(); i += threads) {
                images_[i] = loadImage(paths_[i], ratio);
            }
        });
    }
}

std::vector<QPixmap> PictureLoad::take() {
    workers_.clear();
    std::vector<QPixmap> pictures;
    pictures.reserve(images_.size());
    for (QImage& image : images_) {
        pictures.push_back(QPixmap::fromImage(std::move(image)));
    }
    return pictures;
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
