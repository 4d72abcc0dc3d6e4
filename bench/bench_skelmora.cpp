// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's load and every interaction the user waits for, each with the repaint it
// causes, on Qt's offscreen platform or on a real display (QT_QPA_PLATFORM=xcb, an X server with a
// window manager), where each is timed until what it painted has reached the display. Each
// interaction has a floor beside it: bare Qt widgets doing the same work on the same display.
// Dialogs and message boxes are doubles; files, pictures, fonts and painting are real.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <array>
#include <functional>
#include <memory>

#include "core/built_in_text.h"
#include "core/random_source.h"
#include "core/rune_catalogue.h"
#include "io/spread_file.h"
#include "tests/support/events.h"
#include "tests/support/fakes.h"
#include "ui/main/rune_main.h"
#include "ui/print/print_spread.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/controls/pictures.h"
#include "ui/toolkit/controls/sorted_combo_box.h"
#include "ui/viewer/information.h"

using namespace skelmora;
using namespace skelmora::testing;

namespace {

constexpr QSize kScreen(1920, 1080);

// The real random source, since the draw is part of what a cast costs; the rest are doubles
// that never block. Prints go to a PDF file, as a printer-less desktop would save them.
struct BenchServices {
    explicit BenchServices(const QString& pdfPath) : printer(pdfPath, systemPaper(paper)) {}

    FakeMessageBox messages;
    FakeFileDialogs files;
    LibpaperSetting paper;
    PdfFilePrinter printer;
    ClockRandomSource random;

    Services services() { return {messages, files, printer, random}; }
};

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

QString scratchFile(const QString& name) {
    return scratch().filePath(name);
}

// Whether the benchmarks run on a real display rather than Qt's offscreen platform.
bool onDisplay = false;

// Until everything painted so far has reached the display: there, a round trip to its server,
// which handles requests in their order. The offscreen platform paints into memory and has then
// already.
void reachDisplay(QWidget& window) {
    if (onDisplay) {
        window.screen()->grabWindow(window.winId(), 0, 0, 1, 1);
    }
}

// What the event loop does next after a handler: the events it posted, in their order of
// priority. A control shown marks itself for repainting in an event of its own, which comes
// before the window's low-priority request to repaint, so that the window is painted once with
// it. Sending that request alone would paint the window without the control and then again.
void deliverPostedEvents() {
    QCoreApplication::sendPostedEvents();
}

// After an interaction: what Qt repaints on its own, the parts that changed; the whole window, as
// an exposure or a screenshot does; or nothing, to see the handler's own share. Either repaint is
// timed until it has reached the display.
enum class Repaint { Changed, Full, None };

void repaint(QWidget& window, Repaint mode) {
    switch (mode) {
        case Repaint::Changed:
            deliverPostedEvents();
            reachDisplay(window);
            break;
        case Repaint::Full:
            window.repaint();
            reachDisplay(window);
            break;
        case Repaint::None:
            break;
    }
}

// Runs what a shown window has pending, deletions of closed windows included.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Handles events as they come, sleeping only while none does, until `done` holds; false if it
// did not within two seconds.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    // Wakes the wait where nothing else comes.
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (waited.elapsed() > 2000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// A window just shown, until the display shows it: exposed, at the size the window manager gave
// it (a maximized window's comes in a resize of its own, after the first exposure), painted.
void untilOnDisplay(QWidget& window) {
    waitFor([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); });
    if (onDisplay) {
        QSize size = window.size();
        QElapsedTimer unchanged;
        unchanged.start();
        waitFor([&] {
            if (window.size() != size) {
                size = window.size();
                unchanged.restart();
            }
            return unchanged.elapsed() > 150;
        });
    }
    settle();
    window.repaint();
    reachDisplay(window);
}

// A window shown by an interaction, timed until the display shows it exposed and painted.
bool untilExposed(QWidget& window) {
    const bool exposed =
        waitFor([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); });
    deliverPostedEvents();
    reachDisplay(window);
    return exposed;
}

// The main window asked for a new size, until the window manager has given it that size.
bool untilResized(QWidget& window, QSize size) {
    return waitFor([&window, size] { return window.size() == size; });
}

// Menu items are chosen here as with the mouse, whatever the benchmark before pressed: after a
// key, a help text or a description taking the focus shows a focus mark, whose look is read from
// the pixels under it.
void lastInputAClick(QWidget& window) {
    const QPointF at(1, 1);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, window.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&window, &click);
    }
}

