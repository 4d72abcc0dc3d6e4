// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/rgb.h"
#include "core/twip_rect.h"

namespace skelmora {

enum class SpreadKind { OdinsRune, ThreeRune, RunicCross, ThreeLife };

// Every position, grouped by spread and in slot order within each spread.
enum class PositionId {
    OdinsRune,
    ThreeRuneAction,
    ThreeRuneChallenge,
    ThreeRuneOverview,
    RunicCrossNow,
    RunicCrossPast,
    RunicCrossFuture,
    RunicCrossFoundation,
    RunicCrossChallenge,
    RunicCrossOutcome,
    ThreeLifeBirth,
    ThreeLifePresent,
    ThreeLifeFutureInThisLife,
    ThreeLifePastIncarnation,
    ThreeLifeFutureIncarnation,
};

// A spread: its caption, how many positions it has, its item of the Spread menu and its position
// labels' colours.
struct SpreadInfo {
    SpreadKind kind;
    std::string_view identifier;  // the main window's caption while the spread is current
    int positionCount;
    std::string_view item;         // the Spread menu item's design name
    std::string_view itemCaption;  // which need not be the identifier
    Rgb base;                      // the colour of its position labels
    Rgb highlight;                 // and of the label of the position being read
};

// Everything about one position: what it is, where its stone and label stand on the main
// window's board and its Positions menu item. The window's controls and menu items are made
// from these rows under the design names they give.
struct SpreadPosition {
    PositionId id;
    SpreadKind spread;
    std::string_view name = {};  // its label's caption and its reading's title; none for Odins Rune
    int slot = 1;
    int menuOrder = 0;  // place in the Positions menu counted over all its items, 0 for none
    std::string_view descriptionKey = {};
    std::string_view reading = {};  // the design name of its reading operation
    std::string_view image = {};    // its stone
    TwipRect imagePlace = {};
    std::string_view label = {};
    TwipRect labelPlace = {};
    bool labelWraps = false;
    std::string_view item = {};         // its Positions menu item
    std::string_view itemCaption = {};  // where it reads otherwise than the name
    bool centred = false;               // moves sideways with the reading panel on a resize

    constexpr bool isNamed() const { return !name.empty(); }
    constexpr std::string_view menuCaption() const {
        return itemCaption.empty() ? name : itemCaption;
    }
};

class SpreadCatalogue {
public:
    static constexpr std::size_t kSpreadCount = 4;
    static constexpr std::size_t kPositionCount = 15;

    static std::span<const SpreadInfo, kSpreadCount> spreads();
    static const SpreadInfo& spread(SpreadKind kind);

    // Exact and case-sensitive over the whole text; the start-up caption counts as Odins Rune.
    static std::optional<SpreadKind> byIdentifier(QStringView caption);

    static std::span<const SpreadPosition, kPositionCount> allPositions();

    static const SpreadPosition& position(PositionId id);
    // The positions of one spread in slot order.
    static std::span<const SpreadPosition> positions(SpreadKind kind);
    // The positions of one spread in the order they are read: that of the Positions menu.
    static std::vector<PositionId> readingOrder(SpreadKind kind);

    // The built-in position description; empty for Odins Rune's position.
    static QString loadDescription(PositionId id);
};

inline constexpr std::string_view kProgramName = "Skelmora";
// The main window's caption at start-up, which counts as Odins Rune.
inline constexpr std::string_view kStartupCaption = kProgramName;

}  // namespace skelmora
