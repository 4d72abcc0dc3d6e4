// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>

#include "core/rgb.h"
#include "ui/toolkit/controls/looks.h"

namespace skelmora {

// Maps the design's font names to metric-compatible free fonts, so that every machine shows the
// same text in the same room.
void installFontSubstitutions();

// Sized in pixels at 96 dots per inch, matching the 15 twips to a pixel of the layout, so text fits
// its labels whatever the screen's dots per inch.
QFont designFont(const FontDesign& design);

inline QColor toQColor(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

}  // namespace skelmora
