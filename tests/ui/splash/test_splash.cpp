// SPDX-License-Identifier: GPL-3.0-or-later
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include "tests/support/accessible.h"
#include "tests/support/focus_mark.h"
#include "tests/support/readability.h"
#include "ui/splash/help_info.h"
#include "ui/splash/main_window_showing.h"
#include "ui/splash/timer_form.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/desktop/announcement.h"
#include "ui/toolkit/forms/twips.h"
#include "ui/toolkit/forms/window_slot.h"

using namespace skelmora;
using namespace skelmora::testing;
using SplashControl = TimerForm::Control;
using SplashTimer = TimerForm::Timer;
using AboutControl = HelpInfo::Control;

// Checks the splash window and the About window: their look and layout, their timers, the gliding
// pictures, what screen readers hear and what closing them does to the main window. Each test body
// builds its own Fixture, whose slots create a form at the first get() and hand back the same one
// until it is unloaded. Timers are mostly fired by hand through tick(), so waits of seconds cost
// nothing; a few tests run against a real clock instead. A closed form is deleted only once the
// event loop runs, so tests hold it in a QPointer and wait with QTRY_VERIFY for it to go. The fake
// main window records how the forms drive it, and cleanup() waits until no top-level window is
// left before the next test.
Q_DECLARE_METATYPE(Rgb)
Q_DECLARE_METATYPE(Desktop)

namespace {

// The main window as the splash and About windows reach it, a plain window standing in for it,
// loaded on first use as the program loads it. It notes whether the splash still showed each
// time it was shown.
class FakeMainWindow final : public MainWindowShowing {
public:
    // Keeps only a reference to the splash's slot, so that slot must outlive this object. Fixture
    // ensures it by declaring the slot first, since members are destroyed in reverse order.
    explicit FakeMainWindow(const WindowSlot<TimerForm>& splash) : splash_(splash) {}

    void showMainWindow() override {
        // ifLoaded() gives null where get() would create the form, so looking for the splash never
        // loads one.
        const TimerForm* splash = splash_.ifLoaded();
        // Recorded before the main window is shown, so the entry tells what was on the screen at
        // the moment of the call. No splash loaded counts as false.
        splashShownAtShowing << (splash && splash->isVisible());
        slot.get().show();
    }
    void hideMainWindow() override { slot.get().hide(); }
    void activateMainWindow() override { ++activations; }
    // Asks through ifLoaded(), so that querying the state cannot itself load the main window.
    // Tests rely on this when they check afterwards that the window was not loaded.
    bool mainWindowShown() const override {
        const QWidget* window = slot.ifLoaded();
        return window && window->isVisible();
    }

    // Public so that tests can reach the window itself and Fixture can unload it.
    WindowSlot<QWidget> slot{[] { return new QWidget; }};
    QList<bool> splashShownAtShowing;
    // Counts the requests only; no window is really activated, so a test can tell a request from
    // focus the desktop happened to give.
    int activations = 0;

private:
    const WindowSlot<TimerForm>& splash_;
};

// The windows as the program holds them, each loaded on first use.
struct Fixture {
    // The lambda names main, which is declared after this slot. That works because it runs at the
    // first get(), when the whole Fixture is built. As it captures this, a Fixture must stay where
    // it was constructed.
    WindowSlot<TimerForm> splash{[this] { return new TimerForm(main); }};
    FakeMainWindow main{splash};
    WindowSlot<HelpInfo> about{[this] { return new HelpInfo(main); }};

    // Unloads the two forms before the main window they were given, while the members they use
    // still exist.
    ~Fixture() {
        if (HelpInfo* window = about.ifLoaded()) {
            // Takes the exit path, which leaves the main window hidden; closing About in the
            // ordinary way would show it again in the middle of the teardown.
            window->unloadForExit();
        }
        splash.unload();
        main.slot.unload();
    }

    // Loads without showing, so a test can look at a form in the state its constructor leaves it
    // in. Any name but "TimerForm" gives the About window, so a misspelt name in a data row would
    // test the wrong form rather than fail here.
    QWidget& load(const QString& window) {
        return window == "TimerForm" ? static_cast<QWidget&>(splash.get()) : about.get();
    }
    bool mainShown() const { return main.mainWindowShown(); }
    bool mainLoaded() const { return main.slot.isLoaded(); }
    // The program's start.
    TimerForm& startUp() {
        splash.get().show();
        return splash.get();
    }
    // The main window is shown first because loading About hides it. The order gives About
    // something to hide and, later, to bring back.
    HelpInfo& openAbout() {
        main.showMainWindow();
        about.get().show();
        return about.get();
    }
};

// Without a position, mouseClick() presses and releases at the centre of the widget.
void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Converts position and size one by one with the toolkit's own function. At 15 twips to the pixel,
// 525, 2370, 1725, 525 becomes 35, 158, 115, 35.
QRect pixelsOf(const QRect& twips) {
    return {twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
            twipsToPixels(twips.height())};
}

}  // namespace