// The main window as the program shows it: maximized, laid out and painted once.
struct ShownMain {
    ShownMain() {
        main->setWindowState(Qt::WindowMaximized);
        main->show();
        untilOnDisplay(*main);
        lastInputAClick(*main);
    }
    ~ShownMain() {
        main.reset();
        settle();
    }

    void choose(SpreadKind spread) { main->spreadItem(spread)->trigger(); }
    void cast() { main->castButton()->click(); }
    // Whatever the benchmark did, it must not have ended in a message to the user.
    bool failed(benchmark::State& state) {
        if (!fakes.messages.shown.isEmpty()) {
            state.SkipWithError(fakes.messages.shown.constFirst().toUtf8().constData());
            return true;
        }
        return false;
    }

    BenchServices fakes{scratchFile(QStringLiteral("report.pdf"))};
    FakeProgramWindows windows;
    std::unique_ptr<RuneMain> main = std::make_unique<RuneMain>(fakes.services(), windows);
};

constexpr std::array kRunicCross{
    PositionId::RunicCrossNow,       PositionId::RunicCrossPast,
    PositionId::RunicCrossFuture,    PositionId::RunicCrossFoundation,
    PositionId::RunicCrossChallenge, PositionId::RunicCrossOutcome,
};

// Every picture is decoded afresh, as at the program's start: QPixmap keeps decoded files in a
// cache that would otherwise make every load after the first a lookup.
void BM_MainWindowLoad(benchmark::State& state) {
    BenchServices fakes(scratchFile(QStringLiteral("report.pdf")));
    FakeProgramWindows windows;
    for (auto _ : state) {
        state.PauseTiming();
        QPixmapCache::clear();
        state.ResumeTiming();
        auto main = std::make_unique<RuneMain>(fakes.services(), windows);
        benchmark::DoNotOptimize(main.get());
        state.PauseTiming();
        main.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowLoad)->Unit(benchmark::kMillisecond);

// The load, then the first maximized show and paint: what the user waits for after the splash.
void BM_MainWindowLoadAndShow(benchmark::State& state) {
    BenchServices fakes(scratchFile(QStringLiteral("report.pdf")));
    FakeProgramWindows windows;
    for (auto _ : state) {
        state.PauseTiming();
        QPixmapCache::clear();
        state.ResumeTiming();
        auto main = std::make_unique<RuneMain>(fakes.services(), windows);
        main->setWindowState(Qt::WindowMaximized);
        main->show();
        settle();
        main->repaint();
        state.PauseTiming();
        main.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowLoadAndShow)->Unit(benchmark::kMillisecond);

// "Cast Runes" in the Runic Cross: the draw, the six stones laid out, the labels recoloured, and
// the window painted with the new board.
void BM_CastRunicCross(benchmark::State& state, Repaint mode) {
    ShownMain shown;
    shown.choose(SpreadKind::RunicCross);
    for (auto _ : state) {
        shown.cast();
        repaint(*shown.main, mode);
    }
    shown.failed(state);
}
BENCHMARK_CAPTURE(BM_CastRunicCross, changed, Repaint::Changed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CastRunicCross, full, Repaint::Full)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CastRunicCross, handler, Repaint::None)->Unit(benchmark::kMicrosecond);

// The pointer moving from stone to stone of a cast Runic Cross: each move shows that stone's
// reading and highlights its label, then the window is painted.
void BM_HoverReading(benchmark::State& state, Repaint mode) {
    ShownMain shown;
    shown.choose(SpreadKind::RunicCross);
    shown.cast();
    std::size_t next = 0;
    for (auto _ : state) {
        movePointerOver(shown.main->positionImage(kRunicCross.at(next)));
        next = (next + 1) % kRunicCross.size();
        repaint(*shown.main, mode);
    }
    shown.failed(state);
}
BENCHMARK_CAPTURE(BM_HoverReading, changed, Repaint::Changed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HoverReading, full, Repaint::Full)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HoverReading, handler, Repaint::None)->Unit(benchmark::kMicrosecond);

