#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "core/built_in_text.h"
#include "core/rune_catalogue.h"
#include "tests/support/events.h"
#include "tests/support/fakes.h"
#include "ui/main/rune_main.h"
#include "ui/toolkit/caption_label.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/text_box.h"
#include "ui/toolkit/twips.h"

using namespace skelmora;
using namespace skelmora::testing;
namespace design = skelmora::rune_main_design;
using Control = RuneMain::Control;

Q_DECLARE_METATYPE(SpreadKind)
Q_DECLARE_METATYPE(PositionId)

namespace {

QImage imageOf(const QPixmap& pixmap) {
    return pixmap.toImage();
}

struct Fixture {
    FakeMessageBox messages;
    FakeFileDialogs files;
    FakePagePrinter printer;
    ScriptedRandomSource random = ScriptedRandomSource::drawing({12, 3, 38, 20, 9, 27});
    std::unique_ptr<RuneMain> window =
        std::make_unique<RuneMain>(RuneMain::Services{messages, files, printer, random});
    RuneMain& main = *window;

    void cast() { main.castButton()->click(); }
    void choose(SpreadKind spread) { main.spreadItem(spread)->trigger(); }
    // The visible board controls and panel controls, by design name.
    QStringList shownControls() const {
        QStringList names;
        for (QWidget* child :
             main.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden() && child != main.castButton()) {
                names << child->objectName();
            }
        }
        names.sort();
        return names;
    }
    QStringList highlighted() const {
        QStringList names;
        for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
            if (CaptionLabel* label = main.positionLabel(position.id);
                label &&
                label->textColour() != SpreadCatalogue::spread(position.spread).baseColour) {
                names << label->objectName();
            }
        }
        return names;
    }
    QStringList visiblePositionItems() const {
        QStringList names;
        for (QAction* item : main.menuItem(RuneMain::Menu::mnuPositions)->menu()->actions()) {
            if (item->isVisible()) {
                names << item->objectName();
            }
        }
        return names;
    }
};

QStringList namesOf(SpreadKind spread, bool images, bool labels) {
    QStringList names;
    for (const SpreadPosition& position : SpreadCatalogue::positions(spread)) {
        if (images) {
            names << toQString(position.image);
        }
        if (labels && position.hasLabel()) {
            names << toQString(position.label);
        }
    }
    names.sort();
    return names;
}

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

const QStringList kRuneReading{"imgIntrp", "imgReadBak", "lblInterp", "lblMeaning", "lblRuneName"};

}  // namespace

class TestMain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void controlsFollowTheirDesign();
    void menuBarFollowsItsDesign();
    void startsWithEmptyBoardAndTextsInstalled();
    void castAtStartUpShowsOneRune();

    void spreadMenuSwitchesSpreads_data();
    void spreadMenuSwitchesSpreads();
    void choosingASpreadDiscardsTheCast();
    void castAgainReplacesRunesAndColours();
    void slotWithoutRuneKeepsItsPicture();
    void captionNamingNoSpreadShowsNothing();
    void exitClosesTheWindow();

    void pointingAtARuneShowsItsReading_data();
    void pointingAtARuneShowsItsReading();
    void pointingAtTheTextHidesTheReading();
    void positionsItemsDescribeTheirPosition_data();
    void positionsItemsDescribeTheirPosition();
    void descriptionBeforeACastAndAfter();

    void helpPanelsOpenOneAtATime();
    void helpTextsFitTheirBoxes();
    void cloudsHideTheReadingOnlyWithoutHelp();
    void castAndReadingCloseTheHelp();

    void layoutFollowsTheWindowSize_data();
    void layoutFollowsTheWindowSize();
    void maximizedLayoutIsCentred();
};