// Each function ending in _data fills the table for the test of the same name, which then runs
// once for each row with a new Fixture.
class TestSplash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the forms are created with the substitutions already in
    // place.
    void initTestCase() { installFontSubstitutions(); }
    // Runs after each test and each data row. Closed forms are deleted later by the event loop, so
    // this keeps it running until they are gone; a window that stays behind fails the row that
    // left it rather than disturbing the next.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void windowsHaveTheirDesignLook_data();
    void windowsHaveTheirDesignLook();
    void controlsStandAtTheirDesignPlaces_data();
    void controlsStandAtTheirDesignPlaces();
    void labelsHaveTheirDesignLook_data();
    void labelsHaveTheirDesignLook();
    void aboutFontsAndButton();
    void timersStartAtLoad();
    void windowsAreCentredAtEveryLoad_data();
    void windowsAreCentredAtEveryLoad();

    void noticeBlinks();
    void mainWindowShowsOnlyAtTheEndOfTheWait();
    void startUpAgainstTheClock();
    void closingTheSplashByTheWindowManager_data();
    void closingTheSplashByTheWindowManager();

    void infoShowsThePictureAlone();
    void splashReadsAsWhatItShows();
    void infoAgainDoesNotRestartItsWait();
    void infoThenAboutBringsTheMainWindowBackAtTheEndOfTheWait();

    void aboutHidesTheMainWindow();
    void aboutsOkMarksAFocusGivenByTheKeyboard_data();
    void aboutsOkMarksAFocusGivenByTheKeyboard();
    void everyTextReadsOnEveryDesktop_data();
    void everyTextReadsOnEveryDesktop();
    void aboutGliders_data();
    void aboutGliders();
    void closingAboutBringsTheMainWindowBack_data();
    void closingAboutBringsTheMainWindowBack();
    void reopeningAboutRestartsTheAnimation();
};

void TestSplash::windowsHaveTheirDesignLook_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Rgb>("background");
    QTest::addColumn<bool>("hasIcon");
    // Names of the client's children in stacking order, the rearmost first. A changed order could
    // put a picture over a label.
    QTest::addColumn<QStringList>("backToFront");
    QTest::newRow("TimerForm") << "TimerForm"
                               << "Timer" << QSize(452, 362) << Rgb{0, 0, 128} << false
                               << QStringList{"Image1", "Label1", "Label2"};
    QTest::newRow("HelpInfo") << "HelpInfo"
                              << "HelpInfo Form" << QSize(446, 406) << Rgb{0, 0, 0} << true
                              << QStringList{"Image2", "Image1", "Image3", "Label1", "Command1"};
}

void TestSplash::windowsHaveTheirDesignLook() {
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(Rgb, background);
    QFETCH(bool, hasIcon);
    QFETCH(QStringList, backToFront);
    Fixture f;
    QWidget& form = f.load(window);
    form.show();
    QCOMPARE(form.objectName(), window);
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(form.size(), size);
    // Minimum and maximum equal to the size mean the window cannot be resized.
    QCOMPARE(form.minimumSize(), size);
    QCOMPARE(form.maximumSize(), size);
    // No border or title bar, and kept out of the taskbar.
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form.windowType(), Qt::Tool);
    QCOMPARE(!form.windowIcon().isNull(), hasIcon);
    // The controls sit on a picture box named after the window, such as "TimerFormClient", which
    // fills the form and carries the background colour.
    auto* client = form.findChild<PictureBox*>(window + "Client");
    QVERIFY(client);
    QCOMPARE(client->backgroundColour(), std::optional<Rgb>(background));
    QCOMPARE(client->geometry(), QRect(QPoint(0, 0), size));
    QStringList stack;
    // Qt keeps child widgets in stacking order, the last one on top. The loop takes in children of
    // any kind, so an extra object parented to the client would fail the comparison as well.
    for (QObject* child : client->children()) {
        stack << child->objectName();
    }
    QCOMPARE(stack, backToFront);
}

