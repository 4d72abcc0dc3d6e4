// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/text_box.h"

namespace skelmora {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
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
