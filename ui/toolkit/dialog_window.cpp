// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/dialog_window.h"

#include <QHideEvent>
#include <QKeyEvent>

#include "ui/toolkit/accessibility.h"

namespace skelmora {

DialogWindow::DialogWindow(QWidget* owner) : QWidget(owner) {
    installAccessibleInterfaces();
}

// Reached only when the control with the focus has no use for Escape: an open drop-down list
// closes itself first.
void DialogWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The owner comes back once the dialog is gone: a modal dialog still shown would keep it blocked.
// Window managers hand the activation back differently, some not at all.
void DialogWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (event->spontaneous() || !owner || !owner->isVisible()) {
        return;
    }
    QMetaObject::invokeMethod(
        owner,
        [owner] {
            if (owner->isVisible() && !owner->isMinimized()) {
                owner->activateWindow();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace skelmora
