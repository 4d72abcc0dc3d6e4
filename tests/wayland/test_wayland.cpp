// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on a Wayland compositor, where a client cannot place its own windows: every
// window must still come on the screen, and nothing may warn. run-under-weston.sh starts the
// compositor.
#include <QAbstractItemView>
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include "app/program.h"
#include "tests/support/events.h"
#include "tests/support/fakes.h"
#include "tests/support/main_window.h"
#include "tests/support/main_window_design.h"
#include "tests/support/messages.h"
#include "tests/support/runes.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/sorted_combo_box.h"
#include "ui/toolkit/dialogs/message_box.h"
#include "ui/toolkit/forms/twips.h"

using namespace skelmora;
using namespace skelmora::testing;
using Menu = RuneMain::Menu;
using MainControl = RuneMain::Control;

Q_DECLARE_METATYPE(PositionId)

namespace {

// Odins Rune's stone stays centred, so each pixel the window grows moves it half a pixel right.
int odinsRuneLeftAt(int windowWidth) {
    return twipsToPixels(designPlace("imgRune1").place.left +
                         (pixelsToTwips(windowWidth) - kMainDesignWidth) / 2.0);
}

bool isMaximized(const QWidget& window) {
    return window.windowHandle() &&
           window.windowHandle()->windowStates().testFlag(Qt::WindowMaximized);
}

// The program as the user meets it: the splash, and after its wait the main window maximized.
struct Started {
    Started() {
        program.start();
        TimerForm& splash = program.timerForm().get();
        splashExposed = QTest::qWaitForWindowExposed(&splash);
        mainLoadedEarly = program.runeMain().isLoaded();
        splash.timer(TimerForm::Timer::Timer1)->tick();
        mainExposed = QTest::qWaitForWindowExposed(&main());
    }

    bool started() const { return splashExposed && !mainLoadedEarly && mainExposed; }
    RuneMain& main() { return program.runeMain().get(); }
    MainWindowDriver user() { return MainWindowDriver(main()); }

    FakeServices fakes;
    Program program{fakes.services()};
    bool splashExposed = false;
    bool mainLoadedEarly = false;
    bool mainExposed = false;
};

// What a message box showed before it was answered.
struct Answered {
    bool exposed = false;
    QString text;
    QStringList buttons;
};

// exec() blocks until the box is dismissed, so the answer is queued first and given from inside
// its event loop. Whatever is found, the modal window is closed so that a fault cannot hang.
void answerNextMessageBox(QObject* context, QMessageBox::StandardButton button, Answered& seen) {
    QTimer::singleShot(0, context, [button, &seen] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            if (modal) {
                modal->close();
            }
            return;
        }
        seen.exposed = QTest::qWaitForWindowExposed(box);
        seen.text = box->text();
        for (QAbstractButton* each : box->buttons()) {
            seen.buttons << each->text().remove(QLatin1Char('&'));
        }
        if (QAbstractButton* answer = box->button(button)) {
            answer->click();
        } else {
            box->done(QMessageBox::Cancel);
        }
    });
}

}  // namespace

class TestWayland : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt's own complaints about a window it cannot place or activate would land here too.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void startsBehindTheSplashAndOpensMaximized();
    void castsAndReadsInEachSpread_data();
    void castsAndReadsInEachSpread();
    void viewerOpensChoosesAndGivesBackTheCast();
    void aboutHidesTheMainWindowUntilOk();
    void infoShowsTheSplashAgain();
    void messageBoxesShowAndAnswer();
    void exitClosesEveryWindow();
};

void TestWayland::initTestCase() {
    // Anywhere else the test would pass without saying anything about Wayland.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    installFontSubstitutions();
}

