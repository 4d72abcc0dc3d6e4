// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/resource.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "app/program.h"
#include "app/start_up.h"
#include "io/spread_file.h"
#include "tests/support/child_process.h"
#include "tests/support/fakes.h"

using namespace skelmora;
using namespace skelmora::testing;
using Menu = RuneMain::Menu;

namespace {

// Notes whether the splash shows when the main window gets its first event, in the middle of its
// load, and when it is shown.
class HandOverWatch final : public QObject {
public:
    // The filter goes on the application because the main window does not exist yet when the watch
    // is made; from there it sees the events of every object in this thread, that window included.
    explicit HandOverWatch(Program& program) : program_(program) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HandOverWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    // One entry for each noted event, in the order they came. While it is empty the load has not
    // been noted, so eventFilter() needs no flag of its own.
    QStringList seen;

protected:
    // Takes the window by its object name. Its first event is noted as "load" whatever its type,
    // and after that only show events count; a show that came first would therefore give a single
    // "load" entry. ifLoaded() may give null, which reads as "gone".
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->objectName() == QLatin1String("RuneMain")) {
            const bool loading = seen.isEmpty();
            if (loading || event->type() == QEvent::Show) {
                const TimerForm* splash = program_.timerForm().ifLoaded();
                seen << QStringLiteral("%1, splash %2")
                            .arg(loading ? QStringLiteral("load") : QStringLiteral("show"),
                                 splash && splash->isVisible() ? QStringLiteral("shown")
                                                               : QStringLiteral("gone"));
            }
        }
        // False lets each event go on to its receiver, so watching changes nothing in the
        // hand-over.
        return false;
    }

private:
    Program& program_;
};

}  // namespace

// Each test builds its own FakeServices and then a Program on them, in that order, so that the
// program is destroyed before the services it was given.
class TestApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpProgram(); }
    // Runs after each test and each data row. Windows may be deleted only when the event loop
    // turns, so this waits for them; one left over fails the test that left it, not the next.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void exitEndsWithTheLastWindow();
    void closingTheMainWindowUnloadsIt();
    void startsBehindTheSplash();
    void exitClosesEveryOtherWindow_data();
    void exitClosesEveryOtherWindow();
    void saveUnderAFileSizeLimit_data();
    void saveUnderAFileSizeLimit();
    void infoAndAboutComeToTheFrontWhenChosenAgain();
    void everyWindowBearsTheProgramsIcon();
};

void TestApp::exitEndsWithTheLastWindow() {
    FakeServices fakes;
    Program program(fakes.services());
    QVERIFY(!program.runeMain().isLoaded());
    program.runeMain().get().show();
    // A QPointer turns null when its object is destroyed, which shows the end of the window itself
    // and not only of the program's hold on it.
    QPointer<RuneMain> main = &program.runeMain().get();
    main->menuItem(Menu::mnuExit)->trigger();
    // Checked without waiting: the form counts as unloaded by the time trigger() returns. The
    // window object may live until the event loop runs, hence the wait on the next line.
    QVERIFY(!program.runeMain().isLoaded());
    QTRY_VERIFY(main.isNull());
}

void TestApp::closingTheMainWindowUnloadsIt() {
    FakeServices fakes;
    Program program(fakes.services());
    program.runeMain().get().show();
    program.runeMain().get().close();
    QTRY_VERIFY(!program.runeMain().isLoaded());
}

void TestApp::startsBehindTheSplash() {
    FakeServices fakes;
    Program program(fakes.services());
    program.start();
    // isLoaded() has to be asked before get(), which also serves a form that is not loaded yet, as
    // the first test does with the main window.
    QVERIFY(program.timerForm().isLoaded());
    QVERIFY(program.timerForm().get().isVisible());
    QVERIFY(!program.runeMain().isLoaded());
    // Made after start() and before the tick, so that the list holds the hand-over alone.
    HandOverWatch watch(program);
    // Ticking by hand spares the real wait and runs the hand-over inside this call, so the list
    // can be compared at once.
    program.timerForm().get().timer(TimerForm::Timer::Timer1)->tick();
    // The main window loads and shows behind the splash, which goes only then.
    QCOMPARE(watch.seen, (QStringList{"load, splash shown", "show, splash shown"}));
    QVERIFY(program.runeMain().get().isVisible());
    // windowState() is a set of flags and may hold others as well, so the one bit is tested
    // instead of comparing the whole.
    QVERIFY(program.runeMain().get().windowState() & Qt::WindowMaximized);
    QTRY_VERIFY(!program.timerForm().isLoaded());
    program.runeMain().get().menuItem(Menu::mnuExit)->trigger();
}

// Three windows, each with both ways out, give six rows.
void TestApp::exitClosesEveryOtherWindow_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("byExit");
    for (const char* window : {"Info", "About", "viewer"}) {
        QTest::addRow("%s, Exit", window) << QString::fromLatin1(window) << true;
        QTest::addRow("%s, close box", window) << QString::fromLatin1(window) << false;
    }
}

void TestApp::exitClosesEveryOtherWindow() {
    QFETCH(QString, open);
    QFETCH(bool, byExit);
    FakeServices fakes;
    Program program(fakes.services());
    RuneMain& main = program.runeMain().get();
    main.show();
    const Menu item = open == QLatin1String("Info")    ? Menu::mnuInfo
                      : open == QLatin1String("About") ? Menu::mnuAbout
                                                       : Menu::mnuView;
    main.menuItem(item)->trigger();
    // Each of the three checks works both ways: the chosen window is loaded and the other two are
    // not. "Info" expects true, false, false.
    QCOMPARE(program.timerForm().isLoaded(), open == QLatin1String("Info"));
    QCOMPARE(program.helpInfo().isLoaded(), open == QLatin1String("About"));
    QCOMPARE(program.information().isLoaded(), open == QLatin1String("viewer"));
    if (byExit) {
        main.menuItem(Menu::mnuExit)->trigger();
    } else {
        main.close();
    }
    // Closing the About window on the way out brings no window back.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(!program.runeMain().isLoaded());
}

