#pragma once

#include <cmath>

namespace skelmora {

inline constexpr int kTwipsPerPixel = 15;

// Only the pixel placement is rounded; places themselves stay in real twips.
inline int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// Nearest whole number, halves to the even neighbour.
inline long long roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto result = static_cast<long long>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) {
        ++result;
    }
    return result;
}

}  // namespace skelmora
