// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/controls/fonts.h"

#include <cmath>

namespace skelmora {
namespace {

// Turns a design's font description into a QFont: the face picks a family name, and the
// substitutions registered with Qt name the free fonts to use where that family is not installed.
QString familyOf(FontFace face) {
    switch (face) {
        case FontFace::System:
            return QStringLiteral("System");
        case FontFace::MsSansSerif:
        case FontFace::Default:
            return QStringLiteral("MS Sans Serif");
        case FontFace::TimesNewRoman:
            return QStringLiteral("Times New Roman");
        case FontFace::SansNarrow:
            return QStringLiteral("Liberation Sans Narrow");
    }
    return {};
}

}  // namespace

// Qt tries the substitutes in the order given. Liberation Sans Narrow needs no entry, as
// familyOf() names the free font itself.
void installFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("System"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(
        QStringLiteral("Times New Roman"),
        {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

QFont designFont(const FontDesign& design) {
    // A size of zero or less becomes 8.25 points, which gives 8.25 * 96 / 72 = 11 pixels below.
    const double points = design.points > 0 ? design.points : 8.25;
    QFont font(familyOf(design.face));
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(design.bold);
    font.setItalic(design.italic);
    return font;
}

}  // namespace skelmora
