// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>

#include "core/built_in_text.h"
#include "core/rune_catalogue.h"
#include "tests/support/accessible.h"
#include "tests/support/events.h"
#include "tests/support/focus_mark.h"
#include "tests/support/main_window.h"
#include "tests/support/main_window_design.h"
#include "tests/support/paints.h"
#include "tests/support/readability.h"
#include "tests/support/runes.h"
#include "ui/main/rune_main.h"
#include "ui/main/rune_main_design.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/text_box.h"
#include "ui/toolkit/desktop/announcement.h"
#include "ui/toolkit/forms/twips.h"

using namespace skelmora;
using namespace skelmora::testing;
using Control = RuneMain::Control;
using HelpPanel = RuneMain::HelpPanel;
using Menu = RuneMain::Menu;

// Puts the type into Qt's meta-type system so that addColumn and QFETCH can carry it in a data
// table. The macro specialises a Qt template, so it stands at global scope, ahead of the first
// test function that uses the type as a column.
Q_DECLARE_METATYPE(Rgb)

Q_DECLARE_METATYPE(PositionId)
Q_DECLARE_METATYPE(Desktop)

namespace {

using Fixture = MainWindowFixture;

// The ways the keyboard focus reaches "Cast Runes".
enum class ButtonFocus {
    // Tab first takes the focus from the button to the first stone, then Shift+Tab brings it back.
    // The focus mark is expected.
    ShiftTab,
    // Alt+S and Return choose a spread while a stone has the focus. The board is emptied, the
    // stone goes with it and the focus falls to the button, marked because keys were used.
    SpreadChosenByKeys,
    // The focus falls to the button in the same way, but the spread is picked with mouse clicks,
    // so no mark is expected.
    SpreadChosenByMouse,
    Clicked,
    // The click alone must leave the button unmarked; the mark comes with the key press that
    // follows while the focus stays where it is.
    ClickedThenSpace
};

// What empties the board while a Positions description holds the focus.
enum class Clearing { SpreadChosen, LoadGivenUp, LoadRefused };

// The ways the keyboard focus reaches a stone.
enum class FocusWay {
    Tab,
    ShiftTab,
    // A Positions description takes the focus from a stone reached by Tab, and Escape hands it
    // back. The mark has to come back with it.
    BackFromEscape,
    BackFromTheMenuBar,
    BackFromMenu,
    BackFromAnotherWindow,
    // Set with Qt::OtherFocusReason, so no key led to the stone and no mark is due.
    ByTheProgram,
    // The stone was unmarked before the menu opened, so the return from the menu must not be taken
    // for a keyboard focus.
    ByTheProgramBackFromMenu,
    // The focused stone is hidden and the focus moves on to the next one by itself. The new stone
    // stays unmarked although Tab had reached the hidden one.
    PassedOnFromAHiddenStone,
};

// Opens the File menu and closes it with Escape: the focus goes to the menu and comes back.
void openAndCloseAMenu(RuneMain& main) {
    // popup() returns at once, where exec() would block until the menu closed, so the Escape below
    // can be sent from the same function.
    QMenu* file = main.menuItem(Menu::mnuFile)->menu();
    file->popup(main.mapToGlobal(QPoint(10, 10)));
    QTRY_COMPARE(QApplication::activePopupWidget(), file);
    QTest::keyClick(file, Qt::Key_Escape);
    // A failing check in this helper returns from the helper alone. The failure is still recorded
    // against the running test, but the caller goes on with its next step.
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// The window on the screen and active, a Runic Cross cast, and the focus on "Cast Runes".
bool showWithRunicCrossCast(MainWindowFixture& f) {
    f.main.show();
    // Keyboard focus needs an active window. The result goes back as a bool so that the caller can
    // stop its own test with QVERIFY, which a check made in here could not do.
    if (!QTest::qWaitForWindowActive(&f.main)) {
        return false;
    }
    // The spread comes before the cast, because choosing a spread empties the board. The focus on
    // the button then makes the next Tab reach the first stone, imgRcNow.
    f.choose(SpreadKind::RunicCross);
    f.cast();
    f.main.castButton()->setFocus();
    return true;
}

// Every help panel the window has.
std::vector<HelpPanel> allHelpPanels() {
    std::vector<HelpPanel> panels;
    for (const rune_main_design::HelpPanelDesign& panel : rune_main_design::kHelpPanels) {
        panels.push_back(panel.id);
    }
    return panels;
}

}  // namespace

// These three enums live in the unnamed namespace above, so their declarations have to wait until
// it is closed.
Q_DECLARE_METATYPE(Clearing)
Q_DECLARE_METATYPE(FocusWay)
Q_DECLARE_METATYPE(ButtonFocus)

class TestMain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test. The substitutions must be in place before a window is
    // built, since the tests compare font families and measure text with the labels' own fonts.
    void initTestCase() { installFontSubstitutions(); }
    // Runs after each test and each data row, when the row's fixture has gone out of scope. A
    // window that outlives its fixture fails here instead of disturbing the focus and activation
    // checks of the next row.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // Qt Test calls the slot with the _data suffix first to fill the table, then runs the slot of
    // the same name once for each row. The two names have to stay in step.
    void controlsStandAtTheirDesignPlaces_data();
    void controlsStandAtTheirDesignPlaces();
    void labelsHaveTheirDesignLook_data();
    void labelsHaveTheirDesignLook();
    void windowAndPanelsHaveTheirDesignLook();
    void menuBarFollowsItsDesign();
    void startsWithEmptyBoardAndTextsInstalled();
    void castAtStartUpShowsOneRune();

    void spreadMenuSwitchesSpreads_data();
    void spreadMenuSwitchesSpreads();
    void choosingASpreadDiscardsTheCast();
    void castAgainReplacesRunesAndColours();
    void slotWithoutRuneKeepsItsPicture();
    void runePicturesAreHeldWhileShown();
    void captionNamingNoSpreadShowsNothing();
    void exitAndClosingGoThroughTheProgram();

    void pointingAtARuneShowsItsReading_data();
    void pointingAtARuneShowsItsReading();
    void readingShowsTheRuneNowInTheSlot();
    void keyboardReadsTheBoard();
    void screenReadersHearTheReading();
    void castTellsWhatWasCast_data();
    void castTellsWhatWasCast();
    void everyMenuIsReachedFromTheKeyboard();
    void everyTextReadsOnEveryDesktop_data();
    void everyTextReadsOnEveryDesktop();
    void everyFocusMarkShowsOnEveryDesktop_data();
    void everyFocusMarkShowsOnEveryDesktop();
    void helpTextShowsTheKeysLine();
    void menuTextsTakeTheFocusAndEscapeGivesItBack();
    void clearingTheBoardPassesNoReadingOn_data();
    void clearingTheBoardPassesNoReadingOn();
    void stoneMarksOnlyAKeyboardFocus_data();
    void stoneMarksOnlyAKeyboardFocus();
    void helpTextShowsNoCaretAndMarksAKeyboardFocus();
    void castRunesMarksAKeyboardFocusBoldly_data();
    void castRunesMarksAKeyboardFocusBoldly();
    void descriptionIsMarkedOutsideItsText();
    void pointingAtTheTextHidesTheReading();
    void positionsItemsDescribeTheirPosition_data();
    void positionsItemsDescribeTheirPosition();
    void descriptionBeforeACastAndAfter();
    void castPaintsEachStoneOnce_data();
    void castPaintsEachStoneOnce();
    void descriptionIsPaintedOnce();
    void descriptionIsLaidOutOnceAndSelectable();
    void readingRepaintsNoStone();

    void helpPanelsOpenOneAtATime();
    void helpTextsFitTheirBoxes();
    void textsFitTheirLabels_data();
    void textsFitTheirLabels();
    void cloudsHideTheReadingOnlyWithoutHelp();
    void castAndReadingCloseTheHelp();

    void layoutFollowsTheWindowSize_data();
    void layoutFollowsTheWindowSize();
    void maximizedLayoutIsCentred();
};

void TestMain::controlsStandAtTheirDesignPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    for (const DesignPlace& control : kMainDesignPlaces) {
        const TwipRect& place = control.place;
        // The QRect is a mere carrier for four numbers in twips, so nothing may treat it as pixels
        // before the conversion in the test. The row takes the control's name up to a terminating
        // NUL, which the design's names must therefore have.
        QTest::newRow(control.name.data())
            << toQString(control.name) << QRect(place.left, place.top, place.width, place.height);
    }
}

void TestMain::controlsStandAtTheirDesignPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Fixture f;
    // Controls are looked up by object name, which ties the design's names to the window's. A
    // renamed control gives null and fails at the next line.
    QWidget* control = f.main.centralWidget()->findChild<QWidget*>(name);
    QVERIFY(control);
    // The placer keeps left and top as doubles and the size as whole twips. Comparing in twips
    // shows an error that rounding to pixels would hide.
    QCOMPARE(f.main.placer().placeOf(control),
             (TwipPlace{static_cast<double>(twips.x()), static_cast<double>(twips.y()),
                        twips.width(), twips.height()}));
    // The four values are converted one by one. The right edge is thus the rounded left plus the
    // rounded width, not a rounded right edge, and a layout that converted edges could differ by a
    // pixel.
    QCOMPARE(control->geometry(),
             QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                   twipsToPixels(twips.height())));
    // Only the button shows at start-up.
    QCOMPARE(control->isHidden(), name != "Command1");
}

void TestMain::labelsHaveTheirDesignLook_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");  // the design's points at 96 dots per inch
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<Rgb>("colour");
    const auto row = [](std::string_view name, std::string_view caption,
                        const DesignLabelLook& look, bool wraps, Rgb colour) {
        QTest::newRow(name.data())
            << toQString(name) << toQString(caption) << toQString(look.family) << look.pixelSize
            << look.bold << look.italic << look.centred << wraps << colour;
    };
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        if (position.isNamed()) {
            const DesignPosition& design = designPosition(position.id);
            const DesignSpread& spread = designSpread(design.spread);
            row(design.label, design.name, kPositionLabelLook, spread.labelsWrap, spread.base);
        }
    }
    // And every label of the window's own.
    for (const auto& control : rune_main_design::kOwnControls) {
        if (control.look.kind == ControlKind::Label) {
            const DesignLabel& design = designLabel(control.look.name);
            row(design.name, design.caption, design.look, design.wraps, design.colour);
        }
    }
}

void TestMain::labelsHaveTheirDesignLook() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, centred);
    QFETCH(bool, wraps);
    QFETCH(Rgb, colour);
    Fixture f;
    auto* label = f.main.centralWidget()->findChild<CaptionLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->font().family(), family);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->font().italic(), italic);
    // Both sides are reduced to a bool, so a row with false accepts whatever alignment is not
    // centred.
    QCOMPARE(label->textAlign() == TextAlign::Centre, centred);
    // Every label's text stands at the top of its box, however few lines it takes.
    QCOMPARE(label->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    QCOMPARE(label->wordWrap(), wraps);
    QCOMPARE(label->textColour(), colour);
    // An unfilled background lets the board or the clouds show through round the letters.
    QVERIFY(!label->autoFillBackground());
}