// The window between two desktop sizes, with the layout moved by DoSize and the window painted.
void BM_Resize(benchmark::State& state, Repaint mode) {
    ShownMain shown;
    shown.choose(SpreadKind::RunicCross);
    shown.cast();
    shown.main->setWindowState(Qt::WindowNoState);
    untilOnDisplay(*shown.main);
    const std::array sizes{QSize(1600, 1000), QSize(1280, 800)};
    std::size_t next = 0;
    int layouts = 0;
    for (auto _ : state) {
        const qint32 before = shown.main->oldwidth();
        shown.main->resize(sizes.at(next));
        const bool resized = untilResized(*shown.main, sizes.at(next));
        next = 1 - next;
        repaint(*shown.main, mode);
        layouts += resized && shown.main->oldwidth() != before ? 1 : 0;
    }
    if (layouts != state.iterations()) {
        state.SkipWithError("a resize did not reach DoSize");
    }
}
BENCHMARK_CAPTURE(BM_Resize, changed, Repaint::Changed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Resize, full, Repaint::Full)->Unit(benchmark::kMicrosecond);

// File > View the Runes and closing the viewer again: the viewer is loaded afresh each time and
// its closing puts the cast back on the board.
void BM_ViewerOpenAndClose(benchmark::State& state, Repaint mode) {
    ShownMain shown;
    shown.choose(SpreadKind::RunicCross);
    shown.cast();
    WindowSlot<Information> viewer{[&shown] { return new Information(*shown.main); }};
    int exposed = 0;
    for (auto _ : state) {
        openViewer(*shown.main, viewer);
        exposed += untilExposed(viewer.get()) ? 1 : 0;
        viewer.unload();
        repaint(*shown.main, mode);
        // The window manager's exposure of what the viewer covered.
        settle();
        repaint(*shown.main, mode);
    }
    if (!shown.failed(state) && exposed != state.iterations()) {
        state.SkipWithError("the viewer did not show");
    }
}
BENCHMARK_CAPTURE(BM_ViewerOpenAndClose, changed, Repaint::Changed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ViewerOpenAndClose, full, Repaint::Full)->Unit(benchmark::kMicrosecond);

// The two halves on their own: File > View the Runes until the viewer shows, and closing it
// until the main window shows the cast again.
void BM_Viewer(benchmark::State& state, bool opening) {
    ShownMain shown;
    shown.choose(SpreadKind::RunicCross);
    shown.cast();
    WindowSlot<Information> viewer{[&shown] { return new Information(*shown.main); }};
    int exposed = 0;
    for (auto _ : state) {
        if (!opening) {
            state.PauseTiming();
        }
        openViewer(*shown.main, viewer);
        exposed += untilExposed(viewer.get()) ? 1 : 0;
        if (opening) {
            state.PauseTiming();
        } else {
            state.ResumeTiming();
        }
        viewer.unload();
        repaint(*shown.main, Repaint::Changed);
        settle();
        repaint(*shown.main, Repaint::Changed);
        if (opening) {
            state.ResumeTiming();
        }
    }
    if (!shown.failed(state) && exposed != state.iterations()) {
        state.SkipWithError("the viewer did not show");
    }
}
BENCHMARK_CAPTURE(BM_Viewer, open, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Viewer, close, false)->Unit(benchmark::kMicrosecond);

// Choosing entries of the open viewer with the arrow keys, as the list raises its selection for
// them: each shows the rune in imgRune1 and its reading panel, then the main window is painted.
void BM_ViewerChoice(benchmark::State& state, Repaint mode) {
    ShownMain shown;
    shown.choose(SpreadKind::RunicCross);
    shown.cast();
    WindowSlot<Information> viewer{[&shown] { return new Information(*shown.main); }};
    openViewer(*shown.main, viewer);
    untilExposed(viewer.get());
    SortedComboBox* list = viewer.get().combo1();
    int key = Qt::Key_Down;
    for (auto _ : state) {
        if (list->currentIndex() == list->count() - 1) {
            key = Qt::Key_Up;
        } else if (list->currentIndex() == 0) {
            key = Qt::Key_Down;
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        repaint(*shown.main, mode);
    }
    if (shown.main->castSlots().r1 == 0 ||
        shown.main->positionImage(PositionId::OdinsRune)->isHidden()) {
        state.SkipWithError("choosing an entry showed no rune");
    }
    viewer.unload();
    settle();
}
BENCHMARK_CAPTURE(BM_ViewerChoice, changed, Repaint::Changed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ViewerChoice, full, Repaint::Full)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ViewerChoice, handler, Repaint::None)->Unit(benchmark::kMicrosecond);

