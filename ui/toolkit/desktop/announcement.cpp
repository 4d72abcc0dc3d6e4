// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/announcement.h"

#include <QAccessible>

#include "ui/toolkit/desktop/accessibility.h"

namespace skelmora {

Announcement::Announcement(QWidget* parent) : QWidget(parent) {
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("announcement"));
    setFocusPolicy(Qt::NoFocus);
    hide();
}

// A screen reader speaks a notification as it comes into view, so each text brings it into view
// anew. Only screen readers see it come and go: the widget itself stays hidden, and showing it
// would repaint the window for nothing.
void Announcement::say(const QString& text) {
    // Nothing to take back: the board is cleared far more often than anything is said.
    if (text.isEmpty() && said_.isEmpty()) {
        return;
    }
    said_ = text;
    setAccessibleName(text);
    QAccessibleEvent event(this,
                           text.isEmpty() ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

}  // namespace skelmora
