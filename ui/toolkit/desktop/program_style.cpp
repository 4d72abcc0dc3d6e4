// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/program_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyleOption>
#include <QTextEdit>
#include <optional>

#include "ui/toolkit/desktop/contrast.h"
#include "ui/toolkit/desktop/focus_mark.h"

namespace skelmora {
namespace {

// Draws with the palette of an option exchanged for another of the same colours, and without the
// style's own sign of the focus, and gives the option its own back: the option belongs to the
// widget that paints, which made it for this drawing alone.
class PaletteExchange {
public:
    PaletteExchange(const QStyleOption* option, const QPalette& same, bool focusShown = true)
        : option_(const_cast<QStyleOption*>(option)),
          own_(option->palette),
          ownState_(option->state) {
        option_->palette = same;
        if (!focusShown) {
            option_->state &= ~QStyle::State_HasFocus;
            // The button Enter presses follows the focus in Qt's dialogs, and so would its look,
            // for a click too.
            if (auto* button = qstyleoption_cast<QStyleOptionButton*>(option_)) {
                ownFeatures_ = button->features;
                button->features &= ~QStyleOptionButton::DefaultButton;
            }
        }
    }
    ~PaletteExchange() {
        option_->palette = own_;
        option_->state = ownState_;
        if (auto* button = qstyleoption_cast<QStyleOptionButton*>(option_);
            button && ownFeatures_) {
            button->features = *ownFeatures_;
        }
    }
    PaletteExchange(const PaletteExchange&) = delete;
    PaletteExchange& operator=(const PaletteExchange&) = delete;

private:
    QStyleOption* option_;
    QPalette own_;
    QStyle::State ownState_;
    std::optional<QStyleOptionButton::ButtonFeatures> ownFeatures_;
};

// Every control the keyboard reaches shows the program's own focus mark over it (InsideFocusMark),
// and only for a keyboard user; the style's thin line or outline would show for a click too. A
// list's entries keep theirs: it tells which entry the keys move from. A menu bar and a menu take
// no such mark; what the style draws there for the focus is the look of the title or item the
// keyboard is on.
bool stylesFocusShown(const QWidget* widget, bool entry) {
    return !widget || qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget) ||
           (entry && qobject_cast<const QAbstractItemView*>(widget));
}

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
// Fusion draws a selected list entry's text a tenth see-through, so that its ground shows in it.
constexpr double kSelectedTextContrast = kDrawnTextContrast + 1;

const QPalette& ProgramStyle::sameColours(const QPalette& palette) const {
    // The colour group a widget draws in is part of the palette it hands over, but not of its
    // identity.
    for (const Exchange& known : palettes_) {
        if (known.given.currentColorGroup() == palette.currentColorGroup() &&
            (known.given.cacheKey() == palette.cacheKey() || known.given == palette)) {
            return known.drawn;
        }
    }
    QPalette drawn = palette;
    readableSelection(drawn);
    palettes_.append({palette, drawn});
    return palettes_.constLast().drawn;
}

void ProgramStyle::readableSelection(QPalette& drawn) {
    const QPalette palette = drawn;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        drawn.setColor(group, QPalette::Highlight,
                       readableColour(palette.color(group, QPalette::Highlight),
                                      {palette.color(group, QPalette::HighlightedText)},
                                      kSelectedTextContrast));
    }
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const bool entry = element == PE_FrameFocusRect || element == PE_PanelItemViewItem ||
                       element == PE_PanelItemViewRow;
    if (element == PE_FrameFocusRect && !stylesFocusShown(widget, entry)) {
        return;
    }
    const PaletteExchange exchange(option, sameColours(option->palette),
                                   stylesFocusShown(widget, entry));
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
    const PaletteExchange exchange(option, sameColours(option->palette),
                                   stylesFocusShown(widget, element == CE_ItemViewItem));
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const PaletteExchange exchange(option, sameColours(option->palette),
                                   stylesFocusShown(widget, false));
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

// A text field draws its selection itself, with its own palette.
void ProgramStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
        qobject_cast<QPlainTextEdit*>(widget)) {
        QPalette palette = widget->palette();
        readableSelection(palette);
        widget->setPalette(palette);
    }
}

void installProgramStyle() {
    watchInputOrigin();
    if (!qobject_cast<ProgramStyle*>(QApplication::style())) {
        QApplication::setStyle(new ProgramStyle);
    }
}

}  // namespace skelmora
