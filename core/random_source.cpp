// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/random_source.h"

#include <chrono>
#include <cstdint>

namespace skelmora {

// Seeds the engine with both 32-bit halves of the clock's count, then spends one engine output on
// each fraction.
void ClockRandomSource::reseed() {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    const auto bits = static_cast<std::uint64_t>(nanoseconds);
    std::seed_seq seeds{static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
    engine_.seed(seeds);
}

double ClockRandomSource::nextFraction() {
    constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
    // The shift leaves 0..2^53 - 1, which a double holds exactly, so the largest result is 1 -
    // 2^-53.
    return static_cast<double>(engine_() >> 11) * kTwoToMinus53;
}

}  // namespace skelmora
