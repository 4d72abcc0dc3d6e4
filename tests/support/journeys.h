// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Seeded random journeys through the program as its user makes them: the pointer, the keys, the
// menus, the viewer, spread files, printing and the window's size, with the board's rules checked
// after every step. A journey that breaks a rule is cut down to the shortest one that still
// breaks it.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "app/program.h"
#include "tests/support/board_rules.h"
#include "tests/support/fakes.h"
#include "ui/toolkit/controls/sorted_combo_box.h"

namespace skelmora::testing {

// Every cast draws from the seed its step carries, so that a journey cut short still casts the
// runes it did at that step.
class JourneyRandomSource final : public RandomSource {
public:
    void reseed() override { engine_.seed(nextSeed); }
    double nextFraction() override { return std::uniform_real_distribution<double>(0, 1)(engine_); }

    quint32 nextSeed = 0;

private:
    std::mt19937 engine_;
};

enum class Act {
    PointAtStone,
    PointAtClouds,
    PointAtText,
    PointAtBoard,
    Click,
    Tab,
    ShiftTab,
    Escape,
    PositionsItem,
    HelpItem,
    ChooseSpread,
    Cast,
    OpenViewer,
    ChooseViewerEntry,
    CloseViewer,
    LoadGoodFile,
    LoadBadFile,
    LoadGivenUp,
    Save,
    Print,
    PrintToPdf,
    About,
    Info,
    Resize,
    MinimizeAndRestore,
    MenuOpenedAndLeft,
};

// One step: what the user does, and a number that picks where, which item or what file.
struct Step {
    Act act;
    quint32 value;
};
using Journey = std::vector<Step>;

// How often each act comes: the pointer most, then the keys and the menus.
inline constexpr std::array<std::pair<Act, int>, 26> kActWeights{{
    {Act::PointAtStone, 12},
    {Act::PointAtClouds, 4},
    {Act::PointAtText, 4},
    {Act::PointAtBoard, 3},
    {Act::Click, 4},
    {Act::Tab, 9},
    {Act::ShiftTab, 3},
    {Act::Escape, 4},
    {Act::PositionsItem, 8},
    {Act::HelpItem, 5},
    {Act::ChooseSpread, 7},
    {Act::Cast, 9},
    {Act::OpenViewer, 3},
    {Act::ChooseViewerEntry, 5},
    {Act::CloseViewer, 3},
    {Act::LoadGoodFile, 2},
    {Act::LoadBadFile, 2},
    {Act::LoadGivenUp, 2},
    {Act::Save, 3},
    {Act::Print, 2},
    {Act::PrintToPdf, 1},
    {Act::About, 1},
    {Act::Info, 1},
    {Act::Resize, 1},
    {Act::MinimizeAndRestore, 1},
    {Act::MenuOpenedAndLeft, 2},
}};

// Steps drawn one after another from a seed: the same seed gives the same journey.
class StepSource {
public:
    explicit StepSource(quint64 seed) : engine_(seed) {
        for (const auto& [act, weight] : kActWeights) {
            weights_.push_back(weight);
        }
    }

