#include "core/rune_catalogue.h"

#include <algorithm>

#include "core/built_in_text.h"

namespace skelmora {
namespace {

using enum RuneState;

// Upright n and reversed n + 1 for the sixteen reversible runes, one number for the nine others.
constexpr std::array<RuneEntry, kRuneCount> kRunes{{
    {1, "Uruz", "Strength", Upright, "Uruz", "strUruz", 273},
    {2, "Uruz", "Strength (Reversed)", Reversed, "Uruz (Reversed)", "strUruzRev", 389},
    {3, "Othila", "Separation", Upright, "Othila", "strOthila", 304},
    {4, "Othila", "Separation (Reversed)", Reversed, "Othila (Reversed)", "strOthilaRev", 241},
    {5, "Ansuz", "Signals", Upright, "Ansuz", "strAnsuz", 268},
    {6, "Ansuz", "Signals (Reversed)", Reversed, "Ansuz (Reversed)", "strAnsuzRev", 301},
    {7, "Gebo", "Partnership", Single, "Gebo", "strGebo", 239},
    {8, "Mannaz", "Self", Upright, "Mannaz", "strMannaz", 288},
    {9, "Mannaz", "Self (Reversed)", Reversed, "Mannaz (Reversed)", "strMannazRev", 256},
    {10, "Algiz", "Protection", Upright, "Algiz", "strAlgiz", 231},
    {11, "Algiz", "Protection (Reversed)", Reversed, "Algiz (Reversed)", "strAlgizRev", 506},
    {12, "Eihwaz", "Defense", Single, "Eihwaz", "strEihwaz", 244},
    {13, "Inguz", "Fertility", Single, "Inguz", "strInguz", 342},
    {14, "Nauthiz", "Constraint", Upright, "Nauthiz", "strNauthiz", 297},
    {15, "Nauthiz", "Constraint (Reversed)", Reversed, "Nauthiz (Reversed)", "strNauthizRev", 324},
    {16, "Perth", "Initiation", Upright, "Perth", "strPerth", 207},
    {17, "Perth", "Initiation (Reversed)", Reversed, "Perth (Reversed)", "strPerthRev", 298},
    {18, "Teiwaz", "Warrior", Upright, "Teiwaz", "strTeiwaz", 395},
    {19, "Teiwaz", "Warrior (Reversed)", Reversed, "Teiwaz (Reversed)", "strTeiwazRev", 297},
    {20, "Kano", "Opening", Upright, "Kano", "strKano", 320},
    {21, "Kano", "Opening (Reversed)", Reversed, "Kano (Reversed)", "strKanoRev", 478},
    {22, "Jera", "Harvest", Single, "Jera", "strJera", 256},
    {23, "Wunjo", "Joy", Upright, "Wunjo", "strWunjo", 182},
    {24, "Wunjo", "Joy (Reversed)", Reversed, "Wunjo (Reversed)", "strWunjoRev", 210},
    {25, "Fehu", "Possessions", Upright, "Fehu", "strFehu", 469},
    {26, "Fehu", "Possessions (Reversed)", Reversed, "Fehu (Reversed)", "strFehuRev", 360},
    {27, "Raido", "Journey", Upright, "Raido", "strRaido", 483},
    {28, "Raido", "Journey (Reversed)", Reversed, "Raido (Reversed)", "strRaidoRev", 320},
    {29, "Hagalaz", "Disruption", Single, "Hagalaz", "strHagalaz", 417},
    {30, "Laguz", "Flow", Upright, "Laguz", "strLaguz", 258},
    {31, "Laguz", "Flow (Reversed)", Reversed, "Laguz (Reversed)", "strLaguzRev", 265},
    {32, "Ehwaz", "Movement", Upright, "Ehwaz", "strEhwaz", 331},
    {33, "Ehwaz", "Movement (Reversed)", Reversed, "Ehwaz (Reversed)", "strEhwazRev", 310},
    {34, "Berkana", "Growth", Upright, "Berkana", "strBerkana", 280},
    {35, "Berkana", "Growth (Reversed)", Reversed, "Berkana (Reversed)", "strBerkanaRev", 356},
    {36, "Sowelu", "Wholeness", Single, "Sowelu", "strSowelu", 499},
    {37, "Isa", "Standstill", Single, "Isa", "strIsa", 434},
    {38, "Dagaz", "Breakthrough", Single, "Dagaz", "strDagaz", 322},
    {39, "Thurisaz", "Gateway", Upright, "Thurisaz", "strThurisaz", 426},
    {40, "Thurisaz", "Gateway (Reversed)", Reversed, "Thurisaz (Reversed)", "strThurisazRev", 428},
    {41, "Odin", "The Unknown", Single, "Odin", "strOdin", 582},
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
    return QString::fromLatin1(readBuiltIn(interpretationPath(number)));
}

}  // namespace skelmora
