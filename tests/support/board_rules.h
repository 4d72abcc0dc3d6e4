// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's rules, written once: what a person can see and do on the board, the reading
// panel, the help panels and the menus, whatever came before. Every check returns the rules it
// finds broken, each with what it saw, so that a journey that breaks one can be cut down to the
// shortest that still does.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <optional>

#include "core/built_in_text.h"
#include "tests/support/main_window.h"
#include "tests/support/main_window_design.h"
#include "tests/support/runes.h"
#include "ui/toolkit/controls/text_box.h"
#include "ui/toolkit/forms/twips.h"

namespace skelmora::testing {

// The spread a caption names, compared whole and exactly; "Skelmora", the caption at start-up,
// counts as Odins Rune.
inline std::optional<SpreadKind> spreadNamedBy(const QString& caption) {
    if (caption == QLatin1String("Skelmora")) {
        return SpreadKind::OdinsRune;
    }
    for (const DesignSpread& spread : kDesignSpreads) {
        if (caption == toQString(spread.identifier)) {
            return spread.kind;
        }
    }
    return std::nullopt;
}

// What the window shows and holds, taken before an action, for the rules about what the action
// changes and what it leaves.
struct BoardSnapshot {
    QString caption;
    CastSlots slots;
    QStringList shown;
    QStringList highlighted;
};

// The spread file's seven lines for a caption and six slots, as the file format gives them.
inline QByteArray spreadFileBytes(const QString& caption, const CastSlots& slots) {
    QByteArray bytes = '"' + caption.toUtf8() + "\"\r\n";
    for (int slot = 1; slot <= CastSlots::kCount; ++slot) {
        bytes += QByteArray::number(slots[slot]) + "\r\n";
    }
    return bytes;
}

class BoardRules {
public:
    explicit BoardRules(const MainWindowDriver& board) : board_(board), main_(board.main) {}

    BoardSnapshot snapshot() const {
        return {main_.windowTitle(), main_.castSlots(), board_.shownControls(),
                board_.highlighted()};
    }

    // The rules that hold after every action. `viewerOpen` says whether the rune viewer, which
    // borrows the board, is open.
    QStringList always(bool viewerOpen) const {
        QStringList broken;
        checkHelpPanels(broken);
        checkReadingPanel(broken, viewerOpen);
        checkBoard(broken, viewerOpen);
        checkMenusAndButton(broken, viewerOpen);
        checkFocus(broken);
        checkLayout(broken);
        return broken;
    }

    // Spread > a spread: an empty board under the spread's caption, with its Positions menu.
    QStringList afterSpreadChosen(SpreadKind spread) const {
        QStringList broken;
        expect(broken, "a chosen spread's caption", main_.windowTitle(),
               toQString(designSpread(spread).identifier));
        expect(broken, "a chosen spread's board is empty", board_.shownControls(), QStringList{});
        expect(broken, "a chosen spread has nothing cast", main_.castSlots(), CastSlots{});
        return broken;
    }

    // "Cast Runes": the spread's runes and labels, in their base colours, and nothing over them.
    QStringList afterCast(const BoardSnapshot& before) const {
        QStringList broken;
        expect(broken, "a cast keeps the caption", main_.windowTitle(), before.caption);
        const CastSlots& slots = main_.castSlots();
        for (int a = 1; a <= CastSlots::kCount; ++a) {
            bool fair = slots[a] >= 1 && slots[a] <= 41;
            for (int b = a + 1; b <= CastSlots::kCount; ++b) {
                fair = fair && std::abs(slots[a] - slots[b]) >= 2;
            }
            if (!fair) {
                broken << QStringLiteral(
                              "a cast draws six runes at least two apart: slot %1 "
                              "holds %2")
                              .arg(a)
                              .arg(slots[a]);
            }
        }
        if (const std::optional<SpreadKind> spread = spreadNamedBy(main_.windowTitle())) {
            expect(broken, "a cast shows its spread", board_.shownControls(),
                   MainWindowDriver::boardOf(*spread));
            expect(broken, "a cast's labels are in their base colour",
                   highlightedOf(*spread, board_.highlighted()), QStringList{});
        }
        return broken;
    }

