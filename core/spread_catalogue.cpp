// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/spread_catalogue.h"

#include <algorithm>
#include <array>

#include "core/built_in_text.h"
#include "core/spread_rows.h"

namespace skelmora {
namespace {

using spread_rows::kPositionRows;
using spread_rows::kSpreadRows;

// Finds where a spread's block of rows starts: RunicCross gives 4, after one Odins Rune row and
// three Three Rune rows. A kind without rows gives the table's size.
constexpr std::size_t firstPositionOf(SpreadKind kind) {
    for (std::size_t i = 0; i < kPositionRows.size(); ++i) {
        if (kPositionRows[i].spread == kind) {
            return i;
        }
    }
    return kPositionRows.size();
}

}  // namespace

std::span<const SpreadInfo, SpreadCatalogue::kSpreadCount> SpreadCatalogue::spreads() {
    return kSpreadRows;
}

const SpreadInfo& SpreadCatalogue::spread(SpreadKind kind) {
    // The kind serves as the index because the rows stand in enum order; at() throws for a value
    // outside the table.
    return kSpreadRows.at(static_cast<std::size_t>(kind));
}

std::optional<SpreadKind> SpreadCatalogue::byIdentifier(QStringView caption) {
    const auto equals = [caption](std::string_view text) { return caption == toQString(text); };
    // No row has the start-up caption as its identifier, so it is tested apart from the loop.
    if (equals(kStartupCaption)) {
        return SpreadKind::OdinsRune;
    }
    for (const SpreadInfo& info : kSpreadRows) {
        if (equals(info.identifier)) {
            return info.kind;
        }
    }
    return std::nullopt;
}

std::span<const SpreadPosition, SpreadCatalogue::kPositionCount> SpreadCatalogue::allPositions() {
    return kPositionRows;
}

const SpreadPosition& SpreadCatalogue::position(PositionId id) {
    return kPositionRows.at(static_cast<std::size_t>(id));
}

std::span<const SpreadPosition> SpreadCatalogue::positions(SpreadKind kind) {
    // One block is enough because a spread's rows are contiguous: ThreeLife starts at 10 and takes
    // five, rows 10..14.
    return std::span(kPositionRows)
        .subspan(firstPositionOf(kind), static_cast<std::size_t>(spread(kind).positionCount));
}

std::vector<PositionId> SpreadCatalogue::readingOrder(SpreadKind kind) {
    std::vector<PositionId> order;
    for (const SpreadPosition& position : positions(kind)) {
        order.push_back(position.id);
    }
    // Slot order can differ from menu order: the Three Rune slots 1, 2, 3 have orders 3, 2, 1, so
    // Overview is read first.
    std::ranges::sort(order, {}, [](PositionId id) { return position(id).menuOrder; });
    return order;
}

QString SpreadCatalogue::loadDescription(PositionId id) {
    const std::string_view key = position(id).descriptionKey;
    // A position without a key has no text to look up, so no path is built.
    if (key.empty()) {
        return {};
    }
    return readBuiltInText(QStringLiteral(":/texts/positions/%1.txt").arg(toQString(key)));
}

}  // namespace skelmora
