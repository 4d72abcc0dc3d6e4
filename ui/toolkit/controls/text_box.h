// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

#include "ui/toolkit/desktop/focus_mark.h"

namespace skelmora {

// A locked multi-line text box: it scrolls vertically, wraps at its width, and its text can be
// selected and copied but not changed. It draws no text caret: the keys move through the text
// and scroll it, and a screen reader follows them line by line, but there is nothing to type. A
// focus that came by the keyboard shows the same mark as the other controls, and a frame round
// the line the keys are on, so that each arrow and page key moves something a sighted keyboard
// user sees; the mouse user's text looks as without the focus.
class TextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent = nullptr);

    // CR LF line ends show as one line break each.
    void setText(const QString& text);
    // The text as set, CR LF line ends included.
    const QString& text() const { return text_; }
    bool showsFocusMark() const { return hasFocus() && mark_->shown(); }
    // Where the frame round the keys' line lies in the text area, empty while none shows.
    QRect currentLineFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString text_;
    InsideFocusMark* mark_;
};

}  // namespace skelmora