void TestMain::controlsFollowTheirDesign() {
    Fixture f;
    std::vector<ControlDesign> designs = design::boardControls();
    designs.insert(designs.end(), design::kControls.begin(), design::kControls.end());
    QCOMPARE(designs.size(), std::size_t{15 + 14 + 12});
    for (const ControlDesign& control : designs) {
        QWidget* widget = f.main.centralWidget()->findChild<QWidget*>(toQString(control.name));
        QVERIFY2(widget, control.name.data());
        const TwipRect& place = control.place;
        QCOMPARE(widget->geometry(),
                 QRect(twipsToPixels(place.left), twipsToPixels(place.top),
                       twipsToPixels(place.width), twipsToPixels(place.height)));
        QCOMPARE(widget->isHidden(), !control.visible);
        if (auto* label = qobject_cast<CaptionLabel*>(widget)) {
            QCOMPARE(label->text(), toQString(control.caption));
            QCOMPARE(label->textColour(), *control.foreground);
            QCOMPARE(label->font(), designFont(control.font));
            QCOMPARE(label->wordWrap(), control.wordWrap);
        }
    }
    const SpreadPosition& birth = SpreadCatalogue::position(PositionId::ThreeLifeBirth);
    QCOMPARE(f.main.positionLabel(birth.id)->textColour(), kBlue);
    QVERIFY(f.main.positionLabel(birth.id)->wordWrap());
    QCOMPARE(f.main.positionLabel(PositionId::RunicCrossNow)->textColour(), kGreen);
    QVERIFY(!f.main.positionLabel(PositionId::RunicCrossNow)->wordWrap());
    QCOMPARE(f.main.picture(Control::imgReadBak)->picture().size(), QSize(280, 380));
    QCOMPARE(f.main.picture(Control::imgReadBak)->fit(), PictureFit::Natural);
    QCOMPARE(f.main.positionImage(PositionId::OdinsRune)->fit(), PictureFit::Stretch);

    // Front to back: help panels, the reading's texts and picture, the clouds, the board.
    const QObjectList stack = f.main.centralWidget()->children();  // back to front
    const auto depth = [&stack, &f](std::string_view name) {
        return stack.indexOf(f.main.centralWidget()->findChild<QWidget*>(toQString(name)));
    };
    for (std::string_view help : {"txtHelpOdin", "txtRuneHistory"}) {
        QVERIFY(depth(help) > depth("lblMeaning"));
    }
    QVERIFY(depth("lblMeaning") > depth("lblRuneName"));
    QVERIFY(depth("lblRuneName") > depth("lblInterp"));
    QVERIFY(depth("lblInterp") > depth("imgIntrp"));
    QVERIFY(depth("imgIntrp") > depth("imgReadBak"));
    QVERIFY(depth("imgReadBak") > depth("imgRune1"));
    QVERIFY(depth("imgReadBak") > depth("lblRcNow"));

    QCOMPARE(f.main.windowTitle(), "Skelmora");
    QVERIFY(!f.main.windowIcon().isNull());
    QCOMPARE(f.main.size(), QSize(620, 423));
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
    QCOMPARE(captions(f.main.menuItem(RuneMain::Menu::mnuPositions)->menu()),
             (QStringList{"mnuOverview=Overview", "mnuThrRuneChal=Challenge", "mnuAction=Action",
                          "mnuNow=Now", "mnuPast=Past", "mnuFuture=Future",
                          "mnuFoundation=Foundation", "mnuChallenge=Challenge",
                          "mnuOutcome=Outcome", "mnuBirthChild=Birth and Childhood",
                          "mnuPresent=Present", "mnuFutLf=Future in this Life",
                          "mnuPastInc=Past Incarnation", "mnuFutInc=Future Incarnation"}));
    QCOMPARE(captions(f.main.menuItem(RuneMain::Menu::mnuSpread)->menu()),
             (QStringList{"mnuOdin=Odins Rune", "mnuThrRune=Three  Rune Spread",
                          "mnuRuneCrs=Runic Cross", "mnuThrLife=Three Life Spread"}));
    QCOMPARE(captions(f.main.menuItem(RuneMain::Menu::mnuHelp)->menu()),
             (QStringList{"mnuInfo=In&fo", "mnuInstruct=&Instructions", "mnuAbout=&About"}));
    QCOMPARE(captions(f.main.menuItem(RuneMain::Menu::mnuInstruct)->menu()),
             (QStringList{"mnuInsOdin=Odins Rune", "mnuInsThrRune=Three Rune Spread",
                          "mnuInsRuneCross=Runic Cross", "mnuInsThrLife=Three Life Spread",
                          "mnuInsUseRunes=Using Runes", "mnuRuneHistory=History of Runes"}));
}