// A Positions item of the Runic Cross after another: its description in the reading panel, its
// label highlighted, the focus in the text.
void BM_PositionsItem(benchmark::State& state, Repaint mode) {
    ShownMain shown;
    shown.choose(SpreadKind::RunicCross);
    shown.cast();
    std::size_t next = 0;
    for (auto _ : state) {
        shown.main->positionItem(kRunicCross.at(next))->trigger();
        next = (next + 1) % kRunicCross.size();
        repaint(*shown.main, mode);
    }
    shown.failed(state);
}
BENCHMARK_CAPTURE(BM_PositionsItem, changed, Repaint::Changed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PositionsItem, handler, Repaint::None)->Unit(benchmark::kMicrosecond);

// The help texts one after another from the Help menu, each over the board.
void BM_HelpItem(benchmark::State& state, Repaint mode) {
    ShownMain shown;
    shown.choose(SpreadKind::RunicCross);
    shown.cast();
    std::size_t next = 0;
    for (auto _ : state) {
        shown.main->helpItem(static_cast<RuneMain::HelpPanel>(next))->trigger();
        next = (next + 1) % rune_main_design::kHelpPanelCount;
        repaint(*shown.main, mode);
    }
    shown.failed(state);
}
BENCHMARK_CAPTURE(BM_HelpItem, changed, Repaint::Changed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HelpItem, handler, Repaint::None)->Unit(benchmark::kMicrosecond);

// The Spread menu between the Runic Cross and the Three Life Spread, from a cast board (cast
// untimed): the caption, the board cleared, the Positions menu changed.
void BM_SpreadChange(benchmark::State& state, Repaint mode) {
    ShownMain shown;
    const std::array spreads{SpreadKind::RunicCross, SpreadKind::ThreeLife};
    shown.choose(spreads.back());
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.cast();
        repaint(*shown.main, Repaint::Changed);
        state.ResumeTiming();
        shown.choose(spreads.at(next));
        next = 1 - next;
        repaint(*shown.main, mode);
    }
    shown.failed(state);
}
BENCHMARK_CAPTURE(BM_SpreadChange, changed, Repaint::Changed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SpreadChange, handler, Repaint::None)->Unit(benchmark::kMicrosecond);

CastSlots runicCrossSlots() {
    return {.r1 = 12, .r2 = 3, .r3 = 38, .r4 = 20, .r5 = 9, .r6 = 27};
}

// The spread file on its own: the bytes made and put on disk in one step, and read back whole.
void BM_SpreadFileWrite(benchmark::State& state) {
    const QString path = scratchFile(QStringLiteral("io.spd"));
    for (auto _ : state) {
        if (const std::optional<QString> failure =
                saveSpreadFile(path,
                               writeSpreadFile(QStringLiteral("Runic Cross"), runicCrossSlots()))
                    .failure) {
            state.SkipWithError(failure->toUtf8().constData());
            break;
        }
    }
}
BENCHMARK(BM_SpreadFileWrite)->Unit(benchmark::kMicrosecond);

void BM_SpreadFileRead(benchmark::State& state) {
    const QString path = scratchFile(QStringLiteral("io.spd"));
    if (saveSpreadFile(path, writeSpreadFile(QStringLiteral("Runic Cross"), runicCrossSlots()))
            .failure) {
        state.SkipWithError("the spread file could not be written");
        return;
    }
    for (auto _ : state) {
        const auto bytes = readSpreadFileBytes(path);
        const auto* read = std::get_if<QByteArray>(&bytes);
        if (!read || !std::holds_alternative<SpreadFileContent>(readSpreadFile(*read))) {
            state.SkipWithError("the spread file did not read back");
            break;
        }
    }
}
BENCHMARK(BM_SpreadFileRead)->Unit(benchmark::kMicrosecond);

// File > Save Spread with the name given in the dialog.
void BM_SaveSpread(benchmark::State& state) {
    ShownMain shown;
    shown.choose(SpreadKind::RunicCross);
    shown.cast();
    shown.fakes.files.nextName = scratchFile(QStringLiteral("window.spd"));
    for (auto _ : state) {
        shown.main->SaveSpread();
    }
    if (!shown.failed(state) && !QFileInfo::exists(shown.fakes.files.nextName)) {
        state.SkipWithError("nothing was saved");
    }
}
BENCHMARK(BM_SaveSpread)->Unit(benchmark::kMicrosecond);

