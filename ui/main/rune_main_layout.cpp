// SPDX-License-Identifier: GPL-3.0-or-later
// Moves the layout by half of every change of the window's size, so that the reading area, Odins
// Rune and the help panels stay centred while the multi-rune boards and the button keep their
// distance from the left edge.
#include <algorithm>

#include "ui/main/rune_main.h"

namespace skelmora {

namespace design = rune_main_design;

void RuneMain::DoSize() {
    const QSize size = outerSizeInTwips();
    const double dx = (size.width() - oldwidth_) / 2.0;
    const double dy = (size.height() - oldheight_) / 2.0;

    // Hidden controls move too, so a board shown later stands at its shifted place.
    for (const ControlRow<Control>& row : design::kControls) {
        const bool sideways =
            std::ranges::find(design::kCentredControls, row.id) != design::kCentredControls.end();
        placer_.moveBy(controls_.get(row.id), sideways ? dx : 0, dy);
    }

    oldwidth_ = size.width();
    oldheight_ = size.height();
}

}  // namespace skelmora