void TestMain::startsWithEmptyBoardAndTextsInstalled() {
    Fixture f;
    QCOMPARE(f.main.windowTitle(), "Skelmora");
    QCOMPARE(f.main.CurrentSpread(), std::optional(SpreadKind::OdinsRune));
    QCOMPARE(f.main.castSlots(), CastSlots{});
    QCOMPARE(f.main.oldwidth(), 9300);
    QCOMPARE(f.main.oldheight(), 6345);
    QCOMPARE(f.shownControls(), QStringList{});
    QVERIFY(!f.main.castButton()->isHidden());
    QCOMPARE(f.main.castButton()->text(), "Cast Runes");
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        QCOMPARE(f.main.interpretation(rune.number).size(), rune.interpretationLength);
    }
    QVERIFY(f.main.interpretation(1).startsWith("Ending the old and starting new beginnings"));
    QVERIFY(f.main.interpretation(0).isEmpty());
    QVERIFY(f.main.interpretation(42).isEmpty());
    // Centred on the screen at load.
    const QRect screen = f.main.screen()->geometry();
    QCOMPARE(f.main.x(), (screen.width() - 620) / 2);
    QCOMPARE(f.main.y(), (screen.height() - 423) / 2);
}

void TestMain::castAtStartUpShowsOneRune() {
    Fixture f;
    f.cast();
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    QCOMPARE(f.shownControls(), QStringList{"imgRune1"});
    QCOMPARE(imageOf(f.main.positionImage(PositionId::OdinsRune)->picture()),
             imageOf(f.main.runePicture(12)));
    QVERIFY(!f.main.menuItem(RuneMain::Menu::mnuPositions)->isVisible());
    QCOMPARE(f.random.reseeds, 1);
}

void TestMain::spreadMenuSwitchesSpreads_data() {
    QTest::addColumn<SpreadKind>("spread");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("Odins Rune") << SpreadKind::OdinsRune << "Odins Rune" << QStringList{};
    QTest::newRow("Three Rune Spread") << SpreadKind::ThreeRune << "Three Rune Spread"
                                       << QStringList{"mnuOverview", "mnuThrRuneChal", "mnuAction"};
    QTest::newRow("Runic Cross") << SpreadKind::RunicCross << "Runic Cross"
                                 << QStringList{"mnuNow",        "mnuPast",      "mnuFuture",
                                                "mnuFoundation", "mnuChallenge", "mnuOutcome"};
    QTest::newRow("Three Life Spread")
        << SpreadKind::ThreeLife << "Three Life Spread"
        << QStringList{"mnuBirthChild", "mnuPresent", "mnuFutLf", "mnuPastInc", "mnuFutInc"};
}

void TestMain::spreadMenuSwitchesSpreads() {
    QFETCH(SpreadKind, spread);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    Fixture f;
    f.choose(SpreadKind::RunicCross);  // from another spread's items
    f.choose(spread);
    QCOMPARE(f.main.windowTitle(), caption);
    QCOMPARE(f.main.menuItem(RuneMain::Menu::mnuPositions)->isVisible(), !items.isEmpty());
    if (!items.isEmpty()) {
        QCOMPARE(f.visiblePositionItems(), items);
    }
    QCOMPARE(f.shownControls(), QStringList{});

    f.cast();
    QCOMPARE(f.shownControls(), namesOf(spread, true, true));
    for (const SpreadPosition& position : SpreadCatalogue::positions(spread)) {
        QCOMPARE(imageOf(f.main.positionImage(position.id)->picture()),
                 imageOf(f.main.runePicture(f.main.castSlots()[position.slot])));
        if (position.hasLabel()) {
            QCOMPARE(f.main.positionLabel(position.id)->textColour(),
                     SpreadCatalogue::spread(spread).baseColour);
        }
    }
    QCOMPARE(f.main.windowTitle(), caption);
}

