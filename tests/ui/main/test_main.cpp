// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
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
#include "tests/support/main_window.h"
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
using HelpPanel = RuneMain::HelpPanel;

Q_DECLARE_METATYPE(Rgb)

Q_DECLARE_METATYPE(SpreadKind)
Q_DECLARE_METATYPE(PositionId)

namespace {

QImage imageOf(const QPixmap& pixmap) {
    return pixmap.toImage();
}

// The design's base colours of the position labels.
Rgb baseColour(SpreadKind spread) {
    switch (spread) {
        case SpreadKind::ThreeRune:
            return kRed;
        case SpreadKind::RunicCross:
            return kGreen;
        case SpreadKind::ThreeLife:
            return kBlue;
        case SpreadKind::OdinsRune:
            break;
    }
    return kBlack;
}

struct Fixture {
    Fixture() { fakes.random.repeatEachCast(); }

    FakeServices fakes;
    ScriptedRandomSource& random = fakes.random;
    FakeProgramWindows windows;
    std::unique_ptr<RuneMain> window = std::make_unique<RuneMain>(fakes.services(), windows);
    RuneMain& main = *window;

    void cast() { main.castButton()->click(); }
    void choose(SpreadKind spread) { main.spreadItem(spread)->trigger(); }
    QStringList shownControls() const { return testing::shownControls(main); }
    QStringList highlighted() const {
        QStringList names;
        for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
            if (CaptionLabel* label = main.positionLabel(position.id);
                label && label->textColour() != baseColour(position.spread)) {
                names << label->objectName();
            }
        }
        return names;
    }
    QStringList namesOf(SpreadKind spread, bool images, bool labels) const {
        QStringList names;
        for (const SpreadPosition& position : SpreadCatalogue::positions(spread)) {
            if (images) {
                names << main.positionImage(position.id)->objectName();
            }
            if (labels && position.isNamed()) {
                names << main.positionLabel(position.id)->objectName();
            }
        }
        names.sort();
        return names;
    }
    QStringList visiblePositionItems() const { return testing::visiblePositionItems(main); }
};

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

constexpr std::array kAllHelpPanels{HelpPanel::OdinsRune,  HelpPanel::ThreeRune,
                                    HelpPanel::RunicCross, HelpPanel::ThreeLife,
                                    HelpPanel::UsingRunes, HelpPanel::History};

const QStringList kRuneReading{"imgIntrp", "imgReadBak", "lblInterp", "lblMeaning", "lblRuneName"};

}  // namespace

class TestMain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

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
    void captionNamingNoSpreadShowsNothing();
    void exitAndClosingGoThroughTheProgram();

    void pointingAtARuneShowsItsReading_data();
    void pointingAtARuneShowsItsReading();
    void readingShowsTheRuneNowInTheSlot();
    void keyboardReadsTheBoard();
    void screenReadersHearTheReading();
    void everyMenuIsReachedFromTheKeyboard();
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