void TestApp::saveUnderAFileSizeLimit_data() {
    QTest::addColumn<bool>("setUp");
    QTest::newRow("after the program's set-up") << true;
    QTest::newRow("without it") << false;
}

// A limit such as `ulimit -f` gives: the system stops the write at it and sends SIGXFSZ, which
// ends a process unless it is ignored.
void TestApp::saveUnderAFileSizeLimit() {
    QFETCH(bool, setUp);
    // With a null new action sigaction() only reads the present one. An ignored signal stays
    // ignored in a child process, so the row without set-up could not see the child killed.
    struct sigaction inherited {};
    QCOMPARE(::sigaction(SIGXFSZ, nullptr, &inherited), 0);
    if (!setUp && inherited.sa_handler == SIG_IGN) {
        QSKIP("this test was started with SIGXFSZ ignored");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cast.spd"));
    const QByteArray earlier = writeSpreadFile(QStringLiteral("Odins Rune"), CastSlots{7});
    {
        // The block closes the file, which flushes it, before the child saves over it. It is
        // written here in the parent, where the limit does not apply.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), earlier.size());
    }
    const QByteArray cast =
        writeSpreadFile(QStringLiteral("Runic Cross"), CastSlots{12, 3, 38, 20, 9, 27});
    // The quoted name and its line end take 15 bytes and each of the six numbers at least 3, so
    // the new content has at least 33 and cannot fit in 20.
    const rlim_t limit = 20;
    QVERIFY(static_cast<rlim_t>(cast.size()) > limit);

    // The size limit and the signal's handling belong to a process, so a child takes both: its
    // death by SIGXFSZ leaves the test running, and the bytes it returns come back as the
    // outcome's output.
    const ChildOutcome outcome = inChild([&] {
        if (setUp) {
            setUpProcess();
        }
        const rlimit size{limit, limit};
        // _exit() leaves at once, without running the exit handlers copied from the parent.
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0) {
            ::_exit(2);
        }
        // A save that succeeds against expectation gives "(saved)", which then shows in the failed
        // comparison.
        return saveSpreadFile(path, cast).failure.value_or(QStringLiteral("(saved)")).toUtf8();
    });
    if (setUp) {
        QVERIFY2(outcome.succeeded(), "the saving process ended by a signal");
        QCOMPARE(outcome.output, "the file would be larger than this system allows");
    } else {
        QVERIFY(!outcome.exited);
        QCOMPARE(outcome.status, SIGXFSZ);
    }
    // Checked for both rows: the earlier file has to be whole even when the child died in the
    // middle of its save.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    // A killed save leaves its unfinished new file behind; the program's removes it.
    if (setUp) {
        // QDir::Hidden lists names that begin with a dot too, so a hidden leftover would be found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("cast.spd")});
    }
}

void TestApp::infoAndAboutComeToTheFrontWhenChosenAgain() {
    FakeServices fakes;
    Program program(fakes.services());
    RuneMain& main = program.runeMain().get();
    main.show();
    // Activation goes through the window system and is confirmed by a later event, so it is waited
    // for.
    const auto activate = [](QWidget& window) {
        window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    };
    main.menuItem(Menu::mnuInfo)->trigger();
    TimerForm& info = program.timerForm().get();
    // A real tick in between would end the wait early; tick() is called by hand further down at
    // the moment the test needs it.
    info.timer(TimerForm::Timer::Timer1)->setEnabled(false);  // the test ends its wait
    // Puts Info behind first. Otherwise it might still be the active window and the check after
    // the second choice would prove nothing.
    activate(main);
    main.menuItem(Menu::mnuInfo)->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), &info);

    // Info, then About: the end of Info's wait shows the main window over About, and About
    // chosen again comes back to the front.
    main.menuItem(Menu::mnuAbout)->trigger();
    HelpInfo& about = program.helpInfo().get();
    info.timer(TimerForm::Timer::Timer1)->tick();
    QVERIFY(main.isVisible() && about.isVisible());
    activate(main);
    main.menuItem(Menu::mnuAbout)->trigger();
    QTRY_COMPARE(QApplication::activeWindow(), &about);
    QVERIFY(main.isVisible());
    main.menuItem(Menu::mnuExit)->trigger();
}

// Also those that Qt makes and a window manager that looks for no owner's icon: the program's is
// the application's.
void TestApp::everyWindowBearsTheProgramsIcon() {
    const QImage icon = QImage(QStringLiteral(":/icon/skelmora.ico"))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Two null images compare equal, so a missing icon could otherwise match windows that have
    // none.
    QVERIFY(!icon.isNull());
    const auto bears = [&icon](const QWidget& window) {
        // A ratio of 1.0 asks for 32 by 32 real pixels whatever the screen's density, and the
        // common format lets == compare colours alone.
        return window.windowIcon()
                   .pixmap(QSize(32, 32), 1.0)
                   .toImage()
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied) == icon;
    };
    FakeServices fakes;
    Program program(fakes.services());
    QVERIFY(bears(program.runeMain().get()));
    QVERIFY(bears(program.timerForm().get()));
    QVERIFY(bears(QMessageBox()));
    QVERIFY(bears(QFileDialog()));
    // The two forms were loaded but never shown. Hidden windows are top-level widgets too, so
    // cleanup() needs them gone as well.
    program.runeMain().get().menuItem(Menu::mnuExit)->trigger();
}

QTEST_MAIN(TestApp)
#include "test_app.moc"
