// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/controls/text_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace skelmora {

// The mark goes round the whole box, over its frame, the text area and the scroll bar.
TextBox::TextBox(QWidget* parent)
    : QPlainTextEdit(parent), mark_(new InsideFocusMark(this, FocusMark::Line::Dashed)) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setCursorWidth(0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A narrow margin leaves room for a full line of the built-in texts.
    document()->setDocumentMargin(2);
    connect(this, &QPlainTextEdit::cursorPositionChanged, viewport(),
            qOverload<>(&QWidget::update));
}

// The visual line the text cursor is on, the width of the text area, with a pixel of room above
// and below the frame's two.
QRect TextBox::currentLineFrame() const {
    if (!showsFocusMark()) {
        return {};
    }
    const QRect caret = cursorRect();
    return QRect(0, caret.top() - 1, viewport()->width(), caret.height() + 2);
}

void TextBox::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    const QRect frame = currentLineFrame();
    if (frame.isEmpty()) {
        return;
    }
    QPainter painter(viewport());
    FocusMark::paint(painter, frame, {mark_->colour(), {}, FocusMark::Line::Solid},
                     FocusMark::Side::Inner);
}

// The mark has taken the focus's news by now: the focus and the keys pass by it first.
void TextBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    viewport()->update();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    viewport()->update();
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    QPlainTextEdit::keyPressEvent(event);
    viewport()->update();
}

void TextBox::setText(const QString& text) {
    text_ = text;
    setPlainText(text);
}

}  // namespace skelmora