void TestMain::controlsStandAtTheirDesignPlaces_data() {
    // Written from the design, not from the program's tables.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    for (const auto& [name, place] : std::initializer_list<std::pair<const char*, QRect>>{
             {"imgRune1", QRect(1560, 1680, 1800, 2400)},
             {"imgThrRuneAct", QRect(345, 2505, 900, 1200)},
             {"imgThrRuneChal", QRect(2000, 2500, 900, 1200)},
             {"imgThrRuneOvr", QRect(3645, 2505, 900, 1200)},
             {"imgRcNow", QRect(2040, 3240, 795, 1095)},
             {"imgRcPast", QRect(3795, 2490, 795, 1095)},
             {"imgRcFuture", QRect(285, 2490, 795, 1095)},
             {"imgRcFound", QRect(2040, 4845, 795, 1095)},
             {"imgRcChal", QRect(2040, 1650, 795, 1095)},
             {"imgRcOut", QRect(2040, 75, 795, 1095)},
             {"imgThrLfBirth", QRect(3795, 2370, 900, 1200)},
             {"imgThrLfPresent", QRect(1995, 2370, 900, 1200)},
             {"imgThrLfFutLf", QRect(195, 2370, 900, 1200)},
             {"imgThrLfPastInc", QRect(1995, 4470, 900, 1200)},
             {"imgThrLfFutInc", QRect(2025, 210, 900, 1200)},
             {"imgIntrp", QRect(5025, 405, 615, 855)},
             {"imgReadBak", QRect(4900, 315, 4200, 5700)},
             {"lblThrRuneAct", QRect(210, 3795, 1170, 405)},
             {"lblThrRuneChal", QRect(1860, 3800, 1170, 405)},
             {"lblThrRuneOvr", QRect(3510, 3795, 1170, 405)},
             {"lblRcNow", QRect(2145, 4365, 585, 270)},
             {"lblRcPast", QRect(3885, 3600, 630, 270)},
             {"lblRcFuture", QRect(330, 3600, 705, 270)},
             {"lblRcFound", QRect(1845, 5970, 1185, 270)},
             {"lblRcChal", QRect(1905, 2715, 1065, 270)},
             {"lblRcOut", QRect(1950, 1185, 945, 270)},
             {"lblThrLfBirth", QRect(3660, 3645, 1155, 510)},
             {"lblThrLfPresent", QRect(1935, 3645, 1020, 330)},
             {"lblThrLfFutLf", QRect(75, 3645, 1155, 510)},
             {"lblThrLfPastInc", QRect(1770, 5715, 1365, 510)},
             {"lblThrLfFutInc", QRect(1875, 1485, 1155, 510)},
             {"lblRuneName", QRect(5310, 510, 3435, 495)},
             {"lblMeaning", QRect(5685, 1140, 2775, 375)},
             {"lblInterp", QRect(5070, 1800, 3855, 4110)},
             {"Command1", QRect(120, 5895, 1020, 360)},
             {"txtHelpOdin", QRect(5025, 405, 3990, 5505)},
             {"txtHelpThrRune", QRect(5025, 405, 3990, 5505)},
             {"txtHelpRuneCross", QRect(5025, 405, 3990, 5505)},
             {"txtHelpThrLife", QRect(5025, 405, 3990, 5505)},
             {"txtHelpUseRunes", QRect(5025, 405, 3990, 5505)},
             {"txtRuneHistory", QRect(5025, 405, 3990, 5505)},
         }) {
        QTest::newRow(name) << QString::fromLatin1(name) << place;
    }
}

void TestMain::controlsStandAtTheirDesignPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Fixture f;
    QWidget* control = f.main.centralWidget()->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(f.main.placer().placeOf(control),
             (TwipPlace{static_cast<double>(twips.x()), static_cast<double>(twips.y()),
                        twips.width(), twips.height()}));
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
    QTest::newRow("lblThrRuneAct") << "lblThrRuneAct"
                                   << "Action"
                                   << "System" << 13 << true << false << true << false << kRed;
    QTest::newRow("lblThrRuneChal") << "lblThrRuneChal"
                                    << "Challenge"
                                    << "System" << 13 << true << false << true << false << kRed;
    QTest::newRow("lblThrRuneOvr") << "lblThrRuneOvr"
                                   << "Overview"
                                   << "System" << 13 << true << false << true << false << kRed;
    QTest::newRow("lblRcNow") << "lblRcNow"
                              << "Now"
                              << "System" << 13 << true << false << true << false << kGreen;
    QTest::newRow("lblRcPast") << "lblRcPast"
                               << "Past"
                               << "System" << 13 << true << false << true << false << kGreen;
    QTest::newRow("lblRcFuture") << "lblRcFuture"
                                 << "Future"
                                 << "System" << 13 << true << false << true << false << kGreen;
    QTest::newRow("lblRcFound") << "lblRcFound"
                                << "Foundation"
                                << "System" << 13 << true << false << true << false << kGreen;
    QTest::newRow("lblRcChal") << "lblRcChal"
                               << "Challenge"
                               << "System" << 13 << true << false << true << false << kGreen;
    QTest::newRow("lblRcOut") << "lblRcOut"
                              << "Outcome"
                              << "System" << 13 << true << false << true << false << kGreen;
    QTest::newRow("lblThrLfBirth") << "lblThrLfBirth"
                                   << "Birth and Childhood"
                                   << "System" << 13 << true << false << true << true << kBlue;
    QTest::newRow("lblThrLfPresent") << "lblThrLfPresent"
                                     << "Present"
                                     << "System" << 13 << true << false << true << true << kBlue;
    QTest::newRow("lblThrLfFutLf") << "lblThrLfFutLf"
                                   << "Future in This Life"
                                   << "System" << 13 << true << false << true << true << kBlue;
    QTest::newRow("lblThrLfPastInc") << "lblThrLfPastInc"
                                     << "Past Incarnation"
                                     << "System" << 13 << true << false << true << true << kBlue;
    QTest::newRow("lblThrLfFutInc") << "lblThrLfFutInc"
                                    << "Future Incarnation"
                                    << "System" << 13 << true << false << true << true << kBlue;
    QTest::newRow("lblRuneName") << "lblRuneName"
                                 << "Birth and Childhood"
                                 << "Times New Roman" << 24 << true << true << true << false
                                 << kBlack;
    QTest::newRow("lblMeaning") << "lblMeaning"
                                << ""
                                << "Times New Roman" << 16 << true << false << true << false
                                << kBlack;
    QTest::newRow("lblInterp") << "lblInterp"
                               << ""
                               << "System" << 13 << true << false << false << true << kBlack;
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
    QCOMPARE(label->textAlign() == TextAlign::Centre, centred);
    QCOMPARE(label->wordWrap(), wraps);
    QCOMPARE(label->textColour(), colour);
    QVERIFY(!label->autoFillBackground());
}

