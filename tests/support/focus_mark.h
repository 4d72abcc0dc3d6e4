// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ui/toolkit/focus_mark.h"

namespace skelmora::testing {

// The colour of a control's focus mark: its palette's highlight, or the colour of that hue the
// mark took to stand out from what lies next to it.
inline QRgb markColourOf(const QWidget* control) {
    if (const auto* inside = InsideFocusMark::of(control); inside && inside->colour().isValid()) {
        return inside->colour().rgb();
    }
    if (const QWidget* parent = control->parentWidget()) {
        for (const auto* outside : parent->findChildren<OutsideFocusMark*>()) {
            if (outside->widget() == control && outside->colour().isValid()) {
                return outside->colour().rgb();
            }
        }
    }
    return control->palette().color(QPalette::Highlight).rgb();
}

inline bool isHighlight(QRgb pixel, const QWidget* control) {
    return (pixel | 0xff000000u) == (markColourOf(control) | 0xff000000u);
}

// The pixels of an image's outer band, `band` logical pixels wide, that are drawn in the
// control's highlight colour.
inline int highlightPixelsInBand(const QImage& shown, const QWidget* control, int band = 2) {
    const int width = qRound(band * shown.devicePixelRatio());
    int pixels = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool inBand =
                x < width || y < width || x >= shown.width() - width || y >= shown.height() - width;
            if (inBand && isHighlight(shown.pixel(x, y), control)) {
                ++pixels;
            }
        }
    }
    return pixels;
}

// The pixels of a control's outer two-pixel band that are drawn in its palette's highlight
// colour: what a keyboard user sees of its focus mark, none when it shows none.
inline int focusMarkPixels(QWidget* control) {
    return highlightPixelsInBand(control->grab().toImage(), control);
}

// The same for a mark drawn round the control, in the two pixels just outside it, as its parent
// shows them.
inline int focusMarkPixelsAround(QWidget* control) {
    return highlightPixelsInBand(
        control->parentWidget()->grab(control->geometry().adjusted(-2, -2, 2, 2)).toImage(),
        control);
}

// How many pixels a band of that width along the edge of a rectangle has.
inline int bandArea(const QSize& size, int band = 2) {
    return size.width() * size.height() - (size.width() - 2 * band) * (size.height() - 2 * band);
}

// WCAG 2.2's relative luminance and contrast ratio.
inline double relativeLuminance(QRgb pixel) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) +
           0.0722 * linear(qBlue(pixel));
}

inline double contrastRatio(QRgb a, QRgb b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The lowest contrast of `colour` against the pixels of `image` on the edge of `ring`, one pixel
// wide.
inline double lowestContrastOnRing(const QImage& image, QRgb colour, const QRect& ring) {
    double lowest = 21;
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
            const bool onEdge =
                x == ring.left() || x == ring.right() || y == ring.top() || y == ring.bottom();
            if (onEdge) {
                lowest = std::min(lowest, contrastRatio(colour, image.pixel(x, y)));
            }
        }
    }
    return lowest;
}

// The lowest contrast of a control's two-pixel focus mark in `shown` (the control's own picture)
// against the control's face just inside the mark and against its parent just outside it.
struct MarkContrast {
    double face;
    double around;
};

inline MarkContrast markContrast(const QImage& shown, QWidget* control) {
    const QRgb mark = markColourOf(control);
    const double face = lowestContrastOnRing(
        shown, mark, QRect(QPoint(0, 0), control->size()).adjusted(2, 2, -2, -2));
    const QImage around =
        control->parentWidget()->grab(control->geometry().adjusted(-2, -2, 2, 2)).toImage();
    return {face,
            std::min(lowestContrastOnRing(around, mark, around.rect()),
                     lowestContrastOnRing(around, mark, around.rect().adjusted(1, 1, -1, -1)))};
}

}  // namespace skelmora::testing
