// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include "core/rune_catalogue.h"
#include "tests/support/accessible.h"
#include "tests/support/events.h"
#include "tests/support/fakes.h"
#include "tests/support/focus_mark.h"
#include "tests/support/main_window.h"
#include "tests/support/paints.h"
#include "tests/support/readability.h"
#include "tests/support/runes.h"
#include "ui/main/rune_main.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/sorted_combo_box.h"
#include "ui/toolkit/desktop/announcement.h"
#include "ui/viewer/information.h"

using namespace skelmora;
using namespace skelmora::testing;
using Control = RuneMain::Control;
using Menu = RuneMain::Menu;

// Drives the viewer window over a real main window and checks what the main window shows while the
// viewer is open and after it closes. A test builds its own Fixture, usually casts runes, opens
// the viewer, chooses an entry by mouse or keyboard, and compares controls, texts and slots. Both
// windows work on the main window's six cast slots: a choice overwrites slot 1, and closing puts
// the cast back when the main window's title names a spread. References to the viewer are good
// only until it is closed, since closing unloads it. The metatype declaration lets a Desktop
// travel as a test data column.
Q_DECLARE_METATYPE(Desktop)

namespace {

// A main window of its own and the viewer, loaded on use as the program loads it.
struct Fixture : MainWindowFixture {
    // The lambda captures this, so a Fixture must stay where it was built. As a member of the
    // derived struct, the slot is destroyed before the main window in the base, on which the
    // viewer was built.
    WindowSlot<Information> viewer{[this] { return new Information(main); }};

    // Relies on openViewer leaving the slot loaded, because the pointer is dereferenced unchecked.
    // The reference dies with the window: after closeViewer, open again and take the new one.
    Information& open() {
        openViewer(main, viewer);
        return *viewer.ifLoaded();
    }
    // Valid only between open and closeViewer; outside that span ifLoaded has no window to give.
    Information& info() const { return *viewer.ifLoaded(); }
    // A click on the entry in the open list.
    void pick(const QString& entry) {
        // The checks in here return from this helper alone. After a failure the test is marked
        // failed, but the calling function still runs on.
        SortedComboBox* combo = info().combo1();
        // An exact, case-sensitive match keeps "Uruz" from finding "Uruz (Reversed)". An unknown
        // entry gives -1, which the next check reports by its text.
        const int row = combo->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(row >= 0, qPrintable(entry));
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        const QModelIndex index = combo->model()->index(row, 0);
        // A row outside the visible part of a long list has a rectangle outside the viewport,
        // where a click would miss it. So scroll first, then measure.
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        // The pointer moves before it clicks, as a real one does, so the list can make the row
        // under it current before the button goes down.
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(!list->isVisible());
        QCOMPARE(combo->currentText(), entry);
    }
    // The close box: the window unloads itself.
    void closeViewer() {
        // Unloading may need the event loop to run after close() returns, hence the wait rather
        // than a plain check.
        info().close();
        QTRY_VERIFY(!viewer.isLoaded());
    }
    // Key tests call this first. A widget reports focus only while its window is active, so
    // activation has to finish before the focus is set and checked.
    void focusList() {
        info().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&info()));
        info().combo1()->setFocus();
        QVERIFY(info().combo1()->hasFocus());
    }

    // Everything the user sees of a cast: shown controls with their runes, the label colours and
    // the slots behind them.
    QStringList board() const {
        // A plain list of lines lets two boards be compared in one QCOMPARE, which names the first
        // line that differs.
        QStringList lines;
        for (const QString& name : shownControls()) {
            // Null for a shown control that is not a picture box; such a control is listed by its
            // name alone.
            const auto* box = main.centralWidget()->findChild<PictureBox*>(name);
            lines << (box ? QStringLiteral("%1 shows %2").arg(name).arg(runeIn(box)) : name);
        }
        // Goes through the positions of all spreads, not just the one cast, so a label left
        // highlighted elsewhere shows up as a changed colour. Positions without a label are
        // skipped.
        for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
            if (CaptionLabel* label = main.positionLabel(position.id)) {
                const Rgb colour = label->textColour();
                lines << QStringLiteral("%1 in %2,%3,%4")
                             .arg(label->objectName())
                             .arg(colour.red)
                             .arg(colour.green)
                             .arg(colour.blue);
            }
        }
        // The six slots are listed whether or not the spread shows them, so a change in a hidden
        // slot also makes two boards differ.
        const CastSlots& slots = main.castSlots();
        lines << QStringLiteral("slots %1 %2 %3 %4 %5 %6")
                     .arg(slots.r1)
                     .arg(slots.r2)
                     .arg(slots.r3)
                     .arg(slots.r4)
                     .arg(slots.r5)
                     .arg(slots.r6);
        return lines;
    }
    // The viewer puts its choice in the image of the Odin's Rune position, imgRune1, even when
    // another spread was cast.
    int runeInImgRune1() const { return runeShownAt(PositionId::OdinsRune); }
};

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. No state is kept here, so tests share nothing through the class.
class TestViewer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the substitutions are in place when the first window
    // asks for its fonts.
    void initTestCase() { installFontSubstitutions(); }
    // Runs after each test and each data row, when the local Fixture is already gone. Waiting here
    // keeps a window that is still being deleted from reaching the next test.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void windowHasItsDesign();
    void opensAtItsPlace_data();
    void opensAtItsPlace();
    void openingClearsTheBoardAndHoldsTheMainWindow();

    void everyEntryShowsItsRune_data();
    void everyEntryShowsItsRune();
    void arrowKeysStepThroughTheList();
    void typingShowsNothing();
    void listTellsTheReadingAndEscapeCloses();
    void readsOnEveryDesktop_data();
    void readsOnEveryDesktop();
    // Borrows the other test's rows, so both run on the same desktops.
    void focusMarkShowsOnEveryDesktop_data() { readsOnEveryDesktop_data(); }
    void focusMarkShowsOnEveryDesktop();

    void closingGivesTheCastBack_data();
    void closingGivesTheCastBack();
    void closingPaintsTheCastOnce_data();
    void closingPaintsTheCastOnce();
    void choiceBeforeACastLeavesTheBoardEmpty_data();
    void choiceBeforeACastLeavesTheBoardEmpty();
    void captionNamingNoSpreadKeepsTheChoice();
};

