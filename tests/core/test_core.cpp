// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <cmath>
#include <set>

#include "core/built_in_text.h"
#include "core/cast_engine.h"
#include "core/rune_catalogue.h"
#include "core/spread_catalogue.h"
#include "tests/support/main_window_design.h"
#include "tests/support/runes.h"
#include "tests/support/scripted_random_source.h"

using namespace skelmora;
using namespace skelmora::testing;

// Holds the casting, rune and spread catalogues against a second copy of the same data kept on the
// test side. QtTest runs the slots in declaration order, a slot with a matching _data function
// once for each row, whose columns arrive through QFETCH. Casting is tried first on scripted
// numbers, where the count of draws shows which were refused, then on a real source over thousands
// of casts. The tables are compared from both sides, so an entry that one side lacks fails as
// well. No slot leaves state for another.
Q_DECLARE_METATYPE(std::optional<SpreadKind>)

namespace {

// Restates the rule for a cast without calling CastEngine, so that a mistake there cannot hide
// itself. Slots count from 1; 10 and 12 may stand in one cast, 10 and 11 may not.
bool validCast(const CastSlots& slots) {
    for (int a = 1; a <= CastSlots::kCount; ++a) {
        if (!isRuneNumber(slots[a])) {
            return false;
        }
        // Starting after `a` meets each pair once and keeps a slot from being compared with
        // itself, whose distance of 0 would fail every cast.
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

    void catalogueRows_data();
    void catalogueRows();
    void numbersOutsideTheCatalogue();

    void spreadByIdentifier_data();
    void spreadByIdentifier();
    void positionsOfEachSpread();
    void spreadsAreReadInPositionsMenuOrder();
};

void TestCore::drawCoversTheRange_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("rune");
    QTest::newRow("zero") << 0.0 << 1;
    QTest::newRow("largest below one") << std::nextafter(1.0, 0.0) << 41;
    // The expected numbers cut the range from 0 to 1 into 41 equal parts, numbered from 1. Just
    // below 2/41 is still part 2, and 0.5 * 41 = 20.5 falls in part 21.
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
    // Six numbers kept and three refused make nine draws, so the script is used up exactly.
    QCOMPARE(source.draws, 9);
    // One reseed serves the whole cast, not one for each slot or redraw.
    QCOMPARE(source.reseeds, 1);
}

void TestCore::castAllowsNumbersTwoApart() {
    // Neighbours such as 5 and 7 or 1 and 3 differ by exactly 2, the smallest distance allowed. A
    // stricter comparison would refuse the 7 at once.
    auto source = ScriptedRandomSource::drawing({5, 7, 1, 3, 9, 11});
    QCOMPARE(CastEngine::castRunes(source), (CastSlots{5, 7, 1, 3, 9, 11}));
    QCOMPARE(source.draws, 6);
}

void TestCore::realCastsAreValidAndReachEveryNumber() {
    ClockRandomSource source;
    std::set<int> firstSlot;
    std::set<int> anySlot;
    // With equal chances each number comes first about 3000 / 41 = 73 times, so a number that
    // never shows up points to the draw and not to bad luck.
    for (int cast = 0; cast < 3000; ++cast) {
        const CastSlots slots = CastEngine::castRunes(source);
        QVERIFY2(validCast(slots), qPrintable(QStringLiteral("cast %1").arg(cast)));
        firstSlot.insert(slots.r1);
        for (int slot = 1; slot <= CastSlots::kCount; ++slot) {
            anySlot.insert(slots[slot]);
        }
    }
    // Sets drop repeats, so equal sizes mean as many different numbers as the design has runes.
    QCOMPARE(firstSlot.size(), kDesignRunes.size());
    QCOMPARE(anySlot.size(), kDesignRunes.size());
}

void TestCore::catalogueRows_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("viewerEntry");
    for (const DesignRune& rune : kDesignRunes) {
        QTest::addRow("%d", rune.number) << rune.number << toQString(rune.name)
                                         << toQString(rune.meaning) << toQString(rune.entry);
    }
}

