// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace skelmora {

// A message's text as a message box shows it: its own lines, each wrapped at words into lines no
// wider than a person reads with ease (60 average characters), and a word longer than a line, a
// long file name say, broken anywhere. It is as wide as its widest line, but never narrower than
// the least width it is given nor wider than the most. Its text is the message's, unchanged, so a
// screen reader reads it whole.
class MessageLabel final : public QLabel {
    Q_OBJECT

public:
    explicit MessageLabel(const QString& text, QWidget* parent = nullptr);

    void setWidthBounds(int least, int most);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int preferredTextWidth() const;

    int least_ = 0;
    int most_ = QWIDGETSIZE_MAX;
};

}  // namespace skelmora