void TestMain::windowAndPanelsHaveTheirDesignLook() {
    Fixture f;
    QCOMPARE(f.main.windowTitle(), "Skelmora");
    QVERIFY(!f.main.windowIcon().isNull());
    QCOMPARE(f.main.size(), QSize(kMainDesignPixelWidth, kMainDesignPixelHeight));
    auto* client = qobject_cast<PictureBox*>(f.main.centralWidget());
    QVERIFY(client);
    // The design places name every control the window has.
    const QList<QWidget*> controls =
        client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QStringList undesigned;
    for (const QWidget* control : controls) {
        const std::string name = control->objectName().toStdString();
        if (std::ranges::find(kMainDesignPlaces, name, &DesignPlace::name) ==
            kMainDesignPlaces.end()) {
            undesigned << control->objectName();
        }
    }
    QVERIFY2(undesigned.isEmpty(),
             qPrintable("tests/support/main_window_design.h has no place for " +
                        undesigned.join(QStringLiteral(", "))));
    QCOMPARE(controls.size(), static_cast<qsizetype>(kMainDesignPlaces.size()));
    QCOMPARE(client->backgroundColour(), std::optional<Rgb>(kBlack));
    QCOMPARE(client->picture().size(), QSize(1024, 768));
    QCOMPARE(client->fit(), PictureFit::Natural);

    QCOMPARE(f.main.picture(Control::imgReadBak)->picture().size(), QSize(280, 380));
    QCOMPARE(f.main.picture(Control::imgReadBak)->fit(), PictureFit::Natural);
    QCOMPARE(f.main.picture(Control::imgIntrp)->fit(), PictureFit::Stretch);
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        QCOMPARE(f.main.positionImage(position.id)->fit(), PictureFit::Stretch);
    }
    for (HelpPanel panel : allHelpPanels()) {
        TextBox* box = f.main.helpBox(panel);
        QCOMPARE(box->palette().color(QPalette::Base), QColor(138, 193, 234));
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    QCOMPARE(f.main.castButton()->text(), "Cast Runes");

    // Front to back: help panels, the reading's texts and picture, the clouds, the board.
    const QObjectList stack = f.main.centralWidget()->children();  // back to front
    const auto depth = [&stack, &f](const char* name) {
        return stack.indexOf(
            f.main.centralWidget()->findChild<QWidget*>(QString::fromLatin1(name)));
    };
    for (const char* help : {"txtHelpOdin", "txtRuneHistory"}) {
        QVERIFY(depth(help) > depth("lblMeaning"));
    }
    QVERIFY(depth("lblMeaning") > depth("lblRuneName"));
    QVERIFY(depth("lblRuneName") > depth("lblInterp"));
    QVERIFY(depth("lblInterp") > depth("imgIntrp"));
    QVERIFY(depth("imgIntrp") > depth("imgReadBak"));
    QVERIFY(depth("imgReadBak") > depth("imgRune1"));
    QVERIFY(depth("imgReadBak") > depth("lblRcNow"));
}

void TestMain::menuBarFollowsItsDesign() {
    Fixture f;
    const auto captions = [](QMenu* menu) {
        QStringList list;
        for (QAction* action : menu->actions()) {
            list << action->objectName() + "=" + action->text();
        }
        return list;
    };
    for (QAction* action : f.main.menuBar()->findChildren<QAction*>()) {
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
    }
    QStringList bar;
    for (QAction* action : f.main.menuBar()->actions()) {
        bar << action->objectName() + "=" + action->text();
    }
    QCOMPARE(bar, (QStringList{"mnuFile=&File", "mnuPositions=Positions", "mnuSpread=&Spread",
                               "mnuHelp=&Help"}));
    QVERIFY(!f.main.menuItem(RuneMain::Menu::mnuPositions)->isVisible());
    QCOMPARE(captions(f.main.menuItem(RuneMain::Menu::mnuFile)->menu()),
             (QStringList{"mnuView=&View the Runes", "mnuPrint=&Print Spread",
                          "mnuSave=&Save Spread", "mnuLoad=&Load Spread", "mnuExit=E&xit"}));
    // The Positions items in menu order and the Spread items, from the design's rows.
    QStringList positions;
    for (const DesignPosition& position : kDesignPositions) {
        if (!position.item.empty()) {
            positions << toQString(position.item) + "=" +
                             toQString(position.itemCaption.empty() ? position.name
                                                                    : position.itemCaption);
        }
    }
    QCOMPARE(captions(f.main.menuItem(RuneMain::Menu::mnuPositions)->menu()), positions);
    QStringList spreads;
    for (const DesignSpread& spread : kDesignSpreads) {
        spreads << toQString(spread.itemName) + "=" + toQString(spread.item);
    }
    QCOMPARE(captions(f.main.menuItem(RuneMain::Menu::mnuSpread)->menu()), spreads);
    QCOMPARE(captions(f.main.menuItem(RuneMain::Menu::mnuHelp)->menu()),
             (QStringList{"mnuInfo=In&fo", "mnuInstruct=&Instructions", "mnuAbout=&About"}));
    QStringList instructions;
    for (const DesignHelpText& help : kDesignHelpTexts) {
        instructions << toQString(help.item) + "=" + toQString(help.caption);
    }
    QCOMPARE(captions(f.main.menuItem(RuneMain::Menu::mnuInstruct)->menu()), instructions);
}

void TestMain::startsWithEmptyBoardAndTextsInstalled() {
    Fixture f;
    QCOMPARE(f.main.windowTitle(), "Skelmora");
    QCOMPARE(f.main.CurrentSpread(), std::optional(SpreadKind::OdinsRune));
    QCOMPARE(f.main.castSlots(), CastSlots{});
    QCOMPARE(f.main.oldwidth(), kMainDesignWidth);
    QCOMPARE(f.main.oldheight(), kMainDesignHeight);
    QCOMPARE(f.shownControls(), QStringList{});
    QVERIFY(!f.main.castButton()->isHidden());
    QCOMPARE(f.main.castButton()->text(), "Cast Runes");
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        QCOMPARE(f.main.interpretation(rune.number),
                 RuneCatalogue::loadInterpretation(rune.number));
    }
    for (const DesignRune& rune : kDesignRunes) {
        QVERIFY(f.main.interpretation(rune.number).startsWith(toQString(rune.opening)));
    }
    QVERIFY(f.main.interpretation(0).isEmpty());
    QVERIFY(f.main.interpretation(42).isEmpty());
    // Centred on the screen at load.
    const QRect screen = f.main.screen()->geometry();
    QCOMPARE(f.main.x(), (screen.width() - kMainDesignPixelWidth) / 2);
    QCOMPARE(f.main.y(), (screen.height() - kMainDesignPixelHeight) / 2);
}

void TestMain::castAtStartUpShowsOneRune() {
    Fixture f;
    f.cast();
    // A cast fills all six slots whatever the spread. Odins Rune shows the first alone, so 12 is
    // on the board and the other five stay unseen.
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    QCOMPARE(f.shownControls(), QStringList{"imgRune1"});
    QCOMPARE(f.runeShownAt(PositionId::OdinsRune), 12);
    QVERIFY(!f.main.menuItem(RuneMain::Menu::mnuPositions)->isVisible());
    // One cast reseeds the generator once, not once for each of the six draws.
    QCOMPARE(f.random.reseeds, 1);
}

void TestMain::spreadMenuSwitchesSpreads_data() {
    QTest::addColumn<SpreadKind>("spread");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    // The rows run through the program's own catalogue while the expected values come from the
    // design tables, so a spread that differs between the two is noticed.
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        const DesignSpread& design = designSpread(spread.kind);
        QStringList items;
        for (const DesignPosition& position : kDesignPositions) {
            if (position.spread == spread.kind && !position.item.empty()) {
                items << toQString(position.item);
            }
        }
        QTest::newRow(design.identifier.data())
            << spread.kind << toQString(design.identifier) << items;
    }
}

void TestMain::spreadMenuSwitchesSpreads() {
    QFETCH(SpreadKind, spread);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    Fixture f;
    // Starting from a spread with six items shows that those of the former spread are hidden
    // again, which a start from the empty menu could not tell.
    f.choose(SpreadKind::RunicCross);  // from another spread's items
    f.choose(spread);
    QCOMPARE(f.main.windowTitle(), caption);
    QCOMPARE(f.main.menuItem(RuneMain::Menu::mnuPositions)->isVisible(), !items.isEmpty());
    if (!items.isEmpty()) {
        QCOMPARE(f.visiblePositionItems(), items);
    }
    // Choosing a spread lays out nothing; the board stays empty until the cast below.
    QCOMPARE(f.shownControls(), QStringList{});

    f.cast();
    QCOMPARE(f.shownControls(), Fixture::boardOf(spread));
    for (const DesignPosition& position : kDesignPositions) {
        if (position.spread == spread) {
            // Slots count from 1 and the draws from 0. The Runic Cross's Future has slot 3 and so
            // shows kFirstDraws.at(2), which is 38.
            QCOMPARE(f.runeShownAt(position.id), kFirstDraws.at(position.slot - 1));
            if (!position.label.empty()) {
                QCOMPARE(f.main.positionLabel(position.id)->textColour(),
                         designSpread(spread).base);
            }
        }
    }
    QCOMPARE(f.main.windowTitle(), caption);
}

void TestMain::choosingASpreadDiscardsTheCast() {
    // From a busy board: a cast rune, its reading and a help panel over it.
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        Fixture busy;
        busy.cast();
        movePointerOver(busy.main.positionImage(PositionId::OdinsRune));
        busy.main.ShowHelpPanel(HelpPanel::History);
        QCOMPARE(busy.shownControls(),
                 sorted(QStringList{"imgRune1", "txtRuneHistory"} + kRuneReading));
        busy.choose(spread.kind);
        QCOMPARE(busy.shownControls(), QStringList{});
        QCOMPARE(busy.main.castSlots(), CastSlots{});
    }

    Fixture f;
    f.choose(SpreadKind::OdinsRune);
    QCOMPARE(f.main.windowTitle(), toQString(designSpread(SpreadKind::OdinsRune).identifier));
    QCOMPARE(f.shownControls(), QStringList{});

    f.choose(SpreadKind::RunicCross);
    f.cast();
    QCOMPARE(f.shownControls().size(), 12);
    f.choose(SpreadKind::RunicCross);  // the same spread again
    QCOMPARE(f.shownControls(), QStringList{});
    QCOMPARE(f.main.castSlots(), CastSlots{});

    f.cast();
    f.choose(SpreadKind::ThreeRune);
    f.random.script({5, 7, 9, 11, 13, 15});
    f.cast();
    QCOMPARE(f.shownControls(), Fixture::boardOf(SpreadKind::ThreeRune));
}

