// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <thread>
#include <vector>

namespace skelmora {

// Every picture of the program also comes at twice its design size, as "name@2x.ext" beside
// "name.ext" (the naming Qt itself looks for), for screens of twice the density.
QString twiceSizePath(const QString& path);

// The picture at `path`; on a screen of more than one device pixel per logical pixel (`ratio`)
// its twice-size variant, where there is one, marked as two device pixels a pixel: it keeps the
// design size in logical pixels and is drawn sharp instead of enlarged.
QPixmap loadPicture(const QString& path, qreal ratio);
// At the ratio of the program's densest screen.
QPixmap loadPicture(const QString& path);

// Pictures decoded side by side on other threads from the moment it is made, while the caller goes
// on: decoding is most of what loading many pictures costs, and a QImage, unlike a QPixmap, may be
// made outside the GUI thread. Each is chosen as loadPicture() chooses it.
class PictureLoad {
public:
    explicit PictureLoad(std::vector<QString> paths);
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;

    // Waits for the last one; the pictures come in the order of their paths.
    std::vector<QPixmap> take();

private:
    std::vector<QString> paths_;
    std::vector<QImage> images_;
    std::vector<std::jthread> workers_;
};

// The icon at `path` together with its twice-size variant, so that title bars and task bars on
// either kind of screen find a picture of their size.
QIcon loadIcon(const QString& path);

}  // namespace skelmora