    Step next() {
        std::discrete_distribution<std::size_t> pick(weights_.begin(), weights_.end());
        const Act act = kActWeights.at(pick(engine_)).first;
        return {act, static_cast<quint32>(engine_())};
    }

private:
    std::mt19937_64 engine_;
    std::vector<int> weights_;
};

inline Journey randomJourney(quint64 seed, int length) {
    StepSource source(seed);
    Journey journey;
    for (int i = 0; i < length; ++i) {
        journey.push_back(source.next());
    }
    return journey;
}

// The program on fake services, its main window shown as the program shows it, maximized. Each
// step is carried out through the window system's own events where the user's would be, so that
// modality, the focus and the menus behave as they do on a screen.
class JourneyWorld {
public:
    // With `dialogs`, the program asks those for file names instead of the fake.
    explicit JourneyWorld(FileDialogs* dialogs = nullptr) : dialogs_(dialogs ? *dialogs : files) {
        RuneMain& window = program.runeMain().get();
        window.show();
        if (!QTest::qWaitForWindowActive(&window)) {
            qWarning("the main window did not become active");
        }
    }
    ~JourneyWorld() {
        closePopups();
        program.runeMain().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    JourneyWorld(const JourneyWorld&) = delete;
    JourneyWorld& operator=(const JourneyWorld&) = delete;

    FakeMessageBox messages;
    FakeFileDialogs files;
    FakePagePrinter printer;
    JourneyRandomSource random;

private:
    FileDialogs& dialogs_;

public:
    Program program{{messages, dialogs_, printer, random}};
    RuneMain& main = program.runeMain().get();
    MainWindowDriver board{main};
    BoardRules rules{board};
    QTemporaryDir folder;

    // Whether menu items are chosen through their menus, or only triggered. Qt 6.4 keeps some 170
    // bytes each time a menu takes the focus and gives it back (a connection made and dropped
    // for every change of the focus window, in QGuiApplication), so a run that measures the
    // program's own memory triggers the items.
    bool menusPopUp = true;

    bool viewerOpen() {
        const Information* viewer = program.information().ifLoaded();
        return viewer && viewer->isVisible();
    }

    // Carries the step out and returns what it did, in words, with the rules it broke.
    struct Outcome {
        QString did;
        QStringList broken;
    };
    Outcome perform(const Step& step) {
        const BoardSnapshot before = rules.snapshot();
        const bool viewerWasOpen = viewerOpen();
        messages.shown.clear();
        messages.asked.clear();
        Outcome outcome;
        QStringList& broken = outcome.broken;
        int messagesExpected = 0;
        const quint32 v = step.value;
        switch (possible(step.act, viewerWasOpen)) {
            case Act::PointAtStone: {
                QList<QWidget*> stones;
                for (const DesignPosition& position : kDesignPositions) {
                    if (QWidget* image = control(position.image); !image->isHidden()) {
                        stones << image;
                    }
                }
                if (stones.isEmpty()) {
                    outcome.did = QStringLiteral("point at a stone (none shows)");
                    break;
                }
                QWidget* stone = stones.at(static_cast<qsizetype>(v % stones.size()));
                const bool inView = pointAt(stone, v);
                outcome.did = QStringLiteral("point at %1%2")
                                  .arg(stone->objectName(),
                                       inView ? QString() : QStringLiteral(" (out of view)"));
                if (!viewerWasOpen && inView) {
                    broken << rules.afterStoneRead(positionOf(stone));
                }
                break;
            }
            case Act::PointAtClouds:
                pointAt(control("imgReadBak"), v);
                outcome.did = QStringLiteral("point at the clouds");
                break;
            case Act::PointAtText:
                pointAt(control("lblInterp"), v);
                outcome.did = QStringLiteral("point at the interpretation");
                break;
            case Act::PointAtBoard:
                pointAt(main.centralWidget(), v);
                outcome.did = QStringLiteral("point anywhere");
                break;
            case Act::Click: {
                const std::optional<QPoint> point = pointIn(main.centralWidget(), v);
                if (!point) {
                    outcome.did = QStringLiteral("click (the window shows nothing)");
                    break;
                }
                const QPoint at = *point;
                const QWidget* under = main.centralWidget()->childAt(at);
                outcome.did = QStringLiteral("click on %1")
                                  .arg(under ? under->objectName() : QStringLiteral("the board"));
                QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                                  main.centralWidget()->mapTo(&main, at));
                if (under == main.castButton() && !viewerWasOpen) {
                    broken << rules.afterCast(before);
                }
                break;
            }
            case Act::Tab:
            case Act::ShiftTab:
                if (step.act == Act::Tab) {
                    QTest::keyClick(activeWindow(), Qt::Key_Tab);
                } else {
                    QTest::keyClick(activeWindow(), Qt::Key_Backtab, Qt::ShiftModifier);
                }
                outcome.did =
                    QStringLiteral("%1 to %2")
                        .arg(step.act == Act::Tab ? "Tab" : "Shift+Tab",
                             QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                         : QStringLiteral("nothing"));
                if (!viewerWasOpen && main.focusWidget() &&
                    qobject_cast<PictureBox*>(main.focusWidget())) {
                    broken << rules.afterStoneRead(positionOf(main.focusWidget()));
                }
                break;
            case Act::Escape:
                QTest::keyClick(activeWindow(), Qt::Key_Escape);
                outcome.did = QStringLiteral("Escape");
                if (viewerWasOpen) {
                    broken << afterViewerClosed();
                }
                break;
            case Act::PositionsItem: {
                QList<QAction*> items;
                for (QAction* item :
                     main.menuItem(RuneMain::Menu::mnuPositions)->menu()->actions()) {
                    if (item->isVisible()) {
                        items << item;
                    }
                }
                if (!main.menuItem(RuneMain::Menu::mnuPositions)->isVisible() || items.isEmpty()) {
                    outcome.did = QStringLiteral("Positions (not in the menu bar)");
                    break;
                }
                QAction* item = items.at(static_cast<qsizetype>(v % items.size()));
                if (choose(item, v, outcome)) {
                    for (const DesignPosition& position : kDesignPositions) {
                        if (item->objectName() == toQString(position.item)) {
                            broken << rules.afterDescription(position.id);
                        }
                    }
                }
                break;
            }
            case Act::HelpItem: {
                const auto panel = static_cast<RuneMain::HelpPanel>(
                    v % static_cast<quint32>(rune_main_design::kHelpPanelCount));
                if (choose(main.helpItem(panel), v, outcome)) {
                    broken << rules.afterHelpItem(main.helpBox(panel)->objectName().toStdString());
                }
                break;
            }
            case Act::ChooseSpread: {
                const auto& spread = kDesignSpreads.at(v % kDesignSpreads.size());
                if (choose(main.spreadItem(spread.kind), v, outcome)) {
                    broken << rules.afterSpreadChosen(spread.kind);
                }
                break;
            }
            case Act::Cast: {
                // By the mouse, or by Space where the button has the focus.
                QPushButton* button = main.castButton();
                random.nextSeed = v;
                if (main.focusWidget() == button && v % 3 == 0) {
                    QTest::keyClick(activeWindow(), Qt::Key_Space);
                    outcome.did = QStringLiteral("Space on Cast Runes (draw %1)").arg(v);
                } else if (const std::optional<QPoint> at = pointIn(button, v)) {
                    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                                      button->mapTo(&main, *at));
                    outcome.did = QStringLiteral("Cast Runes (draw %1)").arg(v);
                } else {
                    outcome.did = QStringLiteral("Cast Runes (out of view)");
                    break;
                }
                if (!viewerWasOpen) {
                    broken << rules.afterCast(before);
                }
                break;
            }
            case Act::OpenViewer:
                if (choose(main.menuItem(RuneMain::Menu::mnuView), v, outcome)) {
                    viewerOpenedOver_ = before;
                    if (!viewerOpen()) {
                        broken << QStringLiteral("File > View the Runes opens the viewer");
                    }
                }
                break;
            case Act::ChooseViewerEntry: {
                if (!viewerWasOpen) {
                    outcome.did = QStringLiteral("choose a viewer entry (the viewer is closed)");
                    break;
                }
                SortedComboBox* list = program.information().ifLoaded()->combo1();
                if (v % 3 == 0) {
                    QTest::keyClick(activeWindow(), v % 2 ? Qt::Key_Down : Qt::Key_Up);
                    outcome.did =
                        QStringLiteral("the viewer's list: %1").arg(v % 2 ? "Down" : "Up");
                } else {
                    const int entry = static_cast<int>(v % static_cast<quint32>(list->count()));
                    list->setCurrentIndex(entry);
                    Q_EMIT list->activated(entry);
                    outcome.did =
                        QStringLiteral("the viewer's list: %1").arg(list->itemText(entry));
                }
                break;
            }
            case Act::CloseViewer:
                if (!viewerWasOpen) {
                    outcome.did = QStringLiteral("close the viewer (it is closed)");
                    break;
                }
                if (v % 2) {
                    QTest::keyClick(activeWindow(), Qt::Key_Escape);
                    outcome.did = QStringLiteral("Escape in the viewer");
                } else {
                    program.information().ifLoaded()->close();
                    outcome.did = QStringLiteral("close the viewer by its close box");
                }
                broken << afterViewerClosed();
                break;
            case Act::LoadGoodFile: {
                const auto& spread = kDesignSpreads.at(v % kDesignSpreads.size());
                CastSlots slots;
                std::mt19937 draw(v);
                for (int slot = 1; slot <= CastSlots::kCount; ++slot) {
                    slots[slot] = static_cast<RuneNumber>(1 + draw() % 41);
                }
                const QString caption = toQString(spread.identifier);
                files.nextName =
                    writeFile(QStringLiteral("good.spd"), spreadFileBytes(caption, slots));
                if (choose(main.menuItem(RuneMain::Menu::mnuLoad), v, outcome,
                           QStringLiteral(" of %1").arg(caption))) {
                    broken << rules.afterLoad(caption, slots);
                }
                break;
            }
            case Act::LoadBadFile:
                files.nextName =
                    v % 2 ? writeFile(QStringLiteral("bad.spd"), "\"Runic Cross\"\r\n12\r\n")
                          : folder.filePath(QStringLiteral("missing.spd"));
                if (choose(main.menuItem(RuneMain::Menu::mnuLoad), v, outcome,
                           QStringLiteral(" of a file that is refused"))) {
                    messagesExpected = 1;
                    broken << rules.afterLoadNotTaken(before);
                }
                break;
            case Act::LoadGivenUp:
                files.nextName.clear();
                if (choose(main.menuItem(RuneMain::Menu::mnuLoad), v, outcome,
                           QStringLiteral(", given up"))) {
                    broken << rules.afterLoadNotTaken(before);
                }
                break;
            case Act::Save: {
                const QString path = folder.filePath(QStringLiteral("saved.spd"));
                QFile::remove(path);
                files.nextName = path;
                if (choose(main.menuItem(RuneMain::Menu::mnuSave), v, outcome)) {
                    const bool spreadNamed = spreadNamedBy(before.caption).has_value();
                    messagesExpected = spreadNamed && before.slots.r1 == 0 ? 1 : 0;
                    broken << rules.afterSave(before, path, spreadNamed && before.slots.r1 != 0);
                }
                break;
            }
            case Act::Print:
                if (choose(main.menuItem(RuneMain::Menu::mnuPrint), v, outcome)) {
                    messagesExpected = before.slots.r1 == 0 ? 1 : 0;
                    broken << rules.afterPrint(before);
                }
                break;
            case Act::PrintToPdf: {
                // No printer: the print is offered as a PDF, which the user takes.
                const QString path = folder.filePath(QStringLiteral("report.pdf"));
                QFile::remove(path);
                printer.result = PrintResult{};
                printer.result.outcome = PrintResult::Outcome::NoPrinter;
                messages.answer = true;
                files.nextName = path;
                if (choose(main.menuItem(RuneMain::Menu::mnuPrint), v, outcome,
                           QStringLiteral(", saved as PDF"))) {
                    const bool cast = before.slots.r1 != 0;
                    messagesExpected = cast ? 0 : 1;
                    broken << rules.afterPrint(before);
                    if (cast && QFileInfo(path).size() == 0) {
                        broken << QStringLiteral("a print taken as PDF writes the PDF");
                    }
                }
                printer.result = {};
                messages.answer = false;
                break;
            }
            case Act::About:
                if (choose(main.menuItem(RuneMain::Menu::mnuAbout), v, outcome)) {
                    const QPointer<QWidget> about = program.helpInfo().ifLoaded();
                    if (!about || !about->isVisible() || main.isVisible()) {
                        broken << QStringLiteral("About shows in place of the main window");
                        break;
                    }
                    QTest::mouseClick(program.helpInfo().ifLoaded()->okButton(), Qt::LeftButton);
                    QApplication::processEvents();
                    broken << afterWindowClosed(QStringLiteral("About"), about, before);
                }
                break;
            case Act::Info:
                if (choose(main.menuItem(RuneMain::Menu::mnuInfo), v, outcome)) {
                    const QPointer<QWidget> splash = program.timerForm().ifLoaded();
                    if (!splash || !splash->isVisible()) {
                        broken << QStringLiteral("Info shows the splash");
                        break;
                    }
                    QTest::mouseClick(program.timerForm().ifLoaded()->picture(), Qt::LeftButton);
                    QApplication::processEvents();
                    broken << afterWindowClosed(QStringLiteral("Info"), splash, before);
                }
                break;
            case Act::Resize: {
                // Tiny, ordinary and huge, in whole pixels.
                static constexpr std::array<QSize, 6> kSizes{
                    {{1, 1}, {160, 31}, {620, 423}, {1280, 800}, {1921, 1081}, {3000, 2100}}};
                QSize size = kSizes.at(v % 6) +
                             QSize(static_cast<int>(v / 6 % 9), static_cast<int>(v / 54 % 9));
                if (v % 3 == 0) {
                    main.showMaximized();
                    outcome.did = QStringLiteral("maximize");
                } else {
                    main.showNormal();
                    main.resize(size);
                    outcome.did =
                        QStringLiteral("resize to %1 x %2").arg(size.width()).arg(size.height());
                }
                QApplication::processEvents();
                break;
            }
            case Act::MinimizeAndRestore:
                main.showMinimized();
                QApplication::processEvents();
                main.showNormal();
                QApplication::processEvents();
                if (QWidget* viewer = program.information().ifLoaded(); viewer && viewerWasOpen) {
                    viewer->activateWindow();
                } else {
                    main.activateWindow();
                }
                QApplication::processEvents();
                outcome.did = QStringLiteral("minimize and restore");
                break;
            case Act::MenuOpenedAndLeft: {
                if (!menusPopUp) {
                    outcome.did = QStringLiteral("a menu opened and left (menus do not pop up)");
                    break;
                }
                static constexpr std::array kMenus{
                    RuneMain::Menu::mnuFile, RuneMain::Menu::mnuSpread, RuneMain::Menu::mnuHelp};
                const RuneMain::Menu menu = kMenus.at(v % 3);
                openMenu(main.menuItem(menu), v);
                closePopups();
                outcome.did = QStringLiteral("open the %1 menu and leave it")
                                  .arg(main.menuItem(menu)->objectName());
                break;
            }
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (messages.shown.size() != messagesExpected) {
            broken << QStringLiteral("a message shows only where one is due: %1 shown (%2)")
                          .arg(messages.shown.size())
                          .arg(messages.shown.join(QStringLiteral(" / ")));
        }
        broken << rules.always(viewerOpen());
        // The fakes' records would otherwise grow with a long run, as a leak does.
        files.requests.clear();
        files.saves.clear();
        printer.jobs.clear();
        printer.titles.clear();
        return outcome;
    }

private:
    QWidget* control(std::string_view name) const {
        return main.centralWidget()->findChild<QWidget*>(toQString(name));
    }

