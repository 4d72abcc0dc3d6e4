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
    {ThreeRuneAction,
     kThreeRune,
     "Action",
     1,
     3,
     "action",
     "DoThrRunAct",
     "imgThrRuneAct",
     {345, 2505, 900, 1200},
     "lblThrRuneAct",
     {210, 3795, 1170, 405},
     false,
     "mnuAction"},
    {ThreeRuneChallenge,
     kThreeRune,
     "Challenge",
     2,
     2,
     "three-rune-challenge",
     "DoThrRunChal",
     "imgThrRuneChal",
     {2000, 2500, 900, 1200},
     "lblThrRuneChal",
     {1860, 3800, 1170, 405},
     false,
     "mnuThrRuneChal"},
    {ThreeRuneOverview,
     kThreeRune,
     "Overview",
     3,
     1,
     "overview",
     "DoThrRunOvr",
     "imgThrRuneOvr",
     {3645, 2505, 900, 1200},
     "lblThrRuneOvr",
     {3510, 3795, 1170, 405},
     false,
     "mnuOverview"},
    {RunicCrossNow,
     kCross,
     "Now",
     1,
     4,
     "now",
     "DoRcNow",
     "imgRcNow",
     {2040, 3240, 795, 1095},
     "lblRcNow",
     {2145, 4365, 585, 270},
     false,
     "mnuNow"},
    {RunicCrossPast,
     kCross,
     "Past",
     2,
     5,
     "past",
     "DoRcPast",
     "imgRcPast",
     {3795, 2490, 795, 1095},
     "lblRcPast",
     {3885, 3600, 630, 270},
     false,
     "mnuPast"},
    {RunicCrossFuture,
     kCross,
     "Future",
     3,
     6,
     "future",
     "DoRcFuture",
     "imgRcFuture",
     {285, 2490, 795, 1095},
     "lblRcFuture",
     {330, 3600, 705, 270},
     false,
     "mnuFuture"},
    {RunicCrossFoundation,
     kCross,
     "Foundation",
     4,
     7,
     "foundation",
     "DoRcFound",
     "imgRcFound",
     {2040, 4845, 795, 1095},
     "lblRcFound",
     {1845, 5970, 1185, 270},
     false,
     "mnuFoundation"},
    {RunicCrossChallenge,
     kCross,
     "Challenge",
     5,
     8,
     "runic-cross-challenge",
     "DoRcChal",
     "imgRcChal",
     {2040, 1650, 795, 1095},
     "lblRcChal",
     {1905, 2715, 1065, 270},
     false,
     "mnuChallenge"},
    {RunicCrossOutcome,
     kCross,
     "Outcome",
     6,
     9,
     "outcome",
     "DoRcOut",
     "imgRcOut",
     {2040, 75, 795, 1095},
     "lblRcOut",
     {1950, 1185, 945, 270},
     false,
     "mnuOutcome"},
    // The Three Life labels wrap; those 510 twips high have room for two lines.
    {ThreeLifeBirth,
     kThreeLife,
     "Birth and Childhood",
     1,
     10,
     "birth-and-childhood",
     "DoThrLfBirth",
     "imgThrLfBirth",
     {3795, 2370, 900, 1200},
     "lblThrLfBirth",
     {3660, 3645, 1155, 510},
     true,
     "mnuBirthChild"},
    {ThreeLifePresent,
     kThreeLife,
     "Present",
     2,
     11,
     "present",
     "DoThrLfPresent",
     "imgThrLfPresent",
     {1995, 2370, 900, 1200},
     "lblThrLfPresent",
     {1935, 3645, 1020, 330},
     true,
     "mnuPresent"},
    // The item reads "this" where the label reads "This".
    {ThreeLifeFutureInThisLife,
     kThreeLife,
     "Future in This Life",
     3,
     12,
     "future-in-this-life",
     "DoThrLfFutLf",
     "imgThrLfFutLf",
     {195, 2370, 900, 1200},
     "lblThrLfFutLf",
     {75, 3645, 1155, 510},
     true,
     "mnuFutLf",
     "Future in this Life"},
    {ThreeLifePastIncarnation,
     kThreeLife,
     "Past Incarnation",
     4,
     13,
     "past-incarnation",
     "DoThrLfPastInc",
     "imgThrLfPastInc",
     {1995, 4470, 900, 1200},
     "lblThrLfPastInc",
     {1770, 5715, 1365, 510},
     true,
     "mnuPastInc"},
    {ThreeLifeFutureIncarnation,
     kThreeLife,
     "Future Incarnation",
     5,
     14,
     "future-incarnation",
     "DoThrLfFutInc",
     "imgThrLfFutInc",
     {2025, 210, 900, 1200},
     "lblThrLfFutInc",
     {1875, 1485, 1155, 510},
     true,
     "mnuFutInc"},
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