void TestCore::catalogueRows() {
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, meaning);
    QFETCH(QString, viewerEntry);
    const std::optional<RuneEntry> rune = RuneCatalogue::byNumber(number);
    // Has to come before the dereferences below, which are undefined on an empty optional.
    QVERIFY(rune);
    QCOMPARE(rune->number, number);
    QCOMPARE(toQString(rune->name), name);
    QCOMPARE(toQString(rune->meaning), meaning);
    QCOMPARE(toQString(rune->viewerEntry), viewerEntry);
    // The way back: the viewer's entry has to lead to the number it came from.
    QCOMPARE(RuneCatalogue::byViewerEntry(viewerEntry), std::optional<RuneNumber>(number));
    QVERIFY(!RuneCatalogue::loadInterpretation(static_cast<RuneNumber>(number)).isEmpty());
}

void TestCore::numbersOutsideTheCatalogue() {
    // 0 and 42 lie just outside the runes 1 to 41; the last two are the ends of the signed 16-bit
    // range.
    for (int nothing : {0, 42, -1, 32767, -32768}) {
        QVERIFY(!RuneCatalogue::byNumber(nothing));
        QVERIFY(RuneCatalogue::loadInterpretation(static_cast<RuneNumber>(nothing)).isEmpty());
    }
    // catalogueRows shows that each of the design's runes is present; the equal count shows that
    // there are no others.
    QCOMPARE(RuneCatalogue::entries().size(), kDesignRunes.size());
    // A single rune has no reversed entry, and entries match in their own letter case only.
    QVERIFY(!RuneCatalogue::byViewerEntry(u"Gebo (Reversed)"));
    QVERIFY(!RuneCatalogue::byViewerEntry(u"uruz"));
    QVERIFY(!RuneCatalogue::byViewerEntry(u"Select a Rune"));
}

void TestCore::spreadByIdentifier_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<std::optional<SpreadKind>>("spread");
    const std::optional<SpreadKind> none;
    QTest::newRow("start-up caption") << "Skelmora" << std::optional(SpreadKind::OdinsRune);
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        const DesignSpread& design = designSpread(spread.kind);
        // newRow reads the tag up to a NUL, so the identifier has to be a terminated string.
        QTest::newRow(design.identifier.data())
            << toQString(design.identifier) << std::optional(spread.kind);
    }
    // From here on the rows differ from a known caption only in blanks or letter case, or are
    // empty, and must find nothing.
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

// The catalogue has exactly the design's spreads and positions: a spread added to it fails here
// until its rows stand on the test side too, and every test that walks the spreads then takes it.
void TestCore::positionsOfEachSpread() {
    // By name, so that a failure says which spread one side lacks.
    QStringList spreads;
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        spreads << toQString(spread.identifier);
    }
    QStringList designedSpreads;
    for (const DesignSpread& spread : kDesignSpreads) {
        designedSpreads << toQString(spread.identifier);
    }
    QCOMPARE(spreads, designedSpreads);
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        QCOMPARE(toQString(spread.identifier), toQString(designSpread(spread.kind).identifier));
        QStringList positions;
        for (const SpreadPosition& position : SpreadCatalogue::positions(spread.kind)) {
            positions << toQString(position.name) + QLatin1Char('/') +
                             QString::number(position.slot);
        }
        QStringList designed;
        // Slots outside and table rows inside give the expected list in slot order, whatever order
        // the table has.
        for (int slot = 1; slot <= CastSlots::kCount; ++slot) {
            for (const DesignPosition& position : kDesignPositions) {
                if (position.spread == spread.kind && position.slot == slot) {
                    designed << toQString(position.name) + QLatin1Char('/') + QString::number(slot);
                }
            }
        }
        QCOMPARE(positions, designed);
    }
    // The equal totals rule out a position that belongs to none of the spreads walked above.
    QCOMPARE(SpreadCatalogue::allPositions().size(), kDesignPositions.size());
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        QCOMPARE(SpreadCatalogue::loadDescription(position.id).size(),
                 designPosition(position.id).descriptionLength);
    }
}

void TestCore::spreadsAreReadInPositionsMenuOrder() {
    // The Three Rune Spread is read right to left: slots 3, 2, 1.
    for (const SpreadInfo& spread : SpreadCatalogue::spreads()) {
        std::vector<PositionId> expected;
        // The rows of kDesignPositions stand in menu order, so reordering that table changes what
        // this test expects.
        for (const DesignPosition& position : kDesignPositions) {
            if (position.spread == spread.kind) {
                expected.push_back(position.id);
                QCOMPARE(SpreadCatalogue::position(position.id).slot, position.slot);
            }
        }
        QCOMPARE(SpreadCatalogue::readingOrder(spread.kind), expected);
    }
}

// Runs under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
