// SPDX-License-Identifier: GPL-3.0-or-later
// The board: choosing a spread, casting and laying the runes out, and the Positions menu.
#include <QAction>
#include <QPushButton>

#include "core/built_in_text.h"
#include "core/cast_engine.h"
#include "ui/main/rune_main.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/text_box.h"
#include "ui/toolkit/desktop/accessibility.h"
#include "ui/toolkit/desktop/announcement.h"
#include "ui/toolkit/desktop/focus_mark.h"

namespace skelmora {

void RuneMain::DoPickRunes() {
    slots_ = CastEngine::castRunes(services_.random);
}

void RuneMain::DoResetR() {
    slots_ = CastSlots{};
}

void RuneMain::DoClearRunes() {
    // Everything but "Cast Runes" is about to be hidden: the focus goes there first, rather than
    // back to a stone that goes too or on from one control to the next as each is hidden. It
    // shows a mark there when the user's last act was a key.
    if (QWidget* focus = focusWidget();
        focus && focus != castButton() && centralWidget()->isAncestorOf(focus)) {
        castButton()->setFocus(focusReasonOfLastInput());
    }
    focusBeforeReading_.clear();
    setDescriptionForScreenReaders(castButton(), {});
    announcement_->say({});
    positionImage(PositionId::OdinsRune)->hide();
    hideReadingPanel();
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        if (position.isNamed()) {
            positionImage(position.id)->hide();
            positionLabel(position.id)->hide();
        }
    }
    DoClearHelp();
}

void RuneMain::DoCastRunes() {
    hideReadingPanel();
    const std::optional<SpreadKind> spread = CurrentSpread();
    if (!spread) {
        return;
    }
    const auto positions = SpreadCatalogue::positions(*spread);
    std::vector<RuneNumber> runes;
    for (const SpreadPosition& position : positions) {
        runes.push_back(slots_[position.slot]);
    }
    decodeRunePictures(runes);
    for (const SpreadPosition& position : positions) {
        // A slot that holds no rune keeps the picture the image had; it is shown all the same.
        placeRune(position.id, slots_[position.slot]);
    }
    for (const SpreadPosition& position : positions) {
        positionImage(position.id)->show();
    }
    for (const SpreadPosition& position : positions) {
        if (CaptionLabel* label = positionLabel(position.id)) {
            label->show();
        }
    }
    describeBoard();
}

void RuneMain::DoRestoreCol() {
    const std::optional<SpreadKind> spread = CurrentSpread();
    if (!spread || *spread == SpreadKind::OdinsRune) {
        DoClearHelp();
        return;
    }
    for (const SpreadPosition& position : SpreadCatalogue::positions(*spread)) {
        setLabelColour(position.id, false);
    }
}

void RuneMain::DoFixPositions() {
    if (const std::optional<SpreadKind> spread = CurrentSpread()) {
        showPositionsItemsOf(*spread);
    }
}

void RuneMain::DoClearHelp() {
    if (isHelpBox(focusWidget())) {
        giveFocusBack(focusReasonOfLastInput());
    }
    for (TextBox* box : helpBoxes_) {
        box->hide();
    }
}

void RuneMain::ChooseSpread(SpreadKind spread) {
    // The caption takes the identifier, never the menu item's own text.
    setWindowTitle(toQString(SpreadCatalogue::spread(spread).identifier));
    showPositionsItemsOf(spread);
    DoClearRunes();
    DoResetR();
}

// Odins Rune hides the whole menu and leaves its items as they are.
void RuneMain::showPositionsItemsOf(SpreadKind spread) {
    if (spread == SpreadKind::OdinsRune) {
        menuItem(Menu::mnuPositions)->setVisible(false);
        return;
    }
    menuItem(Menu::mnuPositions)->setVisible(true);
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        if (QAction* item = positionItem(position.id)) {
            item->setVisible(position.spread == spread);
        }
    }
}

}  // namespace skelmora
