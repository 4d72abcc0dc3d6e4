// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

#include "ui/toolkit/desktop/focus_mark.h"

namespace skelmora {

// A push button that Return and Enter press as Space does, while it has the focus. A focus that
// came by the keyboard shows the program's solid focus mark round the whole button, in place of
// the style's own thin line; a click gives the focus without a mark.
class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

    bool showsFocusMark() const { return hasFocus() && mark_->shown(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    InsideFocusMark* mark_;
};

}  // namespace skelmora
