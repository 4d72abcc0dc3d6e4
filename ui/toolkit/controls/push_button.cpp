// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/controls/push_button.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace skelmora {

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (!focusMark_.shown()) {
        focusMark_.keyPressed();
        update();
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// As QPushButton paints itself, but for the focus, which the mark shows or nothing does.
void PushButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButton, option);
    if (showsFocusMark()) {
        FocusMark::paint(painter, *this, rect(), FocusMark::Line::Solid);
    }
}

void PushButton::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    focusMark_.focusIn(event->reason());
    update();
}

void PushButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    focusMark_.focusOut(event->reason());
    update();
}

}  // namespace skelmora