void TestMain::choosingASpreadDiscardsTheCast() {
    Fixture f;
    f.choose(SpreadKind::OdinsRune);
    QCOMPARE(f.main.windowTitle(), "Odins Rune");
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
    QCOMPARE(f.shownControls(), namesOf(SpreadKind::ThreeRune, true, true));
}

void TestMain::castAgainReplacesRunesAndColours() {
    Fixture f;
    f.choose(SpreadKind::ThreeLife);
    f.cast();
    movePointerOver(f.main.positionImage(PositionId::ThreeLifePresent));
    QCOMPARE(f.highlighted(), QStringList{"lblThrLfPresent"});

    f.random.script({30, 1, 5, 40, 15, 22});
    f.cast();
    QCOMPARE(f.main.castSlots(), (CastSlots{30, 1, 5, 40, 15, 22}));
    QCOMPARE(f.highlighted(), QStringList{});
    QCOMPARE(imageOf(f.main.positionImage(PositionId::ThreeLifeBirth)->picture()),
             imageOf(f.main.runePicture(30)));
    QCOMPARE(f.shownControls(), namesOf(SpreadKind::ThreeLife, true, true));
}

void TestMain::slotWithoutRuneKeepsItsPicture() {
    Fixture f;
    f.choose(SpreadKind::ThreeRune);
    f.cast();
    f.main.castSlots() = CastSlots{0, 99, -3, 1, 1, 1};
    f.main.DoCastRunes();
    QCOMPARE(f.shownControls(), namesOf(SpreadKind::ThreeRune, true, true));
    QCOMPARE(imageOf(f.main.positionImage(PositionId::ThreeRuneAction)->picture()),
             imageOf(f.main.runePicture(12)));
    QCOMPARE(imageOf(f.main.positionImage(PositionId::ThreeRuneOverview)->picture()),
             imageOf(f.main.runePicture(38)));

    // Reading such a slot keeps the texts of the last reading and still shows the panel.
    movePointerOver(f.main.positionImage(PositionId::ThreeRuneChallenge));
    f.main.castSlots().r2 = 3;
    movePointerOver(f.main.positionImage(PositionId::ThreeRuneChallenge));
    QCOMPARE(f.main.label(Control::lblMeaning)->text(), "Separation");
    f.main.castSlots().r2 = 0;
    f.main.DoClearInterp();
    movePointerOver(f.main.positionImage(PositionId::ThreeRuneAction));
    QCOMPARE(f.main.label(Control::lblMeaning)->text(), "Separation");
    QCOMPARE(imageOf(f.main.picture(Control::imgIntrp)->picture()),
             imageOf(f.main.runePicture(12)));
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
    f.main.setWindowTitle("runic cross");
    f.cast();
    QCOMPARE(f.main.castSlots(), (CastSlots{12, 3, 38, 20, 9, 27}));
    QCOMPARE(f.shownControls(), QStringList{});
    f.main.DoFixPositions();
    QVERIFY(f.main.menuItem(RuneMain::Menu::mnuPositions)->isVisible());
    QCOMPARE(f.visiblePositionItems().size(), 6);

    f.main.setWindowTitle("Odins Rune");
    f.main.DoFixPositions();
    QVERIFY(!f.main.menuItem(RuneMain::Menu::mnuPositions)->isVisible());
}

