// SPDX-License-Identifier: GPL-3.0-or-later
// A long journey through the program, the board's rules checked after every step, and the
// memory it holds measured at rest once the run has warmed up and again at its end.
#include <malloc.h>

#include <QFile>
#include <QFileDialog>
#include <QtTest>
#include <array>
#include <vector>

#include "tests/support/journeys.h"
#include "ui/toolkit/controls/fonts.h"

using namespace skelmora;
using namespace skelmora::testing;

namespace {

// A figure of /proc/self/status in KiB, such as "RssAnon"; -1 when there is none.
long statusKiB(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':')) {
            return line.mid(key.size() + 1).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

// What the program holds once it has nothing left to do: the bytes its heap has given out and
// not got back, and the memory of its own (not mapped from files) the process keeps once the heap
// has returned its free pages.
struct MemoryAtRest {
    qint64 heapKiB = 0;
    long anonymousKiB = 0;
};

int eventCount() {
    const QByteArray configured = qgetenv("SKELMORA_SOAK_EVENTS");
    return configured.isEmpty() ? 40000 : configured.toInt();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresMemory = false;  // the sanitizer's quarantine grows by design
#else
constexpr bool kMeasuresMemory = true;
#endif

// The same state for every measurement, whatever came before it and however busy the machine
// was: the window at its design size with no event, paint or deletion still to come. The window
// goes back to its size and state after, so that the journey goes on as a replay of it does.
MemoryAtRest measureAtRest(RuneMain& main) {
    const Qt::WindowStates state = main.windowState();
    const QSize size = main.size();
    main.showNormal();
    main.resize(kMainDesignPixelWidth, kMainDesignPixelHeight);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    const struct mallinfo2 heap = ::mallinfo2();
    // How much free memory the heap keeps depends on the order of frees, which the thread that
    // paints changes from run to run; what cannot be given back stays.
    ::malloc_trim(0);
    // Less the rune pictures held at that moment: as many as the stones shown in different
    // places lately, up to sixteen, each let go once another shows in its place.
    const auto stonesKiB =
        static_cast<qint64>(main.runePicturesHeld()) * runeImage(kFirstRune).sizeInBytes() / 1024;
    const MemoryAtRest measured{
        static_cast<qint64>((heap.uordblks + heap.hblkhd) / 1024) - stonesKiB,
        statusKiB("RssAnon") - static_cast<long>(stonesKiB)};
    main.resize(size);
    main.setWindowState(state);
    QApplication::processEvents();
    return measured;
}

// The soak's one long journey, its menu items triggered; test_journeys replays its first N steps,
// through the menus, with SKELMORA_JOURNEY_SEED=20261221 SKELMORA_JOURNEY_STEPS=N.
constexpr quint64 kSoakSeed = 20261221;

// One opening of a window or a dialog and its closing, as the user makes them, in the journeys'
// acts. Each step of the n-th opening carries a value of its own, so that each opening picks
// another entry, text or file.
struct WindowOpening {
    const char* name;
    std::vector<Act> acts;
};

const std::array<WindowOpening, 11> kWindowOpenings{{
    {"the viewer, entries chosen",
     {Act::OpenViewer, Act::ChooseViewerEntry, Act::ChooseViewerEntry, Act::CloseViewer}},
    {"About", {Act::About}},
    {"Info", {Act::Info}},
    {"Load of a good file", {Act::LoadGoodFile}},
    {"Load of a file refused", {Act::LoadBadFile}},
    {"Load given up", {Act::LoadGivenUp}},
    {"Save", {Act::Cast, Act::Save}},
    {"Print on the printer", {Act::Cast, Act::Print}},
    {"Print to PDF", {Act::Cast, Act::PrintToPdf}},
    {"a help text", {Act::HelpItem, Act::Escape}},
    {"a Positions description", {Act::PositionsItem, Act::Escape}},
}};

// Each window is opened this often before its memory is measured (by then the viewer has shown
// every entry's reading, and the memory it takes for them stops growing), and this often between
// the two measurements.
constexpr int kWarmUpOpenings = 50;
constexpr int kMeasuredOpenings = 150;

// Gives up Qt's own file dialog once its list shows, as the user does with Escape.
class GivingUpFileDialogs : public QObject {
public:
    GivingUpFileDialogs() {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->windowHandle()->isExposed()) {
                dialog->repaint();
                ++givenUp;
                dialog->reject();
            }
        });
        poll_.start(5);
    }

    int givenUp = 0;

private:
    QTimer poll_;
};

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void randomUserEventsKeepEveryRule();
    void everyWindowKeepsNothingPerOpening_data();
    void everyWindowKeepsNothingPerOpening();
    void loadGivenUpInQtsOwnDialog();
};