// Sizes and places come from a design in twips, 15 to a pixel at 96 dots per inch: 3375 / 15 = 225
// and 930 / 15 = 62. Equal minimum and maximum sizes are what keep the window from being resized.
void TestViewer::windowHasItsDesign() {
    Fixture f;
    Information& info = f.open();
    QCOMPARE(info.objectName(), "Information");
    QCOMPARE(info.windowTitle(), "View the Runes");
    QCOMPARE(info.size(), QSize(225, 62));  // 3375 x 930 twips
    QCOMPARE(info.minimumSize(), QSize(225, 62));
    QCOMPARE(info.maximumSize(), QSize(225, 62));
    const Qt::WindowFlags flags = info.windowFlags();
    // The mask strips the hint bits, leaving the window type to be compared alone; the hints are
    // checked one by one below.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);  // of the main window, which owns it
    QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(info.windowIcon().availableSizes().contains(QSize(32, 32)));
    // A modal dialog to screen readers, its list named by its label.
    QCOMPARE(roleOf(&info), QAccessible::Dialog);
    QVERIFY(accessibleOf(&info)->state().modal);
    QCOMPARE(spoken(&info, QAccessible::Name), "View the Runes");
    QCOMPARE(labelledBy(info.combo1()), QStringList{"Rune Name"});

    // Searched by type among direct children, with no name given. The label and the list sit
    // inside this box, as their parent checks show, so their geometry is relative to it.
    auto* client = info.findChild<PictureBox*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(client);
    QCOMPARE(client->geometry(), QRect(0, 0, 225, 62));
    QCOMPARE(client->fit(), PictureFit::Natural);
    // The picture is 22 pixels wider and 25 taller than the box that holds it.
    QCOMPARE(client->picture().size(), QSize(247, 87));

    CaptionLabel* label = info.label1();
    QCOMPARE(label->objectName(), "Label1");
    QCOMPARE(label->parentWidget(), client);
    QCOMPARE(label->text(), "Rune Name");
    QCOMPARE(label->geometry(), QRect(16, 8, 81, 17));  // 240, 120, 1215 x 255 twips
    QCOMPARE(label->textColour(), kBlack);
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // With no background of its own, the label lets the picture behind it show through.
    QVERIFY(!label->autoFillBackground());

    SortedComboBox* combo = info.combo1();
    QCOMPARE(combo->objectName(), "Combo1");
    QCOMPARE(combo->parentWidget(), client);
    QCOMPARE(combo->geometry(), QRect(16, 32, 158, 21));  // 240, 480, 2370 x 315 twips
    QVERIFY(combo->isEditable());
    // The prompt is text in the edit field, not an entry: no row is current, so the first Down key
    // lands on row 0.
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), "Select a Rune");
    QCOMPARE(combo->palette().color(QPalette::Text), QColor(0, 0, 192));
    QCOMPARE(combo->palette().color(QPalette::Base), combo->palette().color(QPalette::Button));
    QStringList entries;
    for (const DesignRune& entry : kDesignRunes) {
        entries << toQString(entry.entry);
    }
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    // Order counts as well as content, since arrowKeysStepThroughTheList walks kDesignRunes in
    // step with the list.
    QCOMPARE(items, entries);

    // "MS Sans Serif" 8.25 pt bold: 11 pixels at 96 dots per inch.
    for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(combo)}) {
        QCOMPARE(control->font().family(), "MS Sans Serif");
        // QFont gives -1 here for a font sized in points, so this also requires the size to have
        // been set in pixels.
        QCOMPARE(control->font().pixelSize(), 11);
        QVERIFY(control->font().bold());
        QVERIFY(!control->font().italic());
    }
    f.closeViewer();
}

