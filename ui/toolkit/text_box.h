// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

namespace skelmora {

// A locked multi-line text box: it scrolls vertically, wraps at its width, and its text can be
// selected and copied but not changed.
class TextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent = nullptr);

    // CR LF line ends show as one line break each.
    void setText(const QString& text);
    // The text as set, CR LF line ends included.
    const QString& text() const { return text_; }

private:
    QString text_;
};

}  // namespace skelmora
