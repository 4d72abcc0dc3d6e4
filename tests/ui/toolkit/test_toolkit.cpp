#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include "tests/support/events.h"
#include "ui/toolkit/caption_label.h"
#include "ui/toolkit/control_placer.h"
#include "ui/toolkit/file_dialogs.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/form_builder.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/text_box.h"
#include "ui/toolkit/text_encoding.h"
#include "ui/toolkit/twips.h"
#include "ui/toolkit/window_slot.h"

using namespace skelmora;
using skelmora::testing::movePointerOver;

namespace {

// A window with state of its own, to tell a fresh load from an old one.
class CountingWindow : public QWidget {
public:
    int clicks = 0;
};

}  // namespace

class TestToolkit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { installFontSubstitutions(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void halfTwipMovesAddUpExactly();
    void buildsControlsFromTheirDesign();
    void stacksControlsFrontToBack();
    void buildsMenusFromTheirDesign();
    void picturesAndLabelsReportPointerMoves();
    void textBoxShowsLineBreaksAndKeepsItsText();
    void windowSlotLoadsOnUseAndUnloadsOnClose();
    void fileFiltersAndCodePage();
};

void TestToolkit::roundsHalvesToEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<long long>("rounded");
    QTest::newRow("9300") << 9300.0 << 9300LL;
    QTest::newRow("half down to even") << 9300.5 << 9300LL;
    QTest::newRow("half up to even") << 9301.5 << 9302LL;
    QTest::newRow("below half") << 6345.49 << 6345LL;
    QTest::newRow("past 16 bits") << 57600.5 << 57600LL;
    QTest::newRow("negative half") << -2.5 << -2LL;
}

void TestToolkit::roundsHalvesToEven() {
    QFETCH(double, value);
    QFETCH(long long, rounded);
    QCOMPARE(roundHalfEven(value), rounded);
}

