// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/rune_catalogue.h"

namespace skelmora::testing {

// One rune state as the design gives it.
struct DesignRune {
    std::string_view entry;  // in the rune viewer's list
    int number;
    std::string_view name;
    std::string_view meaning;
    int interpretationLength;       // in characters
    std::string_view opening = {};  // how its interpretation begins, where the design says

    // Told from the entry's suffix, so there is no separate flag to keep in step: "Algiz
    // (Reversed)" gives true, "Dagaz" false. An entry must spell the suffix exactly, space and
    // capital included.
    bool reversed() const { return entry.ends_with(" (Reversed)"); }
};

// Every rune state, in the viewer list's alphabetical order. Written from the design, never from
// the program's catalogue, so that the tests compare the two.
inline constexpr auto kDesignRunes = std::to_array<DesignRune>({
    {"Algiz", 10, "Algiz", "Protection", 231},
    {"Algiz (Reversed)", 11, "Algiz", "Protection (Reversed)", 506},
    {"Ansuz", 5, "Ansuz", "Signals", 268},
    {"Ansuz (Reversed)", 6, "Ansuz", "Signals (Reversed)", 301},
    {"Berkana", 34, "Berkana", "Growth", 280},
    {"Berkana (Reversed)", 35, "Berkana", "Growth (Reversed)", 356},
    {"Dagaz", 38, "Dagaz", "Breakthrough", 322},
    {"Ehwaz", 32, "Ehwaz", "Movement", 331},
    {"Ehwaz (Reversed)", 33, "Ehwaz", "Movement (Reversed)", 310},
    {"Eihwaz", 12, "Eihwaz", "Defense", 244},
    {"Fehu", 25, "Fehu", "Possessions", 469},
    {"Fehu (Reversed)", 26, "Fehu", "Possessions (Reversed)", 360},
    {"Gebo", 7, "Gebo", "Partnership", 239},
    {"Hagalaz", 29, "Hagalaz", "Disruption", 417},
    {"Inguz", 13, "Inguz", "Fertility", 342},
    {"Isa", 37, "Isa", "Standstill", 434},
    {"Jera", 22, "Jera", "Harvest", 256},
    {"Kano", 20, "Kano", "Opening", 320},
    {"Kano (Reversed)", 21, "Kano", "Opening (Reversed)", 478},
    {"Laguz", 30, "Laguz", "Flow", 258},
    {"Laguz (Reversed)", 31, "Laguz", "Flow (Reversed)", 265},
    {"Mannaz", 8, "Mannaz", "Self", 288},
    {"Mannaz (Reversed)", 9, "Mannaz", "Self (Reversed)", 256},
    {"Nauthiz", 14, "Nauthiz", "Constraint", 297},
    {"Nauthiz (Reversed)", 15, "Nauthiz", "Constraint (Reversed)", 324},
    {"Odin", 41, "Odin", "The Unknown", 582, "Odin, the blank Rune"},
    {"Othila", 3, "Othila", "Separation", 304},
    {"Othila (Reversed)", 4, "Othila", "Separation (Reversed)", 241},
    {"Perth", 16, "Perth", "Initiation", 207},
    {"Perth (Reversed)", 17, "Perth", "Initiation (Reversed)", 298},
    {"Raido", 27, "Raido", "Journey", 483},
    {"Raido (Reversed)", 28, "Raido", "Journey (Reversed)", 320},
    {"Sowelu", 36, "Sowelu", "Wholeness", 499},
    {"Teiwaz", 18, "Teiwaz", "Warrior", 395},
    {"Teiwaz (Reversed)", 19, "Teiwaz", "Warrior (Reversed)", 297},
    {"Thurisaz", 39, "Thurisaz", "Gateway", 426},
    {"Thurisaz (Reversed)", 40, "Thurisaz", "Gateway (Reversed)", 428},
    {"Uruz", 1, "Uruz", "Strength", 273, "Ending the old and starting new beginnings"},
    {"Uruz (Reversed)", 2, "Uruz", "Strength (Reversed)", 389},
    {"Wunjo", 23, "Wunjo", "Joy", 182},
    {"Wunjo (Reversed)", 24, "Wunjo", "Joy (Reversed)", 210},
});

// A rune state of the catalogue's that has no row here stops the test at once, naming it: nothing
// can be checked against a row that is not there.
inline const DesignRune& designRune(int number) {
    const auto found = std::ranges::find(kDesignRunes, number, &DesignRune::number);
    if (found == kDesignRunes.end()) {
        const std::optional<RuneEntry> rune = RuneCatalogue::byNumber(number);
        const std::string what =
            rune ? std::string(rune->viewerEntry) + ", " + std::string(rune->meaning)
                 : std::string("no rune of the catalogue's");
        qFatal("tests/support/runes.h has no row for rune %d (%s): write it there from the design",
               number, what.c_str());
    }
    return *found;
}

}  // namespace skelmora::testing