    // What the user can do now. The viewer is modal: while it is open the main window's menus are
    // out of reach (its pointer and keys still come, and must do nothing), and while it is
    // closed there is no viewer to use. A stone to point at needs a cast, and a Positions item a
    // spread of many runes; the step does what there is.
    Act possible(Act act, bool viewerIsOpen) const {
        switch (act) {
            case Act::PositionsItem:
                if (viewerIsOpen) {
                    return Act::ChooseViewerEntry;
                }
                return main.menuItem(RuneMain::Menu::mnuPositions)->isVisible() ? act
                                                                                : Act::ChooseSpread;
            case Act::HelpItem:
            case Act::ChooseSpread:
            case Act::OpenViewer:
            case Act::LoadGoodFile:
            case Act::LoadBadFile:
            case Act::LoadGivenUp:
            case Act::Save:
            case Act::Print:
            case Act::PrintToPdf:
            case Act::About:
            case Act::Info:
            case Act::MenuOpenedAndLeft:
                return viewerIsOpen ? Act::ChooseViewerEntry : act;
            case Act::ChooseViewerEntry:
                return viewerIsOpen ? act : possible(Act::PointAtStone, false);
            case Act::CloseViewer:
                return viewerIsOpen ? act : Act::OpenViewer;
            case Act::PointAtStone:
                if (!viewerIsOpen &&
                    std::ranges::none_of(kDesignPositions, [this](const DesignPosition& p) {
                        return !control(p.image)->isHidden();
                    })) {
                    return Act::Cast;
                }
                return act;
            default:
                return act;
        }
    }

