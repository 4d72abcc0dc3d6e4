// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace skelmora::testing {

// The pixels of a control's outer two-pixel band that are drawn in its palette's highlight
// colour: what a keyboard user sees of its focus mark, none when it shows none.
inline int focusMarkPixels(QWidget* control) {
    const QImage shown = control->grab().toImage();
    const QRgb highlight = control->palette().color(QPalette::Highlight).rgb();
    const qreal ratio = shown.devicePixelRatio();
    const int band = qRound(2 * ratio);
    int pixels = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const bool inBand =
                x < band || y < band || x >= shown.width() - band || y >= shown.height() - band;
            if (inBand && (shown.pixel(x, y) | 0xff000000u) == (highlight | 0xff000000u)) {
                ++pixels;
            }
        }
    }
    return pixels;
}

}  // namespace skelmora::testing