void TestSplash::controlsStandAtTheirDesignPlaces_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    // Places are written in twips, the design's unit, and converted for the comparison with widget
    // geometry.
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QSize>("picture");  // none for a label or button
    QTest::addColumn<bool>("stretched");
    QTest::newRow("TimerForm Label2")
        << "TimerForm"
        << "Label2" << QRect(525, 2370, 1725, 525) << true << QSize() << false;
    QTest::newRow("TimerForm Label1")
        << "TimerForm"
        << "Label1" << QRect(525, 1590, 1650, 570) << true << QSize() << false;
    // A natural fit needs a picture of the box's own size: 6750 by 5400 twips is 450 by 360
    // pixels.
    QTest::newRow("TimerForm Image1")
        << "TimerForm"
        << "Image1" << QRect(15, 15, 6750, 5400) << true << QSize(450, 360) << false;
    QTest::newRow("HelpInfo Command1")
        << "HelpInfo"
        << "Command1" << QRect(5745, 5640, 855, 360) << true << QSize() << false;
    QTest::newRow("HelpInfo Label1")
        << "HelpInfo"
        << "Label1" << QRect(105, 1890, 6465, 300) << true << QSize() << false;
    QTest::newRow("HelpInfo Image3")
        << "HelpInfo"
        << "Image3" << QRect(-60, 1890, 6780, 4200) << true << QSize(452, 280) << false;
    // Starts outside the window: the left edge at -1800 plus the width of 1890 leaves 90 twips, or
    // 6 pixels, in view. The 100 pixel picture is stretched to the box's 126.
    QTest::newRow("HelpInfo Image1")
        << "HelpInfo"
        << "Image1" << QRect(-1800, 30, 1890, 1890) << true << QSize(100, 100) << true;
    // The second glider starts hidden, and shows only later in the animation.
    QTest::newRow("HelpInfo Image2")
        << "HelpInfo"
        << "Image2" << QRect(-1200, 300, 1245, 1305) << false << QSize(100, 100) << true;
}

void TestSplash::controlsStandAtTheirDesignPlaces() {
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(bool, shown);
    QFETCH(QSize, picture);
    QFETCH(bool, stretched);
    Fixture f;
    QWidget& form = f.load(window);
    auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), pixelsOf(twips));
    // The form has not been shown, so isVisible() would be false for every control. isHidden()
    // tells whether the control itself was hidden.
    QCOMPARE(!control->isHidden(), shown);
    // About also keeps its places in twips, through its placer, because its animation moves in
    // that unit. Both the twips and the pixels made from them are checked.
    if (window == "HelpInfo") {
        QCOMPARE(f.about.get().placer().placeOf(control),
                 (TwipPlace{static_cast<double>(twips.x()), static_cast<double>(twips.y()),
                            twips.width(), twips.height()}));
    }
    // A default QSize is invalid, and so marks the rows for labels and the button, which have no
    // picture to check.
    if (picture.isValid()) {
        auto* box = qobject_cast<PictureBox*>(control);
        QVERIFY(box);
        QCOMPARE(box->picture().size(), picture);
        QCOMPARE(box->fit(), stretched ? PictureFit::Stretch : PictureFit::Natural);
    }
}

void TestSplash::labelsHaveTheirDesignLook_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");  // the design's points at 96 dots per inch
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<Rgb>("colour");
    QTest::newRow("TimerForm Label2") << "TimerForm"
                                      << "Label2"
                                      << "Use this time to clear your mind"
                                      << "System" << 13 << false << true << Rgb{255, 0, 0};
    // Wraps into the two lines its box has room for.
    QTest::newRow("TimerForm Label1") << "TimerForm"
                                      << "Label1"
                                      << "Please Wait, Loading Runes"
                                      << "System" << 13 << false << true << Rgb{255, 0, 0};
    QTest::newRow("HelpInfo Label1") << "HelpInfo"
                                     << "Label1"
                                     << "Skelmora Version 4.0"
                                     << "MS Sans Serif" << 13 << true << false << Rgb{0, 192, 0};
}

