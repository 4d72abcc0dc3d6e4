// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's design as the design document gives it, written out once for every test that
// needs it: the unit tests, the layout tests, the soak and, through the file the build writes from
// it (write_design_places), the end-to-end test. Never read from the program's own tables, so
// that the tests compare the two: moving a control is one change there and one here.

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <string_view>

#include "core/rgb.h"
#include "core/spread_catalogue.h"
#include "core/twip_rect.h"

namespace skelmora::testing {

// The window's design size, in twips and in pixels at 15 twips to the pixel.
inline constexpr int kMainDesignWidth = 9300;
inline constexpr int kMainDesignHeight = 6345;
inline constexpr int kMainDesignPixelWidth = 620;
inline constexpr int kMainDesignPixelHeight = 423;

// What a resize does to a control: it keeps the control's offset from the window's centre both
// ways, or only from its vertical centre and its distance from the left edge.
enum class Moves { Both, Down };

struct DesignPlace {
    std::string_view name;
    TwipRect place;
    Moves moves;
};

// Every control of the main window with its place at the design size, in the order the layout
// moves them.
inline constexpr std::array<DesignPlace, 41> kMainDesignPlaces{{
    {"Command1", {120, 5895, 1020, 360}, Moves::Down},
    {"imgReadBak", {4900, 315, 4200, 5700}, Moves::Both},
    {"imgIntrp", {5025, 405, 615, 855}, Moves::Both},
    {"lblInterp", {5070, 1800, 3855, 4110}, Moves::Both},
    {"lblRuneName", {5310, 510, 3435, 495}, Moves::Both},
    {"lblMeaning", {5685, 1140, 2775, 375}, Moves::Both},
    {"imgRune1", {1560, 1680, 1800, 2400}, Moves::Both},
    {"imgThrRuneAct", {345, 2505, 900, 1200}, Moves::Down},
    {"imgThrRuneChal", {2000, 2500, 900, 1200}, Moves::Down},
    {"imgThrRuneOvr", {3645, 2505, 900, 1200}, Moves::Down},
    {"lblThrRuneAct", {210, 3795, 1170, 405}, Moves::Down},
    {"lblThrRuneChal", {1860, 3800, 1170, 405}, Moves::Down},
    {"lblThrRuneOvr", {3510, 3795, 1170, 405}, Moves::Down},
    {"imgThrLfBirth", {3795, 2370, 900, 1200}, Moves::Down},
    {"imgThrLfPresent", {1995, 2370, 900, 1200}, Moves::Down},
    {"imgThrLfFutLf", {195, 2370, 900, 1200}, Moves::Down},
    {"imgThrLfPastInc", {1995, 4470, 900, 1200}, Moves::Down},
    {"imgThrLfFutInc", {2025, 210, 900, 1200}, Moves::Down},
    {"lblThrLfBirth", {3660, 3645, 1155, 510}, Moves::Down},
    {"lblThrLfPresent", {1935, 3645, 1020, 330}, Moves::Down},
    {"lblThrLfFutLf", {75, 3645, 1155, 510}, Moves::Down},
    {"lblThrLfPastInc", {1770, 5715, 1365, 510}, Moves::Down},
    {"lblThrLfFutInc", {1875, 1485, 1155, 510}, Moves::Down},
    {"imgRcNow", {2040, 3240, 795, 1095}, Moves::Down},
    {"imgRcPast", {3795, 2490, 795, 1095}, Moves::Down},
    {"imgRcFuture", {285, 2490, 795, 1095}, Moves::Down},
    {"imgRcFound", {2040, 4845, 795, 1095}, Moves::Down},
    {"imgRcChal", {2040, 1650, 795, 1095}, Moves::Down},
    {"imgRcOut", {2040, 75, 795, 1095}, Moves::Down},
    {"lblRcNow", {2145, 4365, 585, 270}, Moves::Down},
    {"lblRcPast", {3885, 3600, 630, 270}, Moves::Down},
    {"lblRcFuture", {330, 3600, 705, 270}, Moves::Down},
    {"lblRcFound", {1845, 5970, 1185, 270}, Moves::Down},
    {"lblRcChal", {1905, 2715, 1065, 270}, Moves::Down},
    {"lblRcOut", {1950, 1185, 945, 270}, Moves::Down},
    {"txtHelpOdin", {5025, 405, 3990, 5505}, Moves::Both},
    {"txtHelpThrRune", {5025, 405, 3990, 5505}, Moves::Both},
    {"txtHelpRuneCross", {5025, 405, 3990, 5505}, Moves::Both},
    {"txtHelpThrLife", {5025, 405, 3990, 5505}, Moves::Both},
    {"txtHelpUseRunes", {5025, 405, 3990, 5505}, Moves::Both},
    {"txtRuneHistory", {5025, 405, 3990, 5505}, Moves::Both},
}};

inline const DesignPlace& designPlace(std::string_view name) {
    const auto found = std::ranges::find(kMainDesignPlaces, name, &DesignPlace::name);
    Q_ASSERT(found != kMainDesignPlaces.end());
    return *found;
}

// Each spread's caption and the colours of its position labels.
struct DesignSpread {
    SpreadKind kind;
    std::string_view identifier;
    Rgb base;
    Rgb highlight;
};

inline constexpr std::array<DesignSpread, 4> kDesignSpreads{{
    {SpreadKind::OdinsRune, "Odins Rune", kBlack, kBlack},  // no label
    {SpreadKind::ThreeRune, "Three Rune Spread", kRed, kWhite},
    {SpreadKind::RunicCross, "Runic Cross", kGreen, kRed},
    {SpreadKind::ThreeLife, "Three Life Spread", kBlue, kRed},
}};

inline const DesignSpread& designSpread(SpreadKind kind) {
    return kDesignSpreads.at(static_cast<std::size_t>(kind));
}

// One position of a spread: the slot it reads, its image and label, its Positions menu item, the
// name the reading panel shows for it and the length of its description.
struct DesignPosition {
    PositionId id;
    SpreadKind spread;
    int slot;
    std::string_view image;
    std::string_view label = {};  // none for Odins Rune
    std::string_view item = {};   // likewise
    std::string_view name = {};
    int descriptionLength = 0;
};

// Odins Rune's position, then the fourteen others in Positions menu order (the Three Rune Spread
// is read from right to left).
inline constexpr std::array<DesignPosition, 15> kDesignPositions{{
    {PositionId::OdinsRune, SpreadKind::OdinsRune, 1, "imgRune1"},
    {PositionId::ThreeRuneOverview, SpreadKind::ThreeRune, 3, "imgThrRuneOvr", "lblThrRuneOvr",
     "mnuOverview", "Overview", 254},
    {PositionId::ThreeRuneChallenge, SpreadKind::ThreeRune, 2, "imgThrRuneChal", "lblThrRuneChal",
     "mnuThrRuneChal", "Challenge", 258},
    {PositionId::ThreeRuneAction, SpreadKind::ThreeRune, 1, "imgThrRuneAct", "lblThrRuneAct",
     "mnuAction", "Action", 292},
    {PositionId::RunicCrossNow, SpreadKind::RunicCross, 1, "imgRcNow", "lblRcNow", "mnuNow", "Now",
     181},
    {PositionId::RunicCrossPast, SpreadKind::RunicCross, 2, "imgRcPast", "lblRcPast", "mnuPast",
     "Past", 316},
    {PositionId::RunicCrossFuture, SpreadKind::RunicCross, 3, "imgRcFuture", "lblRcFuture",
     "mnuFuture", "Future", 264},
    {PositionId::RunicCrossFoundation, SpreadKind::RunicCross, 4, "imgRcFound", "lblRcFound",
     "mnuFoundation", "Foundation", 262},
    {PositionId::RunicCrossChallenge, SpreadKind::RunicCross, 5, "imgRcChal", "lblRcChal",
     "mnuChallenge", "Challenge", 220},
    {PositionId::RunicCrossOutcome, SpreadKind::RunicCross, 6, "imgRcOut", "lblRcOut", "mnuOutcome",
     "Outcome", 171},
    {PositionId::ThreeLifeBirth, SpreadKind::ThreeLife, 1, "imgThrLfBirth", "lblThrLfBirth",
     "mnuBirthChild", "Birth and Childhood", 163},
    {PositionId::ThreeLifePresent, SpreadKind::ThreeLife, 2, "imgThrLfPresent", "lblThrLfPresent",
     "mnuPresent", "Present", 300},
    {PositionId::ThreeLifeFutureInThisLife, SpreadKind::ThreeLife, 3, "imgThrLfFutLf",
     "lblThrLfFutLf", "mnuFutLf", "Future in This Life", 251},
    {PositionId::ThreeLifePastIncarnation, SpreadKind::ThreeLife, 4, "imgThrLfPastInc",
     "lblThrLfPastInc", "mnuPastInc", "Past Incarnation", 314},
    {PositionId::ThreeLifeFutureIncarnation, SpreadKind::ThreeLife, 5, "imgThrLfFutInc",
     "lblThrLfFutInc", "mnuFutInc", "Future Incarnation", 224},
}};

static_assert(
    [] {
        for (std::size_t id = 0; id < kDesignPositions.size(); ++id) {
            if (std::ranges::count(kDesignPositions, static_cast<PositionId>(id),
                                   &DesignPosition::id) != 1) {
                return false;
            }
        }
        return true;
    }(),
    "each position has one row");

inline const DesignPosition& designPosition(PositionId id) {
    return *std::ranges::find(kDesignPositions, id, &DesignPosition::id);
}

}  // namespace skelmora::testing