void TestWayland::startsBehindTheSplashAndOpensMaximized() {
    Started app;
    QVERIFY(app.splashExposed);
    QVERIFY(!app.mainLoadedEarly);
    QVERIFY(app.mainExposed);
    QTRY_VERIFY(!app.program.timerForm().isLoaded());
    RuneMain& main = app.main();
    QCOMPARE(main.windowTitle(), QStringLiteral("Skelmora"));
    // The compositor's answer to the maximize request comes some time after the show.
    QTRY_VERIFY(isMaximized(main));
    QTRY_VERIFY(main.width() > twipsToPixels(kMainDesignWidth));
    QVERIFY(main.width() <= main.screen()->geometry().width());
    QVERIFY(main.height() <= main.screen()->geometry().height());
    // The layout followed the size the compositor gave, however many steps it came in.
    PictureBox* odinsRune = main.positionImage(PositionId::OdinsRune);
    QVERIFY(qAbs(odinsRune->x() - odinsRuneLeftAt(main.width())) <= 1);
    QVERIFY(main.centralWidget()->rect().contains(main.castButton()->geometry()));
}

void TestWayland::castsAndReadsInEachSpread_data() {
    QTest::addColumn<SpreadKind>("spread");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<PositionId>("pointed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meaning");
    // Each spread's last position in slot order, which reads the rune of that slot's first draw.
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        const DesignSpread& design = designSpread(spread.kind);
        const SpreadPosition& last = SpreadCatalogue::positions(spread.kind).back();
        const DesignRune& rune = designRune(kFirstDraws.at(designPosition(last.id).slot - 1));
        QTest::newRow(design.identifier.data())
            << spread.kind << toQString(design.identifier) << last.id << toQString(rune.name)
            << toQString(rune.meaning);
    }
}

void TestWayland::castsAndReadsInEachSpread() {
    QFETCH(SpreadKind, spread);
    QFETCH(QString, caption);
    QFETCH(PositionId, pointed);
    QFETCH(QString, name);
    QFETCH(QString, meaning);
    Started app;
    QVERIFY(app.started());
    RuneMain& main = app.main();
    QTRY_VERIFY(isMaximized(main));
    app.user().choose(spread);
    QCOMPARE(main.windowTitle(), caption);
    app.user().cast();

    PictureBox* stone = main.positionImage(pointed);
    QVERIFY(stone->isVisible());
    // Laid out for the maximized size, the stone is on the window, not off its edge.
    QVERIFY(main.centralWidget()->rect().contains(stone->geometry()));
    movePointerOver(stone);
    QVERIFY(main.picture(MainControl::imgReadBak)->isVisible());
    QCOMPARE(main.label(MainControl::lblRuneName)->text(), name);
    QCOMPARE(main.label(MainControl::lblMeaning)->text(), meaning);
    QVERIFY(main.label(MainControl::lblInterp)->isVisible());
}

void TestWayland::viewerOpensChoosesAndGivesBackTheCast() {
    Started app;
    QVERIFY(app.started());
    RuneMain& main = app.main();
    QTRY_VERIFY(isMaximized(main));
    app.user().choose(SpreadKind::ThreeRune);
    app.user().cast();
    const CastSlots cast = main.castSlots();
    QCOMPARE(cast.r1, 12);

    main.menuItem(Menu::mnuView)->trigger();
    QVERIFY(app.program.information().isLoaded());
    Information& viewer = app.program.information().get();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("View the Runes"));
    QCOMPARE(QApplication::activeModalWidget(), &viewer);
    QVERIFY(main.isVisible());

    // A click on an entry of the open list, a popup window of its own on the compositor.
    SortedComboBox* list = viewer.combo1();
    QCOMPARE(list->currentIndex(), -1);
    list->showPopup();
    QAbstractItemView* entries = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(entries->window()));
    // The first entry in the list's alphabetical order.
    const DesignRune& first = kDesignRunes.front();
    const QModelIndex firstEntry = list->model()->index(0, 0);
    QCOMPARE(firstEntry.data().toString(), toQString(first.entry));
    // No pointer move first: QTest would warp the cursor, which no Wayland client may do.
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                      entries->visualRect(firstEntry).center());
    QTRY_VERIFY(!entries->isVisible());
    QCOMPARE(list->currentText(), toQString(first.entry));
    QCOMPARE(main.castSlots().r1, first.number);
    QCOMPARE(main.label(MainControl::lblMeaning)->text(), toQString(first.meaning));
    QVERIFY(main.positionImage(PositionId::OdinsRune)->isVisible());

    viewer.close();
    QTRY_VERIFY(!app.program.information().isLoaded());
    QCOMPARE(main.castSlots(), cast);
    QVERIFY(main.castButton()->isEnabled());
    QVERIFY(main.positionImage(PositionId::ThreeRuneOverview)->isVisible());
}

