// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded random journeys through the program, with the board's rules checked after every step.
#include <QtTest>

#include "tests/support/journeys.h"
#include "ui/toolkit/controls/fonts.h"

using namespace skelmora;
using namespace skelmora::testing;

namespace {

int fromEnvironment(const char* name, int otherwise) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : otherwise;
}

}  // namespace

class TestJourneys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFontSubstitutions(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void randomJourneysKeepTheBoardsRules();
};

// SKELMORA_JOURNEY_SEED replays one journey and tells each of its steps; SKELMORA_JOURNEYS and
// SKELMORA_JOURNEY_STEPS set how many journeys run and how long each is.
void TestJourneys::randomJourneysKeepTheBoardsRules() {
    const int length = fromEnvironment("SKELMORA_JOURNEY_STEPS", 75);
    std::vector<quint64> seeds;
    const bool replay = qEnvironmentVariableIsSet("SKELMORA_JOURNEY_SEED");
    if (replay) {
        seeds.push_back(qgetenv("SKELMORA_JOURNEY_SEED").toULongLong());
    } else {
        for (int seed = 1; seed <= fromEnvironment("SKELMORA_JOURNEYS", 80); ++seed) {
            seeds.push_back(static_cast<quint64>(seed));
        }
    }
    for (const quint64 seed : seeds) {
        const Journey journey = randomJourney(seed, length);
        const JourneyRun run = runJourney(journey);
        if (replay) {
            for (qsizetype i = 0; i < run.did.size(); ++i) {
                qInfo("%lld. %s", static_cast<long long>(i + 1), qPrintable(run.did.at(i)));
            }
        }
        if (run.failed()) {
            QFAIL(qPrintable(journeyReport(seed, run, shortestFailing(journey, run))));
        }
    }
}

QTEST_MAIN(TestJourneys)
#include "test_journeys.moc"
