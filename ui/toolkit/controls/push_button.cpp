// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/controls/push_button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace skelmora {

PushButton::PushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), mark_(new InsideFocusMark(this, FocusMark::Line::Solid)) {
    setAutoDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// As QPushButton paints itself, but for the focus, which the mark over it shows or nothing does.
void PushButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace skelmora