void TestMain::windowAndPanelsHaveTheirDesignLook() {
    Fixture f;
    QCOMPARE(f.main.windowTitle(), "Skelmora");
    QVERIFY(!f.main.windowIcon().isNull());
    QCOMPARE(f.main.size(), QSize(620, 423));  // 9300 x 6345 twips
    auto* client = qobject_cast<PictureBox*>(f.main.centralWidget());
    QVERIFY(client);
    QCOMPARE(client->backgroundColour(), std::optional<Rgb>(kBlack));
    QCOMPARE(client->picture().size(), QSize(1024, 768));
    QCOMPARE(client->fit(), PictureFit::Natural);

    QCOMPARE(f.main.picture(Control::imgReadBak)->picture().size(), QSize(280, 380));
    QCOMPARE(f.main.picture(Control::imgReadBak)->fit(), PictureFit::Natural);
    QCOMPARE(f.main.picture(Control::imgIntrp)->fit(), PictureFit::Stretch);
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        QCOMPARE(f.main.positionImage(position.id)->fit(), PictureFit::Stretch);
    }
    for (HelpPanel panel : kAllHelpPanels) {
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
        QCOMPARE(f.main.interpretation(rune.number),
                 RuneCatalogue::loadInterpretation(rune.number));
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
    QCOMPARE(f.shownControls(), f.namesOf(spread, true, true));
    for (const SpreadPosition& position : SpreadCatalogue::positions(spread)) {
        QCOMPARE(imageOf(f.main.positionImage(position.id)->picture()),
                 imageOf(f.main.runePicture(f.main.castSlots()[position.slot])));
        if (position.isNamed()) {
            QCOMPARE(f.main.positionLabel(position.id)->textColour(), baseColour(spread));
        }
    }
    QCOMPARE(f.main.windowTitle(), caption);
}

void TestMain::choosingASpreadDiscardsTheCast() {
    // From a busy board: a cast rune, its reading and a help panel over it.
    for (SpreadKind spread : {SpreadKind::OdinsRune, SpreadKind::ThreeRune, SpreadKind::RunicCross,
                              SpreadKind::ThreeLife}) {
        Fixture busy;
        busy.cast();
        movePointerOver(busy.main.positionImage(PositionId::OdinsRune));
        busy.main.ShowHelpPanel(HelpPanel::History);
        QCOMPARE(busy.shownControls(),
                 sorted(QStringList{"imgRune1", "txtRuneHistory"} + kRuneReading));
        busy.choose(spread);
        QCOMPARE(busy.shownControls(), QStringList{});
        QCOMPARE(busy.main.castSlots(), CastSlots{});
    }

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
    QCOMPARE(f.shownControls(), f.namesOf(SpreadKind::ThreeRune, true, true));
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
    QCOMPARE(f.shownControls(), f.namesOf(SpreadKind::ThreeLife, true, true));
}

