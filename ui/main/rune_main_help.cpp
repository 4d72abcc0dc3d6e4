// SPDX-License-Identifier: GPL-3.0-or-later
// The help panels that open over the clouds.
#include "ui/main/rune_main.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/text_box.h"

namespace skelmora {

// The reading under the panel is left as it is, and the box keeps its scroll position.
void RuneMain::ShowHelpPanel(HelpPanel panel) {
    DoClearHelp();
    if (picture(Control::imgReadBak)->isHidden()) {
        picture(Control::imgReadBak)->show();
    }
    helpBox(panel)->show();
}

bool RuneMain::anyHelpPanelShown() const {
    return std::ranges::any_of(helpBoxes_, [](const TextBox* box) { return !box->isHidden(); });
}

// The band of cloud around an open help panel does nothing.
void RuneMain::pointerOverClouds() {
    if (!anyHelpPanelShown()) {
        hideReadingPanel();
    }
}

}  // namespace skelmora
