// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace skelmora {

// Says a short text to screen readers where the keyboard focus stays put: an object they know as
// a notification, shown afresh with each text. It takes no room and draws nothing.
//
// Qt 6.4 also tells them when the focused control's description changes, but it sends the
// control itself in place of the new text, and Orca then says nothing.
class Announcement : public QWidget {
    Q_OBJECT

public:
    explicit Announcement(QWidget* parent);

    // An empty text says nothing.
    void say(const QString& text);
};

}  // namespace skelmora
