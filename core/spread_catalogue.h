#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "core/rgb.h"
#include "core/twip_rect.h"

namespace skelmora {

enum class SpreadKind { OdinsRune, ThreeRune, RunicCross, ThreeLife };

inline constexpr int kSpreadCount = 4;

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

inline constexpr int kPositionCount = 15;

struct SpreadInfo {
    SpreadKind kind;
    std::string_view identifier;   // the main window's caption while the spread is current
    std::string_view menuItem;     // its Spread menu item
    std::string_view menuCaption;  // differs from the identifier for the Three Rune Spread
    int positionCount;
    Rgb baseColour;  // of its position labels (Odins Rune has none)
    Rgb highlightColour;
};

struct SpreadPosition {
    PositionId id;
    SpreadKind spread;
    std::string_view name;  // the label's caption; empty for Odins Rune's single position
    std::string_view label;
    std::string_view image;
    int slot;
    std::string_view readingOperation;
    std::string_view menuItem;  // Positions menu; empty for Odins Rune
    std::string_view menuCaption;
    int menuOrder;  // place in the Positions menu counted over all fourteen items, 0 for none
    std::string_view descriptionKey;
    int descriptionLength;
    TwipRect imagePlace;
    std::optional<TwipRect> labelPlace;

    bool hasLabel() const { return labelPlace.has_value(); }
};

class SpreadCatalogue {
public:
    static std::span<const SpreadInfo, kSpreadCount> spreads();
    static const SpreadInfo& spread(SpreadKind kind);

    // Exact and case-sensitive over the whole text; the start-up caption counts as Odins Rune.
    static std::optional<SpreadKind> byIdentifier(QStringView caption);

    static std::span<const SpreadPosition, kPositionCount> allPositions();
    static const SpreadPosition& position(PositionId id);
    // The positions of one spread in slot order.
    static std::span<const SpreadPosition> positions(SpreadKind kind);
    // The fourteen items of the Positions menu in menu order.
    static const std::array<PositionId, kPositionCount - 1>& positionsMenuOrder();

    static QString descriptionPath(PositionId id);
    // The built-in position description; empty for Odins Rune's position.
    static QString loadDescription(PositionId id);
};

inline constexpr std::string_view kStartupCaption = "Skelmora";

}  // namespace skelmora