void TestMain::slotWithoutRuneKeepsItsPicture() {
    Fixture f;
    f.choose(SpreadKind::ThreeRune);
    f.cast();
    f.main.castSlots() = CastSlots{0, 99, -3, 1, 1, 1};
    f.main.DoCastRunes();
    QCOMPARE(f.shownControls(), f.namesOf(SpreadKind::ThreeRune, true, true));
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

void TestMain::exitAndClosingGoThroughTheProgram() {
    Fixture f;
    f.main.show();
    f.main.menuItem(RuneMain::Menu::mnuExit)->trigger();
    QCOMPARE(f.windows.calls, QStringList{"exitProgram"});
    f.main.close();
    QCOMPARE(f.windows.calls, (QStringList{"exitProgram", "mainWindowClosing"}));
    QVERIFY(!f.main.isVisible());
}

void TestMain::pointingAtARuneShowsItsReading_data() {
    QTest::addColumn<PositionId>("position");
    QTest::addColumn<QString>("highlight");
    QTest::addColumn<Rgb>("colour");
    using enum PositionId;
    QTest::newRow("DoStrChkOdin") << OdinsRune << "" << kBlack;
    QTest::newRow("DoThrRunAct") << ThreeRuneAction << "lblThrRuneAct" << kWhite;
    QTest::newRow("DoThrRunChal") << ThreeRuneChallenge << "lblThrRuneChal" << kWhite;
    QTest::newRow("DoThrRunOvr") << ThreeRuneOverview << "lblThrRuneOvr" << kWhite;
    QTest::newRow("DoRcNow") << RunicCrossNow << "lblRcNow" << kRed;
    QTest::newRow("DoRcPast") << RunicCrossPast << "lblRcPast" << kRed;
    QTest::newRow("DoRcFuture") << RunicCrossFuture << "lblRcFuture" << kRed;
    QTest::newRow("DoRcFound") << RunicCrossFoundation << "lblRcFound" << kRed;
    QTest::newRow("DoRcChal") << RunicCrossChallenge << "lblRcChal" << kRed;
    QTest::newRow("DoRcOut") << RunicCrossOutcome << "lblRcOut" << kRed;
    QTest::newRow("DoThrLfBirth") << ThreeLifeBirth << "lblThrLfBirth" << kRed;
    QTest::newRow("DoThrLfPresent") << ThreeLifePresent << "lblThrLfPresent" << kRed;
    QTest::newRow("DoThrLfFutLf") << ThreeLifeFutureInThisLife << "lblThrLfFutLf" << kRed;
    QTest::newRow("DoThrLfPastInc") << ThreeLifePastIncarnation << "lblThrLfPastInc" << kRed;
    QTest::newRow("DoThrLfFutInc") << ThreeLifeFutureIncarnation << "lblThrLfFutInc" << kRed;
}

void TestMain::pointingAtARuneShowsItsReading() {
    QFETCH(PositionId, position);
    QFETCH(QString, highlight);
    QFETCH(Rgb, colour);
    const SpreadPosition& place = SpreadCatalogue::position(position);
    Fixture f;
    f.choose(place.spread);
    f.cast();
    f.main.ShowHelpPanel(HelpPanel::RunicCross);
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
    QCOMPARE(f.shownControls(), sorted(f.namesOf(place.spread, true, true) + kRuneReading));
    QCOMPARE(f.highlighted(), highlight.isEmpty() ? QStringList{} : QStringList{highlight});
    if (!highlight.isEmpty()) {
        QCOMPARE(f.main.positionLabel(position)->textColour(), colour);
    }
    // Pointer moves repeat: the same result.
    movePointerOver(f.main.positionImage(position));
    QCOMPARE(f.shownControls(), sorted(f.namesOf(place.spread, true, true) + kRuneReading));
}

void TestMain::readingShowsTheRuneNowInTheSlot() {
    // The board image takes the slot's rune before imgIntrp copies it.
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.cast();
    QCOMPARE(imageOf(f.main.positionImage(PositionId::RunicCrossFuture)->picture()),
             imageOf(f.main.runePicture(38)));
    f.main.castSlots().r3 = 7;
    movePointerOver(f.main.positionImage(PositionId::RunicCrossFuture));
    QCOMPARE(imageOf(f.main.positionImage(PositionId::RunicCrossFuture)->picture()),
             imageOf(f.main.runePicture(7)));
    QCOMPARE(imageOf(f.main.picture(Control::imgIntrp)->picture()), imageOf(f.main.runePicture(7)));
    QCOMPARE(f.main.label(Control::lblRuneName)->text(), "Gebo");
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
    const QStringList order{"imgRcNow",   "imgRcPast", "imgRcFuture",
                            "imgRcFound", "imgRcChal", "imgRcOut"};
    for (const QString& name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
        QCOMPARE(f.highlighted(), QStringList{QString(name).replace(0, 3, QStringLiteral("lbl"))});
        QVERIFY(!f.main.label(Control::lblInterp)->isHidden());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), "imgRcChal");
    QCOMPARE(f.main.label(Control::lblMeaning)->text(), "Self (Reversed)");  // slot 5 holds 9
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(f.shownControls(), f.namesOf(SpreadKind::RunicCross, true, true));

    // A focused stone that is cleared away passes no reading on to another one.
    f.choose(SpreadKind::ThreeRune);
    QCOMPARE(f.shownControls(), QStringList{});
    QCOMPARE(QApplication::focusWidget(), f.main.castButton());
    f.main.close();
}