    // Closing the viewer puts the cast back: the slots as they were and the spread's runes, or
    // an empty board when nothing was cast.
    QStringList afterViewerClosed(const BoardSnapshot& before) const {
        QStringList broken;
        const std::optional<SpreadKind> spread = spreadNamedBy(main_.windowTitle());
        if (!spread) {
            return broken;
        }
        expect(broken, "closing the viewer gives the slots back", main_.castSlots(), before.slots);
        expect(broken, "closing the viewer puts the cast back", board_.shownControls(),
               before.slots.r1 == 0 ? QStringList{} : MainWindowDriver::boardOf(*spread));
        expect(broken, "closing the viewer leaves the labels in their base colour",
               highlightedOf(*spread, board_.highlighted()), QStringList{});
        return broken;
    }

    // The pointer on a stone, or the keyboard's focus, reads it: its rune in the panel, its label
    // highlighted, no help panel over it.
    QStringList afterStoneRead(PositionId stone) const {
        QStringList broken;
        const DesignPosition& position = designPosition(stone);
        expect(broken, "a stone read shows its reading", panelsShown(), kRuneReading);
        expect(broken, "a stone read shows its rune in the reading",
               board_.runeIn(main_.picture(RuneMain::Control::imgIntrp)),
               board_.runeShownAt(stone));
        if (!position.label.empty()) {
            expect(broken, "a stone read highlights its label", board_.highlighted(),
                   QStringList{toQString(position.label)});
        }
        return broken;
    }

    // A Positions item: the position's name and description, its label highlighted, and the
    // keyboard focus in the description.
    QStringList afterDescription(PositionId id) const {
        QStringList broken;
        const DesignPosition& position = designPosition(id);
        expect(broken, "a Positions item shows its description", panelsShown(),
               QStringList{"imgReadBak", "lblInterp", "lblRuneName"});
        expect(broken, "a Positions item names its position",
               board_.text(RuneMain::Control::lblRuneName), toQString(position.name));
        expect(broken, "a Positions item highlights its label", board_.highlighted(),
               QStringList{toQString(position.label)});
        expect(broken, "a Positions item's description takes the focus", focusName(),
               QStringLiteral("lblInterp"));
        return broken;
    }

    // A help item: its text alone over the clouds, with the keyboard focus in it.
    QStringList afterHelpItem(std::string_view box) const {
        designHelpText(box);  // one the test side lacks stops the journey, naming it
        QStringList broken;
        QStringList shown;
        for (const QString& name : helpPanelNames()) {
            if (shows(name.toStdString())) {
                shown << name;
            }
        }
        expect(broken, "a help item shows its text", shown, QStringList{toQString(box)});
        expect(broken, "a help item's text takes the focus", focusName(), toQString(box));
        return broken;
    }

    // Save Spread: the file holds the caption and the slots, and the window is as it was.
    QStringList afterSave(const BoardSnapshot& before, const QString& path, bool saves) const {
        QStringList broken;
        expectSameCast(broken, "a save", before);
        expect(broken, "a save leaves the window as it was", board_.shownControls(), before.shown);
        QFile file(path);
        if (saves) {
            expect(broken, "a saved file's bytes are the board's",
                   file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)"),
                   spreadFileBytes(before.caption, before.slots));
        } else if (file.exists()) {
            broken << QStringLiteral("a save with nothing cast writes no file");
        }
        return broken;
    }

    // Load Spread of a good file: its caption and slots, laid out, labels in their base colour.
    QStringList afterLoad(const QString& caption, const CastSlots& slots) const {
        QStringList broken;
        expect(broken, "a load takes the file's caption", main_.windowTitle(), caption);
        expect(broken, "a load takes the file's slots", main_.castSlots(), slots);
        if (const std::optional<SpreadKind> spread = spreadNamedBy(caption)) {
            expect(broken, "a load shows the file's spread", board_.shownControls(),
                   MainWindowDriver::boardOf(*spread));
        } else {
            expect(broken, "a load of a caption naming no spread shows nothing",
                   board_.shownControls(), QStringList{});
        }
        expect(broken, "a load leaves the labels in their base colour", board_.highlighted(),
               QStringList{});
        return broken;
    }

    // Load Spread given up or refused: the board is cleared and nothing else changes.
    QStringList afterLoadNotTaken(const BoardSnapshot& before) const {
        QStringList broken;
        expect(broken, "a load not taken keeps the caption", main_.windowTitle(), before.caption);
        expect(broken, "a load not taken keeps the slots", main_.castSlots(), before.slots);
        expect(broken, "a load not taken clears the board", board_.shownControls(), QStringList{});
        return broken;
    }

