// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QMenuBar>
#include <QWidget>
#include <array>
#include <cstddef>

#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/desktop/held_keys.h"
#include "ui/toolkit/forms/control_placer.h"
#include "ui/toolkit/forms/design.h"
#include "ui/toolkit/forms/form_timer.h"

namespace skelmora {

// What a design table was built into, reached by the table's own ids. Each is checked against the
// kind asked for, in every build, so code that asks for a control as what it is not stops at once,
// saying which control it asked for.
template <class Id, class Base, std::size_t N>
class BuiltById {
public:
    BuiltById() = default;
    explicit BuiltById(const std::array<Base*, N>& built) : built_(built) {}

    template <class Wanted = Base>
    Wanted* get(Id id) const {
        Base* built = built_.at(static_cast<std::size_t>(id));
        auto* wanted = qobject_cast<Wanted*>(built);
        if (!wanted) {
            qFatal("%s is a %s, not a %s",
                   built ? qPrintable(built->objectName()) : "a control not built",
                   built ? built->metaObject()->className() : "nothing",
                   Wanted::staticMetaObject.className());
        }
        return wanted;
    }
    const std::array<Base*, N>& all() const { return built_; }

private:
    std::array<Base*, N> built_{};
};

template <class Id, std::size_t N>
using Controls = BuiltById<Id, QWidget, N>;
template <class Id, std::size_t N>
using MenuItems = BuiltById<Id, QAction, N>;
template <class Id, std::size_t N>
using Timers = BuiltById<Id, FormTimer, N>;

// Gives `window` its caption, icon, frame, title bar buttons, taskbar entry, font, place and
// client area, and returns the client area (the central widget of a QMainWindow).
ClientArea* buildWindow(QWidget& window, const WindowDesign& design);

// Centres `window` on its screen in real twips: top first, then left.
void centreOnScreen(QWidget& window);

// One control of a design, named after its design name and placed at its design place.
QWidget* buildControl(QWidget* surface, const ControlLook& look, ControlPlacer& placer);

// Builds a control table, listed front to back, into `surface`: each control is stacked in front
// of everything built after it.
template <class Id, std::size_t N>
Controls<Id, N> buildControls(QWidget* surface, const std::array<ControlRow<Id>, N>& table,
                              ControlPlacer& placer) {
    std::array<QWidget*, N> built{};
    for (std::size_t i = 0; i < N; ++i) {
        built[i] = buildControl(surface, table[i].look, placer);
    }
    for (std::size_t i = N; i-- > 0;) {
        built[i]->raise();
    }
    return Controls<Id, N>(built);
}

// The whole window from its design: the window itself, then its controls.
template <class Id, std::size_t N>
Controls<Id, N> buildForm(QWidget& window, const WindowDesign& design,
                          const std::array<ControlRow<Id>, N>& table, ControlPlacer& placer) {
    return buildControls(buildWindow(window, design), table, placer);
}

QAction* buildMenuEntry(QMenuBar* bar, QAction* parent, std::string_view name,
                        std::string_view caption, MenuKind kind, bool visible);

// F10 opens the first menu of the bar that can be opened, with its first item selected, as Alt
// and the menu's access key do. It is a key of the menu bar, as in GNOME's and KDE's programs,
// not a shortcut of any menu item.
void openFirstMenuWithF10(QMenuBar* bar);

// A click elsewhere in the window leaves the menu bar that the keyboard walks (after Alt, with
// no menu open), as Escape does.
void leaveMenuBarOnAClickElsewhere(QMenuBar* bar);

// Builds a menu table into `bar`; a menu's own action stands for Menu entries.
template <class Id, std::size_t N>
MenuItems<Id, N> buildMenus(QMenuBar* bar, const std::array<MenuRow<Id>, N>& table) {
    openFirstMenuWithF10(bar);
    leaveMenuBarOnAClickElsewhere(bar);
    ignoreAltsHeldBackPastAMenu();
    std::array<QAction*, N> built{};
    for (std::size_t i = 0; i < N; ++i) {
        const MenuRow<Id>& row = table[i];
        QAction* parent = row.parent ? built.at(static_cast<std::size_t>(*row.parent)) : nullptr;
        Q_ASSERT_X(!row.parent || parent, "buildMenus", "a parent comes before its entries");
        built[i] = buildMenuEntry(bar, parent, row.name, row.caption, row.kind, row.visible);
    }
    return MenuItems<Id, N>(built);
}

FormTimer* buildTimer(QObject* owner, std::string_view name, int intervalMs, bool enabled);

template <class Id, std::size_t N>
Timers<Id, N> buildTimers(QObject* owner, const std::array<TimerRow<Id>, N>& table) {
    std::array<FormTimer*, N> built{};
    for (std::size_t i = 0; i < N; ++i) {
        built[i] = buildTimer(owner, table[i].name, table[i].intervalMs, table[i].enabled);
    }
    return Timers<Id, N>(built);
}

}  // namespace skelmora
