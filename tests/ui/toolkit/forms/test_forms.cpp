// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QtTest>
#include <csignal>
#include <functional>

#include "tests/support/heap.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/text_box.h"
#include "ui/toolkit/desktop/program_style.h"
#include "ui/toolkit/forms/control_placer.h"
#include "ui/toolkit/forms/form_builder.h"
#include "ui/toolkit/forms/form_timer.h"
#include "ui/toolkit/forms/window_slot.h"

using namespace skelmora;
using namespace skelmora::testing;

namespace {

// How a child process that runs `act` ends: whether it aborted, and what it printed.
struct Ending {
    bool aborted = false;
    QByteArray printed;
};

// Forks, points the child's standard output and error at a pipe, runs `act` there, and in the
// parent collects the text until the pipe closes and then the exit status. The child has its own
// copy of memory, so `act` can use objects the test has built, and can abort without ending the
// test run.
Ending runInChild(const std::function<void()>& act) {
    int channel[2];
    if (::pipe(channel) != 0) {
        // Without a pipe the ending says "not aborted" with nothing printed, so a test that
        // expects an abort fails.
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Qt Test's own handler would print a stack trace first.
        ::signal(SIGABRT, SIG_DFL);
        ::dup2(channel[1], STDOUT_FILENO);
        ::dup2(channel[1], STDERR_FILENO);
        // When `act` returns, _exit ends the child with status 0. Were the child to go on instead,
        // it would run the rest of the tests a second time.
        act();
        ::_exit(0);
    }
    ::close(channel[1]);
    Ending ending;
    char buffer[512];
    // read returns 0 only once every write end is closed: the parent has closed its own, and the
    // child's go when it ends. Reading comes before waitpid because a child that filled the pipe
    // would block, and waiting for it first would never finish.
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        ending.printed.append(buffer, count);
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // WTERMSIG means something only for a process that a signal ended, hence the order of the two
    // tests. An exit by _exit(0) or a death by another signal, such as SIGSEGV, counts as not
    // aborted.
    ending.aborted = WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
    return ending;
}

// A window with state of its own, to tell a fresh load from an old one.
class CountingWindow : public QWidget {
public:
    // Starts at 0 in each new window; the slot test sets it to 3 and finds 0 again after a reload.
    int clicks = 0;
};

}  // namespace

class TestForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function, so the substitutions are in place before any
    // control takes its font.
    void init() { installFontSubstitutions(); }
    // Qt Test calls this after each test function. QTRY_VERIFY keeps the event loop running while
    // it waits, so a window whose deletion is deferred still has time to go; one that stays fails
    // the test that left it.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void halfTwipMovesAddUpExactly();
    void buildsControlsFromTheirDesign();
    void aControlAskedForAsAnotherKindStops();
    void stacksControlsFrontToBack();
    void buildsMenusFromTheirDesign();
    void windowSlotLoadsOnUseAndUnloadsOnClose();
    void buildsAWindowFromItsDesign();
    void builtPicturesFollowTheScreen();
    void windowsBuiltAgainDrawWithTheSamePalettes();
    void timersTickWhileEnabled();
};

// Moves by fractions of a pixel must not be lost to rounding: the placer keeps the place in twips,
// and the widget gets whole pixels. Halves are exact in binary floating point, so the sums can be
// compared for equality.
void TestForms::halfTwipMovesAddUpExactly() {
    QWidget parent;
    auto* control = new QWidget(&parent);
    ControlPlacer placer;
    placer.place(control, {4900, 315, 4200, 5700});
    // At 15 twips to the pixel, 4900 / 15 = 326.67 rounds to 327, while 315, 4200 and 5700 give
    // 21, 280 and 380 exactly.
    QCOMPARE(control->geometry(), QRect(327, 21, 280, 380));

    placer.moveBy(control, 7.5, -7.5);
    QCOMPARE(placer.placeOf(control), (TwipPlace{4907.5, 307.5, 4200, 5700}));
    // Each step of 0.5 twip is a thirtieth of a pixel. Working from the widget's rounded geometry
    // would drop every one of them; kept in twips, a thousand add up to 500 to the right and
    // 1,234,500 down, and the second loop takes them back.
    for (int i = 0; i < 1000; ++i) {
        placer.moveBy(control, 0.5, 1234.5);
    }
    for (int i = 0; i < 1000; ++i) {
        placer.moveBy(control, -0.5, -1234.5);
    }
    placer.moveBy(control, -7.5, 7.5);
    QCOMPARE(placer.placeOf(control), (TwipPlace{4900, 315, 4200, 5700}));
    QCOMPARE(control->geometry(), QRect(327, 21, 280, 380));
}

