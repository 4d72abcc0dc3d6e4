// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cassert>

#include "core/rune_number.h"

namespace skelmora {

// The six slots of a cast. A spread with k positions shows slots 1..k; the others are still drawn
// and saved.
struct CastSlots {
    RuneNumber r1 = 0;
    RuneNumber r2 = 0;
    RuneNumber r3 = 0;
    RuneNumber r4 = 0;
    RuneNumber r5 = 0;
    RuneNumber r6 = 0;

    static constexpr int kCount = 6;

    // Slot numbers count from 1, as the positions of the spreads do.
    constexpr RuneNumber& operator[](int slot) { return this->*kMembers[checked(slot)]; }
    constexpr RuneNumber operator[](int slot) const { return this->*kMembers[checked(slot)]; }

    friend constexpr bool operator==(const CastSlots&, const CastSlots&) = default;

private:
    static constexpr std::size_t checked(int slot) {
        assert(slot >= 1 && slot <= kCount);
        return static_cast<std::size_t>(slot - 1);
    }

    static constexpr std::array<RuneNumber CastSlots::*, kCount> kMembers{
        &CastSlots::r1, &CastSlots::r2, &CastSlots::r3,
        &CastSlots::r4, &CastSlots::r5, &CastSlots::r6};
};

}  // namespace skelmora