// File > Load Spread: the file read and checked, its runes laid out, the window painted.
void BM_LoadSpread(benchmark::State& state, Repaint mode) {
    ShownMain shown;
    const QString path = scratchFile(QStringLiteral("window-load.spd"));
    if (saveSpreadFile(path, writeSpreadFile(QStringLiteral("Runic Cross"), runicCrossSlots()))
            .failure) {
        state.SkipWithError("the spread file could not be written");
        return;
    }
    shown.fakes.files.nextName = path;
    for (auto _ : state) {
        shown.main->LoadSpread();
        repaint(*shown.main, mode);
    }
    if (!shown.failed(state) && shown.main->castSlots() != runicCrossSlots()) {
        state.SkipWithError("the spread did not load");
    }
}
BENCHMARK_CAPTURE(BM_LoadSpread, changed, Repaint::Changed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadSpread, full, Repaint::Full)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadSpread, handler, Repaint::None)->Unit(benchmark::kMicrosecond);

// File > Print Spread of a Runic Cross: six pages, one per position, into a PDF file.
void BM_PrintRunicCross(benchmark::State& state) {
    ShownMain shown;
    shown.choose(SpreadKind::RunicCross);
    shown.cast();
    WindowSlot<PrnSpread> page{[] { return new PrnSpread; }};
    const QString pdf = scratchFile(QStringLiteral("report.pdf"));
    QFile::remove(pdf);
    for (auto _ : state) {
        printSpreadReport(*shown.main, page, shown.fakes.services(), shown.fakes.paper);
        settle();
    }
    if (!shown.failed(state) && QFileInfo(pdf).size() == 0) {
        state.SkipWithError("no PDF was written");
    }
}
BENCHMARK(BM_PrintRunicCross)->Unit(benchmark::kMillisecond);

// The floors: bare Qt widgets in a maximized window with a menu bar, doing what each interaction
// does, with what Qt gives for it and nothing of the program's, painted the same way. Against
// them the figures above read.
struct BareWindow {
    BareWindow() {
        window.setWindowTitle(QStringLiteral("Bare window"));
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        spreadMenu = window.menuBar()->addMenu(QStringLiteral("&Spread"))->menuAction();
        // The board stands on the sky, at its own size on black, and a reading on the clouds.
        auto* area = new QLabel;
        area->setPixmap(loadPicture(QStringLiteral(":/backgrounds/starry-night.jpg")));
        area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPalette black = area->palette();
        black.setColor(QPalette::Window, Qt::black);
        area->setPalette(black);
        area->setAutoFillBackground(true);
        window.setCentralWidget(area);
        clouds = new QLabel(area);
        clouds->setPixmap(loadPicture(QStringLiteral(":/backgrounds/clouds.jpg")));
        clouds->setGeometry(620, 20, 280, 380);
        title = new QLabel(area);
        title->setGeometry(647, 33, 229, 33);
        meaning = new QLabel(area);
        meaning->setGeometry(672, 75, 185, 25);
        text = new QLabel(area);
        text->setGeometry(631, 119, 257, 274);
        text->setWordWrap(true);
        smallPicture = new QLabel(area);
        smallPicture->setScaledContents(true);
        smallPicture->setGeometry(628, 26, 41, 57);
        largePicture = new QLabel(area);
        largePicture->setScaledContents(true);
        largePicture->setGeometry(420, 200, 120, 160);
        for (std::size_t i = 0; i < stones.size(); ++i) {
            const int left = 40 + static_cast<int>(i) * 90;
            stones.at(i) = new QLabel(area);
            stones.at(i)->setScaledContents(true);
            stones.at(i)->setGeometry(left, 500, 53, 73);
            names.at(i) = new QLabel(QStringLiteral("Position %1").arg(i + 1), area);
            names.at(i)->setGeometry(left, 580, 80, 18);
        }
        button = new QPushButton(QStringLiteral("Cast Runes"), area);
        button->setGeometry(8, 712, 68, 24);
        help = new QTextEdit(area);
        help->setReadOnly(true);
        help->setGeometry(628, 26, 266, 367);
        help->hide();
        window.showMaximized();
        untilOnDisplay(window);
    }

    void repaint(Repaint mode) { ::repaint(window, mode); }