void TestForms::buildsControlsFromTheirDesign() {
    enum class Id { lblName, imgStone, Command1, txtHelp };
    constexpr std::array<ControlRow<Id>, 4> designs{{
        {Id::lblName,
         {.kind = ControlKind::Label,
          .name = "lblName",
          .place = {1500, 300, 3000, 450},
          .caption = "Caption",
          .font = {FontFace::TimesNewRoman, 18, true, true},
          .foreground = kRed,
          .visible = false,
          .align = TextAlign::Centre,
          .wordWrap = true}},
        {Id::imgStone,
         {.kind = ControlKind::Picture,
          .name = "imgStone",
          .place = {0, 0, 795, 1095},
          .fit = PictureFit::Natural,
          .picture = ":/runes/rune01.gif"}},
        {Id::Command1,
         {.kind = ControlKind::Button,
          .name = "Command1",
          .place = {120, 5895, 1020, 360},
          .caption = "Cast Runes"}},
        {Id::txtHelp,
         {.kind = ControlKind::TextBox,
          .name = "txtHelp",
          .place = {15, 15, 3990, 5505},
          .background = Rgb{138, 193, 234}}},
    }};
    // Rows out of step with the enumerators of `Id` stop the build here, before any control is
    // made.
    static_assert(rowsInIdOrder(designs));
    QWidget surface;
    ControlPlacer placer;
    const Controls<Id, 4> built = buildControls(&surface, designs, placer);

    auto* label = surface.findChild<CaptionLabel*>("lblName");
    // The two ways to a control must agree: by its `Id` in the returned table, and by the object
    // name that the design's `.name` became.
    QCOMPARE(built.get<CaptionLabel>(Id::lblName), label);
    QCOMPARE(built.get<QPushButton>(Id::Command1)->text(), "Cast Runes");
    // 1500, 300, 3000 and 450 twips divided by 15.
    QCOMPARE(label->geometry(), QRect(100, 20, 200, 30));
    QCOMPARE(label->text(), "Caption");
    QCOMPARE(label->textColour(), kRed);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The surface is never shown, so isVisible() would be false for all its controls; isHidden()
    // is true only for one that was itself hidden.
    QVERIFY(label->isHidden());
    QVERIFY(label->wordWrap());
    // The alignment also carries vertical flags, so only the horizontal bit is tested.
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    // This design names no background, so the label must leave its parent's showing through.
    QVERIFY(!label->autoFillBackground());
    // 18 points at 96 dots an inch: 18 * 96 / 72 = 24 pixels.
    QCOMPARE(label->font().pixelSize(), 24);
    QVERIFY(label->font().bold() && label->font().italic());
    // QFontInfo tells which font was really matched; label->font() would only repeat the family
    // asked for.
    QCOMPARE(QFontInfo(label->font()).family(), "Liberation Serif");

    auto* picture = surface.findChild<PictureBox*>("imgStone");
    QCOMPARE(picture->geometry(), QRect(0, 0, 53, 73));
    QCOMPARE(picture->fit(), PictureFit::Natural);
    // The picture keeps its 120 x 160 pixels although the control is only 53 x 73: a natural fit
    // does not scale it to the control.
    QCOMPARE(picture->picture().size(), QSize(120, 160));
    QVERIFY(picture->hasMouseTracking());
    QVERIFY(!picture->isHidden());

    QCOMPARE(surface.findChild<QPushButton*>("Command1")->text(), "Cast Runes");
    auto* box = surface.findChild<TextBox*>("txtHelp");
    // A text box paints its field with the Base role, so that is where the design's background has
    // to arrive.
    QCOMPARE(box->palette().color(QPalette::Base), QColor(138, 193, 234));
    // The design asks for none of these three: a text box is built read-only, with a vertical
    // scroll bar that stays and lines wrapped at its width.
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

void TestForms::aControlAskedForAsAnotherKindStops() {
    enum class Id { lblName, Command1 };
    constexpr std::array<ControlRow<Id>, 2> designs{{
        {Id::lblName, {.kind = ControlKind::Label, .name = "lblName", .place = {0, 0, 300, 300}}},
        {Id::Command1,
         {.kind = ControlKind::Button, .name = "Command1", .place = {0, 300, 300, 300}}},
    }};
    QWidget surface;
    ControlPlacer placer;
    const Controls<Id, 2> built = buildControls(&surface, designs, placer);
    // The right kind is asked for first, in this process, to show that get() itself does not stop
    // the program.
    QVERIFY(built.get<QPushButton>(Id::Command1));
    // In a release build as well: the check is no assertion.
    const Ending ending = runInChild([&built] { built.get<QPushButton>(Id::lblName); });
    QVERIFY(ending.aborted);
    // The message names the control, the class it has and the class asked for, which tells this
    // stop from an abort for some other reason.
    QVERIFY2(ending.printed.contains("lblName is a skelmora::CaptionLabel, not a QPushButton"),
             ending.printed.constData());
}

// Designs list controls front to back, while Qt keeps children back to front, so the rows must
// come out reversed and above whatever the surface already held.
void TestForms::stacksControlsFrontToBack() {
    enum class Id { front, middle, back };
    constexpr std::array<ControlRow<Id>, 3> designs{{
        {Id::front, {.kind = ControlKind::Label, .name = "front", .place = {0, 0, 150, 150}}},
        {Id::middle, {.kind = ControlKind::Label, .name = "middle", .place = {0, 0, 150, 150}}},
        {Id::back, {.kind = ControlKind::Picture, .name = "back", .place = {0, 0, 150, 150}}},
    }};
    QWidget surface;
    auto* older = new QWidget(&surface);
    ControlPlacer placer;
    // The returned table can be dropped: the controls belong to `surface`, which deletes them.
    buildControls(&surface, designs, placer);
    const QObjectList order = surface.children();  // back to front
    QCOMPARE(order.indexOf(older), 0);
    QCOMPARE(order.last()->objectName(), "front");
    QCOMPARE(order[order.size() - 2]->objectName(), "middle");
    QCOMPARE(order[order.size() - 3]->objectName(), "back");
    // All three are 150 / 15 = 10 pixels square at the same corner, so the point lies in each of
    // them and the topmost answers.
    QCOMPARE(surface.childAt(5, 5)->objectName(), "front");
}

// A row gives its id, name, caption, parent, kind and visibility; a row without a parent goes on
// the bar itself. Where a row leaves them out, it is a plain item and visible.
void TestForms::buildsMenusFromTheirDesign() {
    enum class Id { mnuFile, mnuExit, mnuPositions, mnuNow, mnuPast };
    constexpr std::array<MenuRow<Id>, 5> designs{{
        {Id::mnuFile, "mnuFile", "&File", std::nullopt, MenuKind::Menu},
        {Id::mnuExit, "mnuExit", "E&xit", Id::mnuFile},
        {Id::mnuPositions, "mnuPositions", "Positions", std::nullopt, MenuKind::Menu, false},
        {Id::mnuNow, "mnuNow", "Now", Id::mnuPositions},
        {Id::mnuPast, "mnuPast", "Past", Id::mnuPositions, MenuKind::Item, false},
    }};
    QMenuBar bar;
    const MenuItems<Id, 5> built = buildMenus(&bar, designs);
    const auto& actions = built.all();
    // Only mnuFile and mnuPositions have no parent; the hidden one counts too, since its action is
    // on the bar all the same.
    QCOMPARE(bar.actions().size(), 2);
    QCOMPARE(bar.actions()[0]->text(), "&File");
    QCOMPARE(bar.actions()[0]->menu()->actions(), QList<QAction*>{actions[1]});
    QCOMPARE(actions[1]->text(), "E&xit");
    // The ampersand marks a mnemonic inside the text, and makes no shortcut.
    QVERIFY(actions[1]->shortcut().isEmpty());
    QVERIFY(!actions[2]->isVisible());
    // A hidden menu is still built with its items, in row order.
    QCOMPARE(actions[2]->menu()->actions(), (QList<QAction*>{actions[3], actions[4]}));
    // Visibility is each action's own: mnuNow counts as visible although the menu that holds it is
    // hidden.
    QVERIFY(actions[3]->isVisible() && !actions[4]->isVisible());
    QCOMPARE(bar.findChild<QAction*>("mnuNow"), actions[3]);
}

void TestForms::windowSlotLoadsOnUseAndUnloadsOnClose() {
    int loads = 0;
    // The slot calls this each time it needs a window, so `loads` counts the loads.
    WindowSlot<CountingWindow> slot([&loads] {
        ++loads;
        return new CountingWindow;
    });
    slot.unload();  // not loaded: nothing happens
    QVERIFY(!slot.isLoaded());
    QCOMPARE(loads, 0);

    slot.get().clicks = 3;
    slot.get().show();
    QCOMPARE(loads, 1);
    // A QPointer turns null when its window is destroyed. Comparing addresses would prove nothing,
    // as a new window may be given the old one's.
    QPointer<CountingWindow> first = &slot.get();

    slot.unload();
    QVERIFY(!slot.isLoaded());
    // The slot is empty at once, but the window itself may go only when the event loop runs, hence
    // the wait.
    QTRY_VERIFY(first.isNull());  // its state is gone

    QCOMPARE(slot.get().clicks, 0);  // loaded afresh from its design
    QCOMPARE(loads, 2);
    slot.get().close();  // closing it by hand unloads it too
    QTRY_VERIFY(!slot.isLoaded());
}

void TestForms::buildsAWindowFromItsDesign() {
    enum class Id { Label1 };
    constexpr WindowDesign window{.caption = "View the Runes",
                                  .place = {1515, 2070, 3375, 930},
                                  .background = {0, 0, 128},
                                  .picture = ":/backgrounds/viewer.bmp",
                                  .icon = ":/icon/skelmora.ico",
                                  .frame = Frame::FixedSingle,
                                  .minimizeButton = false,
                                  .maximizeButton = false,
                                  .font = {FontFace::MsSansSerif, 8.25, true, false}};
    constexpr std::array<ControlRow<Id>, 1> controls{
        {{Id::Label1,
          {.kind = ControlKind::Label, .name = "Label1", .place = {240, 120, 1215, 255}}}}};
    QWidget form;
    ControlPlacer placer;
    const auto built = buildForm(form, window, controls, placer);
    QCOMPARE(form.windowTitle(), "View the Runes");
    // 1515, 2070, 3375 and 930 twips divided by 15.
    QCOMPARE(form.geometry(), QRect(101, 138, 225, 62));
    // A fixed frame shows as equal least and greatest sizes, which leave the user nothing to
    // resize.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!form.windowIcon().isNull());
    QVERIFY(form.font().bold());
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint) && !(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::FramelessWindowHint));
    // Window types share bits (Qt::Tool contains that of Qt::Window), so the whole type is masked
    // out and compared.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);

    // The controls sit on a client area inside the form, not on the form itself, and it is the
    // client area that carries the background colour and the picture.
    auto* surface = qobject_cast<ClientArea*>(built.get(Id::Label1)->parentWidget());
    QVERIFY(surface);
    QCOMPARE(surface->backgroundColour(), std::optional<Rgb>(Rgb{0, 0, 128}));
    // Larger than the form's 225 x 62, and left at its own size.
    QCOMPARE(surface->picture().size(), QSize(247, 87));
    QCOMPARE(surface->fit(), PictureFit::Natural);

    // A main window takes the client area as its central widget; a borderless one has no frame
    // and no taskbar entry.
    QMainWindow main;
    const PictureBox* client = buildWindow(main, {.caption = "Timer",
                                                  .place = {0, 0, 6780, 5430},
                                                  .background = kBlack,
                                                  .frame = Frame::None,
                                                  .inTaskbar = false});
    QCOMPARE(main.centralWidget(), client);
    QVERIFY(main.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(main.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
}

// Also run on a screen of ratio 2, where every picture and the icon come at twice the size.
void TestForms::builtPicturesFollowTheScreen() {
    // Makes sure that the scale asked for took effect; otherwise the run at ratio 2 could pass
    // while testing ratio 1 again.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        QCOMPARE(qGuiApp->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    // Pictures come in two sizes only, so any ratio above 1 expects the double one: 1.5 gives 2.0.
    const qreal pixelRatio = qGuiApp->devicePixelRatio() > 1.0 ? 2.0 : 1.0;
    enum class Id { imgStone };
    constexpr std::array<ControlRow<Id>, 1> controls{{{Id::imgStone,
                                                       {.kind = ControlKind::Picture,
                                                        .name = "imgStone",
                                                        .place = {0, 0, 1800, 2400},
                                                        .fit = PictureFit::Natural,
                                                        .picture = ":/runes/rune01.gif"}}}};
    QWidget form;
    ControlPlacer placer;
    const auto built = buildForm(form,
                                 {.caption = "View the Runes",
                                  .place = {0, 0, 3375, 930},
                                  .background = kBlack,
                                  .picture = ":/backgrounds/viewer.bmp",
                                  .icon = ":/icon/skelmora.ico"},
                                 controls, placer);
    const QPixmap& stone = built.get<PictureBox>(Id::imgStone)->picture();
    QCOMPARE(stone.devicePixelRatio(), pixelRatio);
    // QPixmap::size() counts device pixels: 120 x 160 at ratio 1, 240 x 320 at ratio 2.
    QCOMPARE(stone.size(), QSize(120, 160) * pixelRatio);
    const QPixmap& backdrop =
        qobject_cast<PictureBox*>(built.get(Id::imgStone)->parentWidget())->picture();
    QCOMPARE(backdrop.devicePixelRatio(), pixelRatio);
    // Divided by the pixmap's ratio, the size is the same on either screen.
    QCOMPARE(backdrop.deviceIndependentSize(), QSizeF(247, 87));
    // The icon has both sizes on either screen: a window can move to a denser one.
    const QList<QSize> iconSizes = form.windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(32, 32)));
    QVERIFY(iconSizes.contains(QSize(64, 64)));
}