    // Print Spread: the cast, the caption and the board as they were, the panels closed.
    QStringList afterPrint(const BoardSnapshot& before) const {
        QStringList broken;
        const std::optional<SpreadKind> spread = spreadNamedBy(before.caption);
        // Odins Rune's print reads its rune the way pointing at it does, and leaves it shown.
        const bool odinsRune = spread == SpreadKind::OdinsRune && before.slots.r1 != 0;
        expectSameCast(broken, "a print", before);
        expect(broken, "a print leaves the board as it was and closes the panels",
               board_.shownControls(),
               odinsRune ? QStringList{"imgRune1"} : boardWithoutPanels(before.shown));
        return broken;
    }

    // About or Info closed again: the main window as it was.
    QStringList afterWindowClosed(const BoardSnapshot& before) const {
        QStringList broken;
        expectSameCast(broken, "About or Info", before);
        expect(broken, "About or Info leaves the board as it was", board_.shownControls(),
               before.shown);
        return broken;
    }

private:
    template <class T>
    static void expect(QStringList& broken, const char* rule, const T& actual, const T& expected) {
        if (!(actual == expected)) {
            broken << QStringLiteral("%1: %2, not %3")
                          .arg(QLatin1String(rule), describe(actual), describe(expected));
        }
    }
    static QString describe(const QString& text) { return '"' + text + '"'; }
    static QString describe(const QByteArray& bytes) {
        return QString::fromLatin1(bytes.toPercentEncoding(" \"()"));
    }
    static QString describe(const QStringList& names) {
        return '[' + names.join(QStringLiteral(", ")) + ']';
    }
    static QString describe(int number) { return QString::number(number); }
    static QString describe(const CastSlots& slots) {
        QStringList numbers;
        for (int slot = 1; slot <= CastSlots::kCount; ++slot) {
            numbers << QString::number(slots[slot]);
        }
        return numbers.join(QLatin1Char(' '));
    }

    // What an action that shows nothing new leaves as it was: the caption and the slots.
    void expectSameCast(QStringList& broken, const char* action,
                        const BoardSnapshot& before) const {
        if (main_.windowTitle() != before.caption) {
            broken << QStringLiteral("%1 keeps the caption").arg(QLatin1String(action));
        }
        if (!(main_.castSlots() == before.slots)) {
            broken << QStringLiteral("%1 keeps the slots").arg(QLatin1String(action));
        }
    }

    // The stones and labels that showed, without the reading panel and the help panels.
    static QStringList boardWithoutPanels(const QStringList& shown) {
        const QStringList panels = kRuneReading + helpPanelNames();
        QStringList board;
        for (const QString& name : shown) {
            if (!panels.contains(name)) {
                board << name;
            }
        }
        return board;
    }

    // The reading panel's and the help panels' controls that show.
    QStringList panelsShown() const {
        QStringList shown = board_.shownControls();
        shown.removeIf([](const QString& name) {
            return !kRuneReading.contains(name) && !helpPanelNames().contains(name);
        });
        return shown;
    }

    static QStringList helpPanelNames() {
        QStringList names;
        for (const DesignHelpText& help : kDesignHelpTexts) {
            names << toQString(help.box);
        }
        return names;
    }

    static QStringList highlightedOf(SpreadKind spread, const QStringList& highlighted) {
        QStringList names;
        for (const DesignPosition& position : kDesignPositions) {
            if (position.spread == spread && highlighted.contains(toQString(position.label))) {
                names << toQString(position.label);
            }
        }
        return names;
    }

    QWidget* control(std::string_view name) const {
        return main_.centralWidget()->findChild<QWidget*>(toQString(name));
    }
    bool shows(std::string_view name) const { return !control(name)->isHidden(); }

    void checkHelpPanels(QStringList& broken) const {
        int shown = 0;
        for (const QString& name : helpPanelNames()) {
            shown += shows(name.toStdString()) ? 1 : 0;
        }
        if (shown > 1) {
            broken << QStringLiteral("at most one help panel shows: %1 do").arg(shown);
        }
        if (shown > 0 && !shows("imgReadBak")) {
            broken << QStringLiteral("a help panel shows over the clouds");
        }
    }

