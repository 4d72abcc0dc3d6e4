// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon is one drawing at every size the desktop asks for: each PNG is the SVG as
// Qt's own SVG renderer draws it at that size, and every size, brought down to 8 x 8, shows the
// same picture as the largest.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::array kSizes{16, 22, 24, 32, 48, 64, 128, 256};
// The picture as a whole, without its edges' smoothing, which each renderer does its own way.
constexpr int kCoarse = 8;

QString iconFolder() {
    return QStringLiteral(SKELMORA_SOURCE_DIR "/assets/icon/");
}

QImage png(int size) {
    return QImage(iconFolder() + QStringLiteral("skelmora-%1.png").arg(size))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage rendered(QSvgRenderer& svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

// The mean of each block of premultiplied pixels, each source pixel counted by how much of it lies
// in the block: what the picture is at a smaller size, whatever the smoothing of its edges.
QImage shrunk(const QImage& image, int size) {
    const double step = static_cast<double>(image.width()) / size;
    // The share of source pixel s that lies in block b.
    const auto overlap = [step](int s, int b) {
        return std::max(0.0,
                        std::min<double>(s + 1, (b + 1) * step) - std::max<double>(s, b * step));
    };
    QImage small(size, size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::array<double, 4> sum{};
            double weight = 0.0;
            const int top = static_cast<int>(y * step);
            const int left = static_cast<int>(x * step);
            for (int sy = top; sy < std::min(image.height(), top + static_cast<int>(step) + 2);
                 ++sy) {
                for (int sx = left; sx < std::min(image.width(), left + static_cast<int>(step) + 2);
                     ++sx) {
                    const double w = overlap(sx, x) * overlap(sy, y);
                    const QRgb p = image.pixel(sx, sy);
                    sum[0] += w * qRed(p);
                    sum[1] += w * qGreen(p);
                    sum[2] += w * qBlue(p);
                    sum[3] += w * qAlpha(p);
                    weight += w;
                }
            }
            const auto mean = [&sum, weight](std::size_t c) {
                return static_cast<int>(std::lround(sum[c] / weight));
            };
            small.setPixel(x, y, qRgba(mean(0), mean(1), mean(2), mean(3)));
        }
    }
    return small;
}

// The mean and the largest difference of any channel of any pixel, out of 255.
struct Difference {
    double mean = 0.0;
    int largest = 0;
};

Difference difference(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int c : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))}) {
                d.mean += c;
                d.largest = std::max(d.largest, c);
            }
        }
    }
    d.mean /= 4.0 * a.width() * a.height();
    return d;
}

// Alike: on average within 2.5 of 255, and no pixel off by more than 40. Renderers smooth edges
// each their own way, which comes to about 2 at 16 px and under 1 from 64 px; the paint in
// another red, the stone a pixel narrower on each side, the face's light spread otherwise or the
// picture turned are well beyond (see the tests below).
bool alike(const Difference& d) {
    return d.mean <= 2.5 && d.largest <= 40;
}

QByteArray svgSource() {
    QFile file(iconFolder() + QStringLiteral("skelmora.svg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

}  // namespace

class TestIcons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySizeIsTheScalableIcon();
    void everySizeIsTheSamePicture();
    void anotherDrawingIsToldApart_data();
    void anotherDrawingIsToldApart();
    void aTurnedPictureIsToldApart();
};

void TestIcons::everySizeIsTheScalableIcon() {
    QSvgRenderer svg(svgSource());
    QVERIFY(svg.isValid());
    for (const int size : kSizes) {
        const QImage image = png(size);
        QCOMPARE(image.size(), QSize(size, size));
        const QImage drawn = rendered(svg, size);
        // At its own size on average, where the edges count most; brought down, pixel for pixel.
        const Difference full = difference(image, drawn);
        QVERIFY2(full.mean <= 2.5,
                 qPrintable(QStringLiteral("%1 px: mean %2").arg(size).arg(full.mean)));
        const Difference coarse = difference(shrunk(image, kCoarse), shrunk(drawn, kCoarse));
        QVERIFY2(alike(coarse), qPrintable(QStringLiteral("%1 px: mean %2, largest %3")
                                               .arg(size)
                                               .arg(coarse.mean)
                                               .arg(coarse.largest)));
    }
}

void TestIcons::everySizeIsTheSamePicture() {
    const QImage largest = shrunk(png(kSizes.back()), kCoarse);
    for (const int size : kSizes) {
        const Difference d = difference(shrunk(png(size), kCoarse), largest);
        QVERIFY2(
            alike(d),
            qPrintable(
                QStringLiteral("%1 px: mean %2, largest %3").arg(size).arg(d.mean).arg(d.largest)));
    }
}

// The comparison above is no formality: the same icon drawn a little otherwise is not alike.
void TestIcons::anotherDrawingIsToldApart_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("the paint another red")
        << QByteArray("stroke=\"#8e170f\"") << QByteArray("stroke=\"#b0402f\"");
    QTest::newRow("the face's light spread wider")
        << QByteArray("r=\"0.8\"") << QByteArray("r=\"1.2\"");
    QTest::newRow("the stone narrower")
        << QByteArray("<rect x=\"2.95\" y=\"0.95\" width=\"26.11\"")
        << QByteArray("<rect x=\"3.95\" y=\"0.95\" width=\"24.11\"");
}

void TestIcons::anotherDrawingIsToldApart() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QByteArray source = svgSource();
    QVERIFY(source.contains(from));
    QSvgRenderer svg(source.replace(from, to));
    QVERIFY(svg.isValid());
    for (const int size : kSizes) {
        const Difference d =
            difference(shrunk(png(size), kCoarse), shrunk(rendered(svg, size), kCoarse));
        QVERIFY2(
            !alike(d),
            qPrintable(
                QStringLiteral("%1 px: mean %2, largest %3").arg(size).arg(d.mean).arg(d.largest)));
    }
}

void TestIcons::aTurnedPictureIsToldApart() {
    for (const int size : kSizes) {
        const QImage upright = shrunk(png(size), kCoarse);
        QVERIFY(!alike(difference(upright.mirrored(true, false), upright)));
    }
}

QTEST_MAIN(TestIcons)
#include "test_icons.moc"
