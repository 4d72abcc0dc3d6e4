// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace skelmora {

// A window that screen readers know as a dialog, modal while it is shown modally, and that
// Escape closes as its close box does.
class DialogWindow : public QWidget {
    Q_OBJECT

public:
    explicit DialogWindow(QWidget* owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace skelmora