void TestMain::castAgainReplacesRunesAndColours() {
    Fixture f;
    f.choose(SpreadKind::ThreeLife);
    f.cast();
    movePointerOver(f.main.positionImage(PositionId::ThreeLifePresent));
    // The highlight has to be there first, or the empty list after the second cast would prove
    // nothing.
    QCOMPARE(f.highlighted(), QStringList{"lblThrLfPresent"});

    f.random.script({30, 1, 5, 40, 15, 22});
    f.cast();
    QCOMPARE(f.main.castSlots(), (CastSlots{30, 1, 5, 40, 15, 22}));
    // Casting puts the label colours back, while hiding a reading by pointing at its text leaves
    // them as they are.
    QCOMPARE(f.highlighted(), QStringList{});
    QCOMPARE(f.runeShownAt(PositionId::ThreeLifeBirth), 30);
    QCOMPARE(f.shownControls(), Fixture::boardOf(SpreadKind::ThreeLife));
}

// A stone is decoded when it is laid out and held while a control shows it, in one form that the
// stone and the reading share; an earlier cast's stones go once nothing shows them.
void TestMain::runePicturesAreHeldWhileShown() {
    Fixture f;
    QCOMPARE(f.main.runePicturesHeld(), 0u);
    f.choose(SpreadKind::RunicCross);
    f.random.script({12, 3, 38, 20, 9, 27});
    f.cast();
    QCOMPARE(f.main.runePicturesHeld(), 6u);
    movePointerOver(f.main.positionImage(PositionId::RunicCrossNow));
    // Copies of a Qt picture that share their pixels have the same cacheKey, and one decoded anew
    // gets another. Equal keys therefore show that the stone, the reading and the store use one
    // and the same picture.
    const qint64 now = f.main.positionImage(PositionId::RunicCrossNow)->picture().cacheKey();
    QCOMPARE(f.main.picture(Control::imgIntrp)->picture().cacheKey(), now);
    QCOMPARE(f.main.runePicture(12).cacheKey(), now);
    // Neither the reading nor the call to runePicture has added a second copy of rune 12.
    QCOMPARE(f.main.runePicturesHeld(), 6u);

    f.random.script({30, 1, 5, 40, 15, 22});
    f.cast();
    QCOMPARE(f.runeShownAt(PositionId::RunicCrossNow), 30);
    // The hidden reading panel keeps Eihwaz's picture.
    QCOMPARE(f.runeIn(f.main.picture(Control::imgIntrp)), 12);
    // The six new runes 30, 1, 5, 40, 15 and 22 and the old 12 make seven. The runes 3, 38, 20, 9
    // and 27 of the first cast are let go, because no control shows them any longer.
    QCOMPARE(f.main.runePicturesHeld(), 7u);
    f.choose(SpreadKind::OdinsRune);
    // The cast puts rune 7 on imgRune1. The cross stones, hidden but still set, keep 30, 1, 5, 40,
    // 15 and 22, and the reading panel keeps 12: six, one and one make eight.
    f.random.script({7, 1, 5, 40, 15, 22});
    f.cast();
    // Hidden stones keep their pictures: a slot without a rune shows the one it had.
    QCOMPARE(f.main.runePicturesHeld(), 8u);
}

void TestMain::slotWithoutRuneKeepsItsPicture() {
    Fixture f;
    f.choose(SpreadKind::ThreeRune);
    f.cast();
    f.main.castSlots() = CastSlots{0, 99, -3, 1, 1, 1};
    f.main.DoCastRunes();
    QCOMPARE(f.shownControls(), Fixture::boardOf(SpreadKind::ThreeRune));
    QCOMPARE(f.runeShownAt(PositionId::ThreeRuneAction), 12);
    QCOMPARE(f.runeShownAt(PositionId::ThreeRuneOverview), 38);

    // Reading such a slot keeps the texts of the last reading and still shows the panel.
    movePointerOver(f.main.positionImage(PositionId::ThreeRuneChallenge));
    f.main.castSlots().r2 = 3;
    movePointerOver(f.main.positionImage(PositionId::ThreeRuneChallenge));
    QCOMPARE(f.main.label(Control::lblMeaning)->text(), toQString(designRune(3).meaning));
    f.main.castSlots().r2 = 0;
    f.main.DoClearInterp();
    movePointerOver(f.main.positionImage(PositionId::ThreeRuneAction));
    QCOMPARE(f.main.label(Control::lblMeaning)->text(), toQString(designRune(3).meaning));
    QCOMPARE(f.runeIn(f.main.picture(Control::imgIntrp)), 12);
    QVERIFY(!f.main.picture(Control::imgReadBak)->isHidden());

    // A position that never had a picture shows none.
    Fixture fresh;
    fresh.main.ShowPositionReading(PositionId::OdinsRune);
    QVERIFY(fresh.main.picture(Control::imgIntrp)->picture().isNull());
    QCOMPARE(fresh.shownControls(), sorted(QStringList{"imgRune1"} + kRuneReading));
}

void TestMain::captionNamingNoSpreadShowsNothing() {
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    // The caption decides which spread is laid out, and letter case counts: "runic cross" is not
    // "Runic Cross". The draws still fill the slots, but no control shows.
    f.main.setWindowTitle("runic cross");
    f.cast();
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    QCOMPARE(f.shownControls(), QStringList{});
    // With a caption that names no spread, the Positions menu stays as the last spread left it,
    // here with the cross's six items.
    f.main.DoFixPositions();
    QVERIFY(f.main.menuItem(RuneMain::Menu::mnuPositions)->isVisible());
    QCOMPARE(f.visiblePositionItems().size(), 6);

    // The same call with a known caption does act: Odins Rune has no items, so the menu
    // disappears.
    f.main.setWindowTitle("Odins Rune");
    f.main.DoFixPositions();
    QVERIFY(!f.main.menuItem(RuneMain::Menu::mnuPositions)->isVisible());
}

void TestMain::exitAndClosingGoThroughTheProgram() {
    Fixture f;
    f.main.show();
    f.main.menuItem(RuneMain::Menu::mnuExit)->trigger();
    QCOMPARE(f.windows.calls, QStringList{"exitProgram"});
    f.main.close();
    // Closing reports mainWindowClosing and not a second exitProgram, so the two ways out stay
    // apart for the program.
    QCOMPARE(f.windows.calls, (QStringList{"exitProgram", "mainWindowClosing"}));
    QVERIFY(!f.main.isVisible());
}

void TestMain::pointingAtARuneShowsItsReading_data() {
    QTest::addColumn<PositionId>("position");
    // Each row is named after the position's reading operation.
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        QTest::newRow(position.reading.data()) << designPosition(position.id).id;
    }
}

void TestMain::pointingAtARuneShowsItsReading() {
    QFETCH(PositionId, position);
    const DesignPosition& place = designPosition(position);
    Fixture f;
    f.choose(place.spread);
    f.cast();
    // The open panel is there to be closed by the reading; the list of shown controls further down
    // contains no help box.
    f.main.ShowHelpPanel(HelpPanel::RunicCross);
    // Another position first, so the reading has to change.
    for (const DesignPosition& other : kDesignPositions) {
        // Odins Rune has no other position, so for it this loop does nothing and the reading is
        // the first one.
        if (other.spread == place.spread && other.id != position) {
            movePointerOver(f.main.positionImage(other.id));
        }
    }
    movePointerOver(f.main.positionImage(position));

    // The expected rune comes from the draw in the position's slot, looked up in the design table,
    // and is then compared with both pictures and all three texts.
    const DesignRune& rune = designRune(kFirstDraws.at(place.slot - 1));
    QCOMPARE(f.runeIn(f.main.picture(Control::imgIntrp)), rune.number);
    QCOMPARE(f.runeShownAt(position), rune.number);
    QCOMPARE(f.text(Control::lblRuneName), toQString(rune.name));
    QCOMPARE(f.text(Control::lblMeaning), toQString(rune.meaning));
    QCOMPARE(f.text(Control::lblInterp), RuneCatalogue::loadInterpretation(rune.number));
    QCOMPARE(f.shownControls(), sorted(Fixture::boardOf(place.spread) + kRuneReading));
    // The position's own label in its spread's highlight, if it has one.
    if (place.label.empty()) {
        // Odins Rune has no label, so no label may change its colour.
        QCOMPARE(f.highlighted(), QStringList{});
    } else {
        QCOMPARE(f.highlighted(), QStringList{toQString(place.label)});
        QCOMPARE(f.main.positionLabel(position)->textColour(),
                 designSpread(place.spread).highlight);
    }
    // Pointer moves repeat: the same result.
    movePointerOver(f.main.positionImage(position));
    QCOMPARE(f.shownControls(), sorted(Fixture::boardOf(place.spread) + kRuneReading));
}

void TestMain::readingShowsTheRuneNowInTheSlot() {
    // The board image takes the slot's rune before imgIntrp copies it.
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.cast();
    QCOMPARE(f.runeShownAt(PositionId::RunicCrossFuture), 38);
    f.main.castSlots().r3 = 7;
    movePointerOver(f.main.positionImage(PositionId::RunicCrossFuture));
    QCOMPARE(f.runeShownAt(PositionId::RunicCrossFuture), 7);
    QCOMPARE(f.runeIn(f.main.picture(Control::imgIntrp)), 7);
    QCOMPARE(f.main.label(Control::lblRuneName)->text(), toQString(designRune(7).name));
}

void TestMain::keyboardReadsTheBoard() {
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    f.choose(SpreadKind::RunicCross);
    f.main.castButton()->setFocus();
    QTest::keyClick(f.main.castButton(), Qt::Key_Return);  // as Space would
    QCOMPARE(f.shownControls().size(), 12);

    // Tab follows the Positions menu's order and reads each stone as pointing at it does.
    QStringList order;
    for (const DesignPosition& position : kDesignPositions) {
        if (position.spread == SpreadKind::RunicCross) {
            order << toQString(position.image);
        }
    }
    for (const QString& name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
        QCOMPARE(f.highlighted(), QStringList{QString(name).replace(0, 3, QStringLiteral("lbl"))});
        QVERIFY(!f.main.label(Control::lblInterp)->isHidden());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "imgRcChal");
    // Slot 5 holds 9.
    QCOMPARE(f.main.label(Control::lblMeaning)->text(), toQString(designRune(9).meaning));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(f.shownControls(), Fixture::boardOf(SpreadKind::RunicCross));

    // A focused stone that is cleared away passes no reading on to another one.
    f.choose(SpreadKind::ThreeRune);
    QCOMPARE(f.shownControls(), QStringList{});
    QCOMPARE(QApplication::focusWidget(), f.main.castButton());
    f.main.close();
}