void TestMain::exitClosesTheWindow() {
    Fixture f;
    f.main.show();
    QSignalSpy unloading(&f.main, &RuneMain::unloading);
    f.main.menuItem(RuneMain::Menu::mnuExit)->trigger();
    QCOMPARE(unloading.size(), 1);
    QVERIFY(!f.main.isVisible());
}

void TestMain::pointingAtARuneShowsItsReading_data() {
    QTest::addColumn<PositionId>("position");
    QTest::addColumn<QString>("highlight");
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        QTest::newRow(position.readingOperation.data())
            << position.id << (position.hasLabel() ? toQString(position.label) : QString());
    }
}

void TestMain::pointingAtARuneShowsItsReading() {
    QFETCH(PositionId, position);
    QFETCH(QString, highlight);
    const SpreadPosition& place = SpreadCatalogue::position(position);
    Fixture f;
    f.choose(place.spread);
    f.cast();
    f.main.ShowHelpPanel(2);
    // Another position first, so the reading has to change.
    for (const SpreadPosition& other : SpreadCatalogue::positions(place.spread)) {
        if (other.id != position) {
            movePointerOver(f.main.positionImage(other.id));
        }
    }
    movePointerOver(f.main.positionImage(position));

    const RuneEntry rune = *RuneCatalogue::byNumber(f.main.castSlots()[place.slot]);
    QCOMPARE(imageOf(f.main.picture(Control::imgIntrp)->picture()),
             imageOf(f.main.runePicture(rune.number)));
    QCOMPARE(imageOf(f.main.positionImage(position)->picture()),
             imageOf(f.main.runePicture(rune.number)));
    QCOMPARE(f.main.label(Control::lblRuneName)->text(), toQString(rune.name));
    QCOMPARE(f.main.label(Control::lblMeaning)->text(), toQString(rune.meaning));
    QCOMPARE(f.main.label(Control::lblInterp)->text(), f.main.interpretation(rune.number));
    QCOMPARE(f.shownControls(), sorted(namesOf(place.spread, true, true) + kRuneReading));
    QCOMPARE(f.highlighted(), highlight.isEmpty() ? QStringList{} : QStringList{highlight});
    if (!highlight.isEmpty()) {
        QCOMPARE(f.main.positionLabel(position)->textColour(),
                 SpreadCatalogue::spread(place.spread).highlightColour);
    }
    // Pointer moves repeat: the same result.
    movePointerOver(f.main.positionImage(position));
    QCOMPARE(f.shownControls(), sorted(namesOf(place.spread, true, true) + kRuneReading));
}

void TestMain::pointingAtTheTextHidesTheReading() {
    Fixture f;
    f.cast();
    movePointerOver(f.main.positionImage(PositionId::OdinsRune));
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1"} + kRuneReading));
    QCOMPARE(f.main.label(Control::lblRuneName)->text(), "Eihwaz");
    movePointerOver(f.main.label(Control::lblInterp));
    QCOMPARE(f.shownControls(), QStringList{"imgRune1"});
    // The texts stay for the next reading to replace.
    QCOMPARE(f.main.label(Control::lblRuneName)->text(), "Eihwaz");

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
    for (PositionId id : SpreadCatalogue::positionsMenuOrder()) {
        const SpreadPosition& position = SpreadCatalogue::position(id);
        QTest::newRow(position.menuItem.data()) << id;
    }
}

void TestMain::positionsItemsDescribeTheirPosition() {
    QFETCH(PositionId, position);
    const SpreadPosition& place = SpreadCatalogue::position(position);
    Fixture f;
    f.choose(place.spread);
    f.cast();
    movePointerOver(f.main.positionImage(SpreadCatalogue::positions(place.spread).front().id));
    f.main.ShowHelpPanel(0);
    f.main.positionItem(position)->trigger();

    QCOMPARE(f.main.label(Control::lblRuneName)->text(), toQString(place.name));
    QCOMPARE(f.main.label(Control::lblInterp)->text(), SpreadCatalogue::loadDescription(position));
    QCOMPARE(f.main.label(Control::lblInterp)->text().size(), place.descriptionLength);
    QCOMPARE(f.shownControls(), sorted(namesOf(place.spread, true, true) +
                                       QStringList{"imgReadBak", "lblInterp", "lblRuneName"}));
    QCOMPARE(f.highlighted(), QStringList{toQString(place.label)});
}

