// The help panels that open over the clouds.
#include "ui/main/rune_main.h"
#include "ui/toolkit/caption_label.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/text_box.h"

namespace skelmora {

// The reading under the panel is left as it is, and the box keeps its scroll position.
void RuneMain::ShowHelpPanel(int panel) {
    DoClearHelp();
    if (picture(Control::imgReadBak)->isHidden()) {
        picture(Control::imgReadBak)->show();
    }
    helpBox(panel)->show();
}

bool RuneMain::anyHelpPanelShown() const {
    for (std::size_t panel = 0; panel < rune_main_design::kHelpPanels.size(); ++panel) {
        if (!helpBox(static_cast<int>(panel))->isHidden()) {
            return true;
        }
    }
    return false;
}

// The band of cloud around an open help panel does nothing.
void RuneMain::pointerOverClouds() {
    if (!anyHelpPanelShown()) {
        hideReadingPanel();
    }
}

}  // namespace skelmora
