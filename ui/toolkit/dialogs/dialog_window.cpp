// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/dialogs/dialog_window.h"

#include <QHideEvent>
#include <QKeyEvent>

#include "ui/toolkit/desktop/accessibility.h"

namespace skelmora {

DialogWindow::DialogWindow(QWidget* owner) : QWidget(owner) {
    static const bool installed = [] {
        installAccessibleInterface("skelmora::DialogWindow", &accessibleAsDialog);
        return true;
    }();
    Q_UNUSED(installed);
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

// Queued: a modal dialog still shown would keep the window blocked.
void activateAgain(QWidget& window) {
    QMetaObject::invokeMethod(
        &window,
        [&window] {
            if (window.isVisible() && !window.isMinimized()) {
                window.activateWindow();
            }
        },
        Qt::QueuedConnection);
}

// The owner comes back once the dialog is gone.
void DialogWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!event->spontaneous() && owner && owner->isVisible()) {
        activateAgain(*owner);
    }
}

}  // namespace skelmora
