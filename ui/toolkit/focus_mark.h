// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QPainter;
class QRect;
class QWidget;

namespace skelmora {

// Whether a control shows that it has the keyboard focus: it does when the focus came by the
// keyboard (Tab, Shift+Tab, or given to it by a key, Qt::ShortcutFocusReason), not when it came
// by the mouse or by the program. A menu or another window that takes the focus for a while
// gives it back as it was.
class FocusMark {
public:
    void focusIn(Qt::FocusReason reason);
    void focusOut(Qt::FocusReason reason);
    bool shown() const { return shown_; }

    // The mark itself: a thin dashed frame in the highlight colour, at the very edge of `area`.
    static void paint(QPainter& painter, const QWidget& control, const QRect& area);

private:
    bool shown_ = false;
};

// The focus reason that says how the user's last action came: Qt::ShortcutFocusReason after a
// key, Qt::MouseFocusReason after a mouse button. A control that takes the focus as the result
// of a menu item is given it with this reason, so that it shows a mark only for a keyboard user.
// Every window the toolkit builds starts the watch, before the user's first input.
Qt::FocusReason focusReasonOfLastInput();
void watchInputOrigin();

}  // namespace skelmora
