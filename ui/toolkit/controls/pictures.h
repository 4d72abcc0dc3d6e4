// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSemaphore>
#include <QString>
#include <atomic>
#include <vector>

namespace skelmora {

// Every picture of the program also comes at twice its design size, as "name@2x.ext" beside
// "name.ext" (the naming Qt itself looks for), for screens of twice the density.
QString twiceSizePath(const QString& path);

// The picture at `path`, decoded afresh and held only by those who keep it; on a screen of more
// than one device pixel per logical pixel (`ratio`) its twice-size variant, where there is one,
// marked as two device pixels a pixel: it keeps the design size in logical pixels and is drawn
// sharp instead of enlarged.
QPixmap loadPicture(const QString& path, qreal ratio);
// At the ratio of the program's densest screen.
QPixmap loadPicture(const QString& path);

// Pictures decoded side by side, on threads kept for it and on the caller's own while it waits for
// them: decoding is most of what loading many pictures costs, and a QImage, unlike a QPixmap, may
// be made outside the GUI thread. Each is chosen as loadPicture() chooses it.
class PictureLoad {
public:
    explicit PictureLoad(std::vector<QString> paths);
    ~PictureLoad();
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;

    // Decodes what no other thread has taken yet and waits for the rest; the pictures come in the
    // order of their paths.
    std::vector<QPixmap> take();
    std::vector<QImage> takeImages();

private:
    void decodeWhatIsLeft();

    std::vector<QString> paths_;
    std::vector<QImage> images_;
    qreal ratio_;
    std::atomic<std::size_t> next_ = 0;
    int helpers_ = 0;
    QSemaphore helpersDone_;
};

// The same pixels in one byte each, with the picture's colours in a table, where it has no more
// than 256 of them and no transparency (as a GIF picture has): a quarter of the memory, and
// turned back into a picture much faster than the file is decoded again. Any other picture comes
// back as it is.
QImage compactCopy(const QImage& image);

// Pictures decoded when they are first asked for and held while anything else holds them too: one
// that no control shows any longer is let go, and made again when it is next asked for, from a
// compact copy kept since it was first decoded. What is held is the one decoded form of each,
// which every control showing it shares.
class PictureStore {
public:
    explicit PictureStore(std::vector<QString> paths);

    // The picture at `index` of the paths, decoded now if it is not held.
    QPixmap picture(std::size_t index);
    // Decodes those of `indexes` that are not held side by side, ahead of asking for them.
    void decode(const std::vector<std::size_t>& indexes);
    // Lets go of every picture that nothing but the store holds.
    void letGoOfUnused();
    // How many pictures are held now.
    std::size_t heldCount() const;

private:
    std::vector<QString> paths_;
    std::vector<QPixmap> held_;
    // Each picture decoded so far, kept for the run as compactCopy() makes it.
    std::vector<QImage> compact_;
};

// The icon at `path` together with its twice-size variant, so that title bars and task bars on
// either kind of screen find a picture of their size. Loaded once for the run: every window built
// with it shares the one icon.
QIcon loadIcon(const QString& path);

}  // namespace skelmora