// The expected places are whole pixels with the fraction dropped: 200 / 15 = 13.3 gives 13 and 800
// / 15 = 53.3 gives 53, while 1515 and 2070 divide evenly into 101 and 138.
void TestViewer::opensAtItsPlace_data() {
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("main window maximized") << true << QPoint(13, 53);    // 200, 800 twips
    QTest::newRow("main window restored") << false << QPoint(101, 138);  // 1515, 2070 twips
}

void TestViewer::opensAtItsPlace() {
    QFETCH(bool, maximized);
    QFETCH(QPoint, place);
    Fixture f;
    if (maximized) {
        f.main.showMaximized();
    } else {
        f.main.showNormal();
    }
    // The viewer's place depends on the state of the main window, so that state must have settled
    // before the viewer opens.
    QVERIFY(QTest::qWaitForWindowExposed(&f.main));
    QCOMPARE(f.main.isMaximized(), maximized);
    Information& info = f.open();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    // geometry() leaves out the window frame, so the expected place is that of the client area.
    QCOMPARE(info.geometry(), QRect(place, QSize(225, 62)));
    // Window managers keep it with the main window.
    QCOMPARE(info.windowHandle()->transientParent(), f.main.windowHandle());
    f.closeViewer();
    f.main.close();
}

void TestViewer::openingClearsTheBoardAndHoldsTheMainWindow() {
    Fixture f;
    f.choose(SpreadKind::ThreeLife);
    f.cast();
    // A hovered position and a help panel add to what the cast shows, so opening has more than the
    // stones to clear.
    movePointerOver(f.main.positionImage(PositionId::ThreeLifePresent));
    f.main.ShowHelpPanel(RuneMain::HelpPanel::UsingRunes);
    // Guards the empty check further down: a board with nothing on it from the start would pass
    // without proving anything.
    QVERIFY(!f.shownControls().isEmpty());

    Information& info = f.open();
    QVERIFY(info.isVisible());
    QCOMPARE(info.windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), &info);
    QCOMPARE(f.shownControls(), QStringList{});
    // The viewer holds its own copy of the six slots, taken as it opens.
    QCOMPARE(info.rune(), (CastSlots{12, 3, 38, 20, 9, 27}));
    QVERIFY(!f.main.castButton()->isEnabled());
    QVERIFY(!f.main.menuItem(Menu::mnuSpread)->isEnabled());
    // These draws are scripted before the blocked click. The cast after closing still gets 30
    // first, which shows that the disabled button took none of them.
    f.fakes.random.script({30, 1, 5, 40, 15, 22});
    f.cast();  // the disabled button casts nothing
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));

    f.pick(QStringLiteral("Odin"));
    f.closeViewer();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(f.main.castButton()->isEnabled());
    QVERIFY(f.main.menuItem(Menu::mnuSpread)->isEnabled());
    f.cast();
    QCOMPARE(f.main.castSlots(), (CastSlots{30, 1, 5, 40, 15, 22}));

    // Loaded afresh: nothing selected, and the copies taken again.
    Information& again = f.open();
    QCOMPARE(again.combo1()->currentIndex(), -1);
    QCOMPARE(again.combo1()->currentText(), "Select a Rune");
    QCOMPARE(again.rune(), (CastSlots{30, 1, 5, 40, 15, 22}));
    f.closeViewer();
}

