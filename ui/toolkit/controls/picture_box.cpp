// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/controls/picture_box.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/desktop/accessibility.h"

namespace skelmora {
namespace {

bool isPictureCaption(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label && qobject_cast<const PictureBox*>(label->buddy());
}

// Read as part of the control: a picture's caption, and a focus mark, which Qt's own widgets
// leave out too.
bool isPartOfAnother(const QWidget* widget) {
    return isPictureCaption(widget) || qobject_cast<const QFocusFrame*>(widget);
}

class ClientAreaAccessible final : public QAccessibleWidget {
public:
    explicit ClientAreaAccessible(ClientArea* area)
        : QAccessibleWidget(area, QAccessible::Client), area_(area) {}

    int childCount() const override { return static_cast<int>(readingOrder().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> order = readingOrder();
        return index >= 0 && index < order.size()
                   ? QAccessible::queryAccessibleInterface(order[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) {
            return -1;
        }
        return static_cast<int>(readingOrder().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> readingOrder() const {
        QList<QWidget*> order = area_->readingOrder();
        order.removeIf(isPartOfAnother);
        return order;
    }

    ClientArea* area_;
};

}  // namespace

// A picture is an image; a client area lists its controls in the order Tab visits them.
PictureBox::PictureBox(PictureFit fit, QWidget* parent) : QWidget(parent), fit_(fit) {
    static const bool installed = [] {
        installAccessibleInterface("skelmora::PictureBox",
                                   [](QWidget* widget) -> QAccessibleInterface* {
                                       return new QAccessibleWidget(widget, QAccessible::Graphic);
                                   });
        installAccessibleInterface(
            "skelmora::ClientArea", [](QWidget* widget) -> QAccessibleInterface* {
                return new ClientAreaAccessible(static_cast<ClientArea*>(widget));
            });
        return true;
    }();
    Q_UNUSED(installed);
    setMouseTracking(true);
}

// The same picture again changes nothing on screen, as a stone read again keeps its rune.
void PictureBox::setPicture(const QPixmap& picture) {
    if (!picture.isNull() && picture.cacheKey() == picture_.cacheKey()) {
        return;
    }
    picture_ = picture;
    updateOpaqueness();
    update();
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateOpaqueness();
}

// A picture without transparency that covers the whole box hides whatever lies behind it, so
// Qt need not paint the window under it first: a stone or the clouds are then drawn once, not
// over the sky drawn there for nothing.
void PictureBox::updateOpaqueness() {
    const QSizeF natural = picture_.deviceIndependentSize();
    const bool covers =
        fit_ == PictureFit::Stretch || (natural.width() >= width() && natural.height() >= height());
    const bool opaque = !picture_.isNull() && !picture_.hasAlphaChannel() && covers;
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque) {
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }
}

// A stone is drawn smaller than its picture, smoothly, at every paint of it: drawn so once into a
// picture of the box's size, it is then copied, which gives the same pixels at a fraction of the
// cost. Only where the copy is pixel for pixel: a picture without transparency, on a screen of a
// whole number of pixels a point. None where there is nothing to scale.
const QPixmap& PictureBox::stretchedPicture() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (picture_.hasAlphaChannel() || ratio != std::round(ratio) || pixels == picture_.size()) {
        stretched_ = QPixmap();
        return stretched_;
    }
    if (stretched_.isNull() || stretched_.size() != pixels ||
        stretched_.devicePixelRatio() != ratio || stretchedFrom_ != picture_.cacheKey()) {
        stretched_ = QPixmap(pixels);
        stretched_.setDevicePixelRatio(ratio);
        QPainter painter(&stretched_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture_);
        stretchedFrom_ = picture_.cacheKey();
    }
    return stretched_;
}

void PictureBox::setBackgroundColour(Rgb colour) {
    background_ = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(colour));
    setPalette(palette);
    setAutoFillBackground(true);
}

// The mark is dashed round a stone, over the dark ground at its edge.
void PictureBox::setTakesKeyboardFocus(bool takes) {
    setFocusPolicy(takes ? Qt::TabFocus : Qt::NoFocus);
    if (takes && !InsideFocusMark::of(this)) {
        new InsideFocusMark(this, FocusMark::Line::Dashed);
    }
}

bool PictureBox::showsFocusMark() const {
    const InsideFocusMark* mark = InsideFocusMark::of(this);
    return hasFocus() && mark && mark->shown();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull()) {
        // A natural-size picture is scaled too where its pixel ratio is not the screen's, as a
        // twice-size picture on a screen of ratio 1.5 is.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (fit_ == PictureFit::Stretch) {
            if (const QPixmap& stretched = stretchedPicture(); !stretched.isNull()) {
                painter.drawPixmap(0, 0, stretched);
            } else {
                painter.drawPixmap(rect(), picture_);
            }
        } else {
            painter.drawPixmap(0, 0, picture_);
        }
    }
}

// Only the keyboard's Tab and Shift+Tab count: focus coming back with the window's activation
// must not act again.
void PictureBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        Q_EMIT focused();
    }
    Q_EMIT focusArrived(event->reason());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT pointerMoved();
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
    event->accept();
}

// Qt moves the focus on from a control that is being hidden or disabled as if Tab had been
// pressed. That is no move of the user's: the next control takes the focus as given by the
// program, so it neither acts as one reached by Tab nor shows a keyboard user's mark.
bool ClientArea::focusNextPrevChild(bool next) {
    QWidget* focus = window()->focusWidget();
    if (!focus || !isAncestorOf(focus) || (focus->isVisible() && focus->isEnabled())) {
        return PictureBox::focusNextPrevChild(next);
    }
    for (QWidget* candidate = focus->nextInFocusChain(); candidate != focus;
         candidate = candidate->nextInFocusChain()) {
        if (candidate->window() == window() && candidate->isVisible() && candidate->isEnabled() &&
            (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    focus->clearFocus();
    return true;
}

void ClientArea::setReadingOrder(const QList<QWidget*>& controls) {
    readingOrder_.clear();
    for (QWidget* control : controls) {
        readingOrder_ << control;
    }
}

// Children are kept back to front, the order they are painted in.
QList<QWidget*> ClientArea::readingOrder() const {
    QList<QWidget*> order;
    for (const QPointer<QWidget>& control : readingOrder_) {
        if (control && control->parentWidget() == this) {
            order << control.data();
        }
    }
    const QObjectList& children = this->children();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        auto* control = qobject_cast<QWidget*>(*child);
        if (control && !control->isWindow() && !qobject_cast<QFocusFrame*>(control) &&
            !order.contains(control)) {
            order << control;
        }
    }
    return order;
}

}  // namespace skelmora
