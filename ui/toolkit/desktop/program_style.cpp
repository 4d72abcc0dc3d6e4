// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/program_style.h"

#include <QApplication>
#include <QMenuBar>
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

// A menu bar holds the keyboard focus only while the keyboard walks it (after Alt or F10), and
// then its selected title has no menu open under it. Qt's Fusion style draws such a title as it
// draws every other, the Windows style as it draws a title under the pointer.
bool selectedByTheKeyboard(QStyle::ControlElement element, const QStyleOption* option,
                           const QWidget* widget) {
    return element == QStyle::CE_MenuBarItem && (option->state & QStyle::State_Selected) &&
           !(option->state & QStyle::State_Sunken) && qobject_cast<const QMenuBar*>(widget) &&
           widget->hasFocus() && qstyleoption_cast<const QStyleOptionMenuItem*>(option);
}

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

// The title the keyboard has selected in the menu bar looks as an open menu's title does.
void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (selectedByTheKeyboard(element, option, widget)) {
        QStyleOptionMenuItem title(*qstyleoption_cast<const QStyleOptionMenuItem*>(option));
        title.state |= State_Sunken;
        const PaletteExchange exchange(&title, sameColours(title.palette));
        QProxyStyle::drawControl(element, &title, painter, widget);
        return;
    }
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
