// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows of the spread catalogue. A spread is one row of kSpreadRows and one row of
// kPositionRows for each of its positions (with its id in SpreadKind and PositionId), and the
// texts the rows name: the main window's controls, its Positions and Spread menu items, the
// texts the program builds in and the order the viewer reads a spread again in all follow from
// them. Only what builds from the rows includes this file.

#include <algorithm>
#include <array>

#include "core/rows_in_id_order.h"
#include "core/spread_catalogue.h"

namespace skelmora::spread_rows {

inline constexpr std::array<SpreadInfo, SpreadCatalogue::kSpreadCount> kSpreadRows{{
    {SpreadKind::OdinsRune, "Odins Rune", 1, "mnuOdin", "Odins Rune", kBlack, kBlack},
    // Two blanks in the item; choosing it still sets the caption "Three Rune Spread".
    {SpreadKind::ThreeRune, "Three Rune Spread", 3, "mnuThrRune", "Three  Rune Spread", kRed,
     kWhite},
    {SpreadKind::RunicCross, "Runic Cross", 6, "mnuRuneCrs", "Runic Cross", kGreen, kRed},
    {SpreadKind::ThreeLife, "Three Life Spread", 5, "mnuThrLife", "Three Life Spread", kBlue, kRed},
}};

using enum PositionId;
inline constexpr SpreadKind kOdin = SpreadKind::OdinsRune;
inline constexpr SpreadKind kThreeRune = SpreadKind::ThreeRune;
inline constexpr SpreadKind kCross = SpreadKind::RunicCross;
inline constexpr SpreadKind kThreeLife = SpreadKind::ThreeLife;

// Grouped by spread, in slot order within each. Places are in twips on the main window at its
// design size.
inline constexpr std::array<SpreadPosition, SpreadCatalogue::kPositionCount> kPositionRows{{
    {.id = PositionId::OdinsRune,
     .spread = kOdin,
     .slot = 1,
     .reading = "DoStrChkOdin",
     .image = "imgRune1",
     .imagePlace = {1560, 1680, 1800, 2400},
     .centred = true},
    // The Three Rune Spread is read from right to left: slots 3, 2, 1.
    {.id = ThreeRuneAction,
     .spread = kThreeRune,
     .name = "Action",
     .slot = 1,
     .menuOrder = 3,
     .descriptionKey = "action",
     .reading = "DoThrRunAct",
     .image = "imgThrRuneAct",
     .imagePlace = {345, 2505, 900, 1200},
     .label = "lblThrRuneAct",
     .labelPlace = {210, 3795, 1170, 405},
     .item = "mnuAction"},
    {.id = ThreeRuneChallenge,
     .spread = kThreeRune,
     .name = "Challenge",
     .slot = 2,
     .menuOrder = 2,
     .descriptionKey = "three-rune-challenge",
     .reading = "DoThrRunChal",
     .image = "imgThrRuneChal",
     .imagePlace = {2000, 2500, 900, 1200},
     .label = "lblThrRuneChal",
     .labelPlace = {1860, 3800, 1170, 405},
     .item = "mnuThrRuneChal"},
    {.id = ThreeRuneOverview,
     .spread = kThreeRune,
     .name = "Overview",
     .slot = 3,
     .menuOrder = 1,
     .descriptionKey = "overview",
     .reading = "DoThrRunOvr",
     .image = "imgThrRuneOvr",
     .imagePlace = {3645, 2505, 900, 1200},
     .label = "lblThrRuneOvr",
     .labelPlace = {3510, 3795, 1170, 405},
     .item = "mnuOverview"},
    {.id = RunicCrossNow,
     .spread = kCross,
     .name = "Now",
     .slot = 1,
     .menuOrder = 4,
     .descriptionKey = "now",
     .reading = "DoRcNow",
     .image = "imgRcNow",
     .imagePlace = {2040, 3240, 795, 1095},
     .label = "lblRcNow",
     .labelPlace = {2145, 4365, 585, 270},
     .item = "mnuNow"},
    {.id = RunicCrossPast,
     .spread = kCross,
     .name = "Past",
     .slot = 2,
     .menuOrder = 5,
     .descriptionKey = "past",
     .reading = "DoRcPast",
     .image = "imgRcPast",
     .imagePlace = {3795, 2490, 795, 1095},
     .label = "lblRcPast",
     .labelPlace = {3885, 3600, 630, 270},
     .item = "mnuPast"},
    {.id = RunicCrossFuture,
     .spread = kCross,
     .name = "Future",
     .slot = 3,
     .menuOrder = 6,
     .descriptionKey = "future",
     .reading = "DoRcFuture",
     .image = "imgRcFuture",
     .imagePlace = {285, 2490, 795, 1095},
     .label = "lblRcFuture",
     .labelPlace = {330, 3600, 705, 270},
     .item = "mnuFuture"},
    {.id = RunicCrossFoundation,
     .spread = kCross,
     .name = "Foundation",
     .slot = 4,
     .menuOrder = 7,
     .descriptionKey = "foundation",
     .reading = "DoRcFound",
     .image = "imgRcFound",
     .imagePlace = {2040, 4845, 795, 1095},
     .label = "lblRcFound",
     .labelPlace = {1845, 5970, 1185, 270},
     .item = "mnuFoundation"},
    {.id = RunicCrossChallenge,
     .spread = kCross,
     .name = "Challenge",
     .slot = 5,
     .menuOrder = 8,
     .descriptionKey = "runic-cross-challenge",
     .reading = "DoRcChal",
     .image = "imgRcChal",
     .imagePlace = {2040, 1650, 795, 1095},
     .label = "lblRcChal",
     .labelPlace = {1905, 2715, 1065, 270},
     .item = "mnuChallenge"},
    {.id = RunicCrossOutcome,
     .spread = kCross,
     .name = "Outcome",
     .slot = 6,
     .menuOrder = 9,
     .descriptionKey = "outcome",
     .reading = "DoRcOut",
     .image = "imgRcOut",
     .imagePlace = {2040, 75, 795, 1095},
     .label = "lblRcOut",
     .labelPlace = {1950, 1185, 945, 270},
     .item = "mnuOutcome"},
    // The Three Life labels wrap; those 510 twips high have room for two lines.
    {.id = ThreeLifeBirth,
     .spread = kThreeLife,
     .name = "Birth and Childhood",
     .slot = 1,
     .menuOrder = 10,
     .descriptionKey = "birth-and-childhood",
     .reading = "DoThrLfBirth",
     .image = "imgThrLfBirth",
     .imagePlace = {3795, 2370, 900, 1200},
     .label = "lblThrLfBirth",
     .labelPlace = {3660, 3645, 1155, 510},
     .labelWraps = true,
     .item = "mnuBirthChild"},
    {.id = ThreeLifePresent,
     .spread = kThreeLife,
     .name = "Present",
     .slot = 2,
     .menuOrder = 11,
     .descriptionKey = "present",
     .reading = "DoThrLfPresent",
     .image = "imgThrLfPresent",
     .imagePlace = {1995, 2370, 900, 1200},
     .label = "lblThrLfPresent",
     .labelPlace = {1935, 3645, 1020, 330},
     .labelWraps = true,
     .item = "mnuPresent"},
    // The item reads "this" where the label reads "This".
    {.id = ThreeLifeFutureInThisLife,
     .spread = kThreeLife,
     .name = "Future in This Life",
     .slot = 3,
     .menuOrder = 12,
     .descriptionKey = "future-in-this-life",
     .reading = "DoThrLfFutLf",
     .image = "imgThrLfFutLf",
     .imagePlace = {195, 2370, 900, 1200},
     .label = "lblThrLfFutLf",
     .labelPlace = {75, 3645, 1155, 510},
     .labelWraps = true,
     .item = "mnuFutLf",
     .itemCaption = "Future in this Life"},
    {.id = ThreeLifePastIncarnation,
     .spread = kThreeLife,
     .name = "Past Incarnation",
     .slot = 4,
     .menuOrder = 13,
     .descriptionKey = "past-incarnation",
     .reading = "DoThrLfPastInc",
     .image = "imgThrLfPastInc",
     .imagePlace = {1995, 4470, 900, 1200},
     .label = "lblThrLfPastInc",
     .labelPlace = {1770, 5715, 1365, 510},
     .labelWraps = true,
     .item = "mnuPastInc"},
    {.id = ThreeLifeFutureIncarnation,
     .spread = kThreeLife,
     .name = "Future Incarnation",
     .slot = 5,
     .menuOrder = 14,
     .descriptionKey = "future-incarnation",
     .reading = "DoThrLfFutInc",
     .image = "imgThrLfFutInc",
     .imagePlace = {2025, 210, 900, 1200},
     .label = "lblThrLfFutInc",
     .labelPlace = {1875, 1485, 1155, 510},
     .labelWraps = true,
     .item = "mnuFutInc"},
}};

static_assert(rowsInIdOrder(kSpreadRows, &SpreadInfo::kind), "each spread row stands at its kind");
static_assert(rowsInIdOrder(kPositionRows), "each position row stands at its id");

// What the rows must agree on: each spread's positions follow one another in slot order from 1;
// a position has a name exactly when it has a label and a Positions item, and those items count
// 1, 2, 3, ... in menu order over all of them.
static_assert(
    [] {
        std::size_t row = 0;
        for (const SpreadInfo& spread : kSpreadRows) {
            for (int slot = 1; slot <= spread.positionCount; ++slot, ++row) {
                if (row >= kPositionRows.size() || kPositionRows[row].spread != spread.kind ||
                    kPositionRows[row].slot != slot) {
                    return false;
                }
            }
        }
        return row == kPositionRows.size();
    }(),
    "each spread's positions follow one another in slot order");
static_assert(
    [] {
        std::size_t named = 0;
        for (const SpreadPosition& position : kPositionRows) {
            const bool complete = !position.label.empty() && !position.item.empty() &&
                                  !position.descriptionKey.empty() && position.menuOrder > 0;
            if (position.isNamed() != complete) {
                return false;
            }
            named += position.isNamed() ? 1U : 0U;
        }
        for (int order = 1; order <= static_cast<int>(named); ++order) {
            if (std::ranges::count(kPositionRows, order, &SpreadPosition::menuOrder) != 1) {
                return false;
            }
        }
        return true;
    }(),
    "a named position has a label, a description and a Positions item, counted 1, 2, 3, ...");

}  // namespace skelmora::spread_rows