    // The panel shows a rune's reading, a position's description, the clouds alone (where a help
    // panel left them) or nothing; a reading shows only with its subject.
    void checkReadingPanel(QStringList& broken, bool viewerOpen) const {
        QStringList shown;
        for (const QString& name : kRuneReading) {
            if (shows(name.toStdString())) {
                shown << name;
            }
        }
        const QStringList description{"imgReadBak", "lblInterp", "lblRuneName"};
        if (shown == kRuneReading) {
            checkRuneReading(broken, viewerOpen);
        } else if (shown == description) {
            checkDescription(broken);
        } else if (!shown.isEmpty() && shown != QStringList{"imgReadBak"}) {
            broken << QStringLiteral("the reading panel shows whole: only %1 show")
                          .arg(describe(shown));
        }
    }

    // The small picture is that of a stone that shows, and the texts are its rune's. Two stones
    // may show one rune, as a spread file can have them.
    void checkRuneReading(QStringList& broken, bool viewerOpen) const {
        const qint64 small = main_.picture(RuneMain::Control::imgIntrp)->picture().cacheKey();
        QStringList firstSubjectBroken;
        bool subjectFound = false;
        for (const DesignPosition& position : kDesignPositions) {
            if (control(position.image)->isHidden() ||
                main_.positionImage(position.id)->picture().cacheKey() != small ||
                (viewerOpen && position.id != PositionId::OdinsRune)) {
                continue;
            }
            QStringList subjectBroken;
            const int rune = viewerOpen ? main_.castSlots().r1 : main_.castSlots()[position.slot];
            if (rune >= 1 && rune <= 41) {
                const DesignRune& read = designRune(rune);
                expect(subjectBroken, "a reading tells its stone's rune",
                       board_.text(RuneMain::Control::lblRuneName), toQString(read.name));
                expect(subjectBroken, "a reading tells its stone's rune",
                       board_.text(RuneMain::Control::lblMeaning), toQString(read.meaning));
                expect(subjectBroken, "a reading gives its stone's interpretation",
                       board_.text(RuneMain::Control::lblInterp), main_.interpretation(rune));
            }
            if (!viewerOpen) {
                expect(subjectBroken, "the highlighted label is the reading's",
                       board_.highlighted(),
                       position.label.empty() ? highlightedHidden()
                                              : QStringList{toQString(position.label)});
            }
            if (subjectBroken.isEmpty()) {
                return;
            }
            if (!subjectFound) {
                firstSubjectBroken = subjectBroken;
                subjectFound = true;
            }
        }
        if (!subjectFound) {
            broken << QStringLiteral("a rune's reading shows only with its stone");
        }
        broken << firstSubjectBroken;
    }

    // Labels of other spreads may keep a highlight while they are hidden; none that shows has one.
    QStringList highlightedHidden() const {
        QStringList names;
        for (const QString& name : board_.highlighted()) {
            if (!shows(name.toStdString())) {
                names << name;
            }
        }
        return names;
    }

    // The name and description of a position of the spread, whose label is the highlighted one.
    void checkDescription(QStringList& broken) const {
        const std::optional<SpreadKind> spread = spreadNamedBy(main_.windowTitle());
        for (const DesignPosition& position : kDesignPositions) {
            if (position.name.empty() ||
                board_.text(RuneMain::Control::lblRuneName) != toQString(position.name) ||
                board_.text(RuneMain::Control::lblInterp) !=
                    SpreadCatalogue::loadDescription(position.id)) {
                continue;
            }
            if (spread && *spread != position.spread) {
                broken << QStringLiteral("a description is of the spread's own positions: %1")
                              .arg(toQString(position.item));
            }
            expect(broken, "the highlighted label is the description's", board_.highlighted(),
                   QStringList{toQString(position.label)});
            return;
        }
        broken << QStringLiteral("a description shows only with its position: \"%1\"")
                      .arg(board_.text(RuneMain::Control::lblRuneName));
    }

