// SPDX-License-Identifier: GPL-3.0-or-later
// A long run of random user events through the entry points a person reaches, checking after
// each one what must always hold.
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

long peakRssKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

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
    long peakAtTenThousand = -1;
    for (int event = 1; event <= events; ++event) {
        const QString what = soak.act();
        if (QTest::currentTestFailed()) {
            QFAIL(qPrintable(QStringLiteral("event %1 (%2)").arg(event).arg(what)));
        }
        soak.checkInvariants();
        if (QTest::currentTestFailed()) {
            QFAIL(qPrintable(QStringLiteral("after event %1 (%2)").arg(event).arg(what)));
        }
        if (event == 10000) {
            peakAtTenThousand = peakRssKiB();
        }
    }
    QVERIFY(soak.messages.shown.isEmpty());
    if (kMeasuresMemory && events >= 100000) {
        const long peakAtEnd = peakRssKiB();
        qInfo("peak RSS: %ld KiB at event 10,000, %ld KiB at event %d", peakAtTenThousand,
              peakAtEnd, events);
        QVERIFY2(peakAtEnd - peakAtTenThousand < 2048, "memory grows as the program runs");
    }
    soak.program.runeMain().unload();
}

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
