// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace skelmora {

// 1..41 name the rune states in catalogue order, 0 is "no rune", anything else names nothing.
// Spread files store these numbers, so the numbering never changes.
using RuneNumber = std::int16_t;

inline constexpr RuneNumber kFirstRune = 1;
inline constexpr RuneNumber kLastRune = 41;
inline constexpr int kRuneCount = kLastRune;

constexpr bool isRuneNumber(int value) {
    return value >= kFirstRune && value <= kLastRune;
}

}  // namespace skelmora
