// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace skelmora {

// A window that screen readers know as a dialog, modal while it is shown modally, and that
// Escape closes as its close box does. Closing it makes its owner the active window again, with
// the focus where it was, whatever the window manager does.
// Makes `window` the active window again, with the focus where it was, once the events now
// pending are handled: after a dialog or a message box of its has closed, whatever the window
// manager does. Some hand the activation back to the window that had it, some to none at all.
void activateAgain(QWidget& window);

class DialogWindow : public QWidget {
    Q_OBJECT

public:
    explicit DialogWindow(QWidget* owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

}  // namespace skelmora