void TestMain::screenReadersHearTheReading() {
    Fixture f;
    const auto said = [](QWidget* widget, QAccessible::Text text) {
        return QAccessible::queryAccessibleInterface(widget)->text(text);
    };
    f.choose(SpreadKind::RunicCross);
    QCOMPARE(said(f.main.positionImage(PositionId::RunicCrossFuture), QAccessible::Name), "Future");
    f.cast();
    // The position, then the rune's name, its meaning and its interpretation.
    QCOMPARE(said(f.main.positionImage(PositionId::RunicCrossFuture), QAccessible::Description),
             "Dagaz, Breakthrough. " + f.main.interpretation(38));
    QCOMPARE(said(f.main.positionImage(PositionId::OdinsRune), QAccessible::Name), "Odins Rune");
    f.main.castSlots().r2 = 2;
    movePointerOver(f.main.positionImage(PositionId::RunicCrossPast));
    QVERIFY(said(f.main.positionImage(PositionId::RunicCrossPast), QAccessible::Description)
                .startsWith("Uruz, Strength (Reversed). "));
    QCOMPARE(said(f.main.label(Control::lblMeaning), QAccessible::Name), "Strength (Reversed)");
    QCOMPARE(said(f.main.helpBox(HelpPanel::History), QAccessible::Name), "History of Runes");
    QCOMPARE(said(f.main.castButton(), QAccessible::Name), "Cast Runes");
}

void TestMain::everyMenuIsReachedFromTheKeyboard() {
    Fixture f;
    f.main.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    f.choose(SpreadKind::RunicCross);
    // Alt alone takes the keyboard to the menu bar; the arrow keys walk it, Positions included,
    // which has no access key of its own.
    QTest::keyPress(&f.main, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&f.main, Qt::Key_Alt);
    QMenuBar* bar = f.main.menuBar();
    QTRY_COMPARE(bar->activeAction(), f.main.menuItem(RuneMain::Menu::mnuFile));
    QStringList walked;
    for (int step = 0; step < 4; ++step) {
        walked << bar->activeAction()->objectName();
        QTest::keyClick(bar, Qt::Key_Right);
    }
    QCOMPARE(walked, (QStringList{"mnuFile", "mnuPositions", "mnuSpread", "mnuHelp"}));
    QTest::keyClick(bar, Qt::Key_Escape);
    for (QAction* item : f.main.menuBar()->findChildren<QAction*>()) {
        if (!item->objectName().isEmpty() && !item->menu() && item->isVisible()) {
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
        }
    }
    f.main.close();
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
        QTest::newRow(position.descriptionKey.data()) << id;
    }
}

