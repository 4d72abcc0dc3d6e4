// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/contrast.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace skelmora {
namespace {

// Undoes each channel's sRGB curve, then weights the linear values. The weights sum to 1, so black
// gives 0 and white 1; alpha plays no part.
double relativeLuminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The order of the two doesn't matter, and the 0.05 keeps the divisor above zero: white on black
// gives 1.05 / 0.05 = 21.
double ratioOfLuminances(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The lowest ratio against a sorted list of luminances is the one against its nearest
// neighbour below or above.
double lowestRatio(double luminance, const std::vector<double>& sorted) {
    // The first luminance not below the given one, so an equal one counts as above and gives a
    // ratio of 1. For 0.2 against {0, 0.5, 1}, the neighbours 0.5 and 0 give 0.55 / 0.25 = 2.2 and
    // 0.25 / 0.05 = 5, and 2.2 is returned.
    const auto above = std::lower_bound(sorted.begin(), sorted.end(), luminance);
    // The highest ratio there is, so an empty list rules nothing out and `readableColour` then
    // hands back `wanted`.
    double lowest = 21;
    if (above != sorted.end()) {
        lowest = std::min(lowest, ratioOfLuminances(luminance, *above));
    }
    if (above != sorted.begin()) {
        lowest = std::min(lowest, ratioOfLuminances(luminance, *std::prev(above)));
    }
    return lowest;
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    return ratioOfLuminances(relativeLuminance(a), relativeLuminance(b));
}

QColor readableColour(const QColor& wanted, const QList<QColor>& behind, double ratio) {
    // Worked out and sorted once, since the search below may test a thousand candidates against
    // them.
    std::vector<double> luminances;
    for (const QColor& colour : behind) {
        luminances.push_back(relativeLuminance(colour));
    }
    std::sort(luminances.begin(), luminances.end());
    if (lowestRatio(relativeLuminance(wanted), luminances) >= ratio) {
        return wanted;
    }
    // Lightness in steps of a thousandth, outward from the colour's own in both directions; the
    // first that reads is the nearest.
    const QColor hsl = wanted.toHsl();
    const int own = qRound(hsl.lightnessF() * 1000);
    QColor best = wanted;
    double bestRatio = 0;
    for (int step = 1; step <= 1000; ++step) {
        // From 400 the order is 401, 399, 402, 398: of two equally near, the lighter wins. Past
        // one end, the search goes on towards the other alone.
        for (const int lightness : {own + step, own - step}) {
            if (lightness < 0 || lightness > 1000) {
                continue;
            }
            // In whole steps of the colour as it is drawn.
            const QColor candidate(QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(),
                                                    static_cast<float>(lightness) / 1000.0F)
                                       .rgb());
            const double reached = lowestRatio(relativeLuminance(candidate), luminances);
            if (reached >= ratio) {
                return candidate;
            }
            // Strictly greater, so among equal ratios the one nearest to the wanted lightness
            // stays.
            if (reached > bestRatio) {
                bestRatio = reached;
                best = candidate;
            }
        }
    }
    return best;
}

void setReadableColour(QWidget* control, QPalette::ColorRole role, const QColor& colour,
                       QPalette::ColorRole background) {
    QPalette palette = control->palette();
    // Each group has its own background, so one design colour may come out differently in each.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(
            group, role,
            readableColour(colour, {palette.color(group, background)}, kDrawnTextContrast));
    }
    control->setPalette(palette);
}

}  // namespace skelmora
