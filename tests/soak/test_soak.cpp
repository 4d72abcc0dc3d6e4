// SPDX-License-Identifier: GPL-3.0-or-later
// A long run of random user events through the entry points a person reaches, checking after
// each one what must always hold.
#include <malloc.h>

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <random>

#include "app/program.h"
#include "core/built_in_text.h"
#include "tests/support/events.h"
#include "tests/support/fakes.h"
#include "tests/support/main_window_design.h"
#include "ui/toolkit/caption_label.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/sorted_combo_box.h"
#include "ui/toolkit/text_box.h"
#include "ui/toolkit/twips.h"

using namespace skelmora;
using namespace skelmora::testing;
using Menu = RuneMain::Menu;
namespace design = rune_main_design;

namespace {

// Draws from a fixed seed, so every run makes the same casts.
class SeededRandomSource final : public RandomSource {
public:
    void reseed() override {}
    double nextFraction() override { return std::uniform_real_distribution<double>(0, 1)(engine_); }

private:
    std::mt19937_64 engine_{20261220};
};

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
    return configured.isEmpty() ? 100000 : configured.toInt();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresMemory = false;  // the sanitizer's quarantine grows by design
#else
constexpr bool kMeasuresMemory = true;
#endif

struct Soak {
    FakeMessageBox messages;
    FakeFileDialogs files;
    FakePagePrinter printer;
    SeededRandomSource random;
    Program program{{messages, files, printer, random}};
    RuneMain& main = program.runeMain().get();
    std::mt19937 pick{7};
    QTemporaryDir folder;
    qint32 loadWidth = main.oldwidth();
    qint32 loadHeight = main.oldheight();

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(pick); }

    QWidget* anyControl() {
        const auto& rows = design::kControls;
        return main.centralWidget()->findChild<QWidget*>(toQString(
            rows[static_cast<std::size_t>(below(static_cast<int>(rows.size())))].look.name));
    }

    // One user event; returns what it was, for the failure message.
    QString act() {
        switch (below(12)) {
            case 0:
            case 1:
                main.castButton()->click();
                checkCast();
                return QStringLiteral("cast");
            case 2: {
                const auto& spread = design::kSpreads[static_cast<std::size_t>(below(4))];
                main.menuItem(spread.item)->trigger();
                return QStringLiteral("spread");
            }
            case 3:
            case 4:
            case 5:
                movePointerOver(anyControl());
                return QStringLiteral("pointer");
            case 6: {
                const auto& position = design::kPositions[static_cast<std::size_t>(1 + below(14))];
                main.menuItem(*position.item)->trigger();
                return QStringLiteral("positions item");
            }
            case 7: {
                const auto& panel = design::kHelpPanels[static_cast<std::size_t>(below(6))];
                main.menuItem(panel.item)->trigger();
                return QStringLiteral("help item");
            }
            case 8:
                useTheViewer();
                return QStringLiteral("viewer");
            case 9:
                resize();
                return QStringLiteral("resize");
            case 10:
                main.showMinimized();
                QApplication::processEvents();
                main.showNormal();
                QApplication::processEvents();
                return QStringLiteral("minimize and restore");
            default:
                saveAndLoad();
                return QStringLiteral("save and load");
        }
    }

    void checkCast() {
        const CastSlots& slots = main.castSlots();
        for (int a = 1; a <= CastSlots::kCount; ++a) {
            QVERIFY(isRuneNumber(slots[a]));
            for (int b = a + 1; b <= CastSlots::kCount; ++b) {
                QVERIFY(std::abs(slots[a] - slots[b]) >= 2);
            }
        }
    }

    void useTheViewer() {
        main.menuItem(Menu::mnuView)->trigger();
        Information* viewer = program.information().ifLoaded();
        QVERIFY(viewer);
        for (int step = below(4); step > 0; --step) {
            viewer->combo1()->setCurrentIndex(below(viewer->combo1()->count()));
            Q_EMIT viewer->combo1()->activated(viewer->combo1()->currentIndex());
        }
        program.information().unload();
        QVERIFY(main.castButton()->isEnabled());
    }

    void resize() {
        // Tiny, ordinary and huge, in whole pixels.
        static constexpr std::array<QSize, 6> kSizes{
            {{1, 1}, {160, 31}, {620, 423}, {1280, 800}, {1921, 1081}, {3000, 2100}}};
        QSize size = kSizes[static_cast<std::size_t>(below(6))];
        size += QSize(below(9), below(9));
        main.resize(size);
        QApplication::processEvents();
    }