void TestToolkit::halfTwipMovesAddUpExactly() {
    QWidget parent;
    auto* control = new QWidget(&parent);
    ControlPlacer placer;
    placer.place(control, {4900, 315, 4200, 5700});
    QCOMPARE(control->geometry(), QRect(327, 21, 280, 380));

    placer.moveBy(control, 7.5, -7.5);
    QCOMPARE(placer.placeOf(control), (TwipPlace{4907.5, 307.5, 4200, 5700}));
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

void TestToolkit::buildsControlsFromTheirDesign() {
    constexpr std::array<ControlDesign, 4> designs{{
        {.kind = ControlKind::Label,
         .name = "lblName",
         .place = {1500, 300, 3000, 450},
         .caption = "Caption",
         .font = {FontFace::TimesNewRoman, 18, true, true},
         .foreground = kRed,
         .visible = false,
         .align = TextAlign::Centre,
         .wordWrap = true},
        {.kind = ControlKind::Picture,
         .name = "imgStone",
         .place = {0, 0, 795, 1095},
         .fit = PictureFit::Natural,
         .picture = ":/runes/rune01.gif"},
        {.kind = ControlKind::Button,
         .name = "Command1",
         .place = {120, 5895, 1020, 360},
         .caption = "Cast Runes"},
        {.kind = ControlKind::TextBox,
         .name = "txtHelp",
         .place = {15, 15, 3990, 5505},
         .background = Rgb{138, 193, 234}},
    }};
    QWidget surface;
    ControlPlacer placer;
    const std::vector<QWidget*> built = buildControls(&surface, designs, placer);
    QCOMPARE(built.size(), designs.size());

    auto* label = surface.findChild<CaptionLabel*>("lblName");
    QCOMPARE(built[0], label);
    QCOMPARE(label->geometry(), QRect(100, 20, 200, 30));
    QCOMPARE(label->text(), "Caption");
    QCOMPARE(label->textColour(), kRed);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(label->isHidden());
    QVERIFY(label->wordWrap());
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QVERIFY(!label->autoFillBackground());
    QCOMPARE(label->font().pixelSize(), 24);
    QVERIFY(label->font().bold() && label->font().italic());
    QCOMPARE(QFontInfo(label->font()).family(), "Liberation Serif");

    auto* picture = surface.findChild<PictureBox*>("imgStone");
    QCOMPARE(picture->geometry(), QRect(0, 0, 53, 73));
    QCOMPARE(picture->fit(), PictureFit::Natural);
    QCOMPARE(picture->picture().size(), QSize(120, 160));
    QVERIFY(picture->hasMouseTracking());
    QVERIFY(!picture->isHidden());

    QCOMPARE(surface.findChild<QPushButton*>("Command1")->text(), "Cast Runes");
    auto* box = surface.findChild<TextBox*>("txtHelp");
    QCOMPARE(box->palette().color(QPalette::Base), QColor(138, 193, 234));
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

void TestToolkit::stacksControlsFrontToBack() {
    constexpr std::array<ControlDesign, 3> designs{{
        {.kind = ControlKind::Label, .name = "front", .place = {0, 0, 150, 150}},
        {.kind = ControlKind::Label, .name = "middle", .place = {0, 0, 150, 150}},
        {.kind = ControlKind::Picture, .name = "back", .place = {0, 0, 150, 150}},
    }};
    QWidget surface;
    auto* older = new QWidget(&surface);
    ControlPlacer placer;
    buildControls(&surface, designs, placer);
    const QObjectList order = surface.children();  // back to front
    QCOMPARE(order.indexOf(older), 0);
    QCOMPARE(order.last()->objectName(), "front");
    QCOMPARE(order[order.size() - 2]->objectName(), "middle");
    QCOMPARE(order[order.size() - 3]->objectName(), "back");
    QCOMPARE(surface.childAt(5, 5)->objectName(), "front");
}

void TestToolkit::buildsMenusFromTheirDesign() {
    constexpr std::array<MenuDesign, 5> designs{{
        {"mnuFile", "&File", -1, MenuKind::Menu},
        {"mnuExit", "E&xit", 0},
        {"mnuPositions", "Positions", -1, MenuKind::Menu, false},
        {"mnuNow", "Now", 2},
        {"mnuPast", "Past", 2, MenuKind::Item, false},
    }};
    QMenuBar bar;
    const std::vector<QAction*> actions = buildMenus(&bar, designs);
    QCOMPARE(actions.size(), designs.size());
    QCOMPARE(bar.actions().size(), 2);
    QCOMPARE(bar.actions()[0]->text(), "&File");
    QCOMPARE(bar.actions()[0]->menu()->actions(), QList<QAction*>{actions[1]});
    QCOMPARE(actions[1]->text(), "E&xit");
    QVERIFY(actions[1]->shortcut().isEmpty());
    QVERIFY(!actions[2]->isVisible());
    QCOMPARE(actions[2]->menu()->actions(), (QList<QAction*>{actions[3], actions[4]}));
    QVERIFY(actions[3]->isVisible() && !actions[4]->isVisible());
    QCOMPARE(bar.findChild<QAction*>("mnuNow"), actions[3]);
}

void TestToolkit::picturesAndLabelsReportPointerMoves() {
    QWidget surface;
    auto* picture = new PictureBox(PictureFit::Stretch, &surface);
    auto* label = new CaptionLabel(&surface);
    QSignalSpy overPicture(picture, &PictureBox::pointerMoved);
    QSignalSpy overLabel(label, &CaptionLabel::pointerMoved);
    movePointerOver(picture);
    movePointerOver(picture);
    movePointerOver(label);
    QCOMPARE(overPicture.size(), 2);
    QCOMPARE(overLabel.size(), 1);
    QVERIFY(label->hasMouseTracking());

    auto* other = new PictureBox(PictureFit::Stretch, &surface);
    picture->setPicture(QPixmap(QStringLiteral(":/runes/rune07.gif")));
    other->copyPictureFrom(*picture);
    QCOMPARE(other->picture().toImage(), picture->picture().toImage());
}

void TestToolkit::textBoxShowsLineBreaksAndKeepsItsText() {
    TextBox box;
    box.setText(QStringLiteral("\r\nTitle\r\n\r\nBody\r\n"));
    QCOMPARE(box.text(), "\r\nTitle\r\n\r\nBody\r\n");
    QCOMPARE(box.document()->blockCount(), 5);
    QCOMPARE(box.document()->findBlockByNumber(1).text(), "Title");
    QVERIFY(!box.toPlainText().contains(QLatin1Char('\r')));
}

void TestToolkit::windowSlotLoadsOnUseAndUnloadsOnClose() {
    int loads = 0;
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
    QPointer<CountingWindow> first = &slot.get();

    slot.unload();
    QVERIFY(!slot.isLoaded());
    QTRY_VERIFY(first.isNull());  // its state is gone

    QCOMPARE(slot.get().clicks, 0);  // loaded afresh from its design
    QCOMPARE(loads, 2);
    slot.get().close();  // closing it by hand unloads it too
    QTRY_VERIFY(!slot.isLoaded());
}

void TestToolkit::fileFiltersAndCodePage() {
    QCOMPARE(qtNameFilters(QStringLiteral("All Files|*.*|Spread Files|*.spd")),
             (QStringList{"All Files (*.*)", "Spread Files (*.spd)"}));
    QCOMPARE(decodeWindows1252("Rune \x80 caf\xE9 \x93quoted\x94"),
             QString::fromUtf8("Rune \u20AC caf\u00E9 \u201Cquoted\u201D"));
}

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
