// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cast_slots.h"
#include "core/random_source.h"
#include "core/rune_number.h"

namespace skelmora {

class CastEngine {
public:
    // One draw: floor(f x 41) + 1, so [0, 1) covers 1..41 evenly.
    static RuneNumber draw(double fraction);

    // Reseeds the source, then fills all six slots so that no two are equal or adjacent: adjacent
    // numbers are the two states of one rune or neighbouring runes of the table.
    static CastSlots castRunes(RandomSource& source);
};

}  // namespace skelmora