    void saveAndLoad() {
        if (!main.CurrentSpread() || main.castSlots().r1 == 0) {
            return;
        }
        const QString caption = main.windowTitle();
        const CastSlots saved = main.castSlots();
        files.nextName = folder.filePath(QStringLiteral("soak.spd"));
        main.menuItem(Menu::mnuSave)->trigger();
        main.menuItem(design::kSpreads[static_cast<std::size_t>(below(4))].item)->trigger();
        main.menuItem(Menu::mnuLoad)->trigger();
        QCOMPARE(main.windowTitle(), caption);
        QCOMPARE(main.castSlots(), saved);
        // The fake's record of the dialogs would otherwise grow with the run, as a leak does.
        QCOMPARE(files.requests.size(), std::size_t{2});
        files.requests.clear();
        files.saves.clear();
    }

    // The same state for every measurement, whatever came before it and however busy the machine
    // was: the window at its design size with no event, paint or deletion still to come.
    MemoryAtRest measureAtRest() {
        main.showNormal();
        main.resize(kMainDesignPixelWidth, kMainDesignPixelHeight);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        const struct mallinfo2 heap = ::mallinfo2();
        // How much free memory the heap keeps depends on the order of frees, which the thread
        // that paints changes from run to run; what cannot be given back stays.
        ::malloc_trim(0);
        return {static_cast<qint64>((heap.uordblks + heap.hblkhd) / 1024), statusKiB("RssAnon")};
    }

    void checkInvariants() {
        int highlighted = 0;
        for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
            if (CaptionLabel* label = main.positionLabel(position.id)) {
                highlighted += label->textColour() == designSpread(position.spread).base ? 0 : 1;
            }
        }
        QVERIFY(highlighted <= 1);
        int helpShown = 0;
        for (const auto& panel : design::kHelpPanels) {
            helpShown += main.helpBox(panel.id)->isHidden() ? 0 : 1;
        }
        QVERIFY(helpShown <= 1);
        // Every control at its design place plus the shift the window's size has built up.
        const double dx = (main.oldwidth() - loadWidth) / 2.0;
        const double dy = (main.oldheight() - loadHeight) / 2.0;
        QCOMPARE(main.oldwidth(), pixelsToTwips(main.width()));
        for (const DesignPlace& control : kMainDesignPlaces) {
            const TwipRect& at = control.place;
            const TwipPlace expected{at.left + (control.moves == Moves::Both ? dx : 0), at.top + dy,
                                     at.width, at.height};
            QCOMPARE(main.placer().placeOf(
                         main.centralWidget()->findChild<QWidget*>(toQString(control.name))),
                     expected);
        }
    }
};

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void randomUserEventsKeepEveryRule();
};

void TestSoak::randomUserEventsKeepEveryRule() {
    Soak soak;
    soak.main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&soak.main));
    const int events = eventCount();
    const bool measures = kMeasuresMemory && events >= 100000;
    MemoryAtRest warm;
    for (int event = 1; event <= events; ++event) {
        const QString what = soak.act();
        if (QTest::currentTestFailed()) {
            QFAIL(qPrintable(QStringLiteral("event %1 (%2)").arg(event).arg(what)));
        }
        soak.checkInvariants();
        if (QTest::currentTestFailed()) {
            QFAIL(qPrintable(QStringLiteral("after event %1 (%2)").arg(event).arg(what)));
        }
        // By event 10,000 every window has been loaded many times over and every cache holds
        // what it will hold.
        if (measures && event == 10000) {
            warm = soak.measureAtRest();
        }
    }
    QVERIFY(soak.messages.shown.isEmpty());
    if (measures) {
        const MemoryAtRest end = soak.measureAtRest();
        qInfo(
            "at rest: heap %lld KiB, own memory %ld KiB at event 10,000; %lld and %ld KiB at "
            "event %d",
            warm.heapKiB, warm.anonymousKiB, end.heapKiB, end.anonymousKiB, events);
        // Over a sound run the heap moves by some 10 KiB and the process's own memory by some
        // 100 KiB, on two busy cores as on an idle machine. The heap's margin is 3 bytes an event
        // over the 90,000 after the warm-up: a window kept at each opening or a few bytes at each
        // text shown pass it by megabytes. Pages a scattered heap can no longer give back count
        // in the second figure.
        QVERIFY2(end.heapKiB - warm.heapKiB < 256, "the heap grows as the program runs");
        QVERIFY2(end.anonymousKiB - warm.anonymousKiB < 1024, "memory grows as the program runs");
    }
    soak.program.runeMain().unload();
}

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