void TestMain::positionsItemsDescribeTheirPosition() {
    QFETCH(PositionId, position);
    const SpreadPosition& place = SpreadCatalogue::position(position);
    Fixture f;
    f.choose(place.spread);
    f.cast();
    movePointerOver(f.main.positionImage(SpreadCatalogue::positions(place.spread).front().id));
    f.main.ShowHelpPanel(HelpPanel::OdinsRune);
    f.main.positionItem(position)->trigger();

    QCOMPARE(f.main.label(Control::lblRuneName)->text(), toQString(place.name));
    QCOMPARE(f.main.label(Control::lblInterp)->text(), SpreadCatalogue::loadDescription(position));
    QCOMPARE(f.shownControls(), sorted(f.namesOf(place.spread, true, true) +
                                       QStringList{"imgReadBak", "lblInterp", "lblRuneName"}));
    QCOMPARE(f.highlighted(), QStringList{f.main.positionLabel(position)->objectName()});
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
    QCOMPARE(f.main.label(Control::lblRuneName)->text(), "Eihwaz");
}

void TestMain::helpTextsFitTheirBoxes() {
    // Each line of a help text shows as one line: the box wraps only what is wider than it.
    Fixture f;
    f.main.show();
    for (HelpPanel panel : kAllHelpPanels) {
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

void TestMain::cloudsHideTheReadingOnlyWithoutHelp() {
    Fixture f;
    f.cast();
    movePointerOver(f.main.positionImage(PositionId::OdinsRune));
    f.main.helpItem(HelpPanel::UsingRunes)->trigger();
    movePointerOver(f.main.picture(Control::imgReadBak));
    QCOMPARE(f.shownControls(), sorted(QStringList{"imgRune1", "txtHelpUseRunes"} + kRuneReading));

    f.main.DoClearHelp();
    movePointerOver(f.main.picture(Control::imgReadBak));
    QCOMPARE(f.shownControls(), QStringList{"imgRune1"});
}

void TestMain::castAndReadingCloseTheHelp() {
    Fixture f;
    f.choose(SpreadKind::RunicCross);
    f.main.helpItem(HelpPanel::RunicCross)->trigger();
    f.cast();
    QCOMPARE(f.shownControls(), f.namesOf(SpreadKind::RunicCross, true, true));

    f.main.helpItem(HelpPanel::ThreeRune)->trigger();
    movePointerOver(f.main.positionImage(PositionId::RunicCrossFuture));
    QCOMPARE(f.shownControls(),
             sorted(f.namesOf(SpreadKind::RunicCross, true, true) + kRuneReading));
    QCOMPARE(f.highlighted(), QStringList{"lblRcFuture"});

    // Odins Rune's reading closes a help panel after the reading.
    f.choose(SpreadKind::OdinsRune);
    f.cast();
    f.main.helpItem(HelpPanel::OdinsRune)->trigger();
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
    // Design places, and whether the control moves sideways too.
    const std::initializer_list<std::tuple<const char*, TwipRect, bool>> kPlaces{
        {"Command1", {120, 5895, 1020, 360}, false},
        {"imgReadBak", {4900, 315, 4200, 5700}, true},
        {"imgIntrp", {5025, 405, 615, 855}, true},
        {"lblInterp", {5070, 1800, 3855, 4110}, true},
        {"lblRuneName", {5310, 510, 3435, 495}, true},
        {"lblMeaning", {5685, 1140, 2775, 375}, true},
        {"imgRune1", {1560, 1680, 1800, 2400}, true},
        {"txtHelpOdin", {5025, 405, 3990, 5505}, true},
        {"txtRuneHistory", {5025, 405, 3990, 5505}, true},
        {"imgThrRuneAct", {345, 2505, 900, 1200}, false},
        {"lblThrRuneAct", {210, 3795, 1170, 405}, false},
        {"imgRcPast", {3795, 2490, 795, 1095}, false},
        {"lblRcFound", {1845, 5970, 1185, 270}, false},
        {"imgThrLfFutInc", {2025, 210, 900, 1200}, false},
        {"lblThrLfPastInc", {1770, 5715, 1365, 510}, false},
    };
    for (const auto& [name, place, sideways] : kPlaces) {
        expect(f.main.centralWidget()->findChild<QWidget*>(QString::fromLatin1(name)), place,
               sideways);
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