void TestMain::screenReadersHearTheReading() {
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    // A stone is an image named by its label, which is no object of its own.
    PictureBox* future = f.main.positionImage(PositionId::RunicCrossFuture);
    QCOMPARE(roleOf(future), QAccessible::Graphic);
    const QString futureName = toQString(designPosition(PositionId::RunicCrossFuture).name);
    QCOMPARE(spoken(future, QAccessible::Name), futureName);
    QCOMPARE(labelledBy(future), QStringList{futureName});
    QCOMPARE(spoken(f.main.positionImage(PositionId::OdinsRune), QAccessible::Name),
             toQString(designSpread(SpreadKind::OdinsRune).identifier));
    // The window's controls read as Tab visits them: "Cast Runes", every stone in its spread's
    // reading order, then the reading panel from the top and the help panels.
    QStringList order{"Command1"};
    for (const DesignPosition& position : kDesignPositions) {
        order << toQString(position.image);
    }
    order << QStringList{"imgReadBak", "imgIntrp", "lblRuneName", "lblMeaning", "lblInterp"};
    for (const DesignHelpText& help : kDesignHelpTexts) {
        order << toQString(help.box);
    }
    QCOMPARE(accessibleChildren(f.main.centralWidget()), order);

    f.cast();
    // The rune's name and its meaning, as the viewer's list names them.
    const auto reading = [](int number) {
        const DesignRune& rune = designRune(number);
        return toQString(rune.name) + ", " + toQString(rune.meaning);
    };
    // No reading shows yet: the stone tells its rune alone.
    QCOMPARE(spoken(future, QAccessible::Description), reading(38));
    // With its reading, the position, then the rune's name, its meaning and its interpretation.
    movePointerOver(future);
    QCOMPARE(spoken(future, QAccessible::Description),
             reading(38) + ". " + f.main.interpretation(38));
    // The focus coming back from a menu brings nothing new into view: the rune alone, though
    // the reading still shows.
    QFocusEvent fromMenu(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(future, &fromMenu);
    QCOMPARE(spoken(future, QAccessible::Description), reading(38));
    // A description in the panel instead: the focus given back by Escape tells the rune alone.
    movePointerOver(future);
    f.main.positionItem(PositionId::RunicCrossNow)->trigger();
    QFocusEvent back(QEvent::FocusIn, Qt::ShortcutFocusReason);
    QApplication::sendEvent(future, &back);
    QCOMPARE(spoken(future, QAccessible::Description), reading(38));
    f.main.castSlots().r2 = 2;
    movePointerOver(f.main.positionImage(PositionId::RunicCrossPast));
    QVERIFY(spoken(f.main.positionImage(PositionId::RunicCrossPast), QAccessible::Description)
                .startsWith(reading(2)));
    QCOMPARE(spoken(f.main.label(Control::lblMeaning), QAccessible::Name),
             toQString(designRune(2).meaning));
    // The interpretation is read under the rune's name.
    QCOMPARE(labelledBy(f.main.label(Control::lblInterp)),
             QStringList{toQString(designRune(2).name)});
    QCOMPARE(spoken(f.main.helpBox(HelpPanel::History), QAccessible::Name),
             toQString(designHelpText("txtRuneHistory").caption));
    QCOMPARE(spoken(f.main.castButton(), QAccessible::Name), "Cast Runes");
}

void TestMain::castTellsWhatWasCast_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("told");
    // The draws: 12 Eihwaz, 3 Othila, 38 Dagaz, 20 Kano, 9 Mannaz reversed, 27 Raido; each spread
    // in its reading order, each position by its name: "Three Rune Spread: Overview, Dagaz;
    // Challenge, Othila; Action, Eihwaz".
    // The start-up caption counts as Odins Rune.
    QTest::newRow("start-up") << "Skelmora"
                              << toQString(designSpread(SpreadKind::OdinsRune).identifier) + ": " +
                                     toQString(designRune(kFirstDraws.front()).entry);
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        const QString caption = toQString(designSpread(spread.kind).identifier);
        QStringList runes;
        for (const DesignPosition& position : kDesignPositions) {
            if (position.spread == spread.kind) {
                const QString rune = toQString(designRune(kFirstDraws.at(position.slot - 1)).entry);
                runes << (position.name.empty() ? rune : toQString(position.name) + ", " + rune);
            }
        }
        QTest::newRow(qPrintable(caption)) << caption << caption + ": " + runes.join("; ");
    }
    QTest::newRow("no spread") << "Runic Cross "
                               << "";
}

void TestMain::castTellsWhatWasCast() {
    QFETCH(QString, caption);
    QFETCH(QString, told);
    Fixture f;
    // The caption is set directly because two of the rows, the start-up title and the one that
    // names no spread, cannot be chosen from the menu.
    f.main.setWindowTitle(caption);
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    f.main.castButton()->setFocus();
    QTest::keyClick(f.main.castButton(), Qt::Key_Space);
    // The button keeps the focus and tells the board; a screen reader hears it said at once.
    QCOMPARE(QApplication::focusWidget(), f.main.castButton());
    // The same sentence is offered in two ways: as the button's description, which can be read
    // again later, and as the announcement made at the moment of the cast.
    QCOMPARE(spoken(f.main.castButton(), QAccessible::Description), told);
    QCOMPARE(f.main.announcement()->said(), told);

    // An empty board tells nothing.
    f.choose(SpreadKind::ThreeRune);
    // Both must be emptied with the board, or a screen reader would go on reading runes that are
    // no longer there.
    QCOMPARE(spoken(f.main.castButton(), QAccessible::Description), "");
    QCOMPARE(f.main.announcement()->said(), "");
    f.main.close();
}

void TestMain::everyMenuIsReachedFromTheKeyboard() {
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    f.choose(SpreadKind::RunicCross);
    // Alt alone takes the keyboard to the menu bar; the arrow keys walk it, Positions included,
    // which has no access key of its own.
    QTest::keyPress(&f.main, Qt::Key_Alt, Qt::AltModifier);
    // Pressing and releasing Alt with no other key in between is what activates the bar; a letter
    // in between would open a menu instead.
    QTest::keyRelease(&f.main, Qt::Key_Alt);
    QMenuBar* bar = f.main.menuBar();
    QTRY_COMPARE(bar->activeAction(), f.main.menuItem(RuneMain::Menu::mnuFile));
    QStringList walked;
    // The name is noted before each step to the right, so four rounds record File, Positions,
    // Spread and Help, and the last key press merely moves off Help.
    for (int step = 0; step < 4; ++step) {
        walked << bar->activeAction()->objectName();
        QTest::keyClick(bar, Qt::Key_Right);
    }
    QCOMPARE(walked, (QStringList{"mnuFile", "mnuPositions", "mnuSpread", "mnuHelp"}));
    QTest::keyClick(bar, Qt::Key_Escape);
    for (QAction* item : f.main.menuBar()->findChildren<QAction*>()) {
        // Left out are actions without a name, those that open a submenu and those hidden at
        // present. What remains are the items a user can pick, and these must be enabled.
        if (!item->objectName().isEmpty() && !item->menu() && item->isVisible()) {
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
        }
    }
    f.main.close();
}

void TestMain::menuTextsTakeTheFocusAndEscapeGivesItBack() {
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    f.choose(SpreadKind::RunicCross);
    f.cast();
    f.main.castButton()->setFocus();
    QTest::keyClick(f.main.castButton(), Qt::Key_Tab);
    PictureBox* now = f.main.positionImage(PositionId::RunicCrossNow);
    QCOMPARE(QApplication::focusWidget(), now);
    const QStringList nowRead = sorted(Fixture::boardOf(SpreadKind::RunicCross) + kRuneReading);
    QCOMPARE(f.shownControls(), nowRead);

    // Help > Instructions > History of Runes by the keyboard: the text takes the focus, and the
    // keys scroll it.
    QTest::keyClick(&f.main, Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_I);
    QTRY_COMPARE(QApplication::activePopupWidget()->objectName(), "mnuInstruct");
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    TextBox* history = f.main.helpBox(HelpPanel::History);
    QTRY_COMPARE(QApplication::focusWidget(), history);
    QScrollBar* scroll = history->verticalScrollBar();
    QCOMPARE(scroll->value(), 0);
    QTest::keyClick(history, Qt::Key_PageDown);
    const int page = scroll->value();
    QVERIFY(page > 0);
    QTest::keyClick(history, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(scroll->value() > page);
    QVERIFY(history->textCursor().atEnd());
    QTest::keyClick(history, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(scroll->value(), 0);
    // Escape closes it and gives the focus back to the stone, whose reading shows as it was.
    QTest::keyClick(history, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), now);
    QCOMPARE(f.shownControls(), nowRead);
    QCOMPARE(f.highlighted(), QStringList{"lblRcNow"});

    // A Positions item: its description takes the focus and reads under the position's name;
    // Escape hides it as the clouds do.
    f.main.positionItem(PositionId::RunicCrossFuture)->trigger();
    CaptionLabel* description = f.main.label(Control::lblInterp);
    QCOMPARE(QApplication::focusWidget(), description);
    QCOMPARE(spoken(description, QAccessible::Name),
             SpreadCatalogue::loadDescription(PositionId::RunicCrossFuture));
    QCOMPARE(labelledBy(description),
             QStringList{toQString(designPosition(PositionId::RunicCrossFuture).name)});
    QVERIFY(accessibleOf(description)->state().focusable);
    QTest::keyClick(description, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), now);
    QCOMPARE(f.shownControls(), Fixture::boardOf(SpreadKind::RunicCross));

    // From one text to the other, the focus still goes back to where it came from, a stone here,
    // where Qt would move it on to "Cast Runes".
    f.main.positionItem(PositionId::RunicCrossPast)->trigger();
    f.main.helpItem(HelpPanel::RunicCross)->trigger();
    QCOMPARE(QApplication::focusWidget(), f.main.helpBox(HelpPanel::RunicCross));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), now);

    // Whatever else hides the text with the focus gives the focus back too, and passes no
    // reading on to a stone.
    f.main.helpItem(HelpPanel::UsingRunes)->trigger();
    QCOMPARE(QApplication::focusWidget(), f.main.helpBox(HelpPanel::UsingRunes));
    movePointerOver(f.main.positionImage(PositionId::RunicCrossOutcome));
    QCOMPARE(QApplication::focusWidget(), now);
    QCOMPARE(f.highlighted(), QStringList{"lblRcOut"});
    f.main.positionItem(PositionId::RunicCrossNow)->trigger();
    movePointerOver(f.main.label(Control::lblInterp));
    QCOMPARE(QApplication::focusWidget(), now);
    QCOMPARE(f.shownControls(), Fixture::boardOf(SpreadKind::RunicCross));
    // With the stone gone, to "Cast Runes".
    f.main.helpItem(HelpPanel::UsingRunes)->trigger();
    f.choose(SpreadKind::RunicCross);
    QCOMPARE(QApplication::focusWidget(), f.main.castButton());
    f.main.close();
}

void TestMain::clearingTheBoardPassesNoReadingOn_data() {
    QTest::addColumn<Clearing>("clearing");
    QTest::addColumn<QStringList>("highlighted");
    // Choosing a spread leaves the colours alone; Load puts them back first.
    QTest::newRow("spread chosen") << Clearing::SpreadChosen << QStringList{"lblRcPast"};
    // In the two Load cases the colours are back to normal although no spread is loaded, so the
    // list is empty.
    QTest::newRow("load given up") << Clearing::LoadGivenUp << QStringList{};
    QTest::newRow("load refused") << Clearing::LoadRefused << QStringList{};
}

