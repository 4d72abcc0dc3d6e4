#include <QtTest>
#include <cmath>
#include <set>

#include "core/built_in_text.h"
#include "core/cast_engine.h"
#include "core/rune_catalogue.h"
#include "core/spread_catalogue.h"
#include "tests/support/fakes.h"

using namespace skelmora;
using skelmora::testing::ScriptedRandomSource;

Q_DECLARE_METATYPE(std::optional<SpreadKind>)

namespace {

bool validCast(const CastSlots& slots) {
    for (int a = 1; a <= CastSlots::kCount; ++a) {
        if (!isRuneNumber(slots[a])) {
            return false;
        }
        for (int b = a + 1; b <= CastSlots::kCount; ++b) {
            if (std::abs(slots[a] - slots[b]) < 2) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

class TestCore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawCoversTheRange_data();
    void drawCoversTheRange();
    void castRedrawsUntilTwoApart();
    void castAllowsNumbersTwoApart();
    void realCastsAreValidAndReachEveryNumber();

    void runeLookups();
    void reversedAndSingleStates();
    void viewerListIsSortedAndMapsBack();

    void spreadByIdentifier_data();
    void spreadByIdentifier();
    void positionsOfEachSpread();
    void positionsMenuOrder();
};

void TestCore::drawCoversTheRange_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("rune");
    QTest::newRow("zero") << 0.0 << 1;
    QTest::newRow("largest below one") << std::nextafter(1.0, 0.0) << 41;
    QTest::newRow("just below 2/41") << std::nextafter(2.0 / 41.0, 0.0) << 2;
    QTest::newRow("middle") << 0.5 << 21;
}

void TestCore::drawCoversTheRange() {
    QFETCH(double, fraction);
    QFETCH(int, rune);
    QCOMPARE(CastEngine::draw(fraction), rune);
}

void TestCore::castRedrawsUntilTwoApart() {
    // 10 for slot 1; slot 2 rejects 10, 11 and 9 and takes 12; slot 3 takes 20 at once.
    auto source = ScriptedRandomSource::drawing({10, 10, 11, 9, 12, 20, 30, 35, 40});
    const CastSlots slots = CastEngine::castRunes(source);
    QCOMPARE(slots, (CastSlots{10, 12, 20, 30, 35, 40}));
    QCOMPARE(source.draws, 9);
    QCOMPARE(source.reseeds, 1);
}

void TestCore::castAllowsNumbersTwoApart() {
    auto source = ScriptedRandomSource::drawing({5, 7, 1, 3, 9, 11});
    QCOMPARE(CastEngine::castRunes(source), (CastSlots{5, 7, 1, 3, 9, 11}));
    QCOMPARE(source.draws, 6);
}

void TestCore::realCastsAreValidAndReachEveryNumber() {
    ClockRandomSource source;
    std::set<int> firstSlot;
    std::set<int> anySlot;
    for (int cast = 0; cast < 3000; ++cast) {
        const CastSlots slots = CastEngine::castRunes(source);
        QVERIFY2(validCast(slots), qPrintable(QStringLiteral("cast %1").arg(cast)));
        firstSlot.insert(slots.r1);
        for (int slot = 1; slot <= CastSlots::kCount; ++slot) {
            anySlot.insert(slots[slot]);
        }
    }
    QCOMPARE(firstSlot.size(), std::size_t{41});
    QCOMPARE(anySlot.size(), std::size_t{41});
}

void TestCore::runeLookups() {
    for (int nothing : {0, 42, -1, 32767, -32768}) {
        QVERIFY(!RuneCatalogue::byNumber(nothing));
    }
    const RuneEntry odin = *RuneCatalogue::byNumber(41);
    QCOMPARE(odin.name, "Odin");
    QCOMPARE(odin.meaning, "The Unknown");
    QCOMPARE(odin.interpretationLength, 582);
    QCOMPARE(odin.textName, "strOdin");

    const RuneEntry uruz = *RuneCatalogue::byNumber(1);
    const RuneEntry uruzReversed = *RuneCatalogue::byNumber(2);
    QCOMPARE(uruz.name, "Uruz");
    QCOMPARE(uruzReversed.name, "Uruz");
    QCOMPARE(uruzReversed.meaning, "Strength (Reversed)");
    QCOMPARE(uruzReversed.textName, "strUruzRev");

    // Neighbours, but two different runes.
    QCOMPARE(RuneCatalogue::byNumber(6)->name, "Ansuz");
    QCOMPARE(RuneCatalogue::byNumber(6)->state, RuneState::Reversed);
    QCOMPARE(RuneCatalogue::byNumber(7)->name, "Gebo");
}

void TestCore::reversedAndSingleStates() {
    std::set<std::string_view> single;
    for (const RuneEntry& rune : RuneCatalogue::entries()) {
        const bool reversed = rune.state == RuneState::Reversed;
        QCOMPARE(rune.meaning.ends_with(" (Reversed)"), reversed);
        QCOMPARE(rune.viewerEntry.ends_with(" (Reversed)"), reversed);
        QVERIFY(!rune.name.ends_with(")"));
        if (reversed) {
            // The upright state comes just before, with the same name.
            const RuneEntry upright = *RuneCatalogue::byNumber(rune.number - 1);
            QCOMPARE(upright.state, RuneState::Upright);
            QCOMPARE(upright.name, rune.name);
            QCOMPARE(std::string(upright.meaning) + " (Reversed)", std::string(rune.meaning));
        }
        if (rune.state == RuneState::Upright) {
            QCOMPARE(RuneCatalogue::byNumber(rune.number + 1)->state, RuneState::Reversed);
        }
        if (rune.state == RuneState::Single) {
            single.insert(rune.name);
        }
    }
    const std::set<std::string_view> expected{"Gebo",   "Eihwaz", "Inguz", "Jera", "Hagalaz",
                                              "Sowelu", "Isa",    "Dagaz", "Odin"};
    QCOMPARE(single, expected);
}

void TestCore::viewerListIsSortedAndMapsBack() {
    const auto& list = RuneCatalogue::sortedViewerEntries();
    QCOMPARE(list.size(), std::size_t{41});
    QCOMPARE(list.front(), "Algiz");
    QCOMPARE(list.back(), "Wunjo (Reversed)");
    QVERIFY(std::ranges::is_sorted(list));
    std::set<int> numbers;
    for (std::string_view entry : list) {
        const auto number = RuneCatalogue::byViewerEntry(toQString(entry));
        QVERIFY(number);
        QCOMPARE(RuneCatalogue::byNumber(*number)->viewerEntry, entry);
        numbers.insert(*number);
    }
    QCOMPARE(numbers.size(), std::size_t{41});
    QCOMPARE(RuneCatalogue::byViewerEntry(u"Odin"), std::optional<RuneNumber>(41));
    QCOMPARE(RuneCatalogue::byViewerEntry(u"Uruz (Reversed)"), std::optional<RuneNumber>(2));
    QCOMPARE(RuneCatalogue::byViewerEntry(u"Gebo"), std::optional<RuneNumber>(7));
    QVERIFY(!RuneCatalogue::byViewerEntry(u"Gebo (Reversed)"));
    QVERIFY(!RuneCatalogue::byViewerEntry(u"uruz"));
}

void TestCore::spreadByIdentifier_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<std::optional<SpreadKind>>("spread");
    const std::optional<SpreadKind> none;
    QTest::newRow("start-up caption") << "Skelmora" << std::optional(SpreadKind::OdinsRune);
    QTest::newRow("Odins Rune") << "Odins Rune" << std::optional(SpreadKind::OdinsRune);
    QTest::newRow("Three Rune Spread")
        << "Three Rune Spread" << std::optional(SpreadKind::ThreeRune);
    QTest::newRow("Runic Cross") << "Runic Cross" << std::optional(SpreadKind::RunicCross);
    QTest::newRow("Three Life Spread")
        << "Three Life Spread" << std::optional(SpreadKind::ThreeLife);
    QTest::newRow("menu text with two blanks") << "Three  Rune Spread" << none;
    QTest::newRow("lower case") << "runic cross" << none;
    QTest::newRow("trailing blank") << "Runic Cross " << none;
    QTest::newRow("start-up caption in capitals") << "SKELMORA" << none;
    QTest::newRow("empty") << "" << none;
}

void TestCore::spreadByIdentifier() {
    QFETCH(QString, caption);
    QFETCH(std::optional<SpreadKind>, spread);
    QCOMPARE(SpreadCatalogue::byIdentifier(caption), spread);
}

void TestCore::positionsOfEachSpread() {
    const std::array<int, 4> counts{1, 3, 6, 5};
    std::set<std::string_view> images;
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        const auto positions = SpreadCatalogue::positions(spread.kind);
        QCOMPARE(static_cast<int>(positions.size()), counts[static_cast<int>(spread.kind)]);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            QCOMPARE(positions[i].spread, spread.kind);
            QCOMPARE(positions[i].slot, static_cast<int>(i) + 1);
            QCOMPARE(positions[i].hasLabel(), spread.kind != SpreadKind::OdinsRune);
            images.insert(positions[i].image);
        }
    }
    QCOMPARE(images.size(), std::size_t{15});
    QCOMPARE(SpreadCatalogue::spread(SpreadKind::ThreeRune).menuCaption, "Three  Rune Spread");
    QCOMPARE(SpreadCatalogue::spread(SpreadKind::ThreeRune).identifier, "Three Rune Spread");
    const SpreadPosition& futureLife =
        SpreadCatalogue::position(PositionId::ThreeLifeFutureInThisLife);
    QCOMPARE(futureLife.name, "Future in This Life");
    QCOMPARE(futureLife.menuCaption, "Future in this Life");
}

void TestCore::positionsMenuOrder() {
    QStringList items;
    for (PositionId id : SpreadCatalogue::positionsMenuOrder()) {
        const std::string_view item = SpreadCatalogue::position(id).menuItem;
        items << toQString(item);
    }
    // The Three Rune Spread is read right to left: slots 3, 2, 1.
    const QStringList expected{"mnuOverview", "mnuThrRuneChal", "mnuAction",     "mnuNow",
                               "mnuPast",     "mnuFuture",      "mnuFoundation", "mnuChallenge",
                               "mnuOutcome",  "mnuBirthChild",  "mnuPresent",    "mnuFutLf",
                               "mnuPastInc",  "mnuFutInc"};
    QCOMPARE(items, expected);
}

QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
