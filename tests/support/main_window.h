// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStringList>

#include "ui/main/rune_main.h"

namespace skelmora::testing {

// The main window's controls that show, by design name and sorted; "Cast Runes" always shows.
inline QStringList shownControls(const RuneMain& main) {
    QStringList names;
    for (QWidget* child :
         main.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() && child != main.castButton()) {
            names << child->objectName();
        }
    }
    names.sort();
    return names;
}

// The Positions menu's visible items, in menu order.
inline QStringList visiblePositionItems(const RuneMain& main) {
    QStringList names;
    for (QAction* item : main.menuItem(RuneMain::Menu::mnuPositions)->menu()->actions()) {
        if (item->isVisible()) {
            names << item->objectName();
        }
    }
    return names;
}

}  // namespace skelmora::testing
