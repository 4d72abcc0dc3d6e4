// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's design as the design document gives it, written out once for every test that
// needs it: the unit tests, the layout tests, the soak and, through the file the build writes from
// it (write_design_places), the end-to-end test. Never read from the program's own tables (but
// to name a row missing here), so that the tests compare the two: moving a control is one change
// there and one here.

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <string>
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

// The help texts in the Instructions menu's order: each one's text box, menu item and caption,
// the name of its built-in text, and that text's length, line ends and headings ('|' between
// them).
struct DesignHelpText {
    std::string_view box;
    std::string_view item;
    std::string_view caption;
    std::string_view key;
    int length;
    int lineEnds;
    std::string_view headings;
};

inline constexpr auto kDesignHelpTexts = std::to_array<DesignHelpText>({
    {"txtHelpOdin", "mnuInsOdin", "Odins Rune", "odins-rune", 1162, 33,
     "Odins Rune|Using Odins Rune:"},
    {"txtHelpThrRune", "mnuInsThrRune", "Three Rune Spread", "three-rune-spread", 1084, 33,
     "Three Rune Spread|Using the Three Rune Spread:"},
    {"txtHelpRuneCross", "mnuInsRuneCross", "Runic Cross", "runic-cross", 934, 31,
     "Runic Cross|Using the Runic Cross:"},
    {"txtHelpThrLife", "mnuInsThrLife", "Three Life Spread", "three-life-spread", 1098, 34,
     "Three Life Spread|Using the Three Life Spread:"},
    {"txtHelpUseRunes", "mnuInsUseRunes", "Using Runes", "using-runes", 4737, 132,
     "Using Skelmora|Using the Spreads|Positions|View the Runes|Print Spread|Save Spread|"
     "Load Spread|System Requirements|Troubleshooting|Version 4.0"},
    {"txtRuneHistory", "mnuRuneHistory", "History of Runes", "rune-history", 4111, 102,
     "History of Runes:|The Rune Spreads:|Odins Rune:|Three Rune Spread:|The Runic Cross:|"
     "Three Life Spread:"},
});

// Every help text's box lies at the same place, over the reading panel.
inline constexpr TwipRect kHelpBoxPlace{5025, 405, 3990, 5505};

// The window's own controls but the help texts' boxes, with their places at the design size;
// kOwnDesignPlaces adds the boxes.
inline constexpr auto kOwnControlPlaces = std::to_array<DesignPlace>({
    {"Command1", {120, 5895, 1020, 360}, Moves::Down},
    {"imgReadBak", {4900, 315, 4200, 5700}, Moves::Both},
    {"imgIntrp", {5025, 405, 615, 855}, Moves::Both},
    {"lblInterp", {5070, 1800, 3855, 4110}, Moves::Both},
    {"lblRuneName", {5310, 510, 3435, 495}, Moves::Both},
    {"lblMeaning", {5685, 1140, 2775, 375}, Moves::Both},
});
inline constexpr std::size_t kOwnDesignPlaceCount =
    kOwnControlPlaces.size() + kDesignHelpTexts.size();
inline constexpr std::array<DesignPlace, kOwnDesignPlaceCount> kOwnDesignPlaces = [] {
    std::array<DesignPlace, kOwnDesignPlaceCount> places{};
    std::size_t i = 0;
    for (const DesignPlace& place : kOwnControlPlaces) {
        places[i++] = place;
    }
    for (const DesignHelpText& help : kDesignHelpTexts) {
        places[i++] = {help.box, kHelpBoxPlace, Moves::Both};
    }
    return places;
}();

// How a label of the main window reads: its font (the design's points as pixels at 96 dots per
// inch) and whether it is centred.
struct DesignLabelLook {
    std::string_view family;
    int pixelSize;
    bool bold;
    bool italic;
    bool centred;
};

// Every position label: its name in "System" 9.75 pt bold, centred, in its spread's base colour.
inline constexpr DesignLabelLook kPositionLabelLook{"System", 13, true, false, true};

// The window's own labels: the caption each has at start-up, its look, whether it wraps and its
// colour.
struct DesignLabel {
    std::string_view name;
    std::string_view caption;
    DesignLabelLook look;
    bool wraps;
    Rgb colour;
};

inline constexpr auto kDesignLabels = std::to_array<DesignLabel>({
    {"lblRuneName",
     "Birth and Childhood",
     {"Times New Roman", 24, true, true, true},
     false,
     kBlack},
    {"lblMeaning", "", {"Times New Roman", 16, true, false, true}, false, kBlack},
    {"lblInterp", "", {"System", 13, true, false, false}, true, kBlack},
});

// Each spread's caption and the colours of its position labels.
struct DesignSpread {
    SpreadKind kind;
    std::string_view identifier;
    std::string_view itemName;  // its Spread menu item
    std::string_view item;      // and the item's caption
    Rgb base;
    Rgb highlight;
    bool labelsWrap = false;
};

