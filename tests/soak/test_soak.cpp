// SPDX-License-Identifier: GPL-3.0-or-later
// A long journey through the program, the board's rules checked after every step, and the
// memory it holds measured at rest once the run has warmed up and again at its end.
#include <malloc.h>

#include <QFile>
#include <QtTest>

#include "tests/support/journeys.h"
#include "ui/toolkit/fonts.h"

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
    const MemoryAtRest measured{static_cast<qint64>((heap.uordblks + heap.hblkhd) / 1024),
                                statusKiB("RssAnon")};
    main.resize(size);
    main.setWindowState(state);
    QApplication::processEvents();
    return measured;
}

// The soak's one long journey, its menu items triggered; test_journeys replays its first N steps,
// through the menus, with SKELMORA_JOURNEY_SEED=20261221 SKELMORA_JOURNEY_STEPS=N.
constexpr quint64 kSoakSeed = 20261221;

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void randomUserEventsKeepEveryRule();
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

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
