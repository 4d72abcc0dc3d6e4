// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rune_catalogue.h"

#include <array>

#include "core/built_in_text.h"

namespace skelmora {
namespace {

// Upright n and reversed n + 1 for the sixteen reversible runes, one number for the nine others.
constexpr std::array<RuneEntry, kRuneCount> kRunes{{
    {1, "Uruz", "Strength", "Uruz"},
    {2, "Uruz", "Strength (Reversed)", "Uruz (Reversed)"},
    {3, "Othila", "Separation", "Othila"},
    {4, "Othila", "Separation (Reversed)", "Othila (Reversed)"},
    {5, "Ansuz", "Signals", "Ansuz"},
    {6, "Ansuz", "Signals (Reversed)", "Ansuz (Reversed)"},
    {7, "Gebo", "Partnership", "Gebo"},
    {8, "Mannaz", "Self", "Mannaz"},
    {9, "Mannaz", "Self (Reversed)", "Mannaz (Reversed)"},
    {10, "Algiz", "Protection", "Algiz"},
    {11, "Algiz", "Protection (Reversed)", "Algiz (Reversed)"},
    {12, "Eihwaz", "Defense", "Eihwaz"},
    {13, "Inguz", "Fertility", "Inguz"},
    {14, "Nauthiz", "Constraint", "Nauthiz"},
    {15, "Nauthiz", "Constraint (Reversed)", "Nauthiz (Reversed)"},
    {16, "Perth", "Initiation", "Perth"},
    {17, "Perth", "Initiation (Reversed)", "Perth (Reversed)"},
    {18, "Teiwaz", "Warrior", "Teiwaz"},
    {19, "Teiwaz", "Warrior (Reversed)", "Teiwaz (Reversed)"},
    {20, "Kano", "Opening", "Kano"},
    {21, "Kano", "Opening (Reversed)", "Kano (Reversed)"},
    {22, "Jera", "Harvest", "Jera"},
    {23, "Wunjo", "Joy", "Wunjo"},
    {24, "Wunjo", "Joy (Reversed)", "Wunjo (Reversed)"},
    {25, "Fehu", "Possessions", "Fehu"},
    {26, "Fehu", "Possessions (Reversed)", "Fehu (Reversed)"},
    {27, "Raido", "Journey", "Raido"},
    {28, "Raido", "Journey (Reversed)", "Raido (Reversed)"},
    {29, "Hagalaz", "Disruption", "Hagalaz"},
    {30, "Laguz", "Flow", "Laguz"},
    {31, "Laguz", "Flow (Reversed)", "Laguz (Reversed)"},
    {32, "Ehwaz", "Movement", "Ehwaz"},
    {33, "Ehwaz", "Movement (Reversed)", "Ehwaz (Reversed)"},
    {34, "Berkana", "Growth", "Berkana"},
    {35, "Berkana", "Growth (Reversed)", "Berkana (Reversed)"},
    {36, "Sowelu", "Wholeness", "Sowelu"},
    {37, "Isa", "Standstill", "Isa"},
    {38, "Dagaz", "Breakthrough", "Dagaz"},
    {39, "Thurisaz", "Gateway", "Thurisaz"},
    {40, "Thurisaz", "Gateway (Reversed)", "Thurisaz (Reversed)"},
    {41, "Odin", "The Unknown", "Odin"},
}};

// Row i must hold number i + 1, which lets byNumber() index the table directly. rowsInIdOrder()
// does not fit, since it expects ids that start at 0.
constexpr bool numberedInOrder() {
    for (std::size_t i = 0; i < kRunes.size(); ++i) {
        if (kRunes[i].number != static_cast<int>(i) + 1) {
            return false;
        }
    }
    return true;
}
// A row moved or doubled stops the build here. So does a missing one, because the array then ends
// in an entry numbered 0.
static_assert(numberedInOrder(), "rune numbers are the table's row numbers");

// Pads with a zero to two decimal digits, as the resource names need: 7 gives "07" and 41 stays
// "41".
QString twoDigits(RuneNumber number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const RuneEntry, kRuneCount> RuneCatalogue::entries() {
    return kRunes;
}

// Takes an int so that the range is checked on the full value, before any narrowing to RuneNumber.
std::optional<RuneEntry> RuneCatalogue::byNumber(int number) {
    if (!isRuneNumber(number)) {
        return std::nullopt;
    }
    // Rune 1 is at index 0 and rune 41 at index 40. Without the check above, 0 would become -1 and
    // wrap to a huge index.
    return kRunes[static_cast<std::size_t>(number - 1)];
}

// Compares the whole text, case-sensitively, with the viewer entry and not the name, which both
// states of a rune share: "Uruz" gives 1 and "Uruz (Reversed)" gives 2.
std::optional<RuneNumber> RuneCatalogue::byViewerEntry(QStringView entry) {
    for (const RuneEntry& rune : kRunes) {
        if (entry == toQString(rune.viewerEntry)) {
            return rune.number;
        }
    }
    return std::nullopt;
}

// Only builds the path and checks neither the range nor the resource: 7 gives
// ":/runes/rune07.gif".
QString RuneCatalogue::picturePath(RuneNumber number) {
    return QStringLiteral(":/runes/rune%1.gif").arg(twoDigits(number));
}

QString RuneCatalogue::interpretationPath(RuneNumber number) {
    return QStringLiteral(":/texts/interpretations/%1.txt").arg(twoDigits(number));
}

QString RuneCatalogue::loadInterpretation(RuneNumber number) {
    // Needed because interpretationPath() would build a path for 0 as well. A valid number can
    // still give an empty text when its resource does not open.
    if (!isRuneNumber(number)) {
        return {};
    }
    return readBuiltInText(interpretationPath(number));
}

}  // namespace skelmora
