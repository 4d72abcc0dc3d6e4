// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/toolkit/desktop/focus_mark.h"

namespace skelmora::testing {

// The colour of a control's focus mark: its palette's highlight, or the colour of that hue the
// mark took to stand out from what lies next to it.
inline QRgb markColourOf(const QWidget* control) {
    if (const auto* inside = InsideFocusMark::of(control); inside && inside->colour().isValid()) {
        return inside->colour().rgb();
    }
    if (const QWidget* parent = control->parentWidget()) {
        for (const auto* outside : parent->findChildren<OutsideFocusMark*>()) {
            if (outside->control() == control && outside->colour().isValid()) {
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

// The controls of a window the keyboard reaches with Tab: as the window's tree has them now,
// shown and enabled. A part that hands its focus to the control it belongs to (a list's text
// field) is that control.
inline QList<QWidget*> keyboardControls(QWidget* window) {
    QList<QWidget*> found;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() == window && control->isVisible() && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus) && !qobject_cast<QFocusFrame*>(control) &&
            !control->focusProxy()) {
            found << control;
        }
    }
    return found;
}

inline QString nameOf(const QWidget* control) {
    return QStringLiteral("%1 (%2)").arg(control->objectName(), control->metaObject()->className());
}

// What is wrong with a control's focus mark, empty for nothing: given by the keyboard it shows,
// two pixels wide wherever it runs and 3:1 against every pixel next to it; given by the mouse it
// does not show. The mark is told by the pixels that change in the three pixels inside and
// outside the control's edge, as its window shows them; `focus` gives the control the focus for a
// reason, `unfocus` takes it away.
inline QStringList focusMarkFaults(
    QWidget* control,
    const std::function<void(QWidget*, Qt::FocusReason)>& focus =
        [](QWidget* c, Qt::FocusReason reason) { c->setFocus(reason); },
    const std::function<void(QWidget*)>& unfocus = [](QWidget* c) { c->clearFocus(); }) {
    QWidget* window = control->window();
    // The part of it the window shows.
    const QRect edge =
        QRect(control->mapTo(window, QPoint(0, 0)), control->size()) & window->rect();
    const QRect area = edge.adjusted(-3, -3, 3, 3) & window->rect();
    const QRect inner = edge.adjusted(3, 3, -3, -3);
    const auto picture = [&] { return window->grab(area).toImage(); };
    QStringList faults;
    const QString name = nameOf(control);

    unfocus(control);
    const QImage plain = picture();
    focus(control, Qt::MouseFocusReason);
    const QImage byMouse = picture();
    unfocus(control);
    focus(control, Qt::TabFocusReason);
    const QImage byKeys = picture();
    unfocus(control);
    if (plain.size() != byKeys.size() || plain.isNull()) {
        return {name + QStringLiteral(": not shown")};
    }
    // In the pictures' own pixels, which a screen of a higher pixel ratio has more of.
    const qreal ratio = plain.devicePixelRatio();
    const auto inPixels = [&](const QRect& logical) {
        const QRectF shifted = QRectF(logical.translated(-area.topLeft()));
        return QRect(QPoint(qRound(shifted.left() * ratio), qRound(shifted.top() * ratio)),
                     QSize(qRound(shifted.width() * ratio), qRound(shifted.height() * ratio)));
    };
    const QRect edgePixels = inPixels(edge);
    const QRect innerPixels = inPixels(inner);
    const int near = qRound(3 * ratio);
    const auto inRing = [&](int x, int y) { return !innerPixels.contains(x, y); };

    int changedByMouse = 0;
    QHash<QRgb, int> colours;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (!inRing(x, y)) {
                continue;
            }
            changedByMouse += byMouse.pixel(x, y) != plain.pixel(x, y);
            if (byKeys.pixel(x, y) != plain.pixel(x, y)) {
                ++colours[byKeys.pixel(x, y)];
            }
        }
    }
    if (changedByMouse > 0) {
        faults << QStringLiteral("%1: %2 pixels change for a focus given by the mouse")
                      .arg(name)
                      .arg(changedByMouse);
    }
    QRgb mark = 0;
    int markPixels = 0;
    for (auto colour = colours.cbegin(); colour != colours.cend(); ++colour) {
        if (colour.value() > markPixels) {
            markPixels = colour.value();
            mark = colour.key();
        }
    }
    // A dashed mark covers half of its two-pixel band at the least.
    const int perimeter = 2 * (edgePixels.width() + edgePixels.height());
    if (markPixels < qRound(perimeter * ratio)) {
        faults << QStringLiteral("%1: a mark of %2 pixels along an edge of %3")
                      .arg(name)
                      .arg(markPixels)
                      .arg(perimeter);
        return faults;
    }
    const auto isMark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < byKeys.width() && y < byKeys.height() && inRing(x, y) &&
               byKeys.pixel(x, y) == mark && plain.pixel(x, y) != mark;
    };
    int thin = 0;
    double lowest = 21;
    QPoint lowestAt;
    for (int y = 0; y < byKeys.height(); ++y) {
        for (int x = 0; x < byKeys.width(); ++x) {
            if (!isMark(x, y)) {
                continue;
            }
            // Across the edge it runs along: up and down beside a top or bottom edge, left and
            // right beside a side; in a corner either.
            const bool nearTopOrBottom =
                std::min(std::abs(y - edgePixels.top()), std::abs(y - edgePixels.bottom())) <= near;
            const bool nearSide =
                std::min(std::abs(x - edgePixels.left()), std::abs(x - edgePixels.right())) <= near;
            const bool wide = (nearTopOrBottom && (isMark(x, y - 1) || isMark(x, y + 1))) ||
                              (nearSide && (isMark(x - 1, y) || isMark(x + 1, y)));
            thin += !wide;
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint next = QPoint(x, y) + step;
                if (next.x() < 0 || next.y() < 0 || next.x() >= byKeys.width() ||
                    next.y() >= byKeys.height() || isMark(next.x(), next.y())) {
                    continue;
                }
                const double ratio = contrastRatio(mark, byKeys.pixel(next));
                if (ratio < lowest) {
                    lowest = ratio;
                    lowestAt = (next - edgePixels.topLeft()) / ratio;
                }
            }
        }
    }
    if (thin > 0) {
        faults << QStringLiteral("%1: %2 of the mark's %3 pixels are one pixel wide")
                      .arg(name)
                      .arg(thin)
                      .arg(markPixels);
    }
    if (lowest < 3) {
        faults << QStringLiteral("%1: mark #%2 at %3:1 beside (%4, %5)")
                      .arg(name)
                      .arg(mark & 0xffffffu, 6, 16, QLatin1Char('0'))
                      .arg(lowest, 0, 'f', 2)
                      .arg(lowestAt.x())
                      .arg(lowestAt.y());
    }
    return faults;
}

// The same for every control of a window the keyboard reaches.
inline QStringList focusMarkFaultsOfWindow(QWidget* window) {
    QStringList faults;
    const QList<QWidget*> controls = keyboardControls(window);
    if (controls.isEmpty()) {
        return {};
    }
    QWidget* before = window->focusWidget();
    for (QWidget* control : controls) {
        faults << focusMarkFaults(control);
    }
    if (before) {
        before->setFocus(Qt::OtherFocusReason);
    }
    return faults;
}

}  // namespace skelmora::testing