void TestSoak::randomUserEventsKeepEveryRule() {
    JourneyWorld world;
    world.menusPopUp = false;
    StepSource steps(kSoakSeed);
    const int events = eventCount();
    const bool measures = kMeasuresMemory && events >= 40000;
    MemoryAtRest warm;
    for (int event = 1; event <= events; ++event) {
        const JourneyWorld::Outcome outcome = world.perform(steps.next());
        if (!outcome.broken.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3; replay it with "
                                            "SKELMORA_JOURNEY_SEED=%4 SKELMORA_JOURNEY_STEPS=%1 "
                                            "build/test/tests/test_journeys")
                                 .arg(event)
                                 .arg(outcome.did, outcome.broken.join(QStringLiteral("; ")))
                                 .arg(kSoakSeed)));
        }
        // By step 10,000 every window has been loaded many times over and every cache holds
        // what it will hold.
        if (measures && event == 10000) {
            warm = measureAtRest(world.main);
        }
    }
    if (measures) {
        const MemoryAtRest end = measureAtRest(world.main);
        qInfo(
            "at rest: heap %lld KiB, own memory %ld KiB at step 10,000; %lld and %ld KiB at "
            "step %d",
            warm.heapKiB, warm.anonymousKiB, end.heapKiB, end.anonymousKiB, events);
        // Over a sound run the heap moves by some 10 KiB and the process's own memory by some
        // 100 KiB, on two busy cores as on an idle machine. The heap's margin is 9 bytes a step
        // over the 30,000 after the warm-up: a window kept at each opening or a few bytes at each
        // text shown pass it by megabytes. Pages a scattered heap can no longer give back count
        // in the second figure.
        QVERIFY2(end.heapKiB - warm.heapKiB < 256, "the heap grows as the program runs");
        QVERIFY2(end.anonymousKiB - warm.anonymousKiB < 1024, "memory grows as the program runs");
    }
}

void TestSoak::everyWindowKeepsNothingPerOpening_data() {
    QTest::addColumn<std::size_t>("window");
    for (std::size_t i = 0; i < kWindowOpenings.size(); ++i) {
        QTest::newRow(kWindowOpenings.at(i).name) << i;
    }
}

// The board's rules hold at every step here as in the journeys.
void TestSoak::everyWindowKeepsNothingPerOpening() {
    if (!kMeasuresMemory) {
        QSKIP("the sanitizer's quarantine grows by design");
    }
    QFETCH(std::size_t, window);
    const WindowOpening& opening = kWindowOpenings.at(window);
    JourneyWorld world;
    world.menusPopUp = false;
    quint32 n = 0;
    const auto perform = [&](const Step& step) {
        const JourneyWorld::Outcome outcome = world.perform(step);
        if (!outcome.broken.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("opening %1 (%2): %3")
                                 .arg(n)
                                 .arg(outcome.did, outcome.broken.join(QStringLiteral("; ")))));
        }
    };
    // A Runic Cross, so that Positions has items and a print has pages.
    perform({Act::ChooseSpread, 2});
    perform({Act::Cast, 7});
    const auto open = [&](int count) {
        for (int i = 0; i < count && !QTest::currentTestFailed(); ++i, ++n) {
            for (std::size_t act = 0; act < opening.acts.size(); ++act) {
                perform({opening.acts[act], static_cast<quint32>(n * opening.acts.size() + act)});
            }
        }
    };
    open(kWarmUpOpenings);
    const MemoryAtRest warm = measureAtRest(world.main);
    open(kMeasuredOpenings);
    const MemoryAtRest end = measureAtRest(world.main);
    if (QTest::currentTestFailed()) {
        return;
    }
    const qint64 heapPerOpening = (end.heapKiB - warm.heapKiB) * 1024 / kMeasuredOpenings;
    const long anonymousPerOpening =
        (end.anonymousKiB - warm.anonymousKiB) * 1024 / kMeasuredOpenings;
    qInfo("%s: %lld bytes of heap and %ld of own memory per opening", opening.name, heapPerOpening,
          anonymousPerOpening);
    // The leaks mended so far kept 20 to 40 KiB an opening. A sound window keeps nothing: the
    // margins take the heap's own movement over the openings measured.
    QVERIFY2(heapPerOpening < 512, "the heap grows with every opening");
    QVERIFY2(anonymousPerOpening < 2048, "memory grows with every opening");
}

// Once through Qt's own dialog, which the fakes stand for everywhere else: given up, it leaves
// the cast as it was and clears the board.
void TestSoak::loadGivenUpInQtsOwnDialog() {
    QtFileDialogs dialogs;
    JourneyWorld world(&dialogs);
    world.menusPopUp = false;
    const GivingUpFileDialogs user;
    for (const Step& step :
         {Step{Act::ChooseSpread, 2}, Step{Act::Cast, 7}, Step{Act::LoadGivenUp, 0}}) {
        const JourneyWorld::Outcome outcome = world.perform(step);
        QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken.join(QStringLiteral("; "))));
    }
    QCOMPARE(user.givenUp, 1);
    QVERIFY(world.files.requests.empty());
}

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
