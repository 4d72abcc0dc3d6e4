// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cast_engine.h"

#include <cmath>
#include <cstdlib>

namespace skelmora {
namespace {

bool clashesWithEarlier(const CastSlots& slots, int slot) {
    for (int earlier = 1; earlier < slot; ++earlier) {
        if (std::abs(slots[slot] - slots[earlier]) < 2) {
            return true;
        }
    }
    return false;
}

}  // namespace

RuneNumber CastEngine::draw(double fraction) {
    return static_cast<RuneNumber>(std::floor(fraction * kRuneCount) + 1);
}

CastSlots CastEngine::castRunes(RandomSource& source) {
    source.reseed();
    CastSlots slots;
    for (int slot = 1; slot <= CastSlots::kCount; ++slot) {
        // At least 26 of the 41 numbers are still allowed for the last slot, so this ends quickly.
        do {
            slots[slot] = draw(source.nextFraction());
        } while (clashesWithEarlier(slots, slot));
    }
    return slots;
}

}  // namespace skelmora
