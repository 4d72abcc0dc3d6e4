// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/push_button.h"

#include <QKeyEvent>

namespace skelmora {

// Clicks on the press of Return or Enter, without waiting for the release; other keys keep
// QPushButton's handling.
PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    // A held key clicks once; its auto-repeats go to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace skelmora
