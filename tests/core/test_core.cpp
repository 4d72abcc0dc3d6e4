// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <cmath>
#include <set>

#include "core/built_in_text.h"
#include "core/cast_engine.h"
#include "core/rune_catalogue.h"
#include "core/spread_catalogue.h"
#include "tests/support/scripted_random_source.h"

using namespace skelmora;
using skelmora::testing::ScriptedRandomSource;

Q_DECLARE_METATYPE(std::optional<SpreadKind>)
Q_DECLARE_METATYPE(RuneState)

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

    void catalogueRows_data();
    void catalogueRows();
    void numbersOutsideTheCatalogue();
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

void TestCore::catalogueRows_data() {
    // Written from the design, not from the program's table.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<RuneState>("state");
    QTest::addColumn<QString>("viewerEntry");
    QTest::newRow("1") << 1 << "Uruz"
                       << "Strength" << RuneState::Upright << "Uruz";
    QTest::newRow("2") << 2 << "Uruz"
                       << "Strength (Reversed)" << RuneState::Reversed << "Uruz (Reversed)";
    QTest::newRow("3") << 3 << "Othila"
                       << "Separation" << RuneState::Upright << "Othila";
    QTest::newRow("4") << 4 << "Othila"
                       << "Separation (Reversed)" << RuneState::Reversed << "Othila (Reversed)";
    QTest::newRow("5") << 5 << "Ansuz"
                       << "Signals" << RuneState::Upright << "Ansuz";
    QTest::newRow("6") << 6 << "Ansuz"
                       << "Signals (Reversed)" << RuneState::Reversed << "Ansuz (Reversed)";
    QTest::newRow("7") << 7 << "Gebo"
                       << "Partnership" << RuneState::Single << "Gebo";
    QTest::newRow("8") << 8 << "Mannaz"
                       << "Self" << RuneState::Upright << "Mannaz";
    QTest::newRow("9") << 9 << "Mannaz"
                       << "Self (Reversed)" << RuneState::Reversed << "Mannaz (Reversed)";
    QTest::newRow("10") << 10 << "Algiz"
                        << "Protection" << RuneState::Upright << "Algiz";
    QTest::newRow("11") << 11 << "Algiz"
                        << "Protection (Reversed)" << RuneState::Reversed << "Algiz (Reversed)";
    QTest::newRow("12") << 12 << "Eihwaz"
                        << "Defense" << RuneState::Single << "Eihwaz";
    QTest::newRow("13") << 13 << "Inguz"
                        << "Fertility" << RuneState::Single << "Inguz";
    QTest::newRow("14") << 14 << "Nauthiz"
                        << "Constraint" << RuneState::Upright << "Nauthiz";
    QTest::newRow("15") << 15 << "Nauthiz"
                        << "Constraint (Reversed)" << RuneState::Reversed << "Nauthiz (Reversed)";
    QTest::newRow("16") << 16 << "Perth"
                        << "Initiation" << RuneState::Upright << "Perth";
    QTest::newRow("17") << 17 << "Perth"
                        << "Initiation (Reversed)" << RuneState::Reversed << "Perth (Reversed)";
    QTest::newRow("18") << 18 << "Teiwaz"
                        << "Warrior" << RuneState::Upright << "Teiwaz";
    QTest::newRow("19") << 19 << "Teiwaz"
                        << "Warrior (Reversed)" << RuneState::Reversed << "Teiwaz (Reversed)";
    QTest::newRow("20") << 20 << "Kano"
                        << "Opening" << RuneState::Upright << "Kano";
    QTest::newRow("21") << 21 << "Kano"
                        << "Opening (Reversed)" << RuneState::Reversed << "Kano (Reversed)";
    QTest::newRow("22") << 22 << "Jera"
                        << "Harvest" << RuneState::Single << "Jera";
    QTest::newRow("23") << 23 << "Wunjo"
                        << "Joy" << RuneState::Upright << "Wunjo";
    QTest::newRow("24") << 24 << "Wunjo"
                        << "Joy (Reversed)" << RuneState::Reversed << "Wunjo (Reversed)";
    QTest::newRow("25") << 25 << "Fehu"
                        << "Possessions" << RuneState::Upright << "Fehu";
    QTest::newRow("26") << 26 << "Fehu"
                        << "Possessions (Reversed)" << RuneState::Reversed << "Fehu (Reversed)";
    QTest::newRow("27") << 27 << "Raido"
                        << "Journey" << RuneState::Upright << "Raido";
    QTest::newRow("28") << 28 << "Raido"
                        << "Journey (Reversed)" << RuneState::Reversed << "Raido (Reversed)";
    QTest::newRow("29") << 29 << "Hagalaz"
                        << "Disruption" << RuneState::Single << "Hagalaz";
    QTest::newRow("30") << 30 << "Laguz"
                        << "Flow" << RuneState::Upright << "Laguz";
    QTest::newRow("31") << 31 << "Laguz"
                        << "Flow (Reversed)" << RuneState::Reversed << "Laguz (Reversed)";
    QTest::newRow("32") << 32 << "Ehwaz"
                        << "Movement" << RuneState::Upright << "Ehwaz";
    QTest::newRow("33") << 33 << "Ehwaz"
                        << "Movement (Reversed)" << RuneState::Reversed << "Ehwaz (Reversed)";
    QTest::newRow("34") << 34 << "Berkana"
                        << "Growth" << RuneState::Upright << "Berkana";
    QTest::newRow("35") << 35 << "Berkana"
                        << "Growth (Reversed)" << RuneState::Reversed << "Berkana (Reversed)";
    QTest::newRow("36") << 36 << "Sowelu"
                        << "Wholeness" << RuneState::Single << "Sowelu";
    QTest::newRow("37") << 37 << "Isa"
                        << "Standstill" << RuneState::Single << "Isa";
    QTest::newRow("38") << 38 << "Dagaz"
                        << "Breakthrough" << RuneState::Single << "Dagaz";
    QTest::newRow("39") << 39 << "Thurisaz"
                        << "Gateway" << RuneState::Upright << "Thurisaz";
    QTest::newRow("40") << 40 << "Thurisaz"
                        << "Gateway (Reversed)" << RuneState::Reversed << "Thurisaz (Reversed)";
    QTest::newRow("41") << 41 << "Odin"
                        << "The Unknown" << RuneState::Single << "Odin";
}

