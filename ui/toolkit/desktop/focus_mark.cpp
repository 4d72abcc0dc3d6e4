// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/desktop/focus_mark.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <algorithm>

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

bool movesTheFocus(const QEvent* event) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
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
                // Tab and Shift+Tab take the focus away; the next control shows its mark.
                if (auto* control = qobject_cast<QWidget*>(watched);
                    control && control->hasFocus() && !movesTheFocus(event)) {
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

void FocusMark::paint(QPainter& painter, const QRect& area, const Look& look, Side side) {
    constexpr int kWidth = 2;
    if (look.edging.isValid()) {
        const QRect edge = side == Side::Inner ? area.adjusted(kWidth, kWidth, -kWidth, -kWidth)
                                               : area.adjusted(-1, -1, 1, 1);
        // Filled, not stroked, so that it covers whole pixels at every pixel ratio.
        painter.fillRect(edge.left(), edge.top(), edge.width(), 1, look.edging);
        painter.fillRect(edge.left(), edge.bottom(), edge.width(), 1, look.edging);
        painter.fillRect(edge.left(), edge.top(), 1, edge.height(), look.edging);
        painter.fillRect(edge.right(), edge.top(), 1, edge.height(), look.edging);
    }
    if (look.line == Line::Solid) {
        painter.fillRect(area.left(), area.top(), area.width(), kWidth, look.colour);
        painter.fillRect(area.left(), area.bottom() - kWidth + 1, area.width(), kWidth,
                         look.colour);
        painter.fillRect(area.left(), area.top(), kWidth, area.height(), look.colour);
        painter.fillRect(area.right() - kWidth + 1, area.top(), kWidth, area.height(), look.colour);
        return;
    }
    painter.save();
    painter.setPen(QPen(look.colour, kWidth, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
    painter.restore();
}

namespace {

double lowestContrast(const QColor& colour, const QList<QColor>& next) {
    double lowest = 21;
    for (const QColor& each : next) {
        lowest = std::min(lowest, contrastRatio(colour, each));
    }
    return lowest;
}

}  // namespace

// The pixels next to the mark are those just outside the band and just inside its two pixels;
// between a dashed mark's dashes, those of the band itself.
FocusMark::Look FocusMark::lookFor(const QWidget& control, const QRect& band, Line line,
                                   Side edgingSide) {
    const QColor highlight = control.palette().color(QPalette::Highlight);
    QWidget* window = control.window();
    const QRect around(control.mapTo(window, band.topLeft()) - QPoint(1, 1),
                       band.size() + QSize(2, 2));
    // Only the ring along the edge the mark runs on: a window draws every control under a part
    // of it for its picture, the more the larger the part.
    constexpr int kRing = 4;
    const qreal ratio = window->devicePixelRatioF();
    QImage shown((QSizeF(around.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(ratio);
    shown.fill(Qt::transparent);
    const QRegion ring = QRegion(around) - QRegion(around.adjusted(kRing, kRing, -kRing, -kRing));
    // Off screen: named on the window while it lasts, so that whoever counts the window's paints
    // (its tests) can tell these from those that reach the screen.
    window->setProperty(kSamplingProperty, true);
    window->render(&shown, QPoint(), ring, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    window->setProperty(kSamplingProperty, QVariant());
    if (shown.isNull()) {
        return {highlight, {}, line};
    }
    // In device pixels: one just outside the band, the band's two, one just inside.
    const int pixel = qRound(shown.devicePixelRatio());
    const QRect whole(QPoint(0, 0), shown.size());
    const QRect covered = whole.adjusted(pixel, pixel, -pixel, -pixel);
    const QRect under = covered.adjusted(2 * pixel, 2 * pixel, -2 * pixel, -2 * pixel);
    const QRect inner = under.adjusted(pixel, pixel, -pixel, -pixel);
    QSet<QRgb> seenOutside;
    QSet<QRgb> seenInside;
    QSet<QRgb> seenUnder;
    QList<QColor> outside;
    QList<QColor> inside;
    QList<QColor> gaps;
    const auto note = [](QRgb colour, QSet<QRgb>& seen, QList<QColor>& list) {
        if (!seen.contains(colour)) {
            seen.insert(colour);
            list << QColor(colour);
        }
    };
    for (int y = 0; y < shown.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if (inner.contains(x, y)) {
                x = inner.right();
                continue;
            }
            const QRgb colour = row[x] | 0xff000000u;
            if (!covered.contains(x, y)) {
                note(colour, seenOutside, outside);
            } else if (!under.contains(x, y)) {
                note(colour, seenUnder, gaps);
            } else if (!inner.contains(x, y)) {
                note(colour, seenInside, inside);
            }
        }
    }
    QList<QColor> next = outside + inside;
    if (line == Line::Dashed) {
        next << gaps;
    }
    const QColor plain = readableColour(highlight, next, kMarkColourContrast);
    if (lowestContrast(plain, next) >= kMarkColourContrast) {
        return {plain, {}, line};
    }
    const QList<QColor>& away = edgingSide == Side::Inner ? outside : inside;
    const QColor edged = readableColour(highlight, away, kMarkColourContrast);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return {edged, contrastRatio(edged, black) > contrastRatio(edged, white) ? black : white,
            Line::Solid};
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
    look_ = FocusMark::lookFor(*control_, control_->rect(), line_, FocusMark::Side::Inner);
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
    FocusMark::paint(painter, rect(), look_, FocusMark::Side::Inner);
}

OutsideFocusMark::OutsideFocusMark(QWidget* parent) : QFocusFrame(parent) {
    hide();
}

void OutsideFocusMark::mark(QWidget* control) {
    if (control_) {
        control_->removeEventFilter(this);
    }
    control_ = control;
    if (!control) {
        hide();
        return;
    }
    hide();
    look_ = FocusMark::lookFor(*control, control->rect().adjusted(-3, -3, 3, 3),
                               FocusMark::Line::Dashed, FocusMark::Side::Inner);
    control->installEventFilter(this);
    place();
}

// Three pixels round the control: the mark's two and, next to the control, its edging's one,
// since a text's glyphs at the control's edge blend into the clouds in every shade between.
void OutsideFocusMark::place() {
    if (!control_ || !control_->isVisible()) {
        hide();
        return;
    }
    setGeometry(control_->geometry().adjusted(-3, -3, 3, 3));
    raise();
    show();
}

bool OutsideFocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                place();
                break;
            default:
                break;
        }
    }
    return QFocusFrame::eventFilter(watched, event);
}

void OutsideFocusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FocusMark::paint(painter, rect(), look_, FocusMark::Side::Inner);
}

void watchInputOrigin() {
    inputOrigin();
}

Qt::FocusReason focusReasonOfLastInput() {
    const InputOrigin* origin = inputOrigin();
    return origin ? origin->last : Qt::OtherFocusReason;
}

}  // namespace skelmora