    // One position label in its highlight colour and the one highlighted before in its own.
    void highlight(std::size_t name) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            QPalette palette = names.at(i)->palette();
            palette.setColor(QPalette::WindowText, i == name ? Qt::red : Qt::black);
            names.at(i)->setPalette(palette);
        }
    }

    QMainWindow window;
    QAction* spreadMenu = nullptr;
    QLabel* clouds = nullptr;
    QLabel* title = nullptr;
    QLabel* meaning = nullptr;
    QLabel* text = nullptr;
    QLabel* smallPicture = nullptr;
    QLabel* largePicture = nullptr;
    std::array<QLabel*, 6> stones{};
    std::array<QLabel*, 6> names{};
    QPushButton* button = nullptr;
    QTextEdit* help = nullptr;
};

// What a reading shows in the bare window: a rune's name, meaning, paragraph and small picture.
struct BareReading {
    explicit BareReading(RuneNumber number)
        : name(toQString(RuneCatalogue::byNumber(number)->name)),
          meaning(toQString(RuneCatalogue::byNumber(number)->meaning)),
          text(RuneCatalogue::loadInterpretation(number)),
          picture(loadPicture(RuneCatalogue::picturePath(number))) {}

    void showIn(BareWindow& bare) const {
        bare.title->setText(name);
        bare.meaning->setText(meaning);
        bare.text->setText(text);
        bare.smallPicture->setPixmap(picture);
    }

    QString name;
    QString meaning;
    QString text;
    QPixmap picture;
};

// Two of the program's readings in turn, each as a title, a meaning, a paragraph and a small
// picture, with the label of its position highlighted in place of the other's.
void BM_Floor_Reading(benchmark::State& state) {
    BareWindow bare;
    const std::array readings{BareReading(12), BareReading(38)};
    std::size_t next = 0;
    for (auto _ : state) {
        readings.at(next).showIn(bare);
        bare.highlight(next);
        next = 1 - next;
        bare.repaint(Repaint::Changed);
    }
}
BENCHMARK(BM_Floor_Reading)->Unit(benchmark::kMicrosecond);

// A reading chosen in a dialog's drop-down list with the arrow keys: the list shows the entry,
// the bare window the reading with the rune's large picture.
void BM_Floor_ViewerEntry(benchmark::State& state) {
    BareWindow bare;
    QDialog dialog(&bare.window);
    auto* list = new QComboBox(&dialog);
    list->setEditable(true);
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        list->addItem(toQString(rune.viewerEntry));
    }
    (new QVBoxLayout(&dialog))->addWidget(list);
    dialog.resize(225, 62);
    dialog.show();
    untilExposed(dialog);
    list->setFocus();
    const std::array readings{BareReading(12), BareReading(38)};
    std::size_t next = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, next ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        readings.at(next).showIn(bare);
        bare.largePicture->setPixmap(readings.at(next).picture);
        next = 1 - next;
        bare.repaint(Repaint::Changed);
    }
}
BENCHMARK(BM_Floor_ViewerEntry)->Unit(benchmark::kMicrosecond);

// A position's description and then another's, each as a title and a paragraph in a label that
// keeps the keyboard focus (which Qt makes selectable with the keys), the position's label
// highlighted.
void BM_Floor_Description(benchmark::State& state) {
    BareWindow bare;
    bare.text->setFocusPolicy(Qt::ClickFocus);
    bare.text->setFocus();
    const std::array descriptions{SpreadCatalogue::loadDescription(PositionId::RunicCrossNow),
                                  SpreadCatalogue::loadDescription(PositionId::RunicCrossPast)};
    const std::array names{toQString(SpreadCatalogue::position(PositionId::RunicCrossNow).name),
                           toQString(SpreadCatalogue::position(PositionId::RunicCrossPast).name)};
    std::size_t next = 0;
    for (auto _ : state) {
        bare.title->setText(names.at(next));
        bare.text->setText(descriptions.at(next));
        bare.highlight(next);
        next = 1 - next;
        bare.repaint(Repaint::Changed);
    }
    if (!bare.text->hasFocus()) {
        state.SkipWithError("the description did not keep the focus");
    }
}
BENCHMARK(BM_Floor_Description)->Unit(benchmark::kMicrosecond);

