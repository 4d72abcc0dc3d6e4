// SPDX-License-Identifier: GPL-3.0-or-later
// The reading panel over the clouds and the Positions menu's descriptions.
#include "core/built_in_text.h"
#include "core/rune_catalogue.h"
#include "ui/main/rune_main.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/desktop/focus_mark.h"

namespace skelmora {

void RuneMain::ShowPositionReading(PositionId id) {
    const SpreadPosition& position = SpreadCatalogue::position(id);
    PictureBox* image = positionImage(id);
    readingShown_ = id;
    readingToldBy_ = id;
    // A slot without a rune leaves the picture and the texts as they were; the panel still shows.
    if (const auto rune = RuneCatalogue::byNumber(slots_[position.slot])) {
        placeRune(id, rune->number);
        label(Control::lblRuneName)->setText(toQString(rune->name));
        label(Control::lblMeaning)->setText(toQString(rune->meaning));
        label(Control::lblInterp)->setText(interpretation(rune->number));
    }
    image->show();
    picture(Control::imgIntrp)->copyPictureFrom(*image);
    picture(Control::imgIntrp)->show();
    picture(Control::imgReadBak)->show();
    label(Control::lblInterp)->show();
    label(Control::lblRuneName)->show();
    label(Control::lblMeaning)->show();
    // Odins Rune's reading neither recolours labels nor closes a help panel.
    if (id != PositionId::OdinsRune) {
        DoStoreColors();
    }
}

void RuneMain::rereadPositions(const std::vector<PositionId>& positions) {
    if (positions.empty()) {
        return;
    }
    std::optional<RuneEntry> lastRead;
    bool recolours = false;
    for (PositionId id : positions) {
        const SpreadPosition& position = SpreadCatalogue::position(id);
        if (const auto rune = RuneCatalogue::byNumber(slots_[position.slot])) {
            placeRune(id, rune->number);
            lastRead = rune;
        }
        positionImage(id)->show();
        recolours = recolours || id != PositionId::OdinsRune;
    }
    hideReadingPanel();
    picture(Control::imgIntrp)->copyPictureFrom(*positionImage(positions.back()));
    if (lastRead) {
        label(Control::lblRuneName)->setText(toQString(lastRead->name));
        label(Control::lblMeaning)->setText(toQString(lastRead->meaning));
        label(Control::lblInterp)->setText(interpretation(lastRead->number));
    }
    if (recolours) {
        for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
            setLabelColour(position.id, false);
        }
        DoClearHelp();
    }
}

void RuneMain::pointerOverPosition(PositionId id) {
    ShowPositionReading(id);
    if (id == PositionId::OdinsRune) {
        DoClearHelp();
        return;
    }
    setLabelColour(id, true);
}

void RuneMain::pointerOverInterpretation() {
    hideReadingPanel();
}

void RuneMain::DoClearInterp() {
    hideReadingPanel();
}

void RuneMain::hideReadingPanel() {
    readingShown_.reset();
    if (focusWidget() == label(Control::lblInterp)) {
        giveFocusBack(focusReasonOfLastInput());
    }
    picture(Control::imgReadBak)->hide();
    picture(Control::imgIntrp)->hide();
    label(Control::lblRuneName)->hide();
    label(Control::lblMeaning)->hide();
    label(Control::lblInterp)->hide();
}

void RuneMain::DoStoreColors() {
    storeColours(ReadingLines::WithMeaning);
}

// Every spread's labels in their own colours, whichever spread is current, and no help panel.
void RuneMain::restoreBaseColours() {
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        setLabelColour(position.id, false);
    }
    DoClearHelp();
}

// A description has no meaning's line: shown only to be hidden again, it would be painted for
// nothing once the paint after it is done.
void RuneMain::storeColours(ReadingLines lines) {
    restoreBaseColours();
    picture(Control::imgReadBak)->show();
    label(Control::lblRuneName)->show();
    label(Control::lblMeaning)->setVisible(lines == ReadingLines::WithMeaning);
    label(Control::lblInterp)->show();
}

// Works before any cast: it reads no slot and leaves the board alone.
void RuneMain::ShowPositionDescription(PositionId id) {
    readingShown_.reset();
    storeColours(ReadingLines::WithoutMeaning);
    setLabelColour(id, true);
    label(Control::lblRuneName)->setText(toQString(SpreadCatalogue::position(id).name));
    picture(Control::imgIntrp)->hide();
    label(Control::lblInterp)->setText(descriptions_.at(static_cast<std::size_t>(id)));
}

}  // namespace skelmora
