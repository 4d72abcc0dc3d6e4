// Moves the layout by half of every change of the window's size, so that the reading area, Odins
// Rune and the help panels stay centred while the multi-rune boards and the button keep their
// distance from the left edge.
#include <QPushButton>

#include "ui/main/rune_main.h"
#include "ui/toolkit/caption_label.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/text_box.h"
#include "ui/toolkit/twips.h"

namespace skelmora {

void RuneMain::DoSize() {
    const QSize size = outerSizeInTwips();
    const double dx = (size.width() - oldwidth_) / 2.0;
    const double dy = (size.height() - oldheight_) / 2.0;

    placer_.moveBy(castButton(), 0, dy);
    for (Control both : {Control::imgReadBak, Control::imgIntrp, Control::lblInterp,
                         Control::lblRuneName, Control::lblMeaning}) {
        placer_.moveBy(control(both), dx, dy);
    }
    placer_.moveBy(positionImage(PositionId::OdinsRune), dx, dy);
    // Hidden controls move too, so a board shown later stands at its shifted place.
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        if (position.id != PositionId::OdinsRune) {
            placer_.moveBy(positionImage(position.id), 0, dy);
        }
    }
    for (CaptionLabel* label : positionLabels_) {
        if (label) {
            placer_.moveBy(label, 0, dy);
        }
    }
    for (std::size_t panel = 0; panel < rune_main_design::kHelpPanels.size(); ++panel) {
        placer_.moveBy(helpBox(static_cast<int>(panel)), dx, dy);
    }

    oldwidth_ = static_cast<qint32>(roundHalfEven(size.width()));
    oldheight_ = static_cast<qint32>(roundHalfEven(size.height()));
}

}  // namespace skelmora