// Six stones of two casts in turn, the pictures decoded beforehand.
void BM_Floor_Cast(benchmark::State& state) {
    BareWindow bare;
    std::array<std::array<QPixmap, 6>, 2> casts;
    const std::array<std::array<RuneNumber, 6>, 2> numbers{
        {{12, 3, 38, 20, 9, 27}, {30, 1, 5, 40, 15, 22}}};
    for (std::size_t cast = 0; cast < casts.size(); ++cast) {
        for (std::size_t i = 0; i < 6; ++i) {
            casts.at(cast).at(i) = loadPicture(RuneCatalogue::picturePath(numbers.at(cast).at(i)));
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < 6; ++i) {
            bare.stones.at(i)->setPixmap(casts.at(next).at(i));
            bare.stones.at(i)->show();
        }
        next = 1 - next;
        bare.repaint(Repaint::Changed);
    }
}
BENCHMARK(BM_Floor_Cast)->Unit(benchmark::kMicrosecond);

// A spread loaded over a cast: the stones and their labels hidden, as the board is while the file
// is chosen, and shown again with the file's runes under its caption.
void BM_Floor_Load(benchmark::State& state) {
    BareWindow bare;
    std::array<QPixmap, 6> loaded;
    const std::array<RuneNumber, 6> numbers{12, 3, 38, 20, 9, 27};
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        loaded.at(i) = loadPicture(RuneCatalogue::picturePath(numbers.at(i)));
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < bare.stones.size(); ++i) {
            bare.stones.at(i)->hide();
            bare.names.at(i)->hide();
        }
        bare.window.setWindowTitle(QStringLiteral("Runic Cross"));
        for (std::size_t i = 0; i < bare.stones.size(); ++i) {
            bare.stones.at(i)->setPixmap(loaded.at(i));
            bare.stones.at(i)->show();
            bare.names.at(i)->show();
        }
        bare.repaint(Repaint::Changed);
    }
}
BENCHMARK(BM_Floor_Load)->Unit(benchmark::kMicrosecond);

// A read-only text of the program's help shown in place of another, both filled beforehand.
void BM_Floor_Help(benchmark::State& state) {
    BareWindow bare;
    bare.help->setPlainText(readBuiltInText(QStringLiteral(":/texts/help/rune-history.txt")));
    auto* other = new QTextEdit(bare.window.centralWidget());
    other->setReadOnly(true);
    other->setGeometry(bare.help->geometry());
    other->setPlainText(readBuiltInText(QStringLiteral(":/texts/help/using-runes.txt")));
    other->hide();
    std::array texts{bare.help, other};
    std::size_t next = 0;
    for (auto _ : state) {
        texts.at(1 - next)->hide();
        texts.at(next)->show();
        texts.at(next)->setFocus();
        next = 1 - next;
        bare.repaint(Repaint::Changed);
    }
}
BENCHMARK(BM_Floor_Help)->Unit(benchmark::kMicrosecond);

// A new caption and six stones and their labels hidden (shown again untimed).
void BM_Floor_SpreadChange(benchmark::State& state) {
    BareWindow bare;
    const QPixmap stone = loadPicture(RuneCatalogue::picturePath(12));
    for (QLabel* label : bare.stones) {
        label->setPixmap(stone);
    }
    bool cross = false;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < bare.stones.size(); ++i) {
            bare.stones.at(i)->show();
            bare.names.at(i)->show();
        }
        bare.repaint(Repaint::Changed);
        state.ResumeTiming();
        bare.window.setWindowTitle(cross ? QStringLiteral("Runic Cross")
                                         : QStringLiteral("Three Life Spread"));
        for (std::size_t i = 0; i < bare.stones.size(); ++i) {
            bare.stones.at(i)->hide();
            bare.names.at(i)->hide();
        }
        cross = !cross;
        bare.repaint(Repaint::Changed);
    }
}
BENCHMARK(BM_Floor_SpreadChange)->Unit(benchmark::kMicrosecond);