inline constexpr auto kDesignSpreads = std::to_array<DesignSpread>({
    {SpreadKind::OdinsRune, "Odins Rune", "mnuOdin", "Odins Rune", kBlack, kBlack},  // no label
    {SpreadKind::ThreeRune, "Three Rune Spread", "mnuThrRune", "Three  Rune Spread", kRed, kWhite},
    {SpreadKind::RunicCross, "Runic Cross", "mnuRuneCrs", "Runic Cross", kGreen, kRed},
    {SpreadKind::ThreeLife, "Three Life Spread", "mnuThrLife", "Three Life Spread", kBlue, kRed,
     true},
});

// A spread, position, control or help text of the program's that has no row here stops the test
// at once, naming what is missing: nothing can be checked against a row that is not there.
[[noreturn]] inline void noDesignRow(const std::string& what) {
    qFatal("tests/support/main_window_design.h has no row for %s: write it there from the design",
           what.c_str());
}

inline const DesignSpread& designSpread(SpreadKind kind) {
    const auto found = std::ranges::find(kDesignSpreads, kind, &DesignSpread::kind);
    if (found == kDesignSpreads.end()) {
        noDesignRow("the spread \"" + std::string(SpreadCatalogue::spread(kind).identifier) + '"');
    }
    return *found;
}

// One position of a spread: the slot it reads, its image and label, its Positions menu item, the
// name the reading panel shows for it and the length of its description.
struct DesignPosition {
    PositionId id;
    SpreadKind spread;
    int slot;
    std::string_view reading;  // its reading operation
    std::string_view image;
    TwipRect imagePlace;
    std::string_view label = {};  // none for Odins Rune
    TwipRect labelPlace = {};
    std::string_view item = {};  // likewise
    std::string_view name = {};
    int descriptionLength = 0;
    std::string_view itemCaption = {};  // where the item reads otherwise than the name
};

// Odins Rune's position, then the others in Positions menu order (the Three Rune Spread
// is read from right to left).
inline constexpr auto kDesignPositions = std::to_array<DesignPosition>({
    {.id = PositionId::OdinsRune,
     .spread = SpreadKind::OdinsRune,
     .slot = 1,
     .reading = "DoStrChkOdin",
     .image = "imgRune1",
     .imagePlace = {1560, 1680, 1800, 2400}},
    {PositionId::ThreeRuneOverview,
     SpreadKind::ThreeRune,
     3,
     "DoThrRunOvr",
     "imgThrRuneOvr",
     {3645, 2505, 900, 1200},
     "lblThrRuneOvr",
     {3510, 3795, 1170, 405},
     "mnuOverview",
     "Overview",
     254},
    {PositionId::ThreeRuneChallenge,
     SpreadKind::ThreeRune,
     2,
     "DoThrRunChal",
     "imgThrRuneChal",
     {2000, 2500, 900, 1200},
     "lblThrRuneChal",
     {1860, 3800, 1170, 405},
     "mnuThrRuneChal",
     "Challenge",
     258},
    {PositionId::ThreeRuneAction,
     SpreadKind::ThreeRune,
     1,
     "DoThrRunAct",
     "imgThrRuneAct",
     {345, 2505, 900, 1200},
     "lblThrRuneAct",
     {210, 3795, 1170, 405},
     "mnuAction",
     "Action",
     292},
    {PositionId::RunicCrossNow,
     SpreadKind::RunicCross,
     1,
     "DoRcNow",
     "imgRcNow",
     {2040, 3240, 795, 1095},
     "lblRcNow",
     {2145, 4365, 585, 270},
     "mnuNow",
     "Now",
     181},
    {PositionId::RunicCrossPast,
     SpreadKind::RunicCross,
     2,
     "DoRcPast",
     "imgRcPast",
     {3795, 2490, 795, 1095},
     "lblRcPast",
     {3885, 3600, 630, 270},
     "mnuPast",
     "Past",
     316},
    {PositionId::RunicCrossFuture,
     SpreadKind::RunicCross,
     3,
     "DoRcFuture",
     "imgRcFuture",
     {285, 2490, 795, 1095},
     "lblRcFuture",
     {330, 3600, 705, 270},
     "mnuFuture",
     "Future",
     264},
    {PositionId::RunicCrossFoundation,
     SpreadKind::RunicCross,
     4,
     "DoRcFound",
     "imgRcFound",
     {2040, 4845, 795, 1095},
     "lblRcFound",
     {1845, 5970, 1185, 270},
     "mnuFoundation",
     "Foundation",
     262},
    {PositionId::RunicCrossChallenge,
     SpreadKind::RunicCross,
     5,
     "DoRcChal",
     "imgRcChal",
     {2040, 1650, 795, 1095},
     "lblRcChal",
     {1905, 2715, 1065, 270},
     "mnuChallenge",
     "Challenge",
     220},
    {PositionId::RunicCrossOutcome,
     SpreadKind::RunicCross,
     6,
     "DoRcOut",
     "imgRcOut",
     {2040, 75, 795, 1095},
     "lblRcOut",
     {1950, 1185, 945, 270},
     "mnuOutcome",
     "Outcome",
     171},
    {PositionId::ThreeLifeBirth,
     SpreadKind::ThreeLife,
     1,
     "DoThrLfBirth",
     "imgThrLfBirth",
     {3795, 2370, 900, 1200},
     "lblThrLfBirth",
     {3660, 3645, 1155, 510},
     "mnuBirthChild",
     "Birth and Childhood",
     163},
    {PositionId::ThreeLifePresent,
     SpreadKind::ThreeLife,
     2,
     "DoThrLfPresent",
     "imgThrLfPresent",
     {1995, 2370, 900, 1200},
     "lblThrLfPresent",
     {1935, 3645, 1020, 330},
     "mnuPresent",
     "Present",
     300},
    {PositionId::ThreeLifeFutureInThisLife,
     SpreadKind::ThreeLife,
     3,
     "DoThrLfFutLf",
     "imgThrLfFutLf",
     {195, 2370, 900, 1200},
     "lblThrLfFutLf",
     {75, 3645, 1155, 510},
     "mnuFutLf",
     "Future in This Life",
     251,
     "Future in this Life"},
    {PositionId::ThreeLifePastIncarnation,
     SpreadKind::ThreeLife,
     4,
     "DoThrLfPastInc",
     "imgThrLfPastInc",
     {1995, 4470, 900, 1200},
     "lblThrLfPastInc",
     {1770, 5715, 1365, 510},
     "mnuPastInc",
     "Past Incarnation",
     314},
    {PositionId::ThreeLifeFutureIncarnation,
     SpreadKind::ThreeLife,
     5,
     "DoThrLfFutInc",
     "imgThrLfFutInc",
     {2025, 210, 900, 1200},
     "lblThrLfFutInc",
     {1875, 1485, 1155, 510},
     "mnuFutInc",
     "Future Incarnation",
     224},
});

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
    const auto found = std::ranges::find(kDesignPositions, id, &DesignPosition::id);
    if (found == kDesignPositions.end()) {
        const SpreadPosition& position = SpreadCatalogue::position(id);
        noDesignRow("the position \"" + std::string(position.name) + "\" of the spread \"" +
                    std::string(SpreadCatalogue::spread(position.spread).identifier) +
                    "\" (its stone " + std::string(position.image) + ')');
    }
    return *found;
}

