// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace skelmora {

// Says a short text to screen readers where the keyboard focus stays put: an object they know as
// a notification, which comes into their view with each text. It never shows on the screen.
//
// Qt 6.4 also tells them when the focused control's description changes, but it sends the
// control itself in place of the new text, and Orca then says nothing.
class Announcement : public QWidget {
    Q_OBJECT

public:
    explicit Announcement(QWidget* parent);

    // An empty text takes the last one back.
    void say(const QString& text);
    // The last text said and not taken back, which screen readers find on the object.
    const QString& said() const { return said_; }

private:
    QString said_;
};

}  // namespace skelmora