    static PositionId positionOf(const QWidget* stone) {
        for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
            if (stone->objectName() == toQString(position.image)) {
                return designPosition(position.id).id;
            }
        }
        return PositionId::OdinsRune;
    }

    QWindow* activeWindow() {
        if (viewerOpen()) {
            return program.information().ifLoaded()->windowHandle();
        }
        return main.windowHandle();
    }

    // About and Info close at a click and leave the main window shown and as it was. A window
    // manager then gives it the keyboard back, as the offscreen platform does not by itself.
    QStringList afterWindowClosed(const QString& name, const QPointer<QWidget>& window,
                                  const BoardSnapshot& before) {
        QStringList broken;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (window) {
            broken << QStringLiteral("%1 closes at a click").arg(name);
        }
        if (!main.isVisible()) {
            broken << QStringLiteral("the main window shows again after %1").arg(name);
        }
        main.activateWindow();
        if (!QTest::qWaitForWindowActive(&main)) {
            qWarning("the main window did not become active again");
        }
        broken << rules.afterWindowClosed(before);
        return broken;
    }

    QStringList afterViewerClosed() {
        if (viewerOpen()) {
            return {QStringLiteral("Escape and the close box close the viewer")};
        }
        return rules.afterViewerClosed(viewerOpenedOver_);
    }

