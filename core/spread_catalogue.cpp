#include "core/spread_catalogue.h"

#include <algorithm>

#include "core/built_in_text.h"

namespace skelmora {
namespace {

using enum PositionId;

constexpr std::array<SpreadInfo, kSpreadCount> kSpreads{{
    {SpreadKind::OdinsRune, "Odins Rune", "mnuOdin", "Odins Rune", 1, kBlack, kBlack},
    {SpreadKind::ThreeRune, "Three Rune Spread", "mnuThrRune", "Three  Rune Spread", 3, kRed,
     kWhite},
    {SpreadKind::RunicCross, "Runic Cross", "mnuRuneCrs", "Runic Cross", 6, kGreen, kRed},
    {SpreadKind::ThreeLife, "Three Life Spread", "mnuThrLife", "Three Life Spread", 5, kBlue, kRed},
}};

// Every spread is centred on one vertical line in the left half of the window.
// clang-format off
constexpr std::array<SpreadPosition, kPositionCount> kPositions{{
    {PositionId::OdinsRune, SpreadKind::OdinsRune, "", "", "imgRune1", 1, "DoStrChkOdin",
     "", "", 0, "", 0, {1560, 1680, 1800, 2400}, std::nullopt},
    {ThreeRuneAction, SpreadKind::ThreeRune, "Action", "lblThrRuneAct", "imgThrRuneAct", 1, "DoThrRunAct",
     "mnuAction", "Action", 3, "action", 292, {345, 2505, 900, 1200}, TwipRect{210, 3795, 1170, 405}},
    {ThreeRuneChallenge, SpreadKind::ThreeRune, "Challenge", "lblThrRuneChal", "imgThrRuneChal", 2, "DoThrRunChal",
     "mnuThrRuneChal", "Challenge", 2, "three-rune-challenge", 258, {2000, 2500, 900, 1200}, TwipRect{1860, 3800, 1170, 405}},
    {ThreeRuneOverview, SpreadKind::ThreeRune, "Overview", "lblThrRuneOvr", "imgThrRuneOvr", 3, "DoThrRunOvr",
     "mnuOverview", "Overview", 1, "overview", 254, {3645, 2505, 900, 1200}, TwipRect{3510, 3795, 1170, 405}},
    {RunicCrossNow, SpreadKind::RunicCross, "Now", "lblRcNow", "imgRcNow", 1, "DoRcNow",
     "mnuNow", "Now", 4, "now", 181, {2040, 3240, 795, 1095}, TwipRect{2145, 4365, 585, 270}},
    {RunicCrossPast, SpreadKind::RunicCross, "Past", "lblRcPast", "imgRcPast", 2, "DoRcPast",
     "mnuPast", "Past", 5, "past", 316, {3795, 2490, 795, 1095}, TwipRect{3885, 3600, 630, 270}},
    {RunicCrossFuture, SpreadKind::RunicCross, "Future", "lblRcFuture", "imgRcFuture", 3, "DoRcFuture",
     "mnuFuture", "Future", 6, "future", 264, {285, 2490, 795, 1095}, TwipRect{330, 3600, 705, 270}},
    {RunicCrossFoundation, SpreadKind::RunicCross, "Foundation", "lblRcFound", "imgRcFound", 4, "DoRcFound",
     "mnuFoundation", "Foundation", 7, "foundation", 262, {2040, 4845, 795, 1095}, TwipRect{1845, 5970, 1185, 270}},
    {RunicCrossChallenge, SpreadKind::RunicCross, "Challenge", "lblRcChal", "imgRcChal", 5, "DoRcChal",
     "mnuChallenge", "Challenge", 8, "runic-cross-challenge", 220, {2040, 1650, 795, 1095}, TwipRect{1905, 2715, 1065, 270}},
    {RunicCrossOutcome, SpreadKind::RunicCross, "Outcome", "lblRcOut", "imgRcOut", 6, "DoRcOut",
     "mnuOutcome", "Outcome", 9, "outcome", 171, {2040, 75, 795, 1095}, TwipRect{1950, 1185, 945, 270}},
    {ThreeLifeBirth, SpreadKind::ThreeLife, "Birth and Childhood", "lblThrLfBirth", "imgThrLfBirth", 1, "DoThrLfBirth",
     "mnuBirthChild", "Birth and Childhood", 10, "birth-and-childhood", 163, {3795, 2370, 900, 1200}, TwipRect{3660, 3645, 1155, 510}},
    {ThreeLifePresent, SpreadKind::ThreeLife, "Present", "lblThrLfPresent", "imgThrLfPresent", 2, "DoThrLfPresent",
     "mnuPresent", "Present", 11, "present", 300, {1995, 2370, 900, 1200}, TwipRect{1935, 3645, 1020, 330}},
    // The label reads "This" and the menu item "this".
    {ThreeLifeFutureInThisLife, SpreadKind::ThreeLife, "Future in This Life", "lblThrLfFutLf", "imgThrLfFutLf", 3, "DoThrLfFutLf",
     "mnuFutLf", "Future in this Life", 12, "future-in-this-life", 251, {195, 2370, 900, 1200}, TwipRect{75, 3645, 1155, 510}},
    {ThreeLifePastIncarnation, SpreadKind::ThreeLife, "Past Incarnation", "lblThrLfPastInc", "imgThrLfPastInc", 4, "DoThrLfPastInc",
     "mnuPastInc", "Past Incarnation", 13, "past-incarnation", 314, {1995, 4470, 900, 1200}, TwipRect{1770, 5715, 1365, 510}},
    {ThreeLifeFutureIncarnation, SpreadKind::ThreeLife, "Future Incarnation", "lblThrLfFutInc", "imgThrLfFutInc", 5, "DoThrLfFutInc",
     "mnuFutInc", "Future Incarnation", 14, "future-incarnation", 224, {2025, 210, 900, 1200}, TwipRect{1875, 1485, 1155, 510}},
}};
// clang-format on

constexpr bool positionsInIdOrder() {
    for (int i = 0; i < kPositionCount; ++i) {
        if (static_cast<int>(kPositions[i].id) != i) {
            return false;
        }
    }
    return true;
}
static_assert(positionsInIdOrder(), "the table is indexed by PositionId");

constexpr int firstPositionOf(SpreadKind kind) {
    for (int i = 0; i < kPositionCount; ++i) {
        if (kPositions[i].spread == kind) {
            return i;
        }
    }
    return kPositionCount;
}

}  // namespace

std::span<const SpreadInfo, kSpreadCount> SpreadCatalogue::spreads() {
    return kSpreads;
}

const SpreadInfo& SpreadCatalogue::spread(SpreadKind kind) {
    return kSpreads[static_cast<int>(kind)];
}

std::optional<SpreadKind> SpreadCatalogue::byIdentifier(QStringView caption) {
    const auto equals = [caption](std::string_view text) { return caption == toQString(text); };
    if (equals(kStartupCaption)) {
        return SpreadKind::OdinsRune;
    }
    for (const SpreadInfo& info : kSpreads) {
        if (equals(info.identifier)) {
            return info.kind;
        }
    }
    return std::nullopt;
}

std::span<const SpreadPosition, kPositionCount> SpreadCatalogue::allPositions() {
    return kPositions;
}

const SpreadPosition& SpreadCatalogue::position(PositionId id) {
    return kPositions[static_cast<int>(id)];
}

std::span<const SpreadPosition> SpreadCatalogue::positions(SpreadKind kind) {
    return std::span(kPositions).subspan(firstPositionOf(kind), spread(kind).positionCount);
}

const std::array<PositionId, kPositionCount - 1>& SpreadCatalogue::positionsMenuOrder() {
    static const std::array<PositionId, kPositionCount - 1> order = [] {
        std::array<PositionId, kPositionCount - 1> ids{};
        for (const SpreadPosition& position : kPositions) {
            if (position.menuOrder > 0) {
                ids[position.menuOrder - 1] = position.id;
            }
        }
        return ids;
    }();
    return order;
}

QString SpreadCatalogue::descriptionPath(PositionId id) {
    const std::string_view key = position(id).descriptionKey;
    return QStringLiteral(":/texts/positions/%1.txt").arg(toQString(key));
}

QString SpreadCatalogue::loadDescription(PositionId id) {
    if (position(id).descriptionKey.empty()) {
        return {};
    }
    return QString::fromLatin1(readBuiltIn(descriptionPath(id)));
}

}  // namespace skelmora
