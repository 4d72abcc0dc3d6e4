// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QWidget>

#include "core/twip_rect.h"

namespace skelmora {

// A control's place in real twips. Half-twip moves add up exactly, so a window that returns to
// its design size puts every control back where it was designed; only the pixel geometry rounds.
struct TwipPlace {
    double left = 0;
    double top = 0;
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const TwipPlace&, const TwipPlace&) = default;
};

class ControlPlacer {
public:
    void place(QWidget* control, const TwipRect& design);
    void moveBy(QWidget* control, double dx, double dy);
    // The control's place; an unplaced control reports its pixel geometry in twips.
    TwipPlace placeOf(const QWidget* control) const;

private:
    static void apply(QWidget* control, const TwipPlace& place);

    QHash<const QWidget*, TwipPlace> places_;
};

}  // namespace skelmora
