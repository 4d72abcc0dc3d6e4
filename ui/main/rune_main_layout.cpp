// SPDX-License-Identifier: GPL-3.0-or-later
// Moves the layout by half of every change of the window's size, so that the reading area, Odins
// Rune and the help panels stay centred while the multi-rune boards and the button keep their
// distance from the left edge.
#include "ui/main/rune_main.h"
#include "ui/main/rune_main_design.h"

namespace skelmora {

namespace design = rune_main_design;

void RuneMain::DoSize() {
    const QSize size = outerSizeInTwips();
    const double dx = (size.width() - oldwidth_) / 2.0;
    const double dy = (size.height() - oldheight_) / 2.0;

    // Hidden controls move too, so a board shown later stands at its shifted place.
    for (const ControlRow<design::Row>& row : design::kControls) {
        placer_.moveBy(allControls_.at(static_cast<std::size_t>(row.id)),
                       design::movesSideways(row.id) ? dx : 0, dy);
    }

    oldwidth_ = size.width();
    oldheight_ = size.height();
}

}  // namespace skelmora
