// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <string_view>

namespace skelmora::testing {

// One of the 41 rune states as the design gives it.
struct DesignRune {
    std::string_view entry;  // in the rune viewer's list
    // Runs from 1 to 41, each number on one row of the table. Where a rune has a reversed state,
    // that state's number is the upright one plus one, as with Algiz at 10 and 11.
    int number;
    // Both states of a rune share this name, so it can't identify a row by itself; the entry and
    // the number can.
    std::string_view name;
    // Carries the " (Reversed)" suffix too, unlike the name.
    std::string_view meaning;

    // Told from the entry's suffix, so there is no separate flag to keep in step: "Algiz
    // (Reversed)" gives true, "Dagaz" false. An entry must spell the suffix exactly, space and
    // capital included.
    bool reversed() const { return entry.ends_with(" (Reversed)"); }
};

// Every rune state, in the viewer list's alphabetical order. Written from the design, never from
// the program's catalogue, so that the tests compare the two.
inline constexpr std::array<DesignRune, 41> kDesignRunes{{
    {"Algiz", 10, "Algiz", "Protection"},
    {"Algiz (Reversed)", 11, "Algiz", "Protection (Reversed)"},
    {"Ansuz", 5, "Ansuz", "Signals"},
    {"Ansuz (Reversed)", 6, "Ansuz", "Signals (Reversed)"},
    {"Berkana", 34, "Berkana", "Growth"},
    {"Berkana (Reversed)", 35, "Berkana", "Growth (Reversed)"},
    {"Dagaz", 38, "Dagaz", "Breakthrough"},
    {"Ehwaz", 32, "Ehwaz", "Movement"},
    {"Ehwaz (Reversed)", 33, "Ehwaz", "Movement (Reversed)"},
    {"Eihwaz", 12, "Eihwaz", "Defense"},
    {"Fehu", 25, "Fehu", "Possessions"},
    {"Fehu (Reversed)", 26, "Fehu", "Possessions (Reversed)"},
    {"Gebo", 7, "Gebo", "Partnership"},
    {"Hagalaz", 29, "Hagalaz", "Disruption"},
    {"Inguz", 13, "Inguz", "Fertility"},
    {"Isa", 37, "Isa", "Standstill"},
    {"Jera", 22, "Jera", "Harvest"},
    {"Kano", 20, "Kano", "Opening"},
    {"Kano (Reversed)", 21, "Kano", "Opening (Reversed)"},
    {"Laguz", 30, "Laguz", "Flow"},
    {"Laguz (Reversed)", 31, "Laguz", "Flow (Reversed)"},
    {"Mannaz", 8, "Mannaz", "Self"},
    {"Mannaz (Reversed)", 9, "Mannaz", "Self (Reversed)"},
    {"Nauthiz", 14, "Nauthiz", "Constraint"},
    {"Nauthiz (Reversed)", 15, "Nauthiz", "Constraint (Reversed)"},
    {"Odin", 41, "Odin", "The Unknown"},
    {"Othila", 3, "Othila", "Separation"},
    {"Othila (Reversed)", 4, "Othila", "Separation (Reversed)"},
    {"Perth", 16, "Perth", "Initiation"},
    {"Perth (Reversed)", 17, "Perth", "Initiation (Reversed)"},
    {"Raido", 27, "Raido", "Journey"},
    {"Raido (Reversed)", 28, "Raido", "Journey (Reversed)"},
    {"Sowelu", 36, "Sowelu", "Wholeness"},
    {"Teiwaz", 18, "Teiwaz", "Warrior"},
    {"Teiwaz (Reversed)", 19, "Teiwaz", "Warrior (Reversed)"},
    {"Thurisaz", 39, "Thurisaz", "Gateway"},
    {"Thurisaz (Reversed)", 40, "Thurisaz", "Gateway (Reversed)"},
    {"Uruz", 1, "Uruz", "Strength"},
    {"Uruz (Reversed)", 2, "Uruz", "Strength (Reversed)"},
    {"Wunjo", 23, "Wunjo", "Joy"},
    {"Wunjo (Reversed)", 24, "Wunjo", "Joy (Reversed)"},
}};

// Searches by number because the rows stand in alphabetical order: 38 finds Dagaz in the seventh
// row. The reference points into the constant table, so it stays valid for the whole run.
inline const DesignRune& designRune(int number) {
    const auto found = std::ranges::find(kDesignRunes, number, &DesignRune::number);
    // The caller must pass 1 to 41; 0 or 42 matches no row and stops here, in builds that keep
    // Qt's assertions.
    Q_ASSERT(found != kDesignRunes.end());
    return *found;
}

}  // namespace skelmora::testing