void TestCore::catalogueRows() {
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, meaning);
    QFETCH(RuneState, state);
    QFETCH(QString, viewerEntry);
    const std::optional<RuneEntry> rune = RuneCatalogue::byNumber(number);
    QVERIFY(rune);
    QCOMPARE(rune->number, number);
    QCOMPARE(toQString(rune->name), name);
    QCOMPARE(toQString(rune->meaning), meaning);
    QCOMPARE(rune->state, state);
    QCOMPARE(toQString(rune->viewerEntry), viewerEntry);
    QCOMPARE(RuneCatalogue::byViewerEntry(viewerEntry), std::optional<RuneNumber>(number));
    QVERIFY(!RuneCatalogue::loadInterpretation(static_cast<RuneNumber>(number)).isEmpty());
}

void TestCore::numbersOutsideTheCatalogue() {
    for (int nothing : {0, 42, -1, 32767, -32768}) {
        QVERIFY(!RuneCatalogue::byNumber(nothing));
        QVERIFY(RuneCatalogue::loadInterpretation(static_cast<RuneNumber>(nothing)).isEmpty());
    }
    QCOMPARE(RuneCatalogue::entries().size(), std::size_t{41});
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
    const auto names = [](SpreadKind kind) {
        QStringList list;
        for (const SpreadPosition& position : SpreadCatalogue::positions(kind)) {
            list << toQString(position.name) + QLatin1Char('/') + QString::number(position.slot);
        }
        return list;
    };
    QCOMPARE(names(SpreadKind::OdinsRune), QStringList{"/1"});
    QCOMPARE(names(SpreadKind::ThreeRune), (QStringList{"Action/1", "Challenge/2", "Overview/3"}));
    QCOMPARE(
        names(SpreadKind::RunicCross),
        (QStringList{"Now/1", "Past/2", "Future/3", "Foundation/4", "Challenge/5", "Outcome/6"}));
    QCOMPARE(names(SpreadKind::ThreeLife),
             (QStringList{"Birth and Childhood/1", "Present/2", "Future in This Life/3",
                          "Past Incarnation/4", "Future Incarnation/5"}));
    for (const SpreadPosition& position : SpreadCatalogue::allPositions()) {
        QCOMPARE(SpreadCatalogue::loadDescription(position.id).isEmpty(), !position.isNamed());
    }
}

void TestCore::positionsMenuOrder() {
    // The Three Rune Spread is read right to left: slots 3, 2, 1.
    using enum PositionId;
    const std::array<PositionId, 14> expected{ThreeRuneOverview,        ThreeRuneChallenge,
                                              ThreeRuneAction,          RunicCrossNow,
                                              RunicCrossPast,           RunicCrossFuture,
                                              RunicCrossFoundation,     RunicCrossChallenge,
                                              RunicCrossOutcome,        ThreeLifeBirth,
                                              ThreeLifePresent,         ThreeLifeFutureInThisLife,
                                              ThreeLifePastIncarnation, ThreeLifeFutureIncarnation};
    QCOMPARE(SpreadCatalogue::positionsMenuOrder(), expected);
    QCOMPARE(SpreadCatalogue::readingOrder(SpreadKind::ThreeRune),
             (std::vector{ThreeRuneOverview, ThreeRuneChallenge, ThreeRuneAction}));
    QCOMPARE(SpreadCatalogue::readingOrder(SpreadKind::RunicCross).front(), RunicCrossNow);
    QCOMPARE(SpreadCatalogue::readingOrder(SpreadKind::OdinsRune),
             std::vector{PositionId::OdinsRune});
}

QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