// A window built afresh, with its own colours, at every opening: the style's pictures of its
// controls are cached once, not once an opening, and look as the platform's style draws them,
// enabled and disabled alike.
void TestForms::windowsBuiltAgainDrawWithTheSamePalettes() {
    enum class Id { Combo1, Command1 };
    constexpr std::array<ControlRow<Id>, 2> designs{{
        {Id::Combo1,
         {.kind = ControlKind::ComboBox,
          .name = "Combo1",
          .place = {240, 480, 2370, 315},
          .caption = "Select a Rune",
          .foreground = Rgb{0, 0, 192}}},
        {Id::Command1,
         {.kind = ControlKind::Button,
          .name = "Command1",
          .place = {240, 900, 1020, 360},
          .caption = "OK"}},
    }};
    constexpr WindowDesign window{.caption = "View the Runes",
                                  .place = {0, 0, 3375, 1500},
                                  .background = kWhite,
                                  .icon = ":/icon/skelmora.ico"};
    // On a real display Qt keeps a window icon's scaled pictures under the icon's identity.
    QSet<qint64> icons;
    // Builds the window, draws each control enabled and then disabled in the given style (null
    // means the application's), and returns the four images. The window is gone on return, so
    // memory still held afterwards is what caches or leaks keep.
    const auto open = [&](QStyle* drawnIn) {
        QWidget opened;
        ControlPlacer placer;
        const Controls<Id, 2> built = buildForm(opened, window, designs, placer);
        icons << opened.windowIcon().cacheKey();
        QList<QImage> drawn;
        for (QWidget* control : built.all()) {
            control->setStyle(drawnIn);
            drawn << control->grab().toImage();
            control->setEnabled(false);
            drawn << control->grab().toImage();
        }
        return drawn;
    };
    const QList<QImage> inOurs = open(nullptr);
    const auto* style = qobject_cast<const ProgramStyle*>(QApplication::style());
    QVERIFY(style);
    // A separate instance of the style that the program's own is based on. setStyle() takes no
    // ownership, so this pointer has to outlive the opening that draws with it.
    std::unique_ptr<QStyle> platform(QStyleFactory::create(style->baseStyle()->name()));
    QVERIFY(platform);
    QCOMPARE(inOurs, open(platform.get()));
    // Both openings gave icons with the same cache key, so the set holds one.
    QCOMPARE(icons.size(), 1);
    // Openings that are not measured, so that caches have filled before the first reading of the
    // heap.
    for (int opening = 0; opening < 10; ++opening) {
        open(nullptr);
    }
    const qint64 before = heapInUse();
    // The limit of 64 KiB over 50 openings allows about 1.3 KiB each; pictures kept anew at some
    // 13 KiB an opening would come to about 650 KiB.
    for (int opening = 0; opening < 50; ++opening) {
        open(nullptr);
    }
    // Each opening with pictures of its own kept some 13 KiB.
    QVERIFY2(heapInUse() - before < 64 * 1024,
             qPrintable(QStringLiteral("%1 bytes kept").arg(heapInUse() - before)));
}

void TestForms::timersTickWhileEnabled() {
    QObject owner;
    FormTimer* timer = buildTimer(&owner, "Timer1", 30, true);
    QCOMPARE(timer->objectName(), "Timer1");
    QCOMPARE(timer->interval(), 30);
    QVERIFY(timer->isEnabled());
    QSignalSpy ticks(timer, &FormTimer::ticked);
    QTRY_VERIFY(ticks.size() >= 2);
    timer->setEnabled(false);
    // Read after the timer is disabled, so a tick that came before does not count against it.
    const auto seen = ticks.size();
    // 100 ms is more than three intervals of 30 ms, long enough for a timer still running to show
    // itself.
    QTest::qWait(100);
    QCOMPARE(ticks.size(), seen);
    // tick() called by hand signals even while the timer is disabled, and does so before it
    // returns.
    timer->tick();
    QCOMPARE(ticks.size(), seen + 1);
}

// Supplies a main() that makes the QApplication, which widgets need, and then runs the private
// slots as tests.
QTEST_MAIN(TestForms)
#include "test_forms.moc"
