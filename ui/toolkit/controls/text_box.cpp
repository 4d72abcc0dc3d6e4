// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/controls/text_box.h"

#include <QFocusEvent>
#include <QPainter>

namespace skelmora {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setCursorWidth(0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A narrow margin leaves room for a full line of the built-in texts.
    document()->setDocumentMargin(2);
}

void TextBox::setText(const QString& text) {
    text_ = text;
    setPlainText(text);
}

// The mark goes round the whole box, scroll bar included, over its frame; the text area is the
// scroll area's viewport, which paints itself apart.
bool TextBox::event(QEvent* event) {
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint && showsFocusMark()) {
        QPainter painter(this);
        FocusMark::paint(painter, *this, rect());
    }
    return handled;
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    focusMark_.focusIn(event->reason());
    update();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    focusMark_.focusOut(event->reason());
    update();
}

}  // namespace skelmora
