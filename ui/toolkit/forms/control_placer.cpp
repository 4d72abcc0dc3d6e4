// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/forms/control_placer.h"

#include "ui/toolkit/forms/twips.h"

namespace skelmora {

// Records the design place in twips before setting the pixels; placing a control again replaces
// its earlier record.
void ControlPlacer::place(QWidget* control, const TwipRect& design) {
    const TwipPlace place{static_cast<double>(design.left), static_cast<double>(design.top),
                          design.width, design.height};
    places_.insert(control, place);
    apply(control, place);
}

// Adds to the stored twips, not to the pixels: two moves by 0.5 from a left of 100 store 101,
// whatever the pixels showed in between.
void ControlPlacer::moveBy(QWidget* control, double dx, double dy) {
    TwipPlace place = placeOf(control);
    place.left += dx;
    place.top += dy;
    places_.insert(control, place);
    apply(control, place);
}

TwipPlace ControlPlacer::placeOf(const QWidget* control) const {
    // The stored place wins, even if the widget's geometry was since changed by other means.
    if (const auto found = places_.constFind(control); found != places_.constEnd()) {
        return *found;
    }
    const QRect geometry = control->geometry();
    return {static_cast<double>(pixelsToTwips(geometry.x())),
            static_cast<double>(pixelsToTwips(geometry.y())), pixelsToTwips(geometry.width()),
            pixelsToTwips(geometry.height())};
}

// Sets pixels only; callers store the place themselves.
void ControlPlacer::apply(QWidget* control, const TwipPlace& place) {
    control->setGeometry(twipsToPixels(place.left), twipsToPixels(place.top),
                         twipsToPixels(place.width), twipsToPixels(place.height));
}

}  // namespace skelmora
