// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/program_style.h"

#include <QApplication>
#include <QStyleOption>

namespace skelmora {
namespace {

// Draws with the palette of an option exchanged for another of the same colours, and gives the
// option its own back: the option belongs to the widget that paints, which made it for this
// drawing alone.
class PaletteExchange {
public:
    PaletteExchange(const QStyleOption* option, const QPalette& same)
        : option_(const_cast<QStyleOption*>(option)), own_(option->palette) {
        option_->palette = same;
    }
    ~PaletteExchange() { option_->palette = own_; }
    PaletteExchange(const PaletteExchange&) = delete;
    PaletteExchange& operator=(const PaletteExchange&) = delete;

private:
    QStyleOption* option_;
    QPalette own_;
};

}  // namespace

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base) {}

// A window holds a few palettes at most, so the list stays short.
const QPalette& ProgramStyle::sameColours(const QPalette& palette) const {
    // The colour group a widget draws in is part of the palette it hands over, but not of its
    // identity.
    for (const QPalette& known : palettes_) {
        if (known.currentColorGroup() == palette.currentColorGroup() &&
            (known.cacheKey() == palette.cacheKey() || known == palette)) {
            return known;
        }
    }
    palettes_.append(palette);
    return palettes_.constLast();
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const PaletteExchange exchange(option, sameColours(option->palette));
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const PaletteExchange exchange(option, sameColours(option->palette));
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const PaletteExchange exchange(option, sameColours(option->palette));
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// An icon asked for with an option may depend on it (its direction, its state); without one,
// Qt's styles give the same picture whichever widget asks.
QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (option) {
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    auto known = icons_.constFind(icon);
    if (known == icons_.constEnd()) {
        known = icons_.insert(icon, QProxyStyle::standardIcon(icon, nullptr, widget));
    }
    return *known;
}

void installProgramStyle() {
    if (!qobject_cast<ProgramStyle*>(QApplication::style())) {
        QApplication::setStyle(new ProgramStyle);
    }
}

}  // namespace skelmora
