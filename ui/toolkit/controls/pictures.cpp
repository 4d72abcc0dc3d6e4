// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/controls/pictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <array>

namespace skelmora {

QString twiceSizePath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= path.lastIndexOf(u'/')) {
        return path + QStringLiteral("@2x");
    }
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

namespace {

// Past four a batch gets no faster on a busy machine, and every thread keeps its stack and its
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

// Not through Qt's pixmap cache, which would keep the picture of a window long closed (the
// splash's, About's) for the rest of the run: a window loaded afresh decodes its pictures again.
QPixmap loadPicture(const QString& path, qreal ratio) {
    return QPixmap::fromImage(loadImage(path, ratio));
}

// The densest screen rather than the primary one: a window moved there stays sharp, and on a
// less dense screen the picture is only scaled down, which loses nothing.
QPixmap loadPicture(const QString& path) {
    return loadPicture(path, qGuiApp->devicePixelRatio());
}

namespace {

// Kept for the whole run, so that a batch of pictures starts no thread of its own.
QThreadPool& decodingThreads() {
    static QPointer<QThreadPool> pool;
    if (pool.isNull()) {
        pool = new QThreadPool(qApp);
        pool->setMaxThreadCount(
            std::clamp(QThread::idealThreadCount() - 1, 1, kMostDecodingThreads - 1));
    }
    return *pool;
}

}  // namespace

PictureLoad::PictureLoad(std::vector<QString> paths)
    : paths_(std::move(paths)), images_(paths_.size()), ratio_(qGuiApp->devicePixelRatio()) {
    QThreadPool& pool = decodingThreads();
    helpers_ = std::min(pool.maxThreadCount(), static_cast<int>(paths_.size()) - 1);
    for (int helper = 0; helper < helpers_; ++helper) {
        pool.start([this] {
            decodeWhatIsLeft();
            helpersDone_.release();
        });
    }
}

PictureLoad::~PictureLoad() {
    helpersDone_.acquire(std::max(helpers_, 0));
}

// Each thread, the caller's too, takes the next picture no other has taken.
void PictureLoad::decodeWhatIsLeft() {
    for (std::size_t i; (i = next_.fetch_add(1)) < paths_.size();) {
        images_[i] = loadImage(paths_[i], ratio_);
    }
}

std::vector<QImage> PictureLoad::takeImages() {
    decodeWhatIsLeft();
    helpersDone_.acquire(std::max(helpers_, 0));
    helpers_ = 0;
    return std::move(images_);
}

std::vector<QPixmap> PictureLoad::take() {
    std::vector<QPixmap> pictures;
    for (QImage& image : takeImages()) {
        pictures.push_back(QPixmap::fromImage(std::move(image)));
    }
    return pictures;
}

QImage compactCopy(const QImage& image) {
    if (image.format() != QImage::Format_RGB32) {
        return image;
    }
    constexpr qsizetype kMostColours = 256;
    // The colours found so far, by a hash of their value: four times as many places as there can
    // be colours keeps the searches short. A colour's index is kept one up, so that 0 is a free
    // place.
    constexpr std::size_t kPlaces = 4 * kMostColours;
    std::array<QRgb, kPlaces> colourAt{};
    std::array<quint16, kPlaces> indexAt{};
    QList<QRgb> colours;
    QImage compact(image.size(), QImage::Format_Indexed8);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = compact.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = in[x];
            std::size_t place = (colour * 2654435761U) % kPlaces;
            while (indexAt[place] != 0 && colourAt[place] != colour) {
                place = (place + 1) % kPlaces;
            }
            if (indexAt[place] == 0) {
                if (colours.size() == kMostColours) {
                    return image;
                }
                colours.push_back(colour);
                colourAt[place] = colour;
                indexAt[place] = static_cast<quint16>(colours.size());
            }
            out[x] = static_cast<uchar>(indexAt[place] - 1);
        }
    }
    compact.setColorTable(colours);
    compact.setDevicePixelRatio(image.devicePixelRatio());
    return compact;
}

PictureStore::PictureStore(std::vector<QString> paths)
    : paths_(std::move(paths)), held_(paths_.size()), compact_(paths_.size()) {}

QPixmap PictureStore::picture(std::size_t index) {
    QPixmap& held = held_.at(index);
    if (held.isNull()) {
        QImage& compact = compact_.at(index);
        if (compact.isNull()) {
            const QImage decoded = loadImage(paths_.at(index), qGuiApp->devicePixelRatio());
            compact = compactCopy(decoded);
            held = QPixmap::fromImage(decoded);
        } else {
            held = QPixmap::fromImage(compact);
        }
    }
    return held;
}

// Only pictures never decoded before go to the decoding threads; the others are made from their
// compact copies, which takes a fraction of the time.
void PictureStore::decode(const std::vector<std::size_t>& indexes) {
    std::vector<std::size_t> missing;
    for (std::size_t index : indexes) {
        if (held_.at(index).isNull() && compact_.at(index).isNull() &&
            std::ranges::find(missing, index) == missing.end()) {
            missing.push_back(index);
        }
    }
    if (missing.size() < 2) {
        return;
    }
    std::vector<QString> paths;
    for (std::size_t index : missing) {
        paths.push_back(paths_.at(index));
    }
    PictureLoad load(std::move(paths));
    std::vector<QImage> decoded = load.takeImages();
    for (std::size_t i = 0; i < missing.size(); ++i) {
        compact_.at(missing[i]) = compactCopy(decoded[i]);
        held_.at(missing[i]) = QPixmap::fromImage(std::move(decoded[i]));
    }
}

// A copy in a control shares the store's decoded picture, which is then not the store's alone.
void PictureStore::letGoOfUnused() {
    for (QPixmap& held : held_) {
        if (!held.isNull() && held.isDetached()) {
            held = QPixmap();
        }
    }
}

std::size_t PictureStore::heldCount() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(held_, [](const QPixmap& held) { return !held.isNull(); }));
}

namespace {

// The icons loaded so far, for the rest of the run. Qt's window icons put their scaled pictures in
// the application's pixmap cache under the icon's identity, so a window built again with an icon
// of its own left one more entry there at every opening, up to the cache's 10 MiB. Held by the
// application, so that they go before it does.
class LoadedIcons final : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QIcon> byPath;
};

LoadedIcons& loadedIcons() {
    static QPointer<LoadedIcons> icons;
    if (icons.isNull()) {
        icons = new LoadedIcons(qApp);
    }
    return *icons;
}

}  // namespace

QIcon loadIcon(const QString& path) {
    QHash<QString, QIcon>& loaded = loadedIcons().byPath;
    if (const auto found = loaded.constFind(path); found != loaded.cend()) {
        return *found;
    }
    QIcon icon(path);
    // Qt adds the @2x file by itself only while a screen is that dense, and a window can be
    // moved to a denser screen later.
    const QPixmap twice(twiceSizePath(path));
    if (!twice.isNull() && !icon.availableSizes().contains(twice.size())) {
        icon.addPixmap(twice);
    }
    loaded.insert(path, icon);
    return icon;
}

}  // namespace skelmora
