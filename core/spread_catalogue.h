// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace skelmora {

enum class SpreadKind { OdinsRune, ThreeRune, RunicCross, ThreeLife };

// The fifteen positions, grouped by spread and in slot order within each spread.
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

struct SpreadInfo {
    SpreadKind kind;
    std::string_view identifier;  // the main window's caption while the spread is current
    int positionCount;
};

struct SpreadPosition {
    PositionId id;
    SpreadKind spread;
    std::string_view name;  // empty for Odins Rune's single, unnamed position
    int slot;
    int menuOrder;  // place in the Positions menu counted over all fourteen items, 0 for none
    std::string_view descriptionKey;

    bool isNamed() const { return !name.empty(); }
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
