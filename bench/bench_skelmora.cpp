// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's load and every interaction the user waits for, each with the repaint it
// causes, on Qt's offscreen platform. Dialogs and message boxes are doubles; files, pictures,
// fonts and painting are real.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <array>
#include <memory>

#include "core/built_in_text.h"
#include "core/random_source.h"
#include "io/spread_file.h"
#include "tests/support/events.h"
#include "tests/support/fakes.h"
#include "ui/main/rune_main.h"
#include "ui/print/print_spread.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/picture_box.h"
#include "ui/toolkit/sorted_combo_box.h"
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

// After an interaction: what Qt repaints on its own, the parts that changed; the whole window, as
// an exposure or a screenshot does; or nothing, to see the handler's own share.
enum class Repaint { Changed, Full, None };

void repaint(QWidget& window, Repaint mode) {
    switch (mode) {
        case Repaint::Changed:
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            break;
        case Repaint::Full:
            window.repaint();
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

// The main window as the program shows it: maximized, laid out and painted once.
struct ShownMain {
    ShownMain() {
        main->setWindowState(Qt::WindowMaximized);
        main->show();
        settle();
        main->repaint();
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
    settle();
    const std::array sizes{QSize(1600, 1000), QSize(1280, 800)};
    std::size_t next = 0;
    int layouts = 0;
    for (auto _ : state) {
        const qint32 before = shown.main->oldwidth();
        shown.main->resize(sizes.at(next));
        next = 1 - next;
        settle();
        repaint(*shown.main, mode);
        layouts += shown.main->oldwidth() != before ? 1 : 0;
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
    for (auto _ : state) {
        openViewer(*shown.main, viewer);
        settle();
        viewer.unload();
        settle();
        repaint(*shown.main, mode);
    }
    shown.failed(state);
}
BENCHMARK_CAPTURE(BM_ViewerOpenAndClose, changed, Repaint::Changed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ViewerOpenAndClose, full, Repaint::Full)->Unit(benchmark::kMicrosecond);

// Choosing entries of the open viewer with the arrow keys, as the list raises its selection for
// them: each shows the rune in imgRune1 and its reading panel, then the main window is painted.
void BM_ViewerChoice(benchmark::State& state, Repaint mode) {
    ShownMain shown;
    shown.choose(SpreadKind::RunicCross);
    shown.cast();
    WindowSlot<Information> viewer{[&shown] { return new Information(*shown.main); }};
    openViewer(*shown.main, viewer);
    settle();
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

CastSlots runicCrossSlots() {
    return {.r1 = 12, .r2 = 3, .r3 = 38, .r4 = 20, .r5 = 9, .r6 = 27};
}

// The spread file on its own: the bytes made and put on disk in one step, and read back whole.
void BM_SpreadFileWrite(benchmark::State& state) {
    const QString path = scratchFile(QStringLiteral("io.spd"));
    for (auto _ : state) {
        if (const std::optional<QString> failure = saveSpreadFile(
                path, writeSpreadFile(QStringLiteral("Runic Cross"), runicCrossSlots()))) {
            state.SkipWithError(failure->toUtf8().constData());
            break;
        }
    }
}
BENCHMARK(BM_SpreadFileWrite)->Unit(benchmark::kMicrosecond);

void BM_SpreadFileRead(benchmark::State& state) {
    const QString path = scratchFile(QStringLiteral("io.spd"));
    if (saveSpreadFile(path, writeSpreadFile(QStringLiteral("Runic Cross"), runicCrossSlots()))) {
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
    if (saveSpreadFile(path, writeSpreadFile(QStringLiteral("Runic Cross"), runicCrossSlots()))) {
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

// The bare window that start-up is compared with, made the same way: what Qt itself costs to
// repaint and resize a maximized window with a menu bar, against which the figures above read.
struct BareWindow {
    BareWindow() {
        window.setWindowTitle(QStringLiteral("Bare window"));
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        window.setCentralWidget(new QLabel(QStringLiteral("A bare Qt window"), &window));
        window.showMaximized();
        settle();
        window.repaint();
    }

    QMainWindow window;
};

void BM_BareWindowRepaint(benchmark::State& state) {
    BareWindow bare;
    for (auto _ : state) {
        bare.window.repaint();
    }
}
BENCHMARK(BM_BareWindowRepaint)->Unit(benchmark::kMicrosecond);

void BM_BareWindowResize(benchmark::State& state) {
    BareWindow bare;
    bare.window.setWindowState(Qt::WindowNoState);
    settle();
    const std::array sizes{QSize(1600, 1000), QSize(1280, 800)};
    std::size_t next = 0;
    for (auto _ : state) {
        bare.window.resize(sizes.at(next));
        next = 1 - next;
        settle();
    }
}
BENCHMARK(BM_BareWindowResize)->Unit(benchmark::kMicrosecond);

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

int main(int argc, char* argv[]) {
    if (!scratch().isValid() || !writeScreenConfig(scratchFile(QStringLiteral("screen.json")))) {
        qFatal("no scratch folder for the benchmarks");
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") +
                                   QFile::encodeName(scratchFile(QStringLiteral("screen.json"))));
    defaultMessageHandler = qInstallMessageHandler(dropSizeHintWarnings);
    QApplication application(argc, argv);
    QApplication::setApplicationName(toQString(kProgramName));
    installFontSubstitutions();
    if (QGuiApplication::primaryScreen()->geometry().size() != kScreen) {
        qFatal("the offscreen platform did not take the screen's size");
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::AddCustomContext("screen", QStringLiteral("%1 x %2 offscreen")
                                              .arg(kScreen.width())
                                              .arg(kScreen.height())
                                              .toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
