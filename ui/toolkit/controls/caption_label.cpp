// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/controls/caption_label.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextDocument>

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
    // Qt fills a focusable label's document with a new text, sets its wrapping, its margin and
    // its width one after the other, and the document lays the whole text out again at each of
    // them. Without a page it lays nothing out, until the paint gives it the label's width.
    if (text != this->text()) {
        if (QTextDocument* document = focusDocument()) {
            document->setPageSize(QSizeF(0, 0));
        }
    }
    QLabel::setText(text);
    if (growsDownward_) {
        fitHeight();
    }
}

// Made by Qt when the label first takes the focus, and kept while it stays focusable.
QTextDocument* CaptionLabel::focusDocument() const {
    return focusPolicy() != Qt::NoFocus ? findChild<QTextDocument*>() : nullptr;
}

// A document laid out in the paint asks, through its text control, for the label to be painted
// again, every line of it, after the paint is done; this paint has painted them.
void CaptionLabel::paintEvent(QPaintEvent* event) {
    QTextDocument* document = focusDocument();
    const QSignalBlocker painted(document ? document->parent() : nullptr);
    QLabel::paintEvent(event);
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