// Rows follow the program's catalogue, but the expected texts are looked up by number in the
// design table, so the catalogue is not checked against itself.
void TestViewer::everyEntryShowsItsRune_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meaning");
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        const DesignRune& entry = designRune(rune.number);
        QTest::newRow(entry.entry.data()) << toQString(entry.entry) << entry.number
                                          << toQString(entry.name) << toQString(entry.meaning);
    }
}

void TestViewer::everyEntryShowsItsRune() {
    QFETCH(QString, entry);
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, meaning);
    Fixture f;
    // Runic Cross shows other positions as well, so the test also proves that they stay hidden
    // while a rune is viewed.
    f.choose(SpreadKind::RunicCross);
    f.cast();
    f.open();
    f.pick(entry);
    QCOMPARE(f.runeInImgRune1(), number);
    // The same rune appears twice: in the position's image and in the picture of the reading
    // panel.
    QCOMPARE(f.runeIn(f.main.picture(Control::imgIntrp)), number);
    QCOMPARE(f.text(Control::lblRuneName), name);
    QCOMPARE(f.text(Control::lblMeaning), meaning);
    QVERIFY(!f.text(Control::lblInterp).isEmpty());
    QCOMPARE(f.text(Control::lblInterp), f.main.interpretation(number));
    // The choice replaces slot 1, where the cast had 12; slots 2 to 6 keep 3, 38, 20, 9 and 27.
    QCOMPARE(f.main.castSlots(), (CastSlots{static_cast<RuneNumber>(number), 3, 38, 20, 9, 27}));
    // Odins Rune's image beside the reading, whatever the spread.
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1"} + kRuneReading));
    f.closeViewer();
}

// Each key press takes effect at once, with no Return needed: the slot, image and meaning are
// checked straight after it.
void TestViewer::arrowKeysStepThroughTheList() {
    Fixture f;
    f.cast();
    Information& info = f.open();
    f.focusList();
    SortedComboBox* combo = info.combo1();
    QTest::keyClick(combo, Qt::Key_Up);  // above "Select a Rune" there is nothing
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(f.shownControls(), QStringList{});
    QCOMPARE(f.main.castSlots().r1, 12);

    // The list starts at row -1, so the first Down reaches row 0 and the loop ends on the last
    // entry.
    for (const DesignRune& entry : kDesignRunes) {
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), toQString(entry.entry));
        QCOMPARE(f.main.castSlots().r1, entry.number);
        QCOMPARE(f.runeInImgRune1(), entry.number);
        QCOMPARE(f.text(Control::lblMeaning), toQString(entry.meaning));
    }
    QTest::keyClick(combo, Qt::Key_Down);  // the last entry stays
    QCOMPARE(combo->currentText(), toQString(kDesignRunes.back().entry));
    QTest::keyClick(combo, Qt::Key_Up);
    // The list does not wrap, so one Up from the last entry lands here. The index needs at least
    // two design runes.
    const DesignRune& lastButOne = kDesignRunes.at(kDesignRunes.size() - 2);
    QCOMPARE(combo->currentText(), toQString(lastButOne.entry));
    QCOMPARE(f.main.castSlots().r1, lastButOne.number);
    QCOMPARE(f.text(Control::lblMeaning), toQString(lastButOne.meaning));
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1"} + kRuneReading));
    f.closeViewer();
}