    // A point of `widget` that shows in the window, picked by `v`, in its own coordinates: none
    // where all of it lies outside the window or under other controls.
    std::optional<QPoint> pointIn(const QWidget* widget, quint32 v) const {
        const QRegion shown = widget->visibleRegion();
        for (int attempt = 0; attempt < 8 && !shown.isEmpty(); ++attempt, v = v * 2654435761u + 1) {
            const QRect part = *(shown.begin() + static_cast<std::ptrdiff_t>(
                                                     v % static_cast<quint32>(shown.rectCount())));
            const QPoint at =
                part.topLeft() +
                QPoint(static_cast<int>(v / 7 % static_cast<quint32>(part.width())),
                       static_cast<int>(v / 11 % static_cast<quint32>(part.height())));
            const QPoint inWindow = widget->mapTo(&main, at);
            QWidget* under = main.childAt(inWindow);
            if (main.rect().contains(inWindow) &&
                (widget == main.centralWidget() ? under != nullptr : under == widget)) {
                return at;
            }
        }
        return std::nullopt;
    }

    // The pointer moves there through the window, so the control on top there gets it; says
    // whether any of the control was in view.
    // A pointer that is there already makes no movement, so it comes from a pixel beside.
    bool pointAt(const QWidget* widget, quint32 v) {
        const std::optional<QPoint> at = pointIn(widget, v);
        if (!at) {
            return false;
        }
        const QPoint inWindow = widget->mapTo(&main, *at);
        if (inWindow == pointer_) {
            const QPoint beside = *at + QPoint(at->x() > 0 ? -1 : 1, 0);
            QTest::mouseMove(main.windowHandle(), widget->mapTo(&main, beside));
        }
        QTest::mouseMove(main.windowHandle(), inWindow);
        pointer_ = inWindow;
        return true;
    }

