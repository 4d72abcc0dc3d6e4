#include <QAction>
#include <QtTest>

#include "app/program.h"
#include "tests/support/fakes.h"
#include "ui/toolkit/fonts.h"

using namespace skelmora;
using namespace skelmora::testing;
using Menu = RuneMain::Menu;

class TestApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void exitEndsWithTheLastWindow();
    void closingTheMainWindowUnloadsIt();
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

QTEST_MAIN(TestApp)
#include "test_app.moc"