// Separates typing from choosing: even the full text of an entry must leave the board clear and
// slot 1 at 12.
void TestViewer::typingShowsNothing() {
    Fixture f;
    f.cast();
    Information& info = f.open();
    f.focusList();
    SortedComboBox* combo = info.combo1();
    // Selecting the prompt makes the first typed letter replace it; otherwise the text would be
    // added to "Select a Rune".
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, "Gebo");  // an entry's text, but typed
    QCOMPARE(combo->currentText(), "Gebo");
    QCOMPARE(f.shownControls(), QStringList{});
    QCOMPARE(f.main.castSlots().r1, 12);

    // A text that names no entry: the viewer's steps change nothing, even when run directly.
    QTest::keyClick(combo, Qt::Key_Exclam);
    QCOMPARE(combo->currentText(), "Gebo!");
    // Return is the key on which an editable combo box normally acts on typed text, so it is tried
    // before the viewer's own steps are called.
    QTest::keyClick(combo, Qt::Key_Return);
    info.DoViewInit();
    info.DoInterpInit();
    info.GetViewRune();
    QCOMPARE(f.shownControls(), QStringList{});
    QCOMPARE(f.main.castSlots().r1, 12);
    // Still empty, so none of the three steps wrote a reading, not even into the hidden label.
    QCOMPARE(f.text(Control::lblMeaning), "");
    f.closeViewer();
}

void TestViewer::listTellsTheReadingAndEscapeCloses() {
    Fixture f;
    f.choose(SpreadKind::ThreeRune);
    f.cast();
    // The board and the cast button's description are recorded before opening, to be compared once
    // Escape has closed the viewer.
    const QStringList cast = f.board();
    const QString told = spoken(f.main.castButton(), QAccessible::Description);
    Information& info = f.open();
    f.focusList();
    SortedComboBox* combo = info.combo1();
    QCOMPARE(spoken(combo, QAccessible::Description), "");

    // Each choice: the reading the main window shows, told by the list and said at once.
    QTest::keyClick(combo, Qt::Key_Down);
    // Two presses go from row -1 through 0 to 1, hence kDesignRunes.at(1) below. The second choice
    // also has to replace what was told for the first.
    QTest::keyClick(combo, Qt::Key_Down);
    const DesignRune& second = kDesignRunes.at(1);
    QCOMPARE(combo->currentText(), toQString(second.entry));
    // The three texts go into one arg call, which fills the places in a single pass, so a percent
    // sign followed by a digit inside a text would not be taken for a place.
    const QString reading = QStringLiteral("%1, %2. %3")
                                .arg(f.text(Control::lblRuneName), f.text(Control::lblMeaning),
                                     f.text(Control::lblInterp));
    // Ties the panel's texts to the design, so the comparisons that follow cannot pass on an empty
    // or stale reading.
    QVERIFY(reading.startsWith(toQString(second.name) + ", " + toQString(second.meaning) + ". "));
    QCOMPARE(spoken(combo, QAccessible::Description), reading);
    // Said from the main window: a notification of the viewer's own names the viewer again.
    QCOMPARE(f.main.announcement()->said(), reading);
    // Telling the reading must not take the focus from the list, or the next arrow key would go
    // elsewhere.
    QCOMPARE(QApplication::focusWidget(), combo);

    // Escape in an open list closes the list only; then it closes the viewer as its close box
    // does, and the cast comes back.
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!combo->view()->isVisible());
    // The first Escape must be used up by the list; if it also reached the viewer, the window
    // would be closing here.
    QVERIFY(f.viewer.isLoaded() && info.isVisible());
    QTest::keyClick(combo, Qt::Key_Escape);
    QTRY_VERIFY(!f.viewer.isLoaded());
    QCOMPARE(f.board(), cast);
    QCOMPARE(spoken(f.main.castButton(), QAccessible::Description), told);
}

void TestViewer::readsOnEveryDesktop_data() {
    QTest::addColumn<Desktop>("desktop");
    for (const auto& [name, desktop] : kDesktops) {
        QTest::newRow(name) << desktop;
    }
}

// Every text of the viewer, its field and its open list, against what lies behind it.
void TestViewer::readsOnEveryDesktop() {
    // Nothing else in this body uses the row's desktop column. The line stands before the fixture,
    // so the windows are built after it.
    SKELMORA_DESKTOP_LOOK(look);
    Fixture f;
    f.main.show();
    Information& viewer = f.open();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Faults are gathered in three states, the prompt, a chosen entry and the open list, and
    // judged together at the end.
    QStringList faults = unreadableTexts(&viewer);
    f.pick(QStringLiteral("Uruz (Reversed)"));
    faults << unreadableTexts(&viewer);
    SortedComboBox* combo = viewer.combo1();
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    // The entries as they stand, the chosen one among them.
    faults << unreadableTexts(combo->view()->window());
    combo->hidePopup();
    // Each fault is logged before the single verdict, so one run names them all instead of
    // stopping at the first.
    for (const QString& fault : faults) {
        qWarning().noquote() << fault;
    }
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("%1 texts do not read").arg(faults.size())));
    f.closeViewer();
    f.main.close();
}

