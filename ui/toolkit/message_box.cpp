// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/message_box.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace skelmora {

void QtMessageBox::show(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent_);
    // Runs its own event loop, so the caller resumes only after the box is dismissed.
    box.exec();
}

bool QtMessageBox::ask(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or the title bar's close button gives No, the only button with a rejecting role, so
    // it returns false.
    return box.exec() == QMessageBox::Yes;
}

}  // namespace skelmora