    QString writeFile(const QString& name, const QByteArray& bytes) const {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(bytes);
        }
        return path;
    }

    // Whether a menu is worked by the keys or the mouse: a bit of its own, apart from those that
    // pick the item.
    static bool byKeys(quint32 v) { return (v >> 20) & 1u; }

    // The menus from the bar down to `item`.
    static QList<QAction*> menuPath(QAction* item) {
        QList<QAction*> path{item};
        for (QObject* parent = item->parent(); auto* menu = qobject_cast<QMenu*>(parent);
             parent = menu->parent()) {
            path.prepend(menu->menuAction());
        }
        return path;
    }

    // Opens a menu of the bar, by the mouse on its title or by Alt and the arrow keys.
    void openMenu(QAction* top, quint32 v) {
        QMenuBar* bar = main.menuBar();
        if (!byKeys(v)) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        } else {
            QTest::keyPress(main.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(main.windowHandle(), Qt::Key_Alt, Qt::NoModifier);
            for (int i = 0; i < 8 && bar->activeAction() && bar->activeAction() != top; ++i) {
                QTest::keyClick(bar, Qt::Key_Right);
            }
            if (bar->activeAction() == top) {
                QTest::keyClick(bar, Qt::Key_Down);
            }
        }
        QApplication::processEvents();
    }

    // Chooses `item` as the user does, through the menu bar, by the mouse or by the keys, and says
    // whether it was chosen. The viewer, which is modal, keeps both from the main window; a window
    // too small to show the menu's title in its bar offers it only under the bar's extension.
    bool choose(QAction* item, quint32 v, Outcome& outcome, const QString& detail = {}) {
        const QList<QAction*> path = menuPath(item);
        QStringList names;
        for (QAction* step : path) {
            names << QString(step->text()).remove(QLatin1Char('&'));
        }
        const bool byKeyboard = byKeys(v);
        outcome.did = names.join(QStringLiteral(" > ")) + detail +
                      (byKeyboard ? QStringLiteral(" (keys)") : QStringLiteral(" (mouse)"));
        QMenuBar* bar = main.menuBar();
        if (viewerOpen()) {
            outcome.did += QStringLiteral(" (the viewer is open)");
            return false;
        }
        if (!bar->rect().contains(bar->actionGeometry(path.front()))) {
            outcome.did += QStringLiteral(" (not in the bar at this size)");
            return false;
        }
        if (!menusPopUp) {
            item->trigger();
            return true;
        }
        openMenu(path.front(), v);
        for (qsizetype level = 1; level < path.size(); ++level) {
            QMenu* menu = path.at(level - 1)->menu();
            QAction* next = path.at(level);
            if (!menu->isVisible()) {
                break;
            }
            if (byKeyboard) {
                for (int i = 0; i < 32 && menu->activeAction() != next; ++i) {
                    QTest::keyClick(menu, Qt::Key_Down);
                }
                QTest::keyClick(menu, next->menu() ? Qt::Key_Right : Qt::Key_Return);
            } else {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(next).center());
            }
            if (QMenu* submenu = next->menu()) {
                // A submenu opens when the menu's own timer says so.
                static_cast<void>(
                    QTest::qWaitFor([submenu] { return submenu->isVisible(); }, 1000));
            }
            QApplication::processEvents();
        }
        if (closePopups()) {
            outcome.broken << QStringLiteral("a menu item in view can be chosen: %1 was not")
                                  .arg(item->objectName());
            return false;
        }
        return true;
    }

    // Closes any menu still open; says whether one was.
    bool closePopups() {
        bool open = false;
        for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i) {
            open = true;
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QApplication::processEvents();
        }
        if (QMenuBar* bar = main.menuBar(); bar->activeAction()) {
            QTest::keyClick(bar, Qt::Key_Escape);
        }
        return open;
    }

    BoardSnapshot viewerOpenedOver_;
    QPoint pointer_{-1, -1};  // where the pointer was moved last, in the window
};

