// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QtTest>

#include "app/program.h"
#include "tests/support/fakes.h"
#include "ui/toolkit/fonts.h"

using namespace skelmora;
using namespace skelmora::testing;
using Menu = RuneMain::Menu;

namespace {

// Notes whether the splash shows when the main window gets its first event, in the middle of its
// load, and when it is shown.
class HandOverWatch final : public QObject {
public:
    explicit HandOverWatch(Program& program) : program_(program) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HandOverWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    QStringList seen;

protected:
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
        return false;
    }

private:
    Program& program_;
};

}  // namespace

class TestApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void exitEndsWithTheLastWindow();
    void closingTheMainWindowUnloadsIt();
    void startsBehindTheSplash();
    void exitClosesEveryOtherWindow_data();
    void exitClosesEveryOtherWindow();
};

void TestApp::exitEndsWithTheLastWindow() {
    FakeServices fakes;
    Program program(fakes.services());
    QVERIFY(!program.runeMain().isLoaded());
    program.runeMain().get().show();
    QPointer<RuneMain> main = &program.runeMain().get();
    main->menuItem(Menu::mnuExit)->trigger();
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
    QVERIFY(program.timerForm().isLoaded());
    QVERIFY(program.timerForm().get().isVisible());
    QVERIFY(!program.runeMain().isLoaded());
    HandOverWatch watch(program);
    program.timerForm().get().timer(TimerForm::Timer::Timer1)->tick();
    // The main window loads and shows behind the splash, which goes only then.
    QCOMPARE(watch.seen, (QStringList{"load, splash shown", "show, splash shown"}));
    QVERIFY(program.runeMain().get().isVisible());
    QVERIFY(program.runeMain().get().windowState() & Qt::WindowMaximized);
    QTRY_VERIFY(!program.timerForm().isLoaded());
    program.runeMain().get().menuItem(Menu::mnuExit)->trigger();
}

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

QTEST_MAIN(TestApp)
#include "test_app.moc"
