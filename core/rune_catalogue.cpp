// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rune_catalogue.h"

#include <algorithm>

#include "core/built_in_text.h"

namespace skelmora {
namespace {

using enum RuneState;

// Upright n and reversed n + 1 for the sixteen reversible runes, one number for the nine others.
constexpr std::array<RuneEntry, kRuneCount> kRunes{{
    {1, "Uruz", "Strength", Upright, "Uruz"},
    {2, "Uruz", "Strength (Reversed)", Reversed, "Uruz (Reversed)"},
    {3, "Othila", "Separation", Upright, "Othila"},
    {4, "Othila", "Separation (Reversed)", Reversed, "Othila (Reversed)"},
    {5, "Ansuz", "Signals", Upright, "Ansuz"},
    {6, "Ansuz", "Signals (Reversed)", Reversed, "Ansuz (Reversed)"},
    {7, "Gebo", "Partnership", Single, "Gebo"},
    {8, "Mannaz", "Self", Upright, "Mannaz"},
    {9, "Mannaz", "Self (Reversed)", Reversed, "Mannaz (Reversed)"},
    {10, "Algiz", "Protection", Upright, "Algiz"},
    {11, "Algiz", "Protection (Reversed)", Reversed, "Algiz (Reversed)"},
    {12, "Eihwaz", "Defense", Single, "Eihwaz"},
    {13, "Inguz", "Fertility", Single, "Inguz"},
    {14, "Nauthiz", "Constraint", Upright, "Nauthiz"},
    {15, "Nauthiz", "Constraint (Reversed)", Reversed, "Nauthiz (Reversed)"},
    {16, "Perth", "Initiation", Upright, "Perth"},
    {17, "Perth", "Initiation (Reversed)", Reversed, "Perth (Reversed)"},
    {18, "Teiwaz", "Warrior", Upright, "Teiwaz"},
    {19, "Teiwaz", "Warrior (Reversed)", Reversed, "Teiwaz (Reversed)"},
    {20, "Kano", "Opening", Upright, "Kano"},
    {21, "Kano", "Opening (Reversed)", Reversed, "Kano (Reversed)"},
    {22, "Jera", "Harvest", Single, "Jera"},
    {23, "Wunjo", "Joy", Upright, "Wunjo"},
    {24, "Wunjo", "Joy (Reversed)", Reversed, "Wunjo (Reversed)"},
    {25, "Fehu", "Possessions", Upright, "Fehu"},
    {26, "Fehu", "Possessions (Reversed)", Reversed, "Fehu (Reversed)"},
    {27, "Raido", "Journey", Upright, "Raido"},
    {28, "Raido", "Journey (Reversed)", Reversed, "Raido (Reversed)"},
    {29, "Hagalaz", "Disruption", Single, "Hagalaz"},
    {30, "Laguz", "Flow", Upright, "Laguz"},
    {31, "Laguz", "Flow (Reversed)", Reversed, "Laguz (Reversed)"},
    {32, "Ehwaz", "Movement", Upright, "Ehwaz"},
    {33, "Ehwaz", "Movement (Reversed)", Reversed, "Ehwaz (Reversed)"},
    {34, "Berkana", "Growth", Upright, "Berkana"},
    {35, "Berkana", "Growth (Reversed)", Reversed, "Berkana (Reversed)"},
    {36, "Sowelu", "Wholeness", Single, "Sowelu"},
    {37, "Isa", "Standstill", Single, "Isa"},
    {38, "Dagaz", "Breakthrough", Single, "Dagaz"},
    {39, "Thurisaz", "Gateway", Upright, "Thurisaz"},
    {40, "Thurisaz", "Gateway (Reversed)", Reversed, "Thurisaz (Reversed)"},
    {41, "Odin", "The Unknown", Single, "Odin"},
}};

constexpr bool numberedInOrder() {
    for (int i = 0; i < kRuneCount; ++i) {
        if (kRunes[i].number != i + 1) {
            return false;
        }
    }
    return true;
}
static_assert(numberedInOrder(), "rune numbers are the table's row numbers");

QString twoDigits(RuneNumber number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

}  // namespace

std::span<const RuneEntry, kRuneCount> RuneCatalogue::entries() {
    return kRunes;
}

std::optional<RuneEntry> RuneCatalogue::byNumber(int number) {
    if (!isRuneNumber(number)) {
        return std::nullopt;
    }
    return kRunes[number - 1];
}

std::optional<RuneNumber> RuneCatalogue::byViewerEntry(QStringView entry) {
    for (const RuneEntry& rune : kRunes) {
        if (entry == toQString(rune.viewerEntry)) {
            return rune.number;
        }
    }
    return std::nullopt;
}

const std::array<std::string_view, kRuneCount>& RuneCatalogue::sortedViewerEntries() {
    static const std::array<std::string_view, kRuneCount> sorted = [] {
        std::array<std::string_view, kRuneCount> names{};
        std::ranges::transform(kRunes, names.begin(), &RuneEntry::viewerEntry);
        std::ranges::sort(names);
        return names;
    }();
    return sorted;
}

QString RuneCatalogue::picturePath(RuneNumber number) {
    return QStringLiteral(":/runes/rune%1.gif").arg(twoDigits(number));
}

QString RuneCatalogue::interpretationPath(RuneNumber number) {
    return QStringLiteral(":/texts/interpretations/%1.txt").arg(twoDigits(number));
}

QString RuneCatalogue::loadInterpretation(RuneNumber number) {
    if (!isRuneNumber(number)) {
        return {};
    }
    return readBuiltInText(interpretationPath(number));
}

}  // namespace skelmora