void TestMain::clearingTheBoardPassesNoReadingOn() {
    QFETCH(Clearing, clearing);
    QFETCH(QStringList, highlighted);
    Fixture f;
    QVERIFY(showWithRunicCrossCast(f));
    // The keyboard reads a stone, then a description takes the focus from it.
    QTest::keyClick(f.main.castButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.main.positionImage(PositionId::RunicCrossNow));
    // The description highlights its own position, lblRcPast, in place of the Now label that the
    // keyboard had lit. This is the colour that the first row expects to find afterwards.
    f.main.positionItem(PositionId::RunicCrossPast)->trigger();
    QCOMPARE(QApplication::focusWidget(), f.main.label(Control::lblInterp));
    switch (clearing) {
        case Clearing::SpreadChosen:
            f.choose(SpreadKind::ThreeLife);
            break;
        case Clearing::LoadGivenUp:
            // With no file name to return, the fake file dialog acts as one that was closed
            // without a choice. The board is emptied all the same.
            f.fakes.files.nextName.clear();
            f.main.menuItem(Menu::mnuLoad)->trigger();
            break;
        case Clearing::LoadRefused:
            // The name leads to no file, so loading fails after the choice. One message is
            // expected, and the board stays empty.
            f.fakes.files.nextName = QStringLiteral("/nonexistent/cross.spd");
            f.main.menuItem(Menu::mnuLoad)->trigger();
            QCOMPARE(f.fakes.messages.shown.size(), 1);
            break;
    }
    QCOMPARE(f.shownControls(), QStringList{});
    // A stone that took the focus for a moment while the board was being cleared would have lit
    // its label, and the list would show it.
    QCOMPARE(f.highlighted(), highlighted);
    QCOMPARE(QApplication::focusWidget(), f.main.castButton());
    f.main.close();
}

void TestMain::stoneMarksOnlyAKeyboardFocus_data() {
    QTest::addColumn<FocusWay>("way");
    QTest::addColumn<QString>("stone");
    QTest::addColumn<bool>("marked");
    QTest::newRow("Tab") << FocusWay::Tab << "imgRcNow" << true;
    // Going back from the button comes round to the last stone in the tab order, Outcome.
    QTest::newRow("Shift+Tab") << FocusWay::ShiftTab << "imgRcOut" << true;
    QTest::newRow("given back by Escape") << FocusWay::BackFromEscape << "imgRcNow" << true;
    QTest::newRow("back from a menu") << FocusWay::BackFromMenu << "imgRcNow" << true;
    QTest::newRow("back from the menu bar") << FocusWay::BackFromTheMenuBar << "imgRcNow" << true;
    QTest::newRow("back from another window")
        << FocusWay::BackFromAnotherWindow << "imgRcNow" << true;
    QTest::newRow("given by the program") << FocusWay::ByTheProgram << "imgRcNow" << false;
    QTest::newRow("given by the program, back from a menu")
        << FocusWay::ByTheProgramBackFromMenu << "imgRcNow" << false;
    // Hiding Now passes the focus to the next stone in the tab order, Past.
    QTest::newRow("passed on from a hidden stone")
        << FocusWay::PassedOnFromAHiddenStone << "imgRcPast" << false;
}

void TestMain::stoneMarksOnlyAKeyboardFocus() {
    QFETCH(FocusWay, way);
    QFETCH(QString, stone);
    QFETCH(bool, marked);
    Fixture f;
    QVERIFY(showWithRunicCrossCast(f));
    PictureBox* now = f.main.positionImage(PositionId::RunicCrossNow);
    // Sent to the window rather than to a widget, the key takes the path of a real one: Qt finds
    // the focused widget and moves the focus with the Tab reason on which the mark depends.
    const auto tab = [&f] { QTest::keyClick(f.main.windowHandle(), Qt::Key_Tab); };
    switch (way) {
        case FocusWay::Tab:
            tab();
            break;
        case FocusWay::ShiftTab:
            QTest::keyClick(f.main.windowHandle(), Qt::Key_Backtab);
            break;
        case FocusWay::BackFromEscape:
            tab();
            // Triggering the item makes the description take the focus; Escape then has to restore
            // the mark along with the focus.
            f.main.positionItem(PositionId::RunicCrossPast)->trigger();
            QTest::keyClick(f.main.windowHandle(), Qt::Key_Escape);
            break;
        case FocusWay::BackFromMenu:
            tab();
            openAndCloseAMenu(f.main);
            break;
        case FocusWay::BackFromTheMenuBar: {
            // Alt and S open the Spread menu; Escape closes it, and Escape again leaves the bar.
            tab();
            QTest::keyClick(&f.main, Qt::Key_S, Qt::AltModifier);
            QMenu* spreads = f.main.menuItem(Menu::mnuSpread)->menu();
            // Each stage is awaited, since the focus passes from the popup to the bar and from
            // there to the stone, and a key sent too early would reach the wrong one.
            QTRY_COMPARE(QApplication::activePopupWidget(), spreads);
            QTest::keyClick(spreads, Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QTRY_COMPARE(QApplication::focusWidget(), f.main.menuBar());
            QTest::keyClick(f.main.menuBar(), Qt::Key_Escape);
            break;
        }
        case FocusWay::BackFromAnotherWindow: {
            tab();
            // The second window lives in this block alone, so it is destroyed before the checks
            // below and before cleanup looks for windows left over.
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            f.main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f.main));
            break;
        }
        case FocusWay::ByTheProgram:
            now->setFocus(Qt::OtherFocusReason);
            break;
        case FocusWay::ByTheProgramBackFromMenu:
            now->setFocus(Qt::OtherFocusReason);
            openAndCloseAMenu(f.main);
            break;
        case FocusWay::PassedOnFromAHiddenStone:
            tab();
            now->hide();
            break;
    }
    QWidget* focus = QApplication::focusWidget();
    // Checked for null first, because the name and the mark are then read through the pointer.
    QVERIFY(focus);
    QCOMPARE(focus->objectName(), stone);
    // The dashed frame runs round the whole stone; without it, not a pixel of the band is in the
    // highlight colour.
    const int markPixels = focusMarkPixels(focus);
    // More pixels than the stone is wide rule out a few stray ones of that colour, and the count
    // goes into the message. Without a mark the count has to be exactly zero.
    QVERIFY2(marked ? markPixels > focus->width() : markPixels == 0,
             qPrintable(QStringLiteral("%1 pixels of the mark").arg(markPixels)));
    f.main.close();
}

void TestMain::everyTextReadsOnEveryDesktop_data() {
    QTest::addColumn<Desktop>("desktop");
    for (const auto& [name, desktop] : kDesktops) {
        QTest::newRow(name) << desktop;
    }
}

// Every reading of every position of every spread, every help text, every Positions
// description and every menu, each text against what lies behind it.
void TestMain::everyTextReadsOnEveryDesktop() {
    SKELMORA_DESKTOP_LOOK(look);
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.main));
    QStringList faults;
    // The board's own colours on the board's own sky stay as the design has them.
    QStringList board;
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        if (!position.label.empty()) {
            board << toQString(position.label);
        }
    }
    const auto check = [&](const QString& state, QWidget* window) {
        for (const QString& fault : unreadableTexts(window, board)) {
            faults << state + QStringLiteral(": ") + fault;
        }
    };
    for (const SpreadInfo& info : SpreadCatalogue::spreads()) {
        const SpreadKind spread = info.kind;
        f.choose(spread);
        f.cast();
        for (const SpreadPosition& position : SpreadCatalogue::positions(spread)) {
            f.main.ShowPositionReading(position.id);
            check(toQString(position.image), &f.main);
            if (QAction* item = f.main.positionItem(position.id)) {
                item->trigger();
                check(item->objectName(), &f.main);
            }
        }
    }
    for (const HelpPanel panel : allHelpPanels()) {
        f.main.ShowHelpPanel(panel);
        check(f.main.helpBox(panel)->objectName(), &f.main);
    }
    for (QMenu* menu : f.main.menuBar()->findChildren<QMenu*>()) {
        menu->popup(f.main.mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
        check(menu->title(), menu);
        // Its first item as the keyboard selects it.
        for (QAction* item : menu->actions()) {
            if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
                menu->setActiveAction(item);
                check(menu->title() + QStringLiteral(", ") + item->text(), menu);
                break;
            }
        }
        menu->hide();
    }
    for (const QString& fault : faults) {
        qWarning().noquote() << fault;
    }
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("%1 texts do not read").arg(faults.size())));
    f.main.close();
}

void TestMain::everyFocusMarkShowsOnEveryDesktop_data() {
    everyTextReadsOnEveryDesktop_data();
}