// Every control of the main window with its place at the design size: the window's own, then
// each position's stone and label. Odins Rune's stone keeps its offset from the window's centre
// both ways; the other boards keep their distance from the left edge.
inline constexpr std::size_t kMainDesignControlCount =
    kOwnDesignPlaces.size() + kDesignPositions.size() +
    static_cast<std::size_t>(std::ranges::count_if(
        kDesignPositions, [](const DesignPosition& position) { return !position.label.empty(); }));
inline constexpr std::array<DesignPlace, kMainDesignControlCount> kMainDesignPlaces = [] {
    std::array<DesignPlace, kMainDesignControlCount> places{};
    std::size_t i = 0;
    for (const DesignPlace& own : kOwnDesignPlaces) {
        places[i++] = own;
    }
    for (const DesignPosition& position : kDesignPositions) {
        places[i++] = {position.image, position.imagePlace,
                       position.id == PositionId::OdinsRune ? Moves::Both : Moves::Down};
        if (!position.label.empty()) {
            places[i++] = {position.label, position.labelPlace, Moves::Down};
        }
    }
    return places;
}();

inline const DesignPlace& designPlace(std::string_view name) {
    const auto found = std::ranges::find(kMainDesignPlaces, name, &DesignPlace::name);
    if (found == kMainDesignPlaces.end()) {
        noDesignRow("the control " + std::string(name) + " and its place");
    }
    return *found;
}

inline const DesignLabel& designLabel(std::string_view name) {
    const auto found = std::ranges::find(kDesignLabels, name, &DesignLabel::name);
    if (found == kDesignLabels.end()) {
        noDesignRow("the label " + std::string(name) + " and its look");
    }
    return *found;
}

// By the design name of its text box.
inline const DesignHelpText& designHelpText(std::string_view box) {
    const auto found = std::ranges::find(kDesignHelpTexts, box, &DesignHelpText::box);
    if (found == kDesignHelpTexts.end()) {
        noDesignRow("the help text in " + std::string(box));
    }
    return *found;
}

}  // namespace skelmora::testing