// Every control of the viewer the keyboard reaches: its list.
void TestViewer::focusMarkShowsOnEveryDesktop() {
    SKELMORA_DESKTOP_LOOK(look);
    Fixture f;
    f.main.show();
    Information& viewer = f.open();
    // Waits for the window to be active, not merely exposed, because keyboard focus shows only in
    // an active window.
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    // Pins down which controls the keyboard reaches. A new focusable control in the viewer fails
    // here and has to be added to the expectation.
    QCOMPARE(keyboardControls(&viewer), QList<QWidget*>{viewer.combo1()});
    const QStringList faults = focusMarkFaultsOfWindow(&viewer);
    for (const QString& fault : faults) {
        qWarning().noquote() << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
    f.closeViewer();
    f.main.close();
}

void TestViewer::closingGivesTheCastBack_data() {
    QTest::addColumn<SpreadKind>("spread");
    QTest::addColumn<bool>("chooseARune");
    // Closing reads the spread's positions again in the order of their reading operations' names
    // (DoRcChal, DoRcFound, ..., DoRcPast), and the reading panel keeps the texts of the last:
    // of the cast's 12 Eihwaz, 3 Othila, 38 Dagaz, ..., Overview's Dagaz, Past's Othila.
    QTest::addColumn<QString>("lastRead");
    for (const bool choose : {false, true}) {
        for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
            // Ends as the position of this spread whose reading name sorts last. It is
            // dereferenced below, so each spread needs at least one design position.
            const DesignPosition* last = nullptr;
            for (const DesignPosition& position : kDesignPositions) {
                if (position.spread == spread.kind && (!last || position.reading > last->reading)) {
                    last = &position;
                }
            }
            QTest::addRow("%s%s", designSpread(spread.kind).identifier.data(),
                          choose ? ", a rune chosen" : ", nothing chosen")
                << spread.kind << choose
                << toQString(designRune(kFirstDraws.at(last->slot - 1)).name);
        }
    }
}

void TestViewer::closingGivesTheCastBack() {
    QFETCH(SpreadKind, spread);
    QFETCH(bool, chooseARune);
    QFETCH(QString, lastRead);
    Fixture f;
    f.choose(spread);
    f.cast();
    // Taken before the pointer moves and the help panel opens, so the comparison after closing
    // fails if either of them comes back.
    const QStringList cast = f.board();
    // A reading, a highlighted label and a help panel, none of which outlast the viewer.
    movePointerOver(f.main.positionImage(SpreadCatalogue::positions(spread).back().id));
    f.main.ShowHelpPanel(RuneMain::HelpPanel::History);

    f.open();
    QCOMPARE(f.shownControls(), QStringList{});
    if (chooseARune) {
        f.pick(QStringLiteral("Odin"));
        QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1"} + kRuneReading));
        // Odin is 41, in place of the 12 that was cast. Closing has to undo this, as the slots are
        // part of the board.
        QCOMPARE(f.main.castSlots().r1, 41);
    }
    f.closeViewer();
    QCOMPARE(f.board(), cast);
    // The label is read although the panel is hidden: equal boards show what is visible, and this
    // shows which position was read last.
    QCOMPARE(f.text(Control::lblRuneName), lastRead);
}

void TestViewer::closingPaintsTheCastOnce_data() {
    addEverySpreadRow();
}