void TestSplash::labelsHaveTheirDesignLook() {
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, centred);
    QFETCH(bool, wraps);
    QFETCH(Rgb, colour);
    Fixture f;
    auto* label = f.load(window).findChild<CaptionLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->font().family(), family);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QVERIFY(label->font().bold());
    QCOMPARE(label->textAlign() == TextAlign::Centre, centred);
    QCOMPARE(label->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    QCOMPARE(label->wordWrap(), wraps);
    QCOMPARE(label->textColour(), colour);
    // A label that filled its background would cover the picture behind it.
    QVERIFY(!label->autoFillBackground());
    // The whole caption fits its box.
    const int flags = static_cast<int>(label->alignment()) | (wraps ? Qt::TextWordWrap : 0);
    const QRect needed = label->fontMetrics().boundingRect(label->rect(), flags, caption);
    QVERIFY2(label->rect().contains(needed),
             qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
}

void TestSplash::aboutFontsAndButton() {
    Fixture f;
    HelpInfo& about = f.about.get();
    QCOMPARE(about.font().family(), "MS Sans Serif");
    QCOMPARE(about.font().pixelSize(), 11);
    // The form's font is bold and the button's is not, so the button must not simply inherit the
    // form's font.
    QVERIFY(about.font().bold());
    QPushButton* ok = about.okButton();
    QCOMPARE(ok->objectName(), "Command1");
    QCOMPARE(ok->text(), "&OK");
    QCOMPARE(ok->font().family(), "MS Sans Serif");
    QCOMPARE(ok->font().pixelSize(), 11);
    QVERIFY(!ok->font().bold());
}

void TestSplash::timersStartAtLoad() {
    Fixture f;
    TimerForm& splash = f.splash.get();
    // Only loading has happened here, with no show(). The timers run from the load, so the six
    // seconds of the wait count from there as well.
    QCOMPARE(splash.timer(SplashTimer::Timer2)->objectName(), "Timer2");
    QCOMPARE(splash.timer(SplashTimer::Timer2)->interval(), 500);
    QVERIFY(splash.timer(SplashTimer::Timer2)->isEnabled());
    QCOMPARE(splash.timer(SplashTimer::Timer1)->objectName(), "Timer1");
    QCOMPARE(splash.timer(SplashTimer::Timer1)->interval(), 6000);
    QVERIFY(splash.timer(SplashTimer::Timer1)->isEnabled());
    HelpInfo& about = f.about.get();
    QCOMPARE(about.timer()->objectName(), "Timer1");
    QCOMPARE(about.timer()->interval(), 30);
    QVERIFY(about.timer()->isEnabled());
}

void TestSplash::windowsAreCentredAtEveryLoad_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("twips");
    QTest::newRow("TimerForm") << "TimerForm" << QSize(6780, 5430);
    QTest::newRow("HelpInfo") << "HelpInfo" << QSize(6690, 6090);
}

void TestSplash::windowsAreCentredAtEveryLoad() {
    QFETCH(QString, window);
    QFETCH(QSize, twips);
    Fixture f;
    // This load is the one the first pass of the loop works on, since the slot returns the same
    // form until it is closed.
    const QRect screen = f.load(window).screen()->geometry();
    // Worked out in twips as the form would do it, then converted. On a screen 1920 pixels wide,
    // (28800 - 6780) / 2 is 11010 twips, which is 734 pixels from the screen's left edge.
    const QPoint centred(
        screen.x() + twipsToPixels((pixelsToTwips(screen.width()) - twips.width()) / 2.0),
        screen.y() + twipsToPixels((pixelsToTwips(screen.height()) - twips.height()) / 2.0));
    // The second pass loads a new form, which shows that the centring belongs to each load and is
    // not done only once.
    for (int load = 1; load <= 2; ++load) {
        QPointer<QWidget> form = &f.load(window);
        form->show();
        QCOMPARE(form->pos(), centred);
        // Moved away, unloaded and called back: centred again.
        form->move(3, 4);
        form->close();
        // The form must be deleted before the next pass; only then does load() have to make a new
        // one.
        QTRY_VERIFY(form.isNull());
    }
}

void TestSplash::noticeBlinks() {
    Fixture f;
    TimerForm& splash = f.startUp();
    CaptionLabel* notice = splash.label(SplashControl::Label1);
    CaptionLabel* mind = splash.label(SplashControl::Label2);
    QVERIFY(notice->isVisible());
    // The notice starts visible, so the first tick hides it and each further tick turns it round.
    // The other label stays visible throughout.
    for (const bool shown : {false, true, false, true}) {
        splash.timer(SplashTimer::Timer2)->tick();
        QCOMPARE(notice->isVisible(), shown);
        QVERIFY(mind->isVisible());
    }
    QVERIFY(splash.isVisible());
    QVERIFY(!f.mainLoaded());
}

void TestSplash::mainWindowShowsOnlyAtTheEndOfTheWait() {
    Fixture f;
    QPointer<TimerForm> splash = &f.startUp();
    // The main window is not shown yet, so a click on the picture must not end the wait. The
    // second click, after a blink, checks that the blink timer does not change that.
    click(splash->picture());
    splash->timer(SplashTimer::Timer2)->tick();
    click(splash->picture());
    QVERIFY(splash->isVisible());
    QVERIFY(!f.mainLoaded());

    splash->timer(SplashTimer::Timer1)->tick();
    QVERIFY(f.mainShown());
    // The main window loaded and showed while the splash still showed, then the splash closed.
    QCOMPARE(f.main.splashShownAtShowing, QList<bool>{true});
    QVERIFY(!splash->isVisible());
    // The unload stops both timers at once.
    QVERIFY(!splash->timer(SplashTimer::Timer1)->isEnabled());
    QVERIFY(!splash->timer(SplashTimer::Timer2)->isEnabled());
    QTRY_VERIFY(splash.isNull());
    QVERIFY(!f.splash.isLoaded());
    QVERIFY(f.mainShown());
}