void TestWayland::aboutHidesTheMainWindowUntilOk() {
    Started app;
    QVERIFY(app.started());
    RuneMain& main = app.main();
    QTRY_VERIFY(isMaximized(main));
    const QSize maximized = main.size();

    main.menuItem(Menu::mnuAbout)->trigger();
    HelpInfo& about = app.program.helpInfo().get();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QVERIFY(!main.isVisible());
    QVERIFY(about.okButton()->isVisible());

    about.okButton()->click();
    QTRY_VERIFY(!app.program.helpInfo().isLoaded());
    // Shown again, the main window is a new surface to the compositor: it must be mapped and
    // maximized once more.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTRY_VERIFY(isMaximized(main));
    QTRY_COMPARE(main.size(), maximized);
    // Hidden and shown, the board is where it was, not moved twice.
    QVERIFY(qAbs(main.positionImage(PositionId::OdinsRune)->x() -
                 odinsRuneLeftAt(maximized.width())) <= 1);
}

void TestWayland::infoShowsTheSplashAgain() {
    Started app;
    QVERIFY(app.started());
    RuneMain& main = app.main();
    QTRY_VERIFY(!app.program.timerForm().isLoaded());

    main.menuItem(Menu::mnuInfo)->trigger();
    TimerForm& info = app.program.timerForm().get();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    QVERIFY(info.picture()->isVisible());
    QVERIFY(!info.label(TimerForm::Control::Label1)->isVisible());
    QVERIFY(!info.label(TimerForm::Control::Label2)->isVisible());

    info.timer(TimerForm::Timer::Timer1)->tick();
    QTRY_VERIFY(!app.program.timerForm().isLoaded());
    QVERIFY(main.isVisible());
}

void TestWayland::messageBoxesShowAndAnswer() {
    FakeServices fakes;
    // The Qt message box itself, parented as the program's own is: to no window.
    QtMessageBox messages;
    Program program({messages, fakes.files, fakes.printer, fakes.random});
    program.runeMain().get().show();
    RuneMain& main = program.runeMain().get();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    Answered notCast;
    answerNextMessageBox(&main, QMessageBox::Ok, notCast);
    main.menuItem(Menu::mnuPrint)->trigger();
    QVERIFY(notCast.exposed);
    QCOMPARE(notCast.text, skelmora::testing::messages::kNothingCast);
    QCOMPARE(notCast.buttons, QStringList{QStringLiteral("OK")});

    main.castButton()->click();
    fakes.printer.result.outcome = PrintResult::Outcome::NoPrinter;
    Answered offer;
    answerNextMessageBox(&main, QMessageBox::No, offer);
    main.menuItem(Menu::mnuPrint)->trigger();
    QVERIFY(offer.exposed);
    QCOMPARE(offer.text, skelmora::testing::messages::kNoPrinter);
    QCOMPARE(offer.buttons.size(), 2);
    QVERIFY(offer.buttons.contains(QStringLiteral("Yes")));
    QVERIFY(offer.buttons.contains(QStringLiteral("No")));
    // No: no file is asked for.
    QVERIFY(fakes.files.requests.empty());
    QCOMPARE(fakes.printer.jobs.size(), std::size_t{1});
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(main.isVisible());
}

void TestWayland::exitClosesEveryWindow() {
    Started app;
    QVERIFY(app.started());
    QPointer<RuneMain> main = &app.main();
    main->menuItem(Menu::mnuInfo)->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&app.program.timerForm().get()));

    main->menuItem(Menu::mnuExit)->trigger();
    QVERIFY(!app.program.runeMain().isLoaded());
    QVERIFY(!app.program.timerForm().isLoaded());
    QTRY_VERIFY(main.isNull());
}

QTEST_MAIN(TestWayland)
#include "test_wayland.moc"