    // Only the current spread's stones show, all or none of them, each with its label and the
    // picture of the rune in its slot. The viewer shows its rune in Odins Rune's stone alone; a
    // caption that names no spread keeps the viewer's last rune there.
    void checkBoard(QStringList& broken, bool viewerOpen) const {
        const std::optional<SpreadKind> spread = spreadNamedBy(main_.windowTitle());
        int ownShown = 0;
        int ownCount = 0;
        for (const DesignPosition& position : kDesignPositions) {
            const bool imageShown = shows(position.image);
            const bool own = !viewerOpen && spread == position.spread;
            const bool odinsStone = position.id == PositionId::OdinsRune && (viewerOpen || !spread);
            if (own) {
                ++ownCount;
                ownShown += imageShown ? 1 : 0;
            }
            if (imageShown && !own && !odinsStone) {
                broken << QStringLiteral("only the spread's own stones show: %1 does")
                              .arg(toQString(position.image));
            }
            if (!position.label.empty() && shows(position.label) != (imageShown && own)) {
                broken << QStringLiteral("a stone shows with its label: %1 %2, %3 %4")
                              .arg(toQString(position.image), imageShown ? "shows" : "hidden",
                                   toQString(position.label),
                                   shows(position.label) ? "shows" : "hidden");
            }
            const int rune = viewerOpen ? main_.castSlots().r1 : main_.castSlots()[position.slot];
            if (imageShown && rune >= 1 && rune <= 41 && board_.runeShownAt(position.id) != rune) {
                broken << QStringLiteral("a stone shows the rune in its slot: %1 shows %2, not %3")
                              .arg(toQString(position.image))
                              .arg(board_.runeShownAt(position.id))
                              .arg(rune);
            }
        }
        if (ownShown != 0 && ownShown != ownCount) {
            broken << QStringLiteral("a spread's stones show all together: %1 of %2 do")
                          .arg(ownShown)
                          .arg(ownCount);
        }
        if (board_.highlighted().size() > 1) {
            broken << QStringLiteral("at most one label is highlighted: %1")
                          .arg(describe(board_.highlighted()));
        }
    }

    // The viewer disables "Cast Runes" and the Spread menu while it is open; the Positions menu
    // is the spread's own.
    void checkMenusAndButton(QStringList& broken, bool viewerOpen) const {
        if (main_.castButton()->isEnabled() == viewerOpen) {
            broken << QStringLiteral("\"Cast Runes\" is disabled exactly while the viewer is open");
        }
        if (main_.menuItem(RuneMain::Menu::mnuSpread)->isEnabled() == viewerOpen) {
            broken << QStringLiteral(
                "the Spread menu is disabled exactly while the viewer is open");
        }
        const std::optional<SpreadKind> spread = spreadNamedBy(main_.windowTitle());
        if (!spread) {
            return;
        }
        const bool positions = main_.menuItem(RuneMain::Menu::mnuPositions)->isVisible();
        if (positions != (*spread != SpreadKind::OdinsRune)) {
            broken << QStringLiteral("the Positions menu shows for a spread of many runes only");
        }
        if (positions) {
            QStringList items;
            for (const DesignPosition& position : kDesignPositions) {
                if (position.spread == *spread) {
                    items << toQString(position.item);
                }
            }
            expect(broken, "the Positions menu is the spread's", board_.visiblePositionItems(),
                   items);
        }
    }

    QString focusName() const {
        return main_.focusWidget() ? main_.focusWidget()->objectName() : QStringLiteral("(none)");
    }

    void checkFocus(QStringList& broken) const {
        const QWidget* focus = main_.focusWidget();
        if (main_.isVisible() && focus && (!focus->isVisible() || !focus->isEnabled())) {
            broken << QStringLiteral(
                          "the focus is never on a hidden or disabled control: %1 has it")
                          .arg(focus->objectName());
        }
    }

    // Every control at its design place, moved by half of what the window has grown since it
    // was loaded at its design size.
    void checkLayout(QStringList& broken) const {
        if (main_.oldwidth() != pixelsToTwips(main_.width()) ||
            main_.oldheight() != pixelsToTwips(main_.height())) {
            broken << QStringLiteral("the layout follows the window's size");
            return;
        }
        const double dx = (main_.oldwidth() - kMainDesignWidth) / 2.0;
        const double dy = (main_.oldheight() - kMainDesignHeight) / 2.0;
        for (const DesignPlace& place : kMainDesignPlaces) {
            const TwipRect& at = place.place;
            const TwipPlace expected{at.left + (place.moves == Moves::Both ? dx : 0), at.top + dy,
                                     at.width, at.height};
            if (!(main_.placer().placeOf(control(place.name)) == expected)) {
                broken << QStringLiteral("every control keeps its place in the layout: %1")
                              .arg(toQString(place.name));
            }
        }
    }

    const MainWindowDriver& board_;
    const RuneMain& main_;
};

}  // namespace skelmora::testing
