// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/text_box.h"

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
}

void TextBox::setText(const QString& text) {
    text_ = text;
    setPlainText(text);
}

}  // namespace skelmora