// Every control the keyboard reaches after a cast of each spread, with each help text shown, and
// each Positions description, which takes the focus from its menu item.
void TestMain::everyFocusMarkShowsOnEveryDesktop() {
    SKELMORA_DESKTOP_LOOK(look);
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    QStringList faults;
    int controls = 0;
    const auto takeFocus = [](QWidget* label, Qt::FocusReason reason) {
        static_cast<CaptionLabel*>(label)->takeFocus(reason);
    };
    for (const SpreadInfo& info : SpreadCatalogue::spreads()) {
        const SpreadKind spread = info.kind;
        f.choose(spread);
        f.cast();
        controls += static_cast<int>(keyboardControls(&f.main).size());
        faults << focusMarkFaultsOfWindow(&f.main);
        for (const SpreadPosition& position : SpreadCatalogue::positions(spread)) {
            if (QAction* item = f.main.positionItem(position.id)) {
                item->trigger();
                ++controls;
                faults << focusMarkFaults(f.main.label(Control::lblInterp), takeFocus);
            }
        }
    }
    for (const HelpPanel panel : allHelpPanels()) {
        f.main.ShowHelpPanel(panel);
        QVERIFY(keyboardControls(&f.main).contains(f.main.helpBox(panel)));
        faults << focusMarkFaults(f.main.helpBox(panel));
    }
    // Cast Runes and the stones of every spread, every description, as the design has them.
    const auto described = std::ranges::count_if(
        kDesignPositions, [](const DesignPosition& position) { return !position.item.empty(); });
    QCOMPARE(controls, static_cast<int>(kDesignSpreads.size() + kDesignPositions.size()) +
                           static_cast<int>(described));
    for (const QString& fault : faults) {
        qWarning().noquote() << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
    f.main.close();
}

// In every help text every arrow and page key that moves the text cursor, which a screen reader
// follows line by line, moves something on the screen too: the frame round the line, or the
// text under it. Without the keyboard's focus the text looks as it does unfocused.
void TestMain::helpTextShowsTheKeysLine() {
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    const std::array keys{Qt::Key_Down, Qt::Key_Down,   Qt::Key_Down, Qt::Key_PageDown,
                          Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Up,   Qt::Key_Up};
    for (const HelpPanel panel : allHelpPanels()) {
        f.main.ShowHelpPanel(panel);
        TextBox* box = f.main.helpBox(panel);
        QWidget* area = box->viewport();
        f.main.castButton()->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = area->grab().toImage();
        box->setFocus(Qt::MouseFocusReason);
        QCOMPARE(area->grab().toImage(), unfocused);
        QVERIFY(box->currentLineFrame().isEmpty());
        f.main.castButton()->setFocus(Qt::OtherFocusReason);
        box->setFocus(Qt::ShortcutFocusReason);
        int moved = 0;
        for (const Qt::Key key : keys) {
            const QImage before = area->grab().toImage();
            const int at = box->textCursor().position();
            QTest::keyClick(box, key);
            if (box->textCursor().position() == at) {
                continue;
            }
            ++moved;
            QVERIFY2(
                area->grab().toImage() != before,
                qPrintable(
                    QStringLiteral("%1, key %2 from %3").arg(box->objectName()).arg(key).arg(at)));
            QVERIFY(box->currentLineFrame().contains(box->cursorRect()));
        }
        QCOMPARE(moved, static_cast<int>(keys.size()));
    }
    f.main.close();
}

void TestMain::helpTextShowsNoCaretAndMarksAKeyboardFocus() {
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    // A caret, where one is drawn, then shows all the time.
    const int flashTime = QApplication::cursorFlashTime();
    // The flash time belongs to the whole application, so the old value is kept and set again at
    // the end of the test.
    QApplication::setCursorFlashTime(0);
    TextBox* history = f.main.helpBox(HelpPanel::History);
    QMenuBar* bar = f.main.menuBar();
    QMenu* help = f.main.menuItem(Menu::mnuHelp)->menu();
    QMenu* instructions = f.main.menuItem(Menu::mnuInstruct)->menu();

    // Help > Instructions > History of Runes with the mouse: the text has the focus, and looks as
    // it does without it.
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(f.main.menuItem(Menu::mnuHelp)).center());
    // A menu has to be on the screen before its item's geometry can be clicked, so each click
    // waits for the menu that the one before it opened.
    QTRY_VERIFY(help->isVisible());
    QTest::mouseClick(help, Qt::LeftButton, {},
                      help->actionGeometry(f.main.menuItem(Menu::mnuInstruct)).center());
    QTRY_VERIFY(instructions->isVisible());
    QTest::mouseClick(instructions, Qt::LeftButton, {},
                      instructions->actionGeometry(f.main.helpItem(HelpPanel::History)).center());
    QTRY_COMPARE(QApplication::focusWidget(), history);
    // The picture is taken while the box has the focus and compared with one taken after the
    // button has it. One pixel of caret or mark would make the two differ.
    const QImage focused = history->grab().toImage();
    f.main.castButton()->setFocus();
    QCOMPARE(focused, history->grab().toImage());

    // The same by the keyboard: the focus mark shows, and no caret.
    QTest::keyClick(&f.main, Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_I);
    QTRY_COMPARE(QApplication::activePopupWidget(), instructions);
    QTest::keyClick(instructions, Qt::Key_Up);
    QTest::keyClick(instructions, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), history);
    // The count must exceed the box's height, which a caret, one text line tall, could not reach.
    QVERIFY(focusMarkPixels(history) > history->height());
    QApplication::setCursorFlashTime(flashTime);
    f.main.close();
}

void TestMain::castRunesMarksAKeyboardFocusBoldly_data() {
    QTest::addColumn<ButtonFocus>("way");
    // A default QSize is -1 by -1 and therefore not valid, which is what the test asks before it
    // resizes the window.
    QTest::addColumn<QSize>("window");  // empty for the design size
    QTest::addColumn<bool>("marked");
    QTest::newRow("Shift+Tab") << ButtonFocus::ShiftTab << QSize() << true;
    // The button lower down, on another part of the sky.
    QTest::newRow("Shift+Tab, taller window") << ButtonFocus::ShiftTab << QSize(900, 760) << true;
    QTest::newRow("a spread chosen by the keyboard")
        << ButtonFocus::SpreadChosenByKeys << QSize() << true;
    QTest::newRow("a spread chosen with the mouse")
        << ButtonFocus::SpreadChosenByMouse << QSize() << false;
    QTest::newRow("clicked") << ButtonFocus::Clicked << QSize() << false;
    // The focus stays, unmarked, until a key is pressed on the button.
    QTest::newRow("clicked, then Space") << ButtonFocus::ClickedThenSpace << QSize() << true;
}

void TestMain::castRunesMarksAKeyboardFocusBoldly() {
    QFETCH(ButtonFocus, way);
    QFETCH(QSize, window);
    QFETCH(bool, marked);
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    if (window.isValid()) {
        f.main.resize(window);
    }
    f.choose(SpreadKind::RunicCross);
    f.cast();
    QPushButton* button = f.main.castButton();
    // The focus is put on the button and then moved off by Tab, so that the picture below shows
    // the button without it at the same size and place. It serves as the comparison for the marked
    // one.
    button->setFocus();
    QTest::keyClick(f.main.windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.main.positionImage(PositionId::RunicCrossNow));
    const QImage unfocused = button->grab().toImage();
    QMenuBar* bar = f.main.menuBar();
    QMenu* spreads = f.main.menuItem(Menu::mnuSpread)->menu();
    switch (way) {
        case ButtonFocus::ShiftTab:
            QTest::keyClick(f.main.windowHandle(), Qt::Key_Backtab);
            break;
        case ButtonFocus::SpreadChosenByKeys:
            // The stone with the focus goes with the board.
            QTest::keyClick(&f.main, Qt::Key_S, Qt::AltModifier);
            QTRY_COMPARE(QApplication::activePopupWidget(), spreads);
            // The menu opened from the keyboard stands on an item already, and Return takes it.
            // Any spread will do, since each choice empties the board.
            QTest::keyClick(spreads, Qt::Key_Return);
            break;
        case ButtonFocus::SpreadChosenByMouse:
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(f.main.menuItem(Menu::mnuSpread)).center());
            QTRY_VERIFY(spreads->isVisible());
            QTest::mouseClick(
                spreads, Qt::LeftButton, {},
                spreads->actionGeometry(f.main.spreadItem(SpreadKind::OdinsRune)).center());
            break;
        case ButtonFocus::Clicked:
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case ButtonFocus::ClickedThenSpace:
            QTest::mouseClick(button, Qt::LeftButton);
            // Checked between the click and the key, so the mark found at the end can come from
            // Space alone.
            QCOMPARE(focusMarkPixels(button), 0);
            QTest::keyClick(button, Qt::Key_Space);
            break;
    }
    QTRY_COMPARE(QApplication::focusWidget(), button);
    const QImage shown = button->grab().toImage();
    if (!marked) {
        // Not a pixel of the style's own focus line either: the button looks as without it.
        QCOMPARE(focusMarkPixels(button), 0);
        // Taking the focus away without giving it to another widget leaves the rest of the window
        // alone, and the button must then look the same pixel for pixel.
        button->clearFocus();
        QCOMPARE(shown, button->grab().toImage());
        f.main.close();
        return;
    }
    // Solid and two pixels wide all round, where the style drew a line of one.
    QCOMPARE(highlightPixelsInBand(shown, button), bandArea(button->size()));
    // The same band without the focus holds no pixel of the highlight colour, so what was counted
    // above belongs to the mark and not to the button's own look.
    QVERIFY(highlightPixelsInBand(unfocused, button) == 0);
    // At least 3:1 against the button's face inside the mark and the sky outside it.
    const auto [face, sky] = markContrast(shown, button);
    // The two contrasts are checked apart, because the mark borders on the face inside and on the
    // picture behind the button outside. The taller window's row moves it over another part of
    // that picture.
    QVERIFY2(face >= 3 && sky >= 3,
             qPrintable(QStringLiteral("%1:1 against the face, %2:1 against the sky")
                            .arg(face, 0, 'f', 2)
                            .arg(sky, 0, 'f', 2)));
    f.main.close();
}

// A Positions description's mark lies round it, over the clouds, and its text stays as it is.
void TestMain::descriptionIsMarkedOutsideItsText() {
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    f.choose(SpreadKind::RunicCross);
    f.cast();
    CaptionLabel* description = f.main.label(Control::lblInterp);
    QMenuBar* bar = f.main.menuBar();
    QAction* positions = f.main.menuItem(Menu::mnuPositions);
    QAction* future = f.main.positionItem(PositionId::RunicCrossFuture);
    // Two pixels more on each side take in the mark: a label of W by H is grabbed as W + 4 by H +
    // 4.
    const QRect around = description->geometry().adjusted(-2, -2, 2, 2);
    // The label's own area within the grabbed picture. The grab begins two pixels up and to the
    // left of the label, so the label itself begins at (2, 2).
    const QRect inside(QPoint(2, 2), description->size());

    // With the mouse: the description has the focus and no mark.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(positions).center());
    QTRY_VERIFY(positions->menu()->isVisible());
    QTest::mouseClick(positions->menu(), Qt::LeftButton, {},
                      positions->menu()->actionGeometry(future).center());
    QTRY_COMPARE(QApplication::focusWidget(), description);
    const QImage byMouse = f.main.centralWidget()->grab(around).toImage();
    // Counted round the label and not in it, since the mark lies outside its text. The picture
    // taken just before serves as the unmarked look for both comparisons below.
    QCOMPARE(focusMarkPixelsAround(description), 0);
    QTest::keyClick(description, Qt::Key_Escape);

    // By the keyboard, Alt, Right to Positions, Down to its third item: the mark runs round it.
    QTest::keyPress(&f.main, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&f.main, Qt::Key_Alt);
    QTRY_VERIFY(bar->activeAction());
    // The bar starts at File, so one step right reaches Positions. Down opens it on its first
    // item, Now, and two more go by Past to Future.
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Down);
    QTRY_VERIFY(positions->menu()->isVisible());
    QTest::keyClick(positions->menu(), Qt::Key_Down);
    QTest::keyClick(positions->menu(), Qt::Key_Down);
    QTest::keyClick(positions->menu(), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), description);
    const QImage byKeys = f.main.centralWidget()->grab(around).toImage();
    QVERIFY2(focusMarkPixelsAround(description) > description->width(),
             qPrintable(
                 QStringLiteral("%1 pixels of the mark").arg(focusMarkPixelsAround(description))));
    // Inside the label the two pictures are equal, so the mark neither covers nor shifts the text.
    QCOMPARE(byKeys.copy(inside), byMouse.copy(inside));
    // The mark is no object of its own to a screen reader, nor a control of the window.
    QVERIFY(!accessibleChildren(f.main.centralWidget()).contains(QString()));
    QCOMPARE(f.shownControls(), sorted(Fixture::boardOf(SpreadKind::RunicCross) +
                                       QStringList{"imgReadBak", "lblInterp", "lblRuneName"}));

    // The focus moved on by the keyboard takes the mark along; the description stays.
    QTest::keyClick(description, Qt::Key_Tab);
    // Tab moves the focus away but does not hide the description, unlike Escape. The area round it
    // must then look as it did with the mouse, mark gone and text kept.
    QVERIFY(QApplication::focusWidget() != description);
    QVERIFY(!description->isHidden());
    QCOMPARE(f.main.centralWidget()->grab(around).toImage(), byMouse);
    f.main.close();
}