void TestSplash::startUpAgainstTheClock() {
    Fixture f;
    QElapsedTimer clock;
    clock.start();
    QPointer<TimerForm> splash = &f.startUp();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    // The real timer has to end the wait here. The limit of 8000 ms leaves two seconds beyond the
    // interval of 6000 for loading and a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(f.mainShown(), 8000);
    // The lower bound catches a wait that ends early. It lies 100 ms below the interval to allow
    // for a timer that fires slightly ahead.
    QVERIFY2(clock.elapsed() >= 5900, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY(splash.isNull());
    QVERIFY(!f.splash.isLoaded());
}

void TestSplash::closingTheSplashByTheWindowManager_data() {
    QTest::addColumn<bool>("overAbout");
    QTest::addColumn<bool>("programEnds");
    // Nothing else shows yet: the program ends rather than running on with no window.
    QTest::newRow("at start-up") << false << true;
    // The About window still shows, with the main window hidden behind it.
    QTest::newRow("Info over About") << true << false;
}

void TestSplash::closingTheSplashByTheWindowManager() {
    QFETCH(bool, overAbout);
    QFETCH(bool, programEnds);
    Fixture f;
    if (overAbout) {
        f.main.showMainWindow();
        // Must come before About loads, because loading About hides the main window and the row
        // needs all three windows in play.
        showSplashAsInformation(f.splash);
        f.about.get().show();
    } else {
        f.startUp();
    }
    QPointer<TimerForm> splash = &f.splash.get();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    // Ends the wait if the program runs on; exit(), unlike quit(), closes no window.
    QTimer stillRunning;
    // The exit code tells the two outcomes apart: exec() returns 0 when the closing ends the
    // program, and 1 when this timer had to stop the loop. The wait is longer where the program
    // should end, so a slow machine is not taken for one that runs on.
    stillRunning.setSingleShot(true);
    connect(&stillRunning, &QTimer::timeout, qApp, [] { QApplication::exit(1); });
    stillRunning.start(programEnds ? 3000 : 500);
    // Queued so that the close request arrives while exec() is running. A request to quit made
    // before the loop starts would have no effect.
    QTimer::singleShot(0, splash, [&splash] { splash->windowHandle()->close(); });
    QCOMPARE(QApplication::exec() == 0, programEnds);
    // The event loop may already have deleted the form, so either a null pointer or a hidden
    // window will do.
    QVERIFY(!splash || !splash->isVisible());
    QCOMPARE(f.mainLoaded(), overAbout);
    if (overAbout) {
        QVERIFY(f.about.get().isVisible());
        QVERIFY(!f.mainShown());
    }
}

void TestSplash::infoShowsThePictureAlone() {
    Fixture f;
    f.main.showMainWindow();
    showSplashAsInformation(f.splash);
    QPointer<TimerForm> info = &f.splash.get();
    QVERIFY(info->isVisible());
    QCOMPARE(info->windowModality(), Qt::NonModal);
    // The first pass checks the window after one choice of Info, the second after it has been
    // chosen again while showing. Neither may bring the labels or the blinking back.
    for (int choice = 1; choice <= 2; ++choice) {
        QVERIFY(info->label(SplashControl::Label1)->isHidden());
        QVERIFY(info->label(SplashControl::Label2)->isHidden());
        QVERIFY(!info->timer(SplashTimer::Timer2)->isEnabled());
        QVERIFY(info->timer(SplashTimer::Timer1)->isEnabled());
        QVERIFY(info->picture()->isVisible());
        // Info again while it shows: the same window.
        showSplashAsInformation(f.splash);
        QCOMPARE(&f.splash.get(), info.data());
    }
    // Closed at a click, it leaves the main window the active one again.
    QCOMPARE(f.main.activations, 0);
    click(info->picture());
    QVERIFY(!info->isVisible());
    QCOMPARE(f.main.activations, 1);
    QTRY_VERIFY(info.isNull());
    QVERIFY(!f.splash.isLoaded());
    QVERIFY(f.mainShown());
}

// A screen reader reads the program's name, which the picture shows, and the notice while it
// shows: a dialog named "Skelmora" whose texts are its labels.
void TestSplash::splashReadsAsWhatItShows() {
    Fixture f;
    TimerForm& splash = f.startUp();
    QCOMPARE(roleOf(&splash), QAccessible::Dialog);
    QCOMPARE(spoken(&splash, QAccessible::Name), "Skelmora");
    QWidget* client = splash.picture()->parentWidget();
    // Screen readers get the controls from front to back, the reverse of the stacking order.
    QCOMPARE(accessibleChildren(client), (QStringList{"Label2", "Label1", "Image1"}));
    QCOMPARE(roleOf(splash.picture()), QAccessible::Graphic);
    QCOMPARE(spoken(splash.picture(), QAccessible::Name), "Skelmora");
    CaptionLabel* notice = splash.label(SplashControl::Label1);
    CaptionLabel* line = splash.label(SplashControl::Label2);
    QCOMPARE(roleOf(notice), QAccessible::StaticText);
    QCOMPARE(spoken(notice, QAccessible::Name), "Please Wait, Loading Runes");
    QCOMPARE(spoken(line, QAccessible::Name), "Use this time to clear your mind");
    QVERIFY(!accessibleOf(line)->state().invisible);
    QCOMPARE(splash.announcement()->said(), "");
    // Ends the start-up splash so that the part below loads a new one. The references taken above
    // must not be used after this.
    f.splash.unload();

    // Help > Info shows the picture alone: the name, and no text. It leaves the keyboard with the
    // main window, so the name is said where the user is.
    f.main.showMainWindow();
    showSplashAsInformation(f.splash);
    TimerForm& info = f.splash.get();
    QCOMPARE(roleOf(&info), QAccessible::Dialog);
    QCOMPARE(spoken(&info, QAccessible::Name), "Skelmora");
    QCOMPARE(spoken(info.picture(), QAccessible::Name), "Skelmora");
    // Hidden labels stay in the accessible tree, marked invisible, so it is that state and not
    // their absence that is checked.
    QVERIFY(accessibleOf(info.label(SplashControl::Label1))->state().invisible);
    QVERIFY(accessibleOf(info.label(SplashControl::Label2))->state().invisible);
    QVERIFY(info.testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(info.announcement()->said(), "Skelmora");
}

void TestSplash::infoAgainDoesNotRestartItsWait() {
    Fixture f;
    f.main.showMainWindow();
    showSplashAsInformation(f.splash);
    QPointer<TimerForm> info = &f.splash.get();
    // A shorter wait keeps the test quick; what matters is where it counts from.
    info->timer(SplashTimer::Timer1)->setInterval(1000);
    QElapsedTimer clock;
    clock.start();
    // Long enough that a restarted wait would show clearly, yet short of the 1000 ms at which the
    // form closes.
    QTest::qWait(600);
    QVERIFY(info);
    showSplashAsInformation(f.splash);
    QTRY_VERIFY_WITH_TIMEOUT(info.isNull(), 3000);
    // Counted again from the second choice, it would close no sooner than 1600 ms.
    QVERIFY2(clock.elapsed() < 1450, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(f.mainShown());
}

void TestSplash::infoThenAboutBringsTheMainWindowBackAtTheEndOfTheWait() {
    Fixture f;
    f.main.showMainWindow();
    showSplashAsInformation(f.splash);
    QPointer<TimerForm> info = &f.splash.get();
    HelpInfo& about = f.about.get();
    about.show();
    QVERIFY(!f.mainShown());
    // The main window is hidden, so a click does not close the splash.
    click(info->picture());
    QVERIFY(info->isVisible());

    // The end of the wait shows the main window whatever hid it, so here it stands beside an About
    // window that is still open.
    info->timer(SplashTimer::Timer1)->tick();
    QVERIFY(f.mainShown());
    QVERIFY(about.isVisible());
    QTRY_VERIFY(info.isNull());
    QVERIFY(!f.splash.isLoaded());
}

void TestSplash::aboutHidesTheMainWindow() {
    Fixture f;
    f.main.showMainWindow();
    QPointer<QWidget> main = &f.main.slot.get();
    HelpInfo& about = f.about.get();
    // Checked before About is shown: loading it is enough to hide the main window.
    QVERIFY(main->isHidden());
    about.show();
    QVERIFY(about.isVisible());
    QVERIFY(main->isHidden());
    QCOMPARE(about.windowModality(), Qt::NonModal);
    // Hidden, not unloaded.
    QCOMPARE(&f.main.slot.get(), main.data());

    // A dialog to screen readers, not modal, that reads its title and version.
    QCOMPARE(roleOf(&about), QAccessible::Dialog);
    QVERIFY(!accessibleOf(&about)->state().modal);
    QCOMPARE(spoken(&about, QAccessible::Name), "About Skelmora");
    QCOMPARE(accessibleChildren(about.label()->parentWidget()),
             (QStringList{"Command1", "Label1", "Image3", "Image1", "Image2"}));
    QCOMPARE(spoken(about.label(), QAccessible::Name), "Skelmora Version 4.0");
}

void TestSplash::aboutsOkMarksAFocusGivenByTheKeyboard_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("opened by a key") << true;
    QTest::newRow("opened by a click") << false;
}

// OK has the focus as the window opens; it shows it as the user came, by a key or the mouse.
void TestSplash::aboutsOkMarksAFocusGivenByTheKeyboard() {
    QFETCH(bool, byKey);
    Fixture f;
    // The program starts with the splash, which starts the toolkit's watch on the input.
    f.splash.get();
    f.main.showMainWindow();
    QWidget& main = f.main.slot.get();
    // A key press or click tells how the user came only if it reaches an active window, so the
    // test waits for that before sending either.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    if (byKey) {
        QTest::keyClick(&main, Qt::Key_A, Qt::AltModifier);
    } else {
        click(&main);
    }
    HelpInfo& about = f.about.get();
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QPushButton* ok = about.okButton();
    // Both rows need the focus on OK first. Without it, the absence of a mark after a click would
    // prove nothing.
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    const QImage shown = ok->grab().toImage();
    if (!byKey) {
        // With the mouse, the button has the focus but no pixel of the band may have the highlight
        // colour. There is then no mark to measure, so the row ends here.
        QCOMPARE(highlightPixelsInBand(shown, ok), 0);
        return;
    }
    // The count must equal the band's whole area, so a mark that is broken or partly covered
    // fails.
    QCOMPARE(highlightPixelsInBand(shown, ok), bandArea(ok->size()));
    // At least 3:1 against the button's face and the backdrop round it.
    const auto [face, backdrop] = markContrast(shown, ok);
    QVERIFY2(face >= 3 && backdrop >= 3,
             qPrintable(QStringLiteral("%1:1 against the face, %2:1 against the backdrop")
                            .arg(face, 0, 'f', 2)
                            .arg(backdrop, 0, 'f', 2)));
}

void TestSplash::everyTextReadsOnEveryDesktop_data() {
    QTest::addColumn<Desktop>("desktop");
    for (const auto& [name, desktop] : kDesktops) {
        QTest::newRow(name) << desktop;
    }
}

// The splash's notice, shown and blinked away, and the About window's title and button, whose
// focus mark shows for the keyboard too.
void TestSplash::everyTextReadsOnEveryDesktop() {
    SKELMORA_DESKTOP_LOOK(look);
    Fixture f;
    HelpInfo& about = f.openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // Faults are gathered through the whole test and judged at the end, so one run names those of
    // both windows.
    QStringList faults = unreadableTexts(&about);
    // Its OK, the one control the keyboard reaches there.
    QCOMPARE(keyboardControls(&about), QList<QWidget*>{about.okButton()});
    faults << focusMarkFaultsOfWindow(&about);
    // Leaves by the exit path so that the main window stays hidden and the splash is then looked
    // at by itself.
    about.unloadForExit();
    TimerForm& splash = f.startUp();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // Nothing there takes the keyboard's focus; whatever came to would be checked.
    faults << focusMarkFaultsOfWindow(&splash);
    faults << unreadableTexts(&splash);
    // One tick hides the notice, so the splash is read a second time in its other state.
    splash.timer(SplashTimer::Timer2)->tick();
    faults << unreadableTexts(&splash);
    for (const QString& fault : faults) {
        qWarning().noquote() << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

void TestSplash::aboutGliders_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("secondShown");
    // Both pictures move 30 twips a tick from the start, from -1800 and -1200, the second one
    // while still hidden.
    QTest::newRow("first tick") << 1 << -1770 << -1170 << false;
    QTest::newRow("second still hidden") << 147 << 2610 << 3210 << false;
    // The second glider moves unseen to 3210 by tick 147. At tick 148, with the first at 2640, it
    // is put at -1370 and shown, and glides on from there.
    QTest::newRow("second enters") << 148 << 2640 << -1370 << true;
    QTest::newRow("both glide") << 149 << 2670 << -1340 << true;
    QTest::newRow("first nearly out") << 279 << 6570 << 2560 << true;
    QTest::newRow("first back at 6600") << 280 << -1800 << 2590 << true;
    QTest::newRow("next crossing") << 281 << -1770 << 2620 << true;
    // The first glider's crossing takes 280 ticks, so tick 428 is the 148th of its second crossing
    // and puts the second glider back at -1370.
    QTest::newRow("second enters again") << 428 << 2640 << -1370 << true;
}

void TestSplash::aboutGliders() {
    QFETCH(int, ticks);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, secondShown);
    Fixture f;
    HelpInfo& about = f.about.get();
    PictureBox* image1 = about.picture(AboutControl::Image1);
    PictureBox* image2 = about.picture(AboutControl::Image2);
    // Checks each tick on the way, so a wrong step is caught where it happens even if the end
    // position comes out right.
    for (int tick = 1; tick <= ticks; ++tick) {
        about.timer()->tick();
        // After tick t of a crossing the first glider stands at -1800 + 30 t; at t = 280 it
        // reaches 6600 and goes back to -1800 within the same tick.
        QCOMPARE(about.placer().placeOf(image1).left, -1800 + 30 * (tick % 280));
        // Once shown, the second glider stays shown, also when it is put back to the left.
        QCOMPARE(image2->isHidden(), tick < 148);
    }
    QCOMPARE(about.placer().placeOf(image1), (TwipPlace{double(first), 30, 1890, 1890}));
    QCOMPARE(about.placer().placeOf(image2), (TwipPlace{double(second), 300, 1245, 1305}));
    // The placer keeps the exact twips and the widget gets whole pixels. A place such as -1370 is
    // no whole number of pixels, about -91.3, so reading the position back from the widget would
    // lose part of it.
    QCOMPARE(image1->geometry(), pixelsOf(QRect(first, 30, 1890, 1890)));
    QCOMPARE(image2->geometry(), pixelsOf(QRect(second, 300, 1245, 1305)));
    QCOMPARE(!image2->isHidden(), secondShown);
}

void TestSplash::closingAboutBringsTheMainWindowBack_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("mainShown");
    QTest::newRow("OK") << "OK" << true;
    QTest::newRow("Escape") << "Escape" << true;
    QTest::newRow("closed as a widget") << "close" << true;
    QTest::newRow("closed by the window manager") << "platform" << true;
    QTest::newRow("the program's exit") << "exit" << false;
}

