// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/viewer/information.h"

#include <QAction>
#include <QCloseEvent>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "core/built_in_text.h"
#include "ui/main/rune_main.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/sorted_combo_box.h"
#include "ui/toolkit/desktop/accessibility.h"
#include "ui/toolkit/desktop/announcement.h"
#include "ui/toolkit/desktop/contrast.h"
#include "ui/toolkit/forms/twips.h"

namespace skelmora {

namespace design = information_design;
using MainControl = RuneMain::Control;

namespace {

// Closing reads a spread's positions again in the order of their reading operations' design
// names (DoRcChal, DoRcFound, DoRcFuture, ...), not the Positions menu's; the reading panel keeps
// the texts of the last one read.
std::vector<PositionId> rereadOrder(SpreadKind spread) {
    std::vector<PositionId> order;
    for (const SpreadPosition& position : SpreadCatalogue::positions(spread)) {
        order.push_back(position.id);
    }
    std::ranges::sort(order, {},
                      [](PositionId id) { return SpreadCatalogue::position(id).reading; });
    return order;
}

}  // namespace

Information::Information(RuneMain& main) : DialogWindow(&main), main_(main) {
    setObjectName(QStringLiteral("Information"));
    controls_ = buildForm(*this, design::kWindow, design::kControls, placer_);
    fillList();
    label1()->setBuddy(combo1());  // the list's name for a screen reader, which its text is not
    connect(combo1(), &QComboBox::activated, this, &Information::comboClicked);

    if (main_.isMaximized()) {
        // Placed by its client area, as the designed place is.
        const QPoint corner(twipsToPixels(design::kPlaceOverMaximized.left),
                            twipsToPixels(design::kPlaceOverMaximized.top));
        setGeometry(QRect(corner, size()));
    }
    main_.castButton()->setEnabled(false);
    DoRememberRunes();
}

void Information::fillList() {
    SortedComboBox* combo = combo1();
    QStringList entries;
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        entries << toQString(rune.viewerEntry);
    }
    combo->addSortedItems(entries);
    // Filling an empty list selects its first entry; the viewer opens with none selected.
    combo->setCurrentIndex(-1);
    combo->setEditText(
        toQString(design::kControls.at(static_cast<std::size_t>(Control::Combo1)).look.caption));
    // The button face stands behind the text, as on the list's arrow button. The dark blue reads
    // on a light face; on a dark one it lightens as far as it must.
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    combo->setPalette(palette);
    const QColor blue =
        toQColor(*design::kControls.at(static_cast<std::size_t>(Control::Combo1)).look.foreground);
    setReadableColour(combo, QPalette::Text, blue, QPalette::Base);
    setReadableColour(combo, QPalette::ButtonText, blue, QPalette::Button);
}

CaptionLabel* Information::label1() const {
    return controls_.get<CaptionLabel>(Control::Label1);
}

SortedComboBox* Information::combo1() const {
    return controls_.get<SortedComboBox>(Control::Combo1);
}

std::optional<RuneEntry> Information::runeInTextField() const {
    const std::optional<RuneNumber> number = RuneCatalogue::byViewerEntry(combo1()->currentText());
    return number ? RuneCatalogue::byNumber(*number) : std::nullopt;
}

void Information::DoRememberRunes() {
    rune_ = main_.castSlots();
    main_.menuItem(RuneMain::Menu::mnuSpread)->setEnabled(false);
}

// Raised by the list for the mouse and for the Up and Down keys, never for typing. The list keeps
// the focus and tells the reading the main window shows.
void Information::comboClicked() {
    const std::optional<RuneEntry> rune = runeInTextField();
    if (!rune) {
        return;
    }
    main_.placeRune(PositionId::OdinsRune, rune->number);
    DoViewInit();
    GetViewRune();
    setDescriptionForScreenReaders(combo1(), main_.spokenReading(rune->number));
    // Said by the main window, whose panel shows the reading: a notification of the viewer's own
    // had screen readers name the viewer again before every reading, as if it had just opened.
    main_.announce(combo1()->accessibleDescription());
}

void Information::DoInterpInit() {
    if (const std::optional<RuneEntry> rune = runeInTextField()) {
        main_.label(MainControl::lblInterp)->setText(main_.interpretation(rune->number));
        main_.label(MainControl::lblRuneName)->setText(toQString(rune->name));
        main_.label(MainControl::lblMeaning)->setText(toQString(rune->meaning));
    }
}

// Whatever the spread, the rune shows in Odins Rune's large image beside the reading panel.
void Information::DoViewInit() {
    if (!runeInTextField()) {
        return;
    }
    DoInterpInit();
    PictureBox* image = main_.positionImage(PositionId::OdinsRune);
    image->show();
    PictureBox* small = main_.picture(MainControl::imgIntrp);
    small->copyPictureFrom(*image);
    small->show();
    main_.picture(MainControl::imgReadBak)->show();
    main_.label(MainControl::lblInterp)->show();
    main_.label(MainControl::lblRuneName)->show();
    main_.label(MainControl::lblMeaning)->show();
}

void Information::GetViewRune() {
    if (const std::optional<RuneEntry> rune = runeInTextField()) {
        main_.castSlots().r1 = rune->number;
    }
}

// Only the slots the current spread shows go back; the viewer changed no other. A caption that
// names no spread leaves the chosen rune in place.
void Information::DoReplaceRunes() {
    main_.castButton()->setEnabled(true);
    main_.menuItem(RuneMain::Menu::mnuSpread)->setEnabled(true);
    if (const std::optional<SpreadKind> spread = main_.CurrentSpread()) {
        if (*spread != SpreadKind::OdinsRune) {
            main_.positionImage(PositionId::OdinsRune)->hide();
        }
        CastSlots& slots = main_.castSlots();
        for (int slot = 1; slot <= SpreadCatalogue::spread(*spread).positionCount; ++slot) {
            slots[slot] = rune_[slot];
        }
        const std::vector<PositionId> order = rereadOrder(*spread);
        main_.rereadPositions(order);
        for (PositionId id : order) {
            if (CaptionLabel* label = main_.positionLabel(id)) {
                label->show();
            }
        }
    }
    main_.DoClearInterp();
    main_.describeBoard();
    if (main_.castSlots().r1 == 0) {
        main_.DoClearRunes();
    }
}

void Information::closeEvent(QCloseEvent* event) {
    DoReplaceRunes();
    event->accept();
}

void openViewer(RuneMain& main, WindowSlot<Information>& viewer) {
    main.DoClearRunes();
    Information& window = viewer.get();
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
}

}  // namespace skelmora
