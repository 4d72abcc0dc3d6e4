// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/focus_mark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace skelmora {
namespace {

// Focus that leaves for a menu, the menu bar the keyboard walks, or another window, and comes
// back with it.
bool returns(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

// Watches every input event the application receives for whether the user last used a key or a
// mouse button. A key press in a menu triggers its item while the press is being delivered, so
// the item's action sees the press as the last input.
class InputOrigin final : public QObject {
public:
    explicit InputOrigin(QObject* parent) : QObject(parent) {}

    Qt::FocusReason last = Qt::MouseFocusReason;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::ShortcutOverride:
                last = Qt::ShortcutFocusReason;
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                last = Qt::MouseFocusReason;
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }
};

InputOrigin* inputOrigin() {
    static QPointer<InputOrigin> origin;
    if (!origin && qApp) {
        origin = new InputOrigin(qApp);
        qApp->installEventFilter(origin);
    }
    return origin;
}

}  // namespace

void FocusMark::focusIn(Qt::FocusReason reason) {
    if (returns(reason) && away_) {
        away_ = false;
        return;
    }
    if (returns(reason)) {
        reason = focusReasonOfLastInput();
    }
    shown_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::ShortcutFocusReason;
}

void FocusMark::focusOut(Qt::FocusReason reason) {
    away_ = returns(reason);
    if (!away_) {
        shown_ = false;
    }
}

void FocusMark::paint(QPainter& painter, const QWidget& control, const QRect& area, Line line) {
    const QColor colour = control.palette().color(QPalette::Highlight);
    constexpr int kWidth = 2;
    if (line == Line::Solid) {
        painter.fillRect(area.left(), area.top(), area.width(), kWidth, colour);
        painter.fillRect(area.left(), area.bottom() - kWidth + 1, area.width(), kWidth, colour);
        painter.fillRect(area.left(), area.top(), kWidth, area.height(), colour);
        painter.fillRect(area.right() - kWidth + 1, area.top(), kWidth, area.height(), colour);
        return;
    }
    painter.save();
    painter.setPen(QPen(colour, kWidth, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
    painter.restore();
}

OutsideFocusMark::OutsideFocusMark(QWidget* parent) : QFocusFrame(parent) {}

// The frame lies round the control; the mark takes the two pixels next to it, on the frame's
// side of the control's edge.
void OutsideFocusMark::paintEvent(QPaintEvent*) {
    const QWidget* control = widget();
    if (!control) {
        return;
    }
    const QRect place(control->mapTo(parentWidget(), QPoint(0, 0)) - pos(), control->size());
    const QRect around = place.adjusted(-2, -2, 2, 2);
    QPainter painter(this);
    FocusMark::paint(painter, *control, around);
}

void watchInputOrigin() {
    inputOrigin();
}

Qt::FocusReason focusReasonOfLastInput() {
    const InputOrigin* origin = inputOrigin();
    return origin ? origin->last : Qt::OtherFocusReason;
}

}  // namespace skelmora