void TestMain::descriptionBeforeACastAndAfter() {
    Fixture f;
    f.choose(SpreadKind::ThreeLife);
    f.main.positionItem(PositionId::ThreeLifeFutureInThisLife)->trigger();
    QCOMPARE(f.main.label(Control::lblRuneName)->text(), "Future in This Life");
    QCOMPARE(f.shownControls(), (QStringList{"imgReadBak", "lblInterp", "lblRuneName"}));
    QCOMPARE(f.highlighted(), QStringList{"lblThrLfFutLf"});  // hidden, but red
    QCOMPARE(f.main.castSlots(), CastSlots{});

    f.cast();
    QCOMPARE(f.highlighted(), QStringList{});
    movePointerOver(f.main.positionImage(PositionId::ThreeLifeBirth));
    QVERIFY(!f.main.label(Control::lblMeaning)->isHidden());
    QVERIFY(!f.main.picture(Control::imgIntrp)->isHidden());
}

void TestMain::helpPanelsOpenOneAtATime() {
    Fixture f;
    f.main.ShowHelpPanel(0);
    QCOMPARE(f.shownControls(), (QStringList{"imgReadBak", "txtHelpOdin"}));
    f.main.helpItem(5)->trigger();
    QCOMPARE(f.shownControls(), (QStringList{"imgReadBak", "txtRuneHistory"}));

    // Help texts show their line breaks and keep the scroll position between openings.
    TextBox* history = f.main.helpBox(5);
    QVERIFY(history->text().startsWith("\r\n"));
    QVERIFY(history->document()->blockCount() > 100);
    f.main.resize(1000, 800);
    history->verticalScrollBar()->setValue(7);
    f.main.helpItem(0)->trigger();
    f.main.helpItem(5)->trigger();
    f.main.helpItem(5)->trigger();
    QCOMPARE(f.shownControls(), (QStringList{"imgReadBak", "txtRuneHistory"}));
    QCOMPARE(history->verticalScrollBar()->value(), 7);

    // Over a reading: the reading stays underneath, unchanged.
    f.cast();
    movePointerOver(f.main.positionImage(PositionId::OdinsRune));
    f.main.helpItem(3)->trigger();
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1", "txtHelpThrLife"} + kRuneReading));
    QCOMPARE(f.main.label(Control::lblRuneName)->text(), "Eihwaz");
}

void TestMain::helpTextsFitTheirBoxes() {
    // Each line of a help text shows as one line: the box wraps only what is wider than it.
    Fixture f;
    f.main.show();
    for (std::size_t panel = 0; panel < design::kHelpPanels.size(); ++panel) {
        TextBox* box = f.main.helpBox(static_cast<int>(panel));
        box->show();
        const QFontMetrics metrics(box->font());
        const qreal room = box->viewport()->width() - 2 * box->document()->documentMargin();
        for (const QString& line : box->toPlainText().split(QLatin1Char('\n'))) {
            QVERIFY2(metrics.horizontalAdvance(line) <= room, qPrintable(line));
        }
    }
    f.main.close();
}

void TestMain::cloudsHideTheReadingOnlyWithoutHelp() {
    Fixture f;
    f.cast();
    movePointerOver(f.main.positionImage(PositionId::OdinsRune));
    f.main.helpItem(4)->trigger();
    movePointerOver(f.main.picture(Control::imgReadBak));
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1", "txtHelpUseRunes"} + kRuneReading));

    f.main.DoClearHelp();
    movePointerOver(f.main.picture(Control::imgReadBak));
    QCOMPARE(f.shownControls(), QStringList{"imgRune1"});
}

