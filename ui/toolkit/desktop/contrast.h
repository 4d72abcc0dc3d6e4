// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QPalette>

class QWidget;

namespace skelmora {

// WCAG 2.2's contrast ratio of two colours, from 1 (the same light) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// Text must stand 4.5:1 from what lies behind it, a mark 3:1 from what lies next to it.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kMarkContrast = 3.0;
// The colour a text is given: a little above what it must reach, since a glyph's edges blend
// into what lies behind it and its thinnest strokes come out a shade paler than its colour.
inline constexpr double kDrawnTextContrast = 4.7;

// `wanted` where it stands `ratio` from every one of `behind`; otherwise the colour of its hue and
// saturation nearest to it in lightness that does, or, where none does, the one that comes
// nearest. A design colour stays what it is on the palettes it reads on, and on another only
// lightens or darkens as far as it must.
QColor readableColour(const QColor& wanted, const QList<QColor>& behind, double ratio);

// Gives the control's `role` the design colour, made readable against the control's own
// `background` role.
void setReadableColour(QWidget* control, QPalette::ColorRole role, const QColor& colour,
                       QPalette::ColorRole background);

}  // namespace skelmora
