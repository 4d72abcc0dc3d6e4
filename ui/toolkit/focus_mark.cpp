// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/focus_mark.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include "ui/toolkit/desktop/contrast.h"

namespace skelmora {
namespace {

// Focus that leaves for a menu, the menu bar the keyboard walks, or another window, and comes
// back with it.
bool returns(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

// A control the keyboard reaches by Tab. A window, a menu or a popup list shows its focus
// otherwise.
bool reachedByTab(const QWidget* control) {
    return !control->isWindow() && (control->focusPolicy() & Qt::TabFocus) &&
           !qobject_cast<const QFocusFrame*>(control);
}

// Watches every input event the application receives for whether the user last used a key or a
// mouse button. A key press in a menu triggers its item while the press is being delivered, so
// the item's action sees the press as the last input. It also carries each control's focus to its
// mark; a control that has none yet, one of Qt's own, is given one as it first takes the focus.
class InputOrigin final : public QObject {
public:
    explicit InputOrigin(QObject* parent) : QObject(parent) {}

    Qt::FocusReason last = Qt::MouseFocusReason;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                if (auto* control = qobject_cast<QWidget*>(watched);
                    control && control->hasFocus()) {
                    if (InsideFocusMark* mark = InsideFocusMark::of(control)) {
                        mark->keyPressed();
                    }
                }
                last = Qt::ShortcutFocusReason;
                break;
            case QEvent::ShortcutOverride:
                last = Qt::ShortcutFocusReason;
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                last = Qt::MouseFocusReason;
                break;
            case QEvent::FocusIn:
                if (auto* control = qobject_cast<QWidget*>(watched)) {
                    InsideFocusMark* mark = InsideFocusMark::of(control);
                    if (!mark && reachedByTab(control)) {
                        mark = new InsideFocusMark(control, FocusMark::Line::Solid);
                    }
                    if (mark) {
                        mark->focusIn(static_cast<QFocusEvent*>(event)->reason());
                    }
                }
                break;
            case QEvent::FocusOut:
                if (auto* control = qobject_cast<QWidget*>(watched)) {
                    if (InsideFocusMark* mark = InsideFocusMark::of(control)) {
                        mark->focusOut(static_cast<QFocusEvent*>(event)->reason());
                    }
                }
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

// A mark's colour stands a little above 3:1, so that rounding in the pixels drawn keeps it there.
constexpr double kMarkColourContrast = kMarkContrast + 0.1;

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

void FocusMark::paint(QPainter& painter, const QRect& area, const QColor& colour, Line line) {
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

// The pixels next to the mark are those just outside the band, just inside its two pixels, and,
// between a dashed mark's dashes, those of the band itself.
QColor FocusMark::colourFor(const QWidget& control, const QRect& band, Line line) {
    const QColor highlight = control.palette().color(QPalette::Highlight);
    QWidget* window = control.window();
    const QRect around(control.mapTo(window, band.topLeft()) - QPoint(1, 1),
                       band.size() + QSize(2, 2));
    const QImage shown = window->grab(around).toImage();
    if (shown.isNull()) {
        return highlight;
    }
    // In device pixels: one just outside the band, the band's two, one just inside.
    const int pixel = qRound(shown.devicePixelRatio());
    const QRect whole(QPoint(0, 0), shown.size());
    const QRect covered = whole.adjusted(pixel, pixel, -pixel, -pixel);
    const QRect under = covered.adjusted(2 * pixel, 2 * pixel, -2 * pixel, -2 * pixel);
    const QRect inner = under.adjusted(pixel, pixel, -pixel, -pixel);
    QSet<QRgb> seen;
    QList<QColor> next;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb colour = shown.pixel(x, y) | 0xff000000u;
            const bool hiddenByTheMark =
                line == Line::Solid && covered.contains(x, y) && !under.contains(x, y);
            if (!inner.contains(x, y) && !hiddenByTheMark && !seen.contains(colour)) {
                seen.insert(colour);
                next << QColor(colour);
            }
        }
    }
    return readableColour(highlight, next, kMarkColourContrast);
}

InsideFocusMark::InsideFocusMark(QWidget* control, FocusMark::Line line)
    : QFocusFrame(control), control_(control), line_(line) {
    setObjectName(QStringLiteral("skelmora_focus_mark"));
    hide();
    control->installEventFilter(this);
}

InsideFocusMark* InsideFocusMark::of(const QWidget* control) {
    return control->findChild<InsideFocusMark*>(QStringLiteral("skelmora_focus_mark"),
                                                Qt::FindDirectChildrenOnly);
}

void InsideFocusMark::focusIn(Qt::FocusReason reason) {
    mark_.focusIn(reason);
    showAsMarked();
}

void InsideFocusMark::focusOut(Qt::FocusReason reason) {
    mark_.focusOut(reason);
    showAsMarked();
}

void InsideFocusMark::keyPressed() {
    if (!mark_.shown()) {
        mark_.keyPressed();
        showAsMarked();
    }
}

void InsideFocusMark::showAsMarked() {
    const bool marked = control_->hasFocus() && mark_.shown();
    if (marked == isVisible()) {
        return;
    }
    if (!marked) {
        hide();
        return;
    }
    colour_ = FocusMark::colourFor(*control_, control_->rect(), line_);
    setGeometry(control_->rect());
    raise();
    show();
}

// Follows the control's size, and stays above the children it makes later.
bool InsideFocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_ && isVisible()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(control_->rect());
        } else if (event->type() == QEvent::ChildAdded) {
            raise();
        }
    }
    return QFocusFrame::eventFilter(watched, event);
}

void InsideFocusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FocusMark::paint(painter, rect(), colour_, line_);
}

OutsideFocusMark::OutsideFocusMark(QWidget* parent) : QFocusFrame(parent) {}

void OutsideFocusMark::mark(QWidget* control) {
    if (control && control != widget()) {
        colour_ = FocusMark::colourFor(*control, control->rect().adjusted(-2, -2, 2, 2),
                                       FocusMark::Line::Dashed);
    }
    setWidget(control);
}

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
    FocusMark::paint(painter, around, colour_);
}

void watchInputOrigin() {
    inputOrigin();
}

Qt::FocusReason focusReasonOfLastInput() {
    const InputOrigin* origin = inputOrigin();
    return origin ? origin->last : Qt::OtherFocusReason;
}

}  // namespace skelmora