void TestMain::pointingAtTheTextHidesTheReading() {
    Fixture f;
    f.cast();
    movePointerOver(f.main.positionImage(PositionId::OdinsRune));
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1"} + kRuneReading));
    QCOMPARE(f.main.label(Control::lblRuneName)->text(), toQString(designRune(12).name));
    movePointerOver(f.main.label(Control::lblInterp));
    QCOMPARE(f.shownControls(), QStringList{"imgRune1"});
    // The texts stay for the next reading to replace.
    QCOMPARE(f.main.label(Control::lblRuneName)->text(), toQString(designRune(12).name));

    // Three Rune: Overview white, then Action white and Overview red again.
    f.choose(SpreadKind::ThreeRune);
    f.cast();
    movePointerOver(f.main.positionImage(PositionId::ThreeRuneOverview));
    QCOMPARE(f.main.positionLabel(PositionId::ThreeRuneOverview)->textColour(), kWhite);
    QCOMPARE(f.main.positionLabel(PositionId::ThreeRuneAction)->textColour(), kRed);
    movePointerOver(f.main.positionImage(PositionId::ThreeRuneAction));
    QCOMPARE(f.main.positionLabel(PositionId::ThreeRuneAction)->textColour(), kWhite);
    QCOMPARE(f.main.positionLabel(PositionId::ThreeRuneOverview)->textColour(), kRed);
    movePointerOver(f.main.label(Control::lblInterp));
    QCOMPARE(f.highlighted(), QStringList{"lblThrRuneAct"});  // colours are left alone
}

void TestMain::positionsItemsDescribeTheirPosition_data() {
    QTest::addColumn<PositionId>("position");
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        const DesignPosition& design = designPosition(position.id);
        if (!design.item.empty()) {
            QTest::newRow(design.item.data()) << design.id;
        }
    }
}

void TestMain::positionsItemsDescribeTheirPosition() {
    QFETCH(PositionId, position);
    const DesignPosition& place = designPosition(position);
    Fixture f;
    f.choose(place.spread);
    f.cast();
    // Another position's reading and highlight first, and a help panel over it.
    for (const DesignPosition& other : kDesignPositions) {
        // Leaves a complete reading behind, with a meaning line and small picture that the
        // description has to hide and another label's highlight that it has to undo.
        if (other.spread == place.spread && other.id != position) {
            movePointerOver(f.main.positionImage(other.id));
        }
    }
    f.main.ShowHelpPanel(HelpPanel::OdinsRune);
    // The item is found by the design's object name, which also ties that name to the position
    // whose description appears.
    f.main.findChild<QAction*>(toQString(place.item))->trigger();

    QCOMPARE(f.text(Control::lblRuneName), toQString(place.name));
    QCOMPARE(f.text(Control::lblInterp), SpreadCatalogue::loadDescription(position));
    // The length comes from the design table. The comparison above reads both sides through the
    // program, so a text cut short in the catalogue would pass there and fail here.
    QCOMPARE(f.text(Control::lblInterp).size(), place.descriptionLength);
    QCOMPARE(f.shownControls(), sorted(Fixture::boardOf(place.spread) +
                                       QStringList{"imgReadBak", "lblInterp", "lblRuneName"}));
    QCOMPARE(f.highlighted(), QStringList{toQString(place.label)});
    QCOMPARE(f.main.positionLabel(position)->textColour(), designSpread(place.spread).highlight);
}

void TestMain::descriptionBeforeACastAndAfter() {
    Fixture f;
    f.choose(SpreadKind::ThreeLife);
    f.main.positionItem(PositionId::ThreeLifeFutureInThisLife)->trigger();
    QCOMPARE(f.main.label(Control::lblRuneName)->text(),
             toQString(designPosition(PositionId::ThreeLifeFutureInThisLife).name));
    QCOMPARE(f.shownControls(), (QStringList{"imgReadBak", "lblInterp", "lblRuneName"}));
    QCOMPARE(f.highlighted(), QStringList{"lblThrLfFutLf"});  // hidden, but red
    QCOMPARE(f.main.castSlots(), CastSlots{});

    f.cast();
    QCOMPARE(f.highlighted(), QStringList{});
    movePointerOver(f.main.positionImage(PositionId::ThreeLifeBirth));
    QVERIFY(!f.main.label(Control::lblMeaning)->isHidden());
    QVERIFY(!f.main.picture(Control::imgIntrp)->isHidden());
}

void TestMain::castPaintsEachStoneOnce_data() {
    addEverySpreadRow();
}

// A cast over a cast paints each stone once, and never the sky under a stone, which covers it.
void TestMain::castPaintsEachStoneOnce() {
    QFETCH(SpreadKind, spread);
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.main));
    f.choose(spread);
    f.cast();
    paintWhatIsDue();

    const PaintCounter paints(f.main);
    f.random.script({30, 1, 5, 40, 15, 22});
    f.cast();
    paintWhatIsDue();
    for (const SpreadPosition& position : SpreadCatalogue::positions(spread)) {
        const PictureBox* stone = f.main.positionImage(position.id);
        QCOMPARE(paints.paintsOf(stone), 1);
        QVERIFY2(!paints.paintedIn(f.main.centralWidget()).intersects(stone->geometry()),
                 stone->objectName().toUtf8());
    }
}

// Each Positions item after another paints its description once, over the clouds alone: neither
// the sky under the clouds nor the meaning's line, which a description hides.
void TestMain::descriptionIsPaintedOnce() {
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    const CaptionLabel* text = f.main.label(Control::lblInterp);
    const PictureBox* clouds = f.main.picture(Control::imgReadBak);
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        f.choose(spread.kind);
        f.cast();
        for (const SpreadPosition& position : SpreadCatalogue::positions(spread.kind)) {
            if (!f.main.positionItem(position.id)) {
                continue;
            }
            paintWhatIsDue();
            const PaintCounter paints(f.main);
            f.main.positionItem(position.id)->trigger();
            paintWhatIsDue();
            QVERIFY(text->hasFocus());
            QCOMPARE(paints.paintsOf(text), 1);
            QCOMPARE(paints.paintsOf(clouds), 1);
            QCOMPARE(paints.paintsOf(f.main.label(Control::lblMeaning)), 0);
            QVERIFY(!paints.paintedIn(f.main.centralWidget()).intersects(clouds->geometry()));
        }
    }
}

// A description after another, the text keeping the focus, is laid out once, in its paint: not
// again for each step Qt fills and formats the label's document by. Ctrl+A and Ctrl+C still
// select and copy the whole of it.
void TestMain::descriptionIsLaidOutOnceAndSelectable() {
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    CaptionLabel* text = f.main.label(Control::lblInterp);
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        std::vector<PositionId> items;
        for (const SpreadPosition& position : SpreadCatalogue::positions(spread.kind)) {
            if (f.main.positionItem(position.id)) {
                items.push_back(position.id);
            }
        }
        if (items.size() < 2) {
            continue;
        }
        f.choose(spread.kind);
        f.cast();
        f.main.positionItem(items.front())->trigger();
        paintWhatIsDue();
        QVERIFY(text->hasFocus());
        const auto* document = text->findChild<QTextDocument*>();
        QVERIFY(document);
        int layouts = 0;
        const QMetaObject::Connection counting =
            connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, this,
                    [&layouts] { ++layouts; });
        for (std::size_t i = 1; i < items.size(); ++i) {
            layouts = 0;
            f.main.positionItem(items.at(i))->trigger();
            paintWhatIsDue();
            QVERIFY(text->hasFocus());
            QCOMPARE(layouts, 1);
        }
        disconnect(counting);

        const QString description = SpreadCatalogue::loadDescription(items.back());
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(text->selectedText(), description);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), description);
    }
}

// Reading a stone shows its rune in the panel; the stones keep their pictures and are not painted
// again, but where a label that changes its colour lies over one.
void TestMain::readingRepaintsNoStone() {
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.main));
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        f.choose(spread.kind);
        f.cast();
        QRegion labels;
        for (const SpreadPosition& position : SpreadCatalogue::positions(spread.kind)) {
            if (const CaptionLabel* label = f.main.positionLabel(position.id)) {
                labels += label->geometry();
            }
        }
        for (const SpreadPosition& position : SpreadCatalogue::positions(spread.kind)) {
            paintWhatIsDue();
            const PaintCounter paints(f.main);
            movePointerOver(f.main.positionImage(position.id));
            paintWhatIsDue();
            QCOMPARE(paints.paintsOf(f.main.picture(Control::imgIntrp)), 1);
            for (const SpreadPosition& other : SpreadCatalogue::positions(spread.kind)) {
                const PictureBox* stone = f.main.positionImage(other.id);
                const QRegion painted = paints.paintedIn(stone).translated(stone->pos());
                QVERIFY2((painted - labels).isEmpty(), stone->objectName().toUtf8());
            }
        }
    }
}

void TestMain::helpPanelsOpenOneAtATime() {
    Fixture f;
    f.main.ShowHelpPanel(HelpPanel::OdinsRune);
    QCOMPARE(f.shownControls(), (QStringList{"imgReadBak", "txtHelpOdin"}));
    f.main.helpItem(HelpPanel::History)->trigger();
    QCOMPARE(f.shownControls(), (QStringList{"imgReadBak", "txtRuneHistory"}));

    // Help texts show their line breaks and keep the scroll position between openings.
    TextBox* history = f.main.helpBox(HelpPanel::History);
    QVERIFY(history->text().startsWith("\r\n"));
    QVERIFY(history->document()->blockCount() > 100);
    f.main.resize(1000, 800);
    history->verticalScrollBar()->setValue(7);
    f.main.helpItem(HelpPanel::OdinsRune)->trigger();
    f.main.helpItem(HelpPanel::History)->trigger();
    f.main.helpItem(HelpPanel::History)->trigger();
    QCOMPARE(f.shownControls(), (QStringList{"imgReadBak", "txtRuneHistory"}));
    QCOMPARE(history->verticalScrollBar()->value(), 7);

    // Over a reading: the reading stays underneath, unchanged.
    f.cast();
    movePointerOver(f.main.positionImage(PositionId::OdinsRune));
    f.main.helpItem(HelpPanel::ThreeLife)->trigger();
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1", "txtHelpThrLife"} + kRuneReading));
    QCOMPARE(f.main.label(Control::lblRuneName)->text(), toQString(designRune(12).name));
}

void TestMain::helpTextsFitTheirBoxes() {
    // Each line of a help text shows as one line: the box wraps only what is wider than it.
    Fixture f;
    f.main.show();
    for (HelpPanel panel : allHelpPanels()) {
        TextBox* box = f.main.helpBox(panel);
        box->show();
        const QFontMetrics metrics(box->font());
        const qreal room = box->viewport()->width() - 2 * box->document()->documentMargin();
        for (const QString& line : box->toPlainText().split(QLatin1Char('\n'))) {
            QVERIFY2(metrics.horizontalAdvance(line) <= room, qPrintable(line));
        }
    }
    f.main.close();
}