void TestSplash::closingAboutBringsTheMainWindowBack() {
    QFETCH(QString, how);
    QFETCH(bool, mainShown);
    Fixture f;
    QPointer<HelpInfo> about = &f.openAbout();
    // The "platform" row needs the native window handle, which exists once the window has been
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(about));
    if (how == "OK") {
        click(about->okButton());
    } else if (how == "Escape") {
        // Sent to OK, the control that has the focus, as a real key press would be; the form still
        // has to close on it.
        QTest::keyClick(about->okButton(), Qt::Key_Escape);
    } else if (how == "close") {
        about->close();
    } else if (how == "platform") {
        // The way a window manager's close request arrives.
        about->windowHandle()->close();
    } else {
        about->unloadForExit();
    }
    // Closing only schedules the deletion, so the form is still there. This guards the uses of the
    // pointer below.
    QVERIFY(about);
    QVERIFY(!about->isVisible());
    QVERIFY(!about->timer()->isEnabled());
    QCOMPARE(f.mainShown(), mainShown);
    QTRY_VERIFY(about.isNull());
    QVERIFY(!f.about.isLoaded());
    // Asked again after the deletion, which must neither bring the main window back on the exit
    // path nor hide it on the others.
    QCOMPARE(f.mainShown(), mainShown);
}

