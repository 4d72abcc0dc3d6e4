// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace skelmora {

// Places and sizes are kept in twips: 1/1440 inch, 15 to a logical pixel.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const TwipRect&, const TwipRect&) = default;
};

}  // namespace skelmora
