// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPalette>
#include <QProxyStyle>

namespace skelmora {

// The platform's own style, with what the program needs of it on top. Qt's styles keep what they
// draw in the application's pixmap cache under a key that names the palette by its identity, not
// its colours; a window built afresh at every opening, or a menu that recolours an arrow at every
// paint, gives each drawing a palette of its own, so the cache fills with copies of the same
// pictures up to its limit. Here every palette that is drawn with is first exchanged for the one
// of equal colours drawn with before, so the same picture has one key. Icons are keyed there by
// their own identity too, and Qt's file dialog asks the style for new ones at every opening: the
// style hands out the same icon for the same picture each time. The palette drawn with has its
// selection's colour made readable under the selected text, as far as it must: Fusion's own
// light blue gives white text 3.7:1.
// The menu bar's title that the keyboard has selected is drawn as the title of an open menu, so
// that the keyboard's place in the menu bar shows.
class ProgramStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit ProgramStyle(QStyle* base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    // A selection's colour, made readable under its text as far as it must.
    static void readableSelection(QPalette& palette);

    // How many palettes of different colours have been drawn with.
    qsizetype paletteCount() const { return palettes_.size(); }

private:
    const QPalette& sameColours(const QPalette& palette) const;

    struct Exchange {
        QPalette given;
        QPalette drawn;
    };
    mutable QList<Exchange> palettes_;
    mutable QHash<StandardPixmap, QIcon> icons_;
};

// Makes the program's style the application's, once; every window the toolkit builds asks for it.
void installProgramStyle();

}  // namespace skelmora
