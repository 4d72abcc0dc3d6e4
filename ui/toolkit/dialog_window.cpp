// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/dialog_window.h"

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

}  // namespace skelmora
