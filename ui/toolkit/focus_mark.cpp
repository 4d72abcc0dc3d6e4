// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/focus_mark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace skelmora {
namespace {

// Focus that leaves for a menu or another window and comes back with it.
bool returns(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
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
    if (!returns(reason)) {
        shown_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                 reason == Qt::ShortcutFocusReason;
    }
}

void FocusMark::focusOut(Qt::FocusReason reason) {
    if (!returns(reason)) {
        shown_ = false;
    }
}

void FocusMark::paint(QPainter& painter, const QWidget& control, const QRect& area) {
    painter.save();
    painter.setPen(QPen(control.palette().color(QPalette::Highlight), 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
    painter.restore();
}

void watchInputOrigin() {
    inputOrigin();
}

Qt::FocusReason focusReasonOfLastInput() {
    const InputOrigin* origin = inputOrigin();
    return origin ? origin->last : Qt::OtherFocusReason;
}

}  // namespace skelmora