void TestMain::castAndReadingCloseTheHelp() {
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.main.helpItem(2)->trigger();
    f.cast();
    QCOMPARE(f.shownControls(), namesOf(SpreadKind::RunicCross, true, true));

    f.main.helpItem(1)->trigger();
    movePointerOver(f.main.positionImage(PositionId::RunicCrossFuture));
    QCOMPARE(f.shownControls(), sorted(namesOf(SpreadKind::RunicCross, true, true) + kRuneReading));
    QCOMPARE(f.highlighted(), QStringList{"lblRcFuture"});

    // Odins Rune's reading closes a help panel after the reading.
    f.choose(SpreadKind::OdinsRune);
    f.cast();
    f.main.helpItem(0)->trigger();
    movePointerOver(f.main.positionImage(PositionId::OdinsRune));
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1"} + kRuneReading));
}

void TestMain::layoutFollowsTheWindowSize_data() {
    // Window sizes in pixels, one after another, starting from the design size of 620 x 423.
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::newRow("maximized and restored") << QList<QSize>{{1920, 1080}, {620, 423}};
    QTest::newRow("one pixel wider") << QList<QSize>{{621, 423}};
    QTest::newRow("width only") << QList<QSize>{{900, 423}};
    QTest::newRow("height only") << QList<QSize>{{620, 700}};
    QTest::newRow("smaller than designed") << QList<QSize>{{401, 300}};
    QTest::newRow("minimized and restored") << QList<QSize>{{1920, 1080}, {160, 31}, {1920, 1080}};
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
        QTRY_COMPARE(f.main.oldwidth(), pixelsToTwips(size.width()));
        QTRY_COMPARE(f.main.oldheight(), pixelsToTwips(size.height()));
    }
    const QSize last = sizes.last();
    const double dx = (pixelsToTwips(last.width()) - 9300) / 2.0;
    const double dy = (pixelsToTwips(last.height()) - 6345) / 2.0;
    const ControlPlacer& placer = f.main.placer();
    const auto expect = [&](QWidget* control, TwipRect design, bool sideways) {
        const TwipPlace expected{design.left + (sideways ? dx : 0), design.top + dy, design.width,
                                 design.height};
        QCOMPARE(placer.placeOf(control), expected);
        QCOMPARE(control->pos(), QPoint(twipsToPixels(expected.left), twipsToPixels(expected.top)));
    };
    for (const ControlDesign& control : design::kControls) {
        QWidget* widget = f.main.centralWidget()->findChild<QWidget*>(toQString(control.name));
        expect(widget, control.place, control.name != "Command1");
    }
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        const bool odin = position.id == PositionId::OdinsRune;
        expect(f.main.positionImage(position.id), position.imagePlace, odin);
        if (position.hasLabel()) {
            expect(f.main.positionLabel(position.id), *position.labelPlace, false);
        }
    }
    // A board shown after the resizes stands at its shifted place.
    f.cast();
    QCOMPARE(f.main.positionImage(PositionId::ThreeRuneAction)->y(), twipsToPixels(2505 + dy));
    f.main.close();
}

void TestMain::maximizedLayoutIsCentred() {
    Fixture f;
    f.main.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&f.main));
    QTRY_VERIFY(f.main.width() > 620);
    const int w = pixelsToTwips(f.main.width());
    const int h = pixelsToTwips(f.main.height());
    QTRY_COMPARE(f.main.oldwidth(), w);
    QCOMPARE(f.main.placer().placeOf(f.main.picture(Control::imgReadBak)),
             (TwipPlace{4900 + (w - 9300) / 2.0, 315 + (h - 6345) / 2.0, 4200, 5700}));
    QCOMPARE(f.main.placer().placeOf(f.main.positionImage(PositionId::ThreeRuneAction)),
             (TwipPlace{345, 2505 + (h - 6345) / 2.0, 900, 1200}));
    f.main.close();
}

QTEST_MAIN(TestMain)
#include "test_main.moc"