void TestSplash::reopeningAboutRestartsTheAnimation() {
    Fixture f;
    QPointer<HelpInfo> about = &f.openAbout();
    // 200 ticks go past the 148th, at which the second glider appears, so both pictures are well
    // away from their starting places.
    for (int tick = 0; tick < 200; ++tick) {
        about->timer()->tick();
    }
    QVERIFY(!about->picture(AboutControl::Image2)->isHidden());
    click(about->okButton());
    QVERIFY(f.mainShown());
    // With the old form deleted, the next openAbout() has to load a new one.
    QTRY_VERIFY(about.isNull());

    HelpInfo& again = f.openAbout();
    QVERIFY(!f.mainShown());
    QCOMPARE(again.placer().placeOf(again.picture(AboutControl::Image1)),
             (TwipPlace{-1800, 30, 1890, 1890}));
    QCOMPARE(again.placer().placeOf(again.picture(AboutControl::Image2)),
             (TwipPlace{-1200, 300, 1245, 1305}));
    QVERIFY(again.picture(AboutControl::Image2)->isHidden());
    QVERIFY(again.timer()->isEnabled());
    // One more tick shows that the new form moves on from its own start, -1800 + 30, and carries
    // nothing over from the 200 ticks before.
    again.timer()->tick();
    QCOMPARE(again.placer().placeOf(again.picture(AboutControl::Image1)).left, -1770);
}

// Supplies main() with a QApplication. The include after it brings in the moc code, which a class
// with Q_OBJECT defined in a .cpp file needs.
QTEST_MAIN(TestSplash)
#include "test_splash.moc"