// A journey's first step to break a rule, and what it broke.
struct JourneyRun {
    int failedAt = -1;  // none
    QStringList broken;
    QStringList did;

    bool failed() const { return failedAt >= 0; }
    // The rule alone, without what was seen: the same fault seen at another step.
    QString firstRule() const {
        return broken.isEmpty() ? QString() : broken.front().section(':', 0, 0);
    }
};

inline JourneyRun runJourney(const Journey& journey) {
    JourneyWorld world;
    JourneyRun run;
    for (std::size_t i = 0; i < journey.size(); ++i) {
        JourneyWorld::Outcome outcome = world.perform(journey[i]);
        run.did << outcome.did;
        if (!outcome.broken.isEmpty()) {
            run.failedAt = static_cast<int>(i);
            run.broken = outcome.broken;
            break;
        }
    }
    return run;
}

// The shortest journey found that still breaks the same rule: the steps after the failure go,
// then every run of steps whose removal keeps the failure, halving the runs down to one step.
inline JourneyRun shortestFailing(Journey journey, const JourneyRun& failure) {
    JourneyRun shortest = failure;
    journey.resize(static_cast<std::size_t>(failure.failedAt) + 1);
    for (std::size_t chunk = journey.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0; start < journey.size();) {
            Journey shorter = journey;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(start),
                          shorter.begin() +
                              static_cast<std::ptrdiff_t>(std::min(start + chunk, journey.size())));
            const JourneyRun run = runJourney(shorter);
            if (run.failed() && run.firstRule() == failure.firstRule()) {
                shorter.resize(static_cast<std::size_t>(run.failedAt) + 1);
                journey = shorter;
                shortest = run;
            } else {
                start += chunk;
            }
        }
    }
    return shortest;
}

// What a failed journey reports: its seed, how to replay it, and the shortest journey.
inline QString journeyReport(quint64 seed, const JourneyRun& failure, const JourneyRun& shortest) {
    QString report = QStringLiteral(
                         "journey %1 broke a rule at step %2: %3\n"
                         "replay it with SKELMORA_JOURNEY_SEED=%1\n"
                         "the shortest journey that still breaks it, %4 steps:\n")
                         .arg(seed)
                         .arg(failure.failedAt + 1)
                         .arg(failure.broken.join(QStringLiteral("; ")))
                         .arg(shortest.did.size());
    for (qsizetype i = 0; i < shortest.did.size(); ++i) {
        report += QStringLiteral("  %1. %2\n").arg(i + 1).arg(shortest.did.at(i));
    }
    report += QStringLiteral("  then: %1").arg(shortest.broken.join(QStringLiteral("; ")));
    return report;
}

}  // namespace skelmora::testing
