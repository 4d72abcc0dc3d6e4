// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/controls/caption_label.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include "ui/toolkit/controls/fonts.h"

namespace skelmora {

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
    setTextColour(kBlack);
}

// The mark lives beside the label, in its parent.
CaptionLabel::~CaptionLabel() {
    delete outsideMark_;
}

void CaptionLabel::setText(const QString& text) {
    QLabel::setText(text);
    if (growsDownward_) {
        fitHeight();
    }
    layOutTextNow();
}

// The document of a focusable label is laid out when it is next needed: left to the paint, the
// layout asks for the label to be painted once more, every line of it, after the paint is done.
// Asked for the text's height, the label lays it out now, and is painted once.
void CaptionLabel::layOutTextNow() {
    if (focusPolicy() != Qt::NoFocus) {
        heightForWidth(width());
    }
}

void CaptionLabel::setTextColour(Rgb colour) {
    colour_ = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, toQColor(colour));
    setPalette(palette);
}

TextAlign CaptionLabel::textAlign() const {
    return alignment() & Qt::AlignHCenter ? TextAlign::Centre : TextAlign::Left;
}

void CaptionLabel::setGrowsDownward(bool grows) {
    growsDownward_ = grows;
    if (grows) {
        fitHeight();
    }
}

void CaptionLabel::fitHeight() {
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, width(), 1 << 20), flags, text());
    resize(width(), needed.height());
}

void CaptionLabel::takeFocus(Qt::FocusReason reason) {
    setFocusPolicy(Qt::ClickFocus);
    setFocus(reason);
}

void CaptionLabel::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    layOutTextNow();
    focusMark_.focusIn(event->reason());
    showFocusMark();
}

// A menu or another window that takes the focus for a while gives it back.
void CaptionLabel::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    focusMark_.focusOut(event->reason());
    showFocusMark();
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        setFocusPolicy(Qt::NoFocus);
    }
}

void CaptionLabel::showFocusMark() {
    if (!showsFocusMark()) {
        if (outsideMark_) {
            outsideMark_->mark(nullptr);
        }
        return;
    }
    if (!outsideMark_) {
        outsideMark_ = new OutsideFocusMark(parentWidget());
    }
    outsideMark_->mark(this);
}

void CaptionLabel::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT pointerMoved();
    event->accept();
}

}  // namespace skelmora