// A small dialog with an editable drop-down list of the 41 entries, made, shown and closed: both
// (`open`, `close`) or one of the two timed. As the viewer does with the board, opening it hides
// the stones and their labels and disables the button and a menu; closing it brings them back.
void BM_Floor_Dialog(benchmark::State& state, bool open, bool close) {
    BareWindow bare;
    const QPixmap stone = loadPicture(RuneCatalogue::picturePath(12));
    for (QLabel* label : bare.stones) {
        label->setPixmap(stone);
    }
    int exposed = 0;
    for (auto _ : state) {
        if (!open) {
            state.PauseTiming();
        }
        for (std::size_t i = 0; i < bare.stones.size(); ++i) {
            bare.stones.at(i)->hide();
            bare.names.at(i)->hide();
        }
        bare.button->setEnabled(false);
        bare.spreadMenu->setEnabled(false);
        auto* dialog = new QDialog(&bare.window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto* list = new QComboBox(dialog);
        list->setEditable(true);
        for (const RuneEntry& rune : RuneCatalogue::entries()) {
            list->addItem(toQString(rune.viewerEntry));
        }
        (new QVBoxLayout(dialog))->addWidget(list);
        dialog->resize(225, 62);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        exposed += untilExposed(*dialog) ? 1 : 0;
        if (open && !close) {
            state.PauseTiming();
        } else if (!open) {
            state.ResumeTiming();
        }
        dialog->close();
        bare.button->setEnabled(true);
        bare.spreadMenu->setEnabled(true);
        for (std::size_t i = 0; i < bare.stones.size(); ++i) {
            bare.stones.at(i)->show();
            bare.names.at(i)->show();
        }
        bare.repaint(Repaint::Changed);
        settle();
        bare.repaint(Repaint::Changed);
        if (open && !close) {
            state.ResumeTiming();
        }
    }
    if (exposed != state.iterations()) {
        state.SkipWithError("the dialog did not show");
    }
}
BENCHMARK_CAPTURE(BM_Floor_Dialog, ViewerOpenAndClose, true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Floor_Dialog, ViewerOpen, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Floor_Dialog, ViewerClose, false, true)->Unit(benchmark::kMicrosecond);

void BM_Floor_Resize(benchmark::State& state) {
    BareWindow bare;
    bare.window.setWindowState(Qt::WindowNoState);
    untilOnDisplay(bare.window);
    const std::array sizes{QSize(1600, 1000), QSize(1280, 800)};
    std::size_t next = 0;
    int resized = 0;
    for (auto _ : state) {
        bare.window.resize(sizes.at(next));
        resized += untilResized(bare.window, sizes.at(next)) ? 1 : 0;
        next = 1 - next;
        bare.repaint(Repaint::Changed);
    }
    if (resized != state.iterations()) {
        state.SkipWithError("a resize did not reach the window");
    }
}
BENCHMARK(BM_Floor_Resize)->Unit(benchmark::kMicrosecond);

void BM_Floor_Repaint(benchmark::State& state) {
    BareWindow bare;
    for (auto _ : state) {
        bare.repaint(Repaint::Full);
    }
}
BENCHMARK(BM_Floor_Repaint)->Unit(benchmark::kMicrosecond);

// A 1920 x 1080 screen at 96 dots per inch, so that the maximized window has a desktop's size
// rather than the offscreen platform's 800 x 600.
bool writeScreenConfig(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray config =
        QStringLiteral(R"({"screens": [{"name": "Bench", "x": 0, "y": 0, "width": %1, )"
                       R"("height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, )"
                       R"("dpr": 1}]})")
            .arg(kScreen.width())
            .arg(kScreen.height())
            .toUtf8();
    return file.write(config) == config.size();
}

QtMessageHandler defaultMessageHandler = nullptr;

// The offscreen platform warns once for every fixed-size window shown; every other message is
// passed on.
void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QLatin1String("propagateSizeHints"))) {
        defaultMessageHandler(type, context, text);
    }
}

}  // namespace

// On Qt's offscreen platform unless QT_QPA_PLATFORM names xcb: then on the X display named by
// DISPLAY, which must be 1920 x 1080 and have a window manager.
int main(int argc, char* argv[]) {
    if (!scratch().isValid() || !writeScreenConfig(scratchFile(QStringLiteral("screen.json")))) {
        qFatal("no scratch folder for the benchmarks");
    }
    onDisplay = qgetenv("QT_QPA_PLATFORM") == "xcb";
    if (!onDisplay) {
        qputenv("QT_QPA_PLATFORM",
                QByteArrayLiteral("offscreen:configfile=") +
                    QFile::encodeName(scratchFile(QStringLiteral("screen.json"))));
    }
    defaultMessageHandler = qInstallMessageHandler(dropSizeHintWarnings);
    QApplication application(argc, argv);
    QApplication::setApplicationName(toQString(kProgramName));
    installFontSubstitutions();
    if (QGuiApplication::primaryScreen()->geometry().size() != kScreen) {
        qFatal("the screen is not %d x %d", kScreen.width(), kScreen.height());
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::AddCustomContext("screen", QStringLiteral("%1 x %2 %3")
                                              .arg(kScreen.width())
                                              .arg(kScreen.height())
                                              .arg(QGuiApplication::platformName())
                                              .toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