void TestMain::textsFitTheirLabels_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("texts");
    // Names of pictures that must not touch the text; an empty list checks the fit within the
    // label alone.
    QTest::addColumn<QStringList>("clearOf");  // the pictures that show with them
    // Each position label its caption, over its spread's stones; the reading's title and
    // paragraph a rune's name and interpretation beside the small picture, or a position's name
    // and description without it; the meaning line every meaning. The longest of each is among
    // them.
    QStringList names;
    QStringList meanings;
    QStringList interpretations;
    QStringList positions;
    QStringList descriptions;
    // The texts the program shows, from its own catalogues.
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        names << toQString(rune.name);
        meanings << toQString(rune.meaning);
        interpretations << RuneCatalogue::loadInterpretation(rune.number);
    }
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        if (position.isNamed()) {
            QStringList stones;
            // Each label is checked against all the stones of its spread and not just its own,
            // since a neighbour's stone may be the nearer one.
            for (const SpreadPosition& other : SpreadCatalogue::positions(position.spread)) {
                stones << toQString(other.image);
            }
            QTest::newRow(position.label.data())
                << toQString(position.label) << QStringList{toQString(position.name)} << stones;
            positions << toQString(position.name);
            descriptions << SpreadCatalogue::loadDescription(position.id);
        }
    }
    const QStringList small{"imgIntrp"};
    QTest::newRow("lblRuneName, a rune") << "lblRuneName" << names << small;
    // A description hides the small picture, so titles and paragraphs for positions have nothing
    // to stay clear of and may use the label's full width.
    QTest::newRow("lblRuneName, a position") << "lblRuneName" << positions << QStringList{};
    QTest::newRow("lblMeaning") << "lblMeaning" << meanings << small;
    QTest::newRow("lblInterp, a rune") << "lblInterp" << interpretations << small;
    QTest::newRow("lblInterp, a position") << "lblInterp" << descriptions << QStringList{};
}

// At the design size every text stands whole inside its label, and its letters stay clear of
// every picture that shows with it.
void TestMain::textsFitTheirLabels() {
    QFETCH(QString, label);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, clearOf);
    Fixture f;
    CaptionLabel* shown = f.main.centralWidget()->findChild<CaptionLabel*>(label);
    QVERIFY(shown);
    const QFontMetrics metrics(shown->font());
    // The label's own alignment and wrapping go into the measurement, so the text is broken into
    // lines where the label would break it.
    const int flags =
        static_cast<int>(shown->alignment()) | (shown->wordWrap() ? Qt::TextWordWrap : 0);
    for (const QString& text : texts) {
        const QRect laidOut =
            metrics.boundingRect(QRect(QPoint(0, 0), QSize(shown->width(), 1 << 20)), flags, text)
                .translated(shown->pos());
        // The text was measured in a box as wide as the label but 1 << 20 pixels high, so its
        // height is what it needs and not what it is given. Moved to the label's position, it can
        // be compared with the label's geometry.
        QVERIFY2(shown->geometry().contains(laidOut),
                 qPrintable(QStringLiteral("\"%1\" needs %2 x %3 pixels; %4 has %5 x %6")
                                .arg(text)
                                .arg(laidOut.width())
                                .arg(laidOut.height())
                                .arg(label)
                                .arg(shown->width())
                                .arg(shown->height())));
        // A line's letters, where the label shows one line from its top.
        QRect letters = laidOut;
        // Wrapped text keeps its full box, which is the stricter test. For a single line, the box
        // would count empty space above and below the letters as touching a stone.
        if (!shown->wordWrap()) {
            // A centred line starts at half of what it leaves free: in a label 200 pixels wide, a
            // text of 80 starts at 60.
            const int left = shown->textAlign() == TextAlign::Centre
                                 ? (shown->width() - metrics.horizontalAdvance(text)) / 2
                                 : 0;
            // tightBoundingRect measures from the baseline, so the top of a letter is negative.
            // Adding the ascent moves the baseline to where a line at the label's top has it.
            letters = metrics.tightBoundingRect(text).translated(shown->pos() +
                                                                 QPoint(left, metrics.ascent()));
        }
        for (const QString& name : clearOf) {
            const QWidget* picture = f.main.centralWidget()->findChild<QWidget*>(name);
            QVERIFY2(!picture->geometry().intersects(letters),
                     qPrintable(QStringLiteral("\"%1\" runs under %2").arg(text, name)));
        }
    }
}

void TestMain::cloudsHideTheReadingOnlyWithoutHelp() {
    Fixture f;
    f.cast();
    movePointerOver(f.main.positionImage(PositionId::OdinsRune));
    f.main.helpItem(HelpPanel::UsingRunes)->trigger();
    movePointerOver(f.main.picture(Control::imgReadBak));
    // With a help panel open, pointing at the clouds beside it changes nothing. Otherwise moving
    // the pointer off the text would take away the reading beneath.
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1", "txtHelpUseRunes"} + kRuneReading));

    f.main.DoClearHelp();
    movePointerOver(f.main.picture(Control::imgReadBak));
    // The same movement with the panel gone hides the reading, so the open panel alone made the
    // difference.
    QCOMPARE(f.shownControls(), QStringList{"imgRune1"});
}

void TestMain::castAndReadingCloseTheHelp() {
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.main.helpItem(HelpPanel::RunicCross)->trigger();
    f.cast();
    // The clouds belong to the closed panel and go with it; the board alone is left.
    QCOMPARE(f.shownControls(), Fixture::boardOf(SpreadKind::RunicCross));

    f.main.helpItem(HelpPanel::ThreeRune)->trigger();
    movePointerOver(f.main.positionImage(PositionId::RunicCrossFuture));
    QCOMPARE(f.shownControls(), sorted(Fixture::boardOf(SpreadKind::RunicCross) + kRuneReading));
    QCOMPARE(f.highlighted(), QStringList{"lblRcFuture"});

    // Odins Rune's reading closes a help panel after the reading.
    f.choose(SpreadKind::OdinsRune);
    f.cast();
    // The panel covers a board with no reading yet, so both the closing of the panel and the
    // opening of the reading are this one movement's work.
    f.main.helpItem(HelpPanel::OdinsRune)->trigger();
    movePointerOver(f.main.positionImage(PositionId::OdinsRune));
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1"} + kRuneReading));
}

void TestMain::layoutFollowsTheWindowSize_data() {
    // Window sizes in pixels, one after another, starting from the design size.
    QTest::addColumn<QList<QSize>>("sizes");
    const QSize designed(kMainDesignPixelWidth, kMainDesignPixelHeight);
    QTest::newRow("maximized and restored") << QList<QSize>{{1920, 1080}, designed};
    // The shift is half of one pixel, which the place in twips has to keep although the pixel
    // position may round it away.
    QTest::newRow("one pixel wider") << QList<QSize>{designed + QSize(1, 0)};
    QTest::newRow("width only") << QList<QSize>{{900, designed.height()}};
    QTest::newRow("height only") << QList<QSize>{{designed.width(), 700}};
    // Below the design size the shifts are negative, and controls move left and up by the same
    // rule.
    QTest::newRow("smaller than designed") << QList<QSize>{{401, 300}};
    // The minimized size gives large negative shifts, and the controls must still come back to the
    // places of the first maximized size.
    QTest::newRow("minimized and restored") << QList<QSize>{{1920, 1080}, {160, 31}, {1920, 1080}};
    // Many uneven steps with a large jump between them. Rounding errors that added up from step to
    // step would show at the last size, the one whose places are compared.
    QTest::newRow("dragging the border")
        << QList<QSize>{{621, 424}, {623, 425}, {700, 431}, {3841, 2161}, {622, 430}};
}

void TestMain::layoutFollowsTheWindowSize() {
    QFETCH(QList<QSize>, sizes);
    Fixture f;
    f.choose(SpreadKind::ThreeRune);
    f.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.main));
    for (const QSize& size : sizes) {
        f.main.resize(size);
        // Each size has to be taken in before the next is set, or several resizes could be handled
        // as one and the steps would go untested.
        QTRY_COMPARE(f.main.oldwidth(), pixelsToTwips(size.width()));
        QTRY_COMPARE(f.main.oldheight(), pixelsToTwips(size.height()));
    }
    const QSize last = sizes.last();
    // Dividing by 2.0 keeps half a twip when the difference is odd. The expected shift is worked
    // out from the last size and the design alone, not from the sizes in between.
    const double dx = (pixelsToTwips(last.width()) - kMainDesignWidth) / 2.0;
    const double dy = (pixelsToTwips(last.height()) - kMainDesignHeight) / 2.0;
    // Every control, shown or hidden, at its design place plus the shift its kind of move gives.
    for (const DesignPlace& control : kMainDesignPlaces) {
        QWidget* widget = f.main.centralWidget()->findChild<QWidget*>(toQString(control.name));
        QVERIFY2(widget, control.name.data());
        const TwipRect& at = control.place;
        // The downward shift applies to each control, the sideways one only to those that move
        // both ways. Width and height never change with the window.
        const TwipPlace expected{at.left + (control.moves == Moves::Both ? dx : 0), at.top + dy,
                                 at.width, at.height};
        QCOMPARE(f.main.placer().placeOf(widget), expected);
        QCOMPARE(widget->pos(), QPoint(twipsToPixels(expected.left), twipsToPixels(expected.top)));
    }
    // A board shown after the resizes stands at its shifted place.
    f.cast();
    // The stone was hidden during the resizes, so this shows that hidden controls are moved along
    // and that the cast does not put them back at their design place.
    QCOMPARE(f.main.positionImage(PositionId::ThreeRuneAction)->y(),
             twipsToPixels(designPlace("imgThrRuneAct").place.top + dy));
    f.main.close();
}

void TestMain::maximizedLayoutIsCentred() {
    Fixture f;
    f.main.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&f.main));
    // The wait ends when the window has grown beyond its design width, so the screen has to be
    // wider than the design.
    QTRY_VERIFY(f.main.width() > kMainDesignPixelWidth);
    const int w = pixelsToTwips(f.main.width());
    const int h = pixelsToTwips(f.main.height());
    // The window's new size arrives before the layout has followed it, so the places are read only
    // after the window has recorded this width.
    QTRY_COMPARE(f.main.oldwidth(), w);
    // The clouds keep their offset from the centre both ways, a multi-rune board only from the
    // vertical centre.
    const double dx = (w - kMainDesignWidth) / 2.0;
    const double dy = (h - kMainDesignHeight) / 2.0;
    const TwipRect clouds = designPlace("imgReadBak").place;
    QCOMPARE(f.main.placer().placeOf(f.main.picture(Control::imgReadBak)),
             (TwipPlace{clouds.left + dx, clouds.top + dy, clouds.width, clouds.height}));
    const TwipRect action = designPlace("imgThrRuneAct").place;
    // The left edge is the design's, without dx, and needs the cast because the place holds
    // doubles. Only the top carries a shift.
    QCOMPARE(f.main.placer().placeOf(f.main.positionImage(PositionId::ThreeRuneAction)),
             (TwipPlace{static_cast<double>(action.left), action.top + dy, action.width,
                        action.height}));
    f.main.close();
}

// Supplies main with a QApplication, which the widgets need, and runs the slots. The moc include
// below is needed because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestMain)
#include "test_main.moc"