// The cast comes back in one paint of each stone and label, and the reading panel, hidden before
// and after, is not painted on the way, nor the sky where it would stand, nor the menu bar but
// where it changed.
void TestViewer::closingPaintsTheCastOnce() {
    QFETCH(SpreadKind, spread);
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.main));
    f.choose(spread);
    f.cast();
    f.open();
    QVERIFY(QTest::qWaitForWindowExposed(&f.info()));
    // Paints still pending from the cast and the opening are carried out now, so the counter
    // created next does not count them.
    paintWhatIsDue();

    const PaintCounter paints(f.main);
    f.closeViewer();
    // Closing merely schedules repaints; they have to be carried out before the counts are read.
    paintWhatIsDue();
    for (const SpreadPosition& position : SpreadCatalogue::positions(spread)) {
        // Exactly one: none would mean the stone was not drawn again, and two that it was drawn in
        // an intermediate state.
        QCOMPARE(paints.paintsOf(f.main.positionImage(position.id)), 1);
        if (const CaptionLabel* label = f.main.positionLabel(position.id)) {
            QCOMPARE(paints.paintsOf(label), 1);
        }
    }
    for (const QString& name : kRuneReading) {
        QCOMPARE(paints.paintsOf(f.main.centralWidget()->findChild<QWidget*>(name)), 0);
    }
    const QRect panel = f.main.picture(Control::imgReadBak)->geometry();
    QVERIFY(!paints.paintedIn(f.main.centralWidget()).intersects(panel));
    // The Spread menu enabled again repaints its own item on the menu bar, not the whole bar.
    QMenuBar* bar = f.main.menuBar();
    const QRect item = bar->actionGeometry(f.main.menuItem(RuneMain::Menu::mnuSpread));
    // Needed beside the next check, because an empty item rectangle and a bar that was not painted
    // would compare equal.
    QVERIFY(!paints.paintedIn(bar).isEmpty());
    QCOMPARE(paints.paintedIn(bar), QRegion(item));
}

// The main window's title stands in for a chosen spread. One row names none, the others name each
// spread, and none of them has a cast behind it.
void TestViewer::choiceBeforeACastLeavesTheBoardEmpty_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("Skelmora") << QStringLiteral("Skelmora");
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        const std::string_view caption = designSpread(spread.kind).identifier;
        // newRow reads up to a null character, which a string_view does not promise, so the design
        // identifiers must be null-terminated texts.
        QTest::newRow(caption.data()) << toQString(caption);
    }
}

void TestViewer::choiceBeforeACastLeavesTheBoardEmpty() {
    QFETCH(QString, caption);
    Fixture f;
    f.main.setWindowTitle(caption);
    f.open();
    f.pick(QStringLiteral("Gebo"));
    QCOMPARE(f.main.castSlots().r1, 7);
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1"} + kRuneReading));
    f.closeViewer();
    QCOMPARE(f.shownControls(), QStringList{});
    // Slot 1 goes from 7 back to empty: with nothing cast there is nothing to restore, and the
    // choice must not be left behind as if it were a cast.
    QCOMPARE(f.main.castSlots(), CastSlots{});
}

// Closing goes by the main window's title to find the spread to restore. With no match the chosen
// rune stays in slot 1 and on the board, yet the cast button and the Spread menu must still be
// enabled again.
void TestViewer::captionNamingNoSpreadKeepsTheChoice() {
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.cast();
    f.main.setWindowTitle(QStringLiteral("runic cross"));  // letter case counts
    f.open();
    f.pick(QStringLiteral("Gebo"));
    f.closeViewer();
    QCOMPARE(f.main.castSlots(), (CastSlots{7, 3, 38, 20, 9, 27}));
    // Just the stone is left; the reading that stood beside it is hidden, and the rest of the cast
    // is not shown.
    QCOMPARE(f.shownControls(), QStringList{"imgRune1"});
    QCOMPARE(f.runeInImgRune1(), 7);
    QVERIFY(f.main.castButton()->isEnabled());
    QVERIFY(f.main.menuItem(Menu::mnuSpread)->isEnabled());

    // Nothing chosen: no slot changes, and with slot 1 empty the board stays cleared.
    Fixture empty;
    // The trailing space is enough to keep the title from matching a spread.
    empty.main.setWindowTitle(QStringLiteral("Runic Cross "));
    // Written straight through the reference to the main window's slots, giving a state the first
    // half does not reach: slot 1 empty, the others filled.
    empty.main.castSlots() = CastSlots{0, 3, 38, 20, 9, 27};
    empty.open();
    empty.closeViewer();
    QCOMPARE(empty.main.castSlots(), (CastSlots{0, 3, 38, 20, 9, 27}));
    QCOMPARE(empty.shownControls(), QStringList{});
}

// Supplies main() with a QApplication and runs the tests. The .moc include after it brings in the
// meta-object code that a Q_OBJECT class defined in a source file needs in order to link.
QTEST_MAIN(TestViewer)
#include "test_viewer.moc"
