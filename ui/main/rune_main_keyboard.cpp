// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's way into what the Help and Positions menus show, and back out with Escape: the
// text shown takes the focus, so that the keys scroll it and a screen reader reads it.
#include <QPushButton>
#include <algorithm>

#include "ui/main/rune_main.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/text_box.h"
#include "ui/toolkit/desktop/focus_mark.h"

namespace skelmora {

// The text shows a focus mark when the item was chosen with the keyboard.
void RuneMain::helpItemChosen(HelpPanel panel) {
    ShowHelpPanel(panel);
    rememberWhereTheFocusIs();
    helpBox(panel)->setFocus(focusReasonOfLastInput());
}

// The description takes the focus from the Positions menu only, never from Tab.
void RuneMain::positionsItemChosen(PositionId position) {
    ShowPositionDescription(position);
    rememberWhereTheFocusIs();
    label(Control::lblInterp)->takeFocus(focusReasonOfLastInput());
}

// Closes a help panel, else hides the reading as the clouds do. The focus goes back first:
// hiding the control that has it would pass it on to the next one, and a stone would read.
void RuneMain::escapePressed() {
    if (isReadingFocus(focusWidget())) {
        giveFocusBack(Qt::ShortcutFocusReason);
    }
    if (anyHelpPanelShown()) {
        DoClearHelp();
    } else {
        pointerOverClouds();
    }
}

// Moving from one reading to another keeps the place the focus first came from.
void RuneMain::rememberWhereTheFocusIs() {
    if (QWidget* focus = focusWidget(); !isReadingFocus(focus)) {
        focusBeforeReading_ = focus;
    }
}

bool RuneMain::isHelpBox(const QWidget* widget) const {
    return widget && std::ranges::find(helpBoxes_, widget) != helpBoxes_.end();
}

bool RuneMain::isReadingFocus(const QWidget* widget) const {
    return widget && (widget == label(Control::lblInterp) || isHelpBox(widget));
}

// To the control the focus came from, if it still takes it, else to "Cast Runes".
void RuneMain::giveFocusBack(Qt::FocusReason reason) {
    QWidget* back = focusBeforeReading_;
    if (!back || !back->isVisible() || !back->isEnabled() || isReadingFocus(back)) {
        back = castButton();
    }
    back->setFocus(reason);
}

}  // namespace skelmora
