// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/controls/menu_bar.h"

#include <QAction>
#include <QActionEvent>

namespace skelmora {

// Keeps a snapshot of what places each action on the bar and compares it when that action changes.
// If nothing in it differs, only the item's rectangle is repainted and Qt's handler is skipped;
// otherwise the event goes on to QMenuBar.
MenuBar::MenuBar(QWidget* parent) : QMenuBar(parent) {}

MenuBar::Place MenuBar::placeOf(const QAction& action) {
    // QIcon has no equality operator, so its cache key stands in for it.
    return {action.text(), action.icon().cacheKey(), action.font(), action.isVisible(),
            action.isSeparator()};
}

void MenuBar::actionEvent(QActionEvent* event) {
    const QAction* action = event->action();
    switch (event->type()) {
        case QEvent::ActionAdded:
            places_.insert(action, placeOf(*action));
            break;
        case QEvent::ActionRemoved:
            places_.remove(action);
            break;
        case QEvent::ActionChanged: {
            const Place place = placeOf(*action);
            // A bar shown by the desktop's own menu, not this widget, is kept up to date by Qt.
            if (isVisible() && !isNativeMenuBar() && places_.contains(action) &&
                places_.value(action) == place) {
                update(actionGeometry(const_cast<QAction*>(action)));
                return;
            }
            // Stored even when Qt handles the change, so the next one is compared with the current
            // state.
            places_.insert(action, place);
            break;
        }
        default:
            break;
    }
    QMenuBar::actionEvent(event);
}

}  // namespace skelmora
