// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/spread_catalogue.h"

#include <algorithm>
#include <array>

#include "core/built_in_text.h"
#include "core/rows_in_id_order.h"

namespace skelmora {
namespace {

using enum PositionId;
constexpr SpreadKind kOdin = SpreadKind::OdinsRune;
constexpr SpreadKind kThreeRune = SpreadKind::ThreeRune;
constexpr SpreadKind kCross = SpreadKind::RunicCross;
constexpr SpreadKind kThreeLife = SpreadKind::ThreeLife;

constexpr std::array<SpreadInfo, SpreadCatalogue::kSpreadCount> kSpreads{{
    {kOdin, "Odins Rune", 1},
    {kThreeRune, "Three Rune Spread", 3},
    {kCross, "Runic Cross", 6},
    {kThreeLife, "Three Life Spread", 5},
}};

constexpr std::array<SpreadPosition, SpreadCatalogue::kPositionCount> kPositions{{
    {PositionId::OdinsRune, kOdin, "", 1, 0, ""},
    // The Three Rune Spread is read from right to left: slots 3, 2, 1.
    {ThreeRuneAction, kThreeRune, "Action", 1, 3, "action"},
    {ThreeRuneChallenge, kThreeRune, "Challenge", 2, 2, "three-rune-challenge"},
    {ThreeRuneOverview, kThreeRune, "Overview", 3, 1, "overview"},
    {RunicCrossNow, kCross, "Now", 1, 4, "now"},
    {RunicCrossPast, kCross, "Past", 2, 5, "past"},
    {RunicCrossFuture, kCross, "Future", 3, 6, "future"},
    {RunicCrossFoundation, kCross, "Foundation", 4, 7, "foundation"},
    {RunicCrossChallenge, kCross, "Challenge", 5, 8, "runic-cross-challenge"},
    {RunicCrossOutcome, kCross, "Outcome", 6, 9, "outcome"},
    {ThreeLifeBirth, kThreeLife, "Birth and Childhood", 1, 10, "birth-and-childhood"},
    {ThreeLifePresent, kThreeLife, "Present", 2, 11, "present"},
    {ThreeLifeFutureInThisLife, kThreeLife, "Future in This Life", 3, 12, "future-in-this-life"},
    {ThreeLifePastIncarnation, kThreeLife, "Past Incarnation", 4, 13, "past-incarnation"},
    {ThreeLifeFutureIncarnation, kThreeLife, "Future Incarnation", 5, 14, "future-incarnation"},
}};

static_assert(rowsInIdOrder(kSpreads, &SpreadInfo::kind),
              "the spread table is indexed by SpreadKind");
static_assert(rowsInIdOrder(kPositions), "the position table is indexed by PositionId");

constexpr std::size_t firstPositionOf(SpreadKind kind) {
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        if (kPositions[i].spread == kind) {
            return i;
        }
    }
    return kPositions.size();
}

}  // namespace

std::span<const SpreadInfo, SpreadCatalogue::kSpreadCount> SpreadCatalogue::spreads() {
    return kSpreads;
}

const SpreadInfo& SpreadCatalogue::spread(SpreadKind kind) {
    return kSpreads.at(static_cast<std::size_t>(kind));
}

std::optional<SpreadKind> SpreadCatalogue::byIdentifier(QStringView caption) {
    const auto equals = [caption](std::string_view text) { return caption == toQString(text); };
    if (equals(kStartupCaption)) {
        return kOdin;
    }
    for (const SpreadInfo& info : kSpreads) {
        if (equals(info.identifier)) {
            return info.kind;
        }
    }
    return std::nullopt;
}

std::span<const SpreadPosition, SpreadCatalogue::kPositionCount> SpreadCatalogue::allPositions() {
    return kPositions;
}

const SpreadPosition& SpreadCatalogue::position(PositionId id) {
    return kPositions.at(static_cast<std::size_t>(id));
}

std::span<const SpreadPosition> SpreadCatalogue::positions(SpreadKind kind) {
    return std::span(kPositions)
        .subspan(firstPositionOf(kind), static_cast<std::size_t>(spread(kind).positionCount));
}

std::vector<PositionId> SpreadCatalogue::readingOrder(SpreadKind kind) {
    std::vector<PositionId> order;
    for (const SpreadPosition& position : positions(kind)) {
        order.push_back(position.id);
    }
    std::ranges::sort(order, {}, [](PositionId id) { return position(id).menuOrder; });
    return order;
}

QString SpreadCatalogue::loadDescription(PositionId id) {
    const std::string_view key = position(id).descriptionKey;
    if (key.empty()) {
        return {};
    }
    return readBuiltInText(QStringLiteral(":/texts/positions/%1.txt").arg(toQString(key)));
}

}  // namespace skelmora
