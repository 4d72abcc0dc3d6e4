// SPDX-License-Identifier: GPL-3.0-or-later
// Printing through the real default printer into a private CUPS server of the test's own. It is
// a program of its own because Qt's CUPS support reads CUPS_SERVER once, when it first connects:
// the server must be set before any printing code runs.
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/fakes.h"
#include "ui/main/rune_main.h"
#include "ui/print/print_spread.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/page_printer.h"

using namespace skelmora;
using namespace skelmora::testing;

namespace {

struct ScriptRun {
    bool ok = false;
    QString out;
    QString err;
};

ScriptRun runCupsScript(const QStringList& arguments) {
    const QString script = QDir::cleanPath(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() +
                                           QStringLiteral("/../../../scripts/private-cups.sh"));
    QProcess process;
    process.start(QStringLiteral("bash"), QStringList{script} + arguments);
    const bool finished = process.waitForFinished(90000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The administration tools live in sbin, which a user's path may leave out.
QString cupsTool(const QString& name) {
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(
                                 name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                           : found;
}

}  // namespace

class TestPrintCups : public QObject {
    Q_OBJECT

public:
    ~TestPrintCups() override { stopServer(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { stopServer(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void runicCrossIsOneJobOfSixPages();
    void refusedJobIsReported();

private:
    void stopServer();

    // Directly under /tmp: the server's filters run as lp, which must reach the folder.
    QTemporaryDir dir_{QStringLiteral("/tmp/skelmora-cups-XXXXXX")};
    bool started_ = false;
};

void TestPrintCups::initTestCase() {
    installFontSubstitutions();
    QVERIFY2(dir_.isValid(), qPrintable(dir_.errorString()));
    // Either would send the job past the private server's default queue.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    started_ = true;
    const ScriptRun start = runCupsScript({QStringLiteral("start"), dir_.path()});
    QVERIFY2(start.ok, qPrintable(QStringLiteral("the private CUPS server did not start (is cups "
                                                 "installed?):\n") +
                                  start.err));
    const QString prefix = QStringLiteral("CUPS_SERVER=");
    const QString line = start.out.trimmed();
    QVERIFY2(line.startsWith(prefix), qPrintable(line));
    qputenv("CUPS_SERVER", line.mid(prefix.size()).toLocal8Bit());
}

void TestPrintCups::stopServer() {
    if (!started_) {
        return;
    }
    started_ = false;
    const ScriptRun stop = runCupsScript({QStringLiteral("stop"), dir_.path()});
    if (!stop.ok) {
        qWarning("could not stop the private CUPS server: %s", qPrintable(stop.err));
    }
}

void TestPrintCups::runicCrossIsOneJobOfSixPages() {
    // Never the machine's own printers: only the private server's queue.
    QCOMPARE(QPrinterInfo::defaultPrinterName(), QStringLiteral("skelmora-test"));
    const ScriptRun cleared = runCupsScript({QStringLiteral("clear-output"), dir_.path()});
    QVERIFY2(cleared.ok, qPrintable(cleared.err));

    FakeServices fakes;
    DefaultPrinter printer;
    const Services services{fakes.messages, fakes.files, printer, fakes.random};
    FakeProgramWindows windows;
    RuneMain main(services, windows);
    WindowSlot<PrnSpread> page([] { return new PrnSpread; });
    main.ChooseSpread(SpreadKind::RunicCross);
    main.castSlots() = {3, 8, 15, 20, 27, 41};
    main.DoCastRunes();

    DoPrintSpread(main, page, services);
    QVERIFY2(fakes.messages.shown.isEmpty(), qPrintable(fakes.messages.shown.join(u'\n')));
    QVERIFY(fakes.messages.asked.isEmpty());
    QVERIFY(!page.isLoaded());

    // The queue's output holds the last job only, so six pages there are one job of six.
    const ScriptRun output =
        runCupsScript({QStringLiteral("wait-output"), dir_.path(), QStringLiteral("60")});
    QVERIFY2(output.ok, qPrintable(output.err));
    QCOMPARE(output.out.trimmed(), QStringLiteral("6"));
}

void TestPrintCups::refusedJobIsReported() {
    QCOMPARE(QPrinterInfo::defaultPrinterName(), QStringLiteral("skelmora-test"));
    // The queue stays, but takes no more jobs.
    QProcess reject;
    reject.start(cupsTool(QStringLiteral("cupsreject")), {QStringLiteral("skelmora-test")});
    QVERIFY(reject.waitForFinished(30000));
    QCOMPARE(reject.exitCode(), 0);

    FakeServices fakes;
    DefaultPrinter printer;
    const Services services{fakes.messages, fakes.files, printer, fakes.random};
    FakeProgramWindows windows;
    RuneMain main(services, windows);
    WindowSlot<PrnSpread> page([] { return new PrnSpread; });
    main.castSlots() = {41};
    main.DoCastRunes();

    DoPrintSpread(main, page, services);
    QCOMPARE(fakes.messages.shown.size(), 1);
    const QString& message = fakes.messages.shown.front();
    QVERIFY2(message.contains(QLatin1String("skelmora-test")), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("not accepting jobs")), qPrintable(message));
    QVERIFY(!page.isLoaded());
}

QTEST_MAIN(TestPrintCups)
#include "test_print_cups.moc"
