// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

namespace skelmora {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kTwipsPerInch = 1440;

// Only the pixel placement is rounded; places themselves stay in real twips.
inline int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

}  // namespace skelmora
