// SPDX-License-Identifier: GPL-3.0-or-later
// Printing through the real default printer into a private CUPS server of the test's own, in each
// state such a server can be in. It is a program of its own because Qt's CUPS support reads
// CUPS_SERVER once, when it first connects: the server must be set before any printing code runs.
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include "tests/support/fakes.h"
#include "tests/support/messages.h"
#include "tests/ui/print/pdf_document.h"
#include "ui/main/rune_main.h"
#include "ui/print/print_spread.h"
#include "ui/toolkit/controls/fonts.h"
#include "ui/toolkit/printing/page_printer.h"
#include "ui/toolkit/printing/system_paper.h"

using namespace skelmora;
using namespace skelmora::testing;

Q_DECLARE_METATYPE(CastSlots)
Q_DECLARE_METATYPE(skelmora::PrintStep)

namespace {

struct ScriptRun {
    bool ok = false;
    QString out;
    QString err;
};

ScriptRun runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(90000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

ScriptRun runCupsScript(const QStringList& arguments) {
    const QString script = QDir::cleanPath(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() +
                                           QStringLiteral("/../../../scripts/private-cups.sh"));
    return runProgram(QStringLiteral("bash"), QStringList{script} + arguments);
}

// The administration tools live in sbin, which a user's path may leave out. They reach the
// private server through CUPS_SERVER, which the test has set.
ScriptRun runCupsTool(const QString& name, const QStringList& arguments) {
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty()) {
        found = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    }
    return runProgram(found, arguments);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr auto kLetterQueue = "skelmora-test";
constexpr auto kA4Queue = "skelmora-a4";

// A main window with a cast, printing through the real default printer.
struct Printing {
    explicit Printing(SpreadKind spread, const CastSlots& slots,
                      std::function<void(PrintStep)> beforeStep = {},
                      std::chrono::milliseconds patience = kPrintServicePatience)
        : printer(std::move(beforeStep), patience) {
        main.ChooseSpread(spread);
        main.castSlots() = slots;
        main.DoCastRunes();
    }
    void print() { printSpreadReport(main, page, services, paper); }

    FakeServices fakes;
    DefaultPrinter printer;
    LibpaperSetting paper;
    const Services services{fakes.messages, fakes.files, printer, fakes.random};
    FakeProgramWindows windows;
    RuneMain main{services, windows};
    WindowSlot<PrnSpread> page{[] { return new PrnSpread; }};
};

}  // namespace

class TestPrintCups : public QObject {
    Q_OBJECT

public:
    ~TestPrintCups() override { stopServer(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { stopServer(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void jobOnThePrintersPaper_data();
    void jobOnThePrintersPaper();
    void pausedQueueKeepsTheJob();
    void refusedJobIsReported();
    void serverThatDoesNotAnswer();
    void serverStopsBeforeTheJobIsSent();
    void serviceStopsAnsweringAtEachStep_data();
    void serviceStopsAnsweringAtEachStep();
    void slowServicePrintsWithoutAQuestion();
    void printThreadEndsWithThePrinter();
    void noDefaultPrinter();
    void noPrinterInstalled();
    void noPrintService();

private:
    void startServer();
    void stopServer();
    QString script(const QString& action, const QStringList& arguments = {});
    // The number of the job the server took last, from its kept document's name.
    QString lastJobDocument();
    pid_t serverProcess();

    // Directly under /tmp: the server's filters run as lp, which must reach the folder.
    QTemporaryDir dir_{QStringLiteral("/tmp/skelmora-cups-XXXXXX")};
    QTemporaryDir home_;
    bool started_ = false;
};

void TestPrintCups::initTestCase() {
    installFontSubstitutions();
    QVERIFY2(dir_.isValid(), qPrintable(dir_.errorString()));
    // Either would send the job past the private server's default queue, and so would a default
    // the user keeps with lpoptions in the home folder.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    qputenv("HOME", QFile::encodeName(home_.path()));
    startServer();
}

void TestPrintCups::startServer() {
    started_ = true;
    const ScriptRun start = runCupsScript({QStringLiteral("start"), dir_.path()});
    QVERIFY2(start.ok, qPrintable(QStringLiteral("the private CUPS server did not start (is cups "
                                                 "installed?):\n") +
                                  start.err));
    const QString prefix = QStringLiteral("CUPS_SERVER=");
    const QString line = start.out.trimmed();
    QVERIFY2(line.startsWith(prefix), qPrintable(line));
    qputenv("CUPS_SERVER", line.mid(prefix.size()).toLocal8Bit());
    // A second queue, on A4 with a PDF printer's driver, beside the Letter PostScript one.
    const ScriptRun added =
        runCupsScript({QStringLiteral("add-queue"), dir_.path(), QString::fromLatin1(kA4Queue),
                       QStringLiteral("A4"), QStringLiteral("pdf")});
    QVERIFY2(added.ok, qPrintable(added.err));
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

// The script's answer, trimmed; a failure fails the test with what the script said.
QString TestPrintCups::script(const QString& action, const QStringList& arguments) {
    const ScriptRun run = runCupsScript(QStringList{action, dir_.path()} + arguments);
    if (!run.ok) {
        QTest::qFail(qPrintable(action + QStringLiteral(" failed: ") + run.err), __FILE__,
                     __LINE__);
        return {};
    }
    return run.out.trimmed();
}

pid_t TestPrintCups::serverProcess() {
    bool isNumber = false;
    const int pid = QString::fromLatin1(contentsOf(dir_.filePath(QStringLiteral("cupsd.pid"))))
                        .trimmed()
                        .toInt(&isNumber);
    return isNumber ? pid : 0;
}

QString TestPrintCups::lastJobDocument() {
    const ScriptRun run = runCupsScript({QStringLiteral("job-document"), dir_.path()});
    return run.ok ? run.out.trimmed() : QString();
}

void TestPrintCups::jobOnThePrintersPaper_data() {
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("landscape");  // the queue's default orientation
    QTest::addColumn<SpreadKind>("spread");
    QTest::addColumn<CastSlots>("slots");
    QTest::addColumn<QString>("title");      // the document's title
    QTest::addColumn<QStringList>("words");  // the report title's first and last words
    QTest::addColumn<QString>("rune");       // the rune name on the first page
    QTest::addColumn<int>("pages");
    QTest::addColumn<QSizeF>("sheet");         // each page's size in points
    QTest::addColumn<QString>("media");        // as the server's page log records the job
    QTest::addColumn<QString>("userOptions");  // the user's own for the queue, in lpoptions

    QTest::newRow("Letter queue") << kLetterQueue << false << SpreadKind::RunicCross
                                  << CastSlots{3, 8, 15, 20, 27, 41} << "Skelmora: Runic Cross"
                                  << QStringList{"Runic", "Cross"} << "Othila" << 6
                                  << QSizeF(612, 792) << "Letter"
                                  << "";
    QTest::newRow("A4 queue") << kA4Queue << false << SpreadKind::OdinsRune << CastSlots{41}
                              << "Skelmora: Odins Rune Spread" << QStringList{"Odins", "Spread"}
                              << "Odin" << 1 << QSizeF(595, 842) << "A4"
                              << "";
    // The places count from the corner of the sheet as it is turned.
    QTest::newRow("A4 queue, landscape")
        << kA4Queue << true << SpreadKind::ThreeRune << CastSlots{1, 6, 12}
        << "Skelmora: Three Rune Spread" << QStringList{"Three", "Spread"} << "Eihwaz" << 3
        << QSizeF(842, 595) << "A4"
        << "";
    // What the user chose for the printer over its own defaults.
    QTest::newRow("A4 queue, the user's landscape on Letter")
        << kA4Queue << false << SpreadKind::OdinsRune << CastSlots{41}
        << "Skelmora: Odins Rune Spread" << QStringList{"Odins", "Spread"} << "Odin" << 1
        << QSizeF(792, 612) << "Letter"
        << "landscape media=Letter";
    QTest::newRow("Letter queue, the user's A4")
        << kLetterQueue << false << SpreadKind::OdinsRune << CastSlots{41}
        << "Skelmora: Odins Rune Spread" << QStringList{"Odins", "Spread"} << "Odin" << 1
        << QSizeF(595, 842) << "A4"
        << "media=A4";
}

// The job is on the default printer's own paper and orientation, one job of vector text, each
// text where the design puts it on the sheet: a print placed inside the printer's margins
// (12 points on the Letter queue, 18 by 36 on the A4 one) would be off by more than the
// tolerances.
void TestPrintCups::jobOnThePrintersPaper() {
    QFETCH(QString, queue);
    QFETCH(bool, landscape);
    QFETCH(SpreadKind, spread);
    QFETCH(CastSlots, slots);
    QFETCH(QString, title);
    QFETCH(QStringList, words);
    QFETCH(QString, rune);
    QFETCH(int, pages);
    QFETCH(QSizeF, sheet);
    QFETCH(QString, media);
    QFETCH(QString, userOptions);

    // As lpoptions -d QUEUE -o ... keeps them, in the home folder.
    QVERIFY(QDir().mkpath(home_.filePath(QStringLiteral(".cups"))));
    QFile lpoptions(home_.filePath(QStringLiteral(".cups/lpoptions")));
    const auto forget = qScopeGuard([&lpoptions] { lpoptions.remove(); });
    if (!userOptions.isEmpty()) {
        QVERIFY(lpoptions.open(QIODevice::WriteOnly));
        lpoptions.write(QStringLiteral("Default %1 %2\n").arg(queue, userOptions).toUtf8());
        lpoptions.close();
    }
    QVERIFY(runCupsTool(QStringLiteral("lpadmin"),
                        {QStringLiteral("-p"), queue, QStringLiteral("-o"),
                         QStringLiteral("orientation-requested-default=%1").arg(landscape ? 4 : 3)})
                .ok);
    script(QStringLiteral("set-default"), {queue});
    // Never the machine's own printers: only the private server's queue.
    QCOMPARE(QPrinterInfo::defaultPrinterName(), queue);
    script(QStringLiteral("clear-output"), {queue});
    const QString before = lastJobDocument();

    Printing printing(spread, slots);
    printing.print();
    QVERIFY2(printing.fakes.messages.shown.isEmpty(),
             qPrintable(printing.fakes.messages.shown.join(u'\n')));
    QVERIFY(printing.fakes.messages.asked.isEmpty());
    QVERIFY(!printing.page.isLoaded());

    // The queue's output holds the last job only, so all pages there are one job.
    QCOMPARE(script(QStringLiteral("wait-output"), {QStringLiteral("60"), queue}),
             QString::number(pages));
    const QString document = lastJobDocument();
    QVERIFY(document != before);
    const PdfDocument job = readPdfDocument(document);
    QCOMPARE(job.title, title);
    QCOMPARE(job.pages.size(), static_cast<std::size_t>(pages));
    for (const QSizeF& page : job.pages) {
        QCOMPARE(page, sheet);
    }
    // The title centred on its 11400 twips from 30, 1035 twips down; the rune name 1440 twips in.
    const PdfDocumentWord* first = job.word(words.front());
    const PdfDocumentWord* last = job.word(words.back());
    const PdfDocumentWord* name = job.word(rune);
    QVERIFY(first && last && name);
    QCOMPARE(first->page, 0);
    QCOMPARE(name->page, 0);
    const double centre = (first->box.left() + last->box.right()) / 2;
    QVERIFY2(qAbs(centre - 286.5) < 1, qPrintable(QString::number(centre)));
    QVERIFY2(qAbs(first->box.top() - 1035 / 20.0) < 3,
             qPrintable(QString::number(first->box.top())));
    QVERIFY2(qAbs(name->box.left() - 72) < 1.5, qPrintable(QString::number(name->box.left())));

    // The server printed it on that paper: "<queue> <user> <job> [<time>] ... <media> <sides>".
    QFile log(dir_.filePath(QStringLiteral("log/page_log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString number = QString::number(QFileInfo(document).fileName().mid(1, 5).toInt());
    QStringList logged;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(u'\n')) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() > 3 && fields[0] == queue && fields[2] == number) {
            logged << fields[fields.size() - 2];
        }
    }
    QVERIFY2(!logged.isEmpty(), qPrintable(number));
    QCOMPARE(logged.front(), media);
}

void TestPrintCups::pausedQueueKeepsTheJob() {
    const QString queue = QString::fromLatin1(kA4Queue);
    script(QStringLiteral("set-default"), {queue});
    script(QStringLiteral("clear-output"), {queue});
    QVERIFY(runCupsTool(QStringLiteral("cupsdisable"), {queue}).ok);

    Printing printing(SpreadKind::OdinsRune, {41});
    printing.print();
    QCOMPARE(printing.fakes.messages.shown, QStringList{messages::waitsInPausedQueue(queue)});
    QVERIFY(printing.fakes.messages.asked.isEmpty());
    QVERIFY(!printing.page.isLoaded());
    // It is in the queue, and prints once the queue is resumed.
    const ScriptRun waiting = runCupsTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    QVERIFY2(waiting.out.contains(queue + QLatin1Char('-')), qPrintable(waiting.out));
    QVERIFY(runCupsTool(QStringLiteral("cupsenable"), {queue}).ok);
    QCOMPARE(script(QStringLiteral("wait-output"), {QStringLiteral("60"), queue}),
             QStringLiteral("1"));
}

void TestPrintCups::refusedJobIsReported() {
    const QString queue = QString::fromLatin1(kLetterQueue);
    script(QStringLiteral("set-default"), {queue});
    // The queue stays, but takes no more jobs.
    QVERIFY(runCupsTool(QStringLiteral("cupsreject"), {queue}).ok);

    Printing printing(SpreadKind::OdinsRune, {41});
    printing.print();
    QVERIFY(runCupsTool(QStringLiteral("cupsaccept"), {queue}).ok);
    QCOMPARE(printing.fakes.messages.shown,
             QStringList{messages::notPrinted(queue, messages::kNotAcceptingJobs)});
    QVERIFY(printing.fakes.messages.asked.isEmpty());
    QVERIFY(!printing.page.isLoaded());
}

// A server that takes the request and never answers, as a stopped one does: the print waits no
// longer than its patience, with the window painting meanwhile, says so and offers the PDF. Until
// the server answers the print that gave up, another print says so at once. Once it does, that
// print's job is never sent, and printing works again.
void TestPrintCups::serverThatDoesNotAnswer() {
    const QString queue = QString::fromLatin1(kLetterQueue);
    script(QStringLiteral("set-default"), {queue});
    script(QStringLiteral("clear-output"), {queue});
    const QString before = lastJobDocument();
    const QString noAnswer = messages::kNoAnswer;

    // A window that asks to be painted again every 50 ms, and counts its paints.
    struct Painted final : QWidget {
        void paintEvent(QPaintEvent*) override { ++paints; }
        int paints = 0;
    } window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &window, [&window] { window.update(); });
    repaint.start(50);

    bool isNumber = false;
    const pid_t server = QString::fromLatin1(contentsOf(dir_.filePath(QStringLiteral("cupsd.pid"))))
                             .trimmed()
                             .toInt(&isNumber);
    QVERIFY(isNumber && server > 0);
    script(QStringLiteral("freeze"));
    // Whatever happens below, the server goes on again: at the end of the test, or, should a
    // print wait on it past its patience and more, on a watch of the test's own.
    std::mutex watching;
    std::condition_variable over;
    bool done = false;
    std::thread watch([&] {
        std::unique_lock lock(watching);
        if (!over.wait_for(lock, kPrintServicePatience + std::chrono::seconds(10),
                           [&done] { return done; })) {
            ::kill(server, SIGCONT);
        }
    });
    const auto thaw = qScopeGuard([&] {
        {
            const std::lock_guard lock(watching);
            done = true;
        }
        over.notify_one();
        watch.join();
        script(QStringLiteral("thaw"));
    });
    QElapsedTimer clock;
    clock.start();
    const int paintsBefore = window.paints;
    Printing waited(SpreadKind::OdinsRune, {41});
    waited.print();
    const qint64 took = clock.elapsed();
    QCOMPARE(waited.fakes.messages.asked, QStringList{noAnswer});
    QVERIFY(waited.fakes.messages.shown.isEmpty());
    QVERIFY(!waited.page.isLoaded());
    QVERIFY2(took >= kPrintServicePatience.count() && took < kPrintServicePatience.count() + 5000,
             qPrintable(QString::number(took)));
    // About 100 times in 5 s; a window that froze paints once at most.
    QVERIFY2(window.paints - paintsBefore > 20, qPrintable(QString::number(window.paints)));

    clock.restart();
    Printing again(SpreadKind::OdinsRune, {41});
    again.print();
    QCOMPARE(again.fakes.messages.asked, QStringList{noAnswer});
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

    ::kill(server, SIGCONT);
    bool printed = false;
    for (clock.restart(); !printed && clock.elapsed() < 30000; QTest::qWait(200)) {
        Printing next(SpreadKind::OdinsRune, {41});
        next.print();
        QVERIFY(next.fakes.messages.asked.isEmpty() ||
                next.fakes.messages.asked == QStringList{noAnswer});
        printed = next.fakes.messages.asked.isEmpty() && next.fakes.messages.shown.isEmpty();
    }
    QVERIFY(printed);
    QCOMPARE(script(QStringLiteral("wait-output"), {QStringLiteral("60"), queue}),
             QStringLiteral("1"));
    // One job since the freeze: the one that gave up never reached the server.
    const auto numberOf = [](const QString& document) {
        return QFileInfo(document).fileName().mid(1, 5).toInt();
    };
    QCOMPARE(numberOf(lastJobDocument()), numberOf(before) + 1);
}

// The server stops (killed, say) after the printer has been found and before the pages go: the
// printing service is not running, and the PDF is offered, as when it was not running at all.
void TestPrintCups::serverStopsBeforeTheJobIsSent() {
    script(QStringLiteral("set-default"), {QString::fromLatin1(kLetterQueue)});
    // The server as the other tests had it, afterwards.
    const auto restart = qScopeGuard([this] { startServer(); });
    Printing printing(SpreadKind::OdinsRune, {41}, [this](PrintStep step) {
        if (step == PrintStep::CreateJob) {
            runCupsScript({QStringLiteral("stop"), dir_.path()});
        }
    });
    printing.print();
    QCOMPARE(printing.fakes.messages.asked, QStringList{messages::kNoPrintService});
    QVERIFY(printing.fakes.messages.shown.isEmpty());
    QVERIFY(!printing.page.isLoaded());
}

void TestPrintCups::serviceStopsAnsweringAtEachStep_data() {
    QTest::addColumn<PrintStep>("stopped");
    QTest::addColumn<bool>("mayPrint");  // the job was let go when the service stopped
    QTest::newRow("finding the printer") << PrintStep::FindPrinter << false;
    QTest::newRow("reading its paper") << PrintStep::ReadPaper << false;
    QTest::newRow("making the job") << PrintStep::CreateJob << false;
    QTest::newRow("sending the pages") << PrintStep::SendPages << false;
    QTest::newRow("letting the job go, the last answer") << PrintStep::Release << true;
}

// The service stops answering (stopped with SIGSTOP) just before one step of the print, and goes
// on once the print has given up on it. What the user was told is what then happens: a report
// said not to print never prints, its job called off; one that may still print does.
void TestPrintCups::serviceStopsAnsweringAtEachStep() {
    QFETCH(PrintStep, stopped);
    QFETCH(bool, mayPrint);
    const QString queue = QString::fromLatin1(kLetterQueue);
    script(QStringLiteral("set-default"), {queue});
    script(QStringLiteral("clear-output"), {queue});
    const pid_t server = serverProcess();
    QVERIFY(server > 0);
    const auto goOn = qScopeGuard([server] { ::kill(server, SIGCONT); });

    {
        Printing stalled(
            SpreadKind::OdinsRune, {41},
            [server, stopped](PrintStep step) {
                if (step == stopped) {
                    ::kill(server, SIGSTOP);
                }
            },
            std::chrono::milliseconds(1000));
        stalled.print();
        if (mayPrint) {
            QCOMPARE(stalled.fakes.messages.shown,
                     QStringList{messages::mayStillPrint(QStringLiteral("skelmora-test"))});
            QVERIFY(stalled.fakes.messages.asked.isEmpty());
        } else {
            QCOMPARE(stalled.fakes.messages.asked, QStringList{messages::kNoAnswer});
            QVERIFY(stalled.fakes.messages.shown.isEmpty());
        }
        ::kill(server, SIGCONT);
        // The print that gave up has its answer, and calls its job off where it said it would.
        QTRY_VERIFY_WITH_TIMEOUT(!DefaultPrinter::waitsOnTheService(), 30000);
    }
    if (mayPrint) {
        QCOMPARE(script(QStringLiteral("wait-output"), {QStringLiteral("60"), queue}),
                 QStringLiteral("1"));
        return;
    }
    const ScriptRun waiting = runCupsTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    QVERIFY(waiting.ok);
    QCOMPARE(waiting.out.trimmed(), QString());
    QVERIFY(!QFile::exists(script(QStringLiteral("output"), {queue})));
}

// Each step of the print waits most of its patience for the service, stopped meanwhile, so the
// whole print takes several patiences: it prints, and nothing is asked.
void TestPrintCups::slowServicePrintsWithoutAQuestion() {
    const QString queue = QString::fromLatin1(kLetterQueue);
    script(QStringLiteral("set-default"), {queue});
    script(QStringLiteral("clear-output"), {queue});
    const pid_t server = serverProcess();
    QVERIFY(server > 0);
    constexpr auto patience = std::chrono::milliseconds(1000);
    std::mutex held;
    std::vector<std::thread> resumers;
    const auto goOn = qScopeGuard([&] {
        const std::lock_guard lock(held);
        for (std::thread& resumer : resumers) {
            resumer.join();
        }
        ::kill(server, SIGCONT);
    });
    int steps = 0;
    QElapsedTimer clock;
    clock.start();
    Printing slow(
        SpreadKind::OdinsRune, {41},
        [&](PrintStep) {
            ::kill(server, SIGSTOP);
            const std::lock_guard lock(held);
            ++steps;
            resumers.emplace_back([server, patience] {
                std::this_thread::sleep_for(patience * 6 / 10);
                ::kill(server, SIGCONT);
            });
        },
        patience);
    slow.print();
    QVERIFY2(slow.fakes.messages.shown.isEmpty(),
             qPrintable(slow.fakes.messages.shown.join(u'\n')));
    QVERIFY(slow.fakes.messages.asked.isEmpty());
    QCOMPARE(steps, 5);
    QVERIFY2(clock.elapsed() > 2 * patience.count(), qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(script(QStringLiteral("wait-output"), {QStringLiteral("60"), queue}),
             QStringLiteral("1"));
}

// The program ends while a print it gave up on still waits for a service that answers nothing:
// the print's thread ends with the printer within moments, and nothing prints when the service
// goes on.
void TestPrintCups::printThreadEndsWithThePrinter() {
    const QString queue = QString::fromLatin1(kLetterQueue);
    script(QStringLiteral("set-default"), {queue});
    script(QStringLiteral("clear-output"), {queue});
    const QString before = lastJobDocument();
    const pid_t server = serverProcess();
    QVERIFY(server > 0);
    const auto goOn = qScopeGuard([server] { ::kill(server, SIGCONT); });
    QElapsedTimer ending;
    {
        Printing stalled(
            SpreadKind::OdinsRune, {41},
            [server](PrintStep step) {
                if (step == PrintStep::FindPrinter) {
                    ::kill(server, SIGSTOP);
                }
            },
            std::chrono::milliseconds(500));
        stalled.print();
        QCOMPARE(stalled.fakes.messages.asked.size(), 1);
        QVERIFY(DefaultPrinter::waitsOnTheService());
        ending.start();
    }
    // Each wait on the service gives up within a tenth of a second, a connection within two.
    QVERIFY2(ending.elapsed() < 4000, qPrintable(QString::number(ending.elapsed())));
    QVERIFY(!DefaultPrinter::waitsOnTheService());
    ::kill(server, SIGCONT);
    // A print now finds the service as it was.
    Printing next(SpreadKind::OdinsRune, {41});
    next.print();
    QVERIFY(next.fakes.messages.asked.isEmpty() && next.fakes.messages.shown.isEmpty());
    QCOMPARE(script(QStringLiteral("wait-output"), {QStringLiteral("60"), queue}),
             QStringLiteral("1"));
    // That print's job is the only one since.
    const auto numberOf = [](const QString& document) {
        return QFileInfo(document).fileName().mid(1, 5).toInt();
    };
    QCOMPARE(numberOf(lastJobDocument()), numberOf(before) + 1);
}

// The states in which nothing can be printed now, each offering the PDF; declined here.
void TestPrintCups::noDefaultPrinter() {
    script(QStringLiteral("no-default"));
    QVERIFY(QPrinterInfo::defaultPrinterName().isEmpty());
    const QString before = lastJobDocument();

    Printing printing(SpreadKind::RunicCross, {3, 8, 15, 20, 27, 41});
    printing.print();
    QCOMPARE(printing.fakes.messages.asked,
             QStringList{messages::noDefaultPrinter(
                 {QString::fromLatin1(kA4Queue), QString::fromLatin1(kLetterQueue)})});
    QVERIFY(printing.fakes.messages.shown.isEmpty());
    QCOMPARE(lastJobDocument(), before);
}

void TestPrintCups::noPrinterInstalled() {
    for (const char* queue : {kLetterQueue, kA4Queue}) {
        QVERIFY(runCupsTool(QStringLiteral("lpadmin"),
                            {QStringLiteral("-x"), QString::fromLatin1(queue)})
                    .ok);
    }
    QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());

    Printing printing(SpreadKind::OdinsRune, {41});
    printing.print();
    QCOMPARE(printing.fakes.messages.asked, QStringList{messages::kNoPrinter});
    QVERIFY(printing.fakes.messages.shown.isEmpty());
}

void TestPrintCups::noPrintService() {
    stopServer();
    QVERIFY(!runCupsScript({QStringLiteral("status"), dir_.path()}).ok);

    Printing printing(SpreadKind::OdinsRune, {41});
    printing.print();
    QCOMPARE(printing.fakes.messages.asked, QStringList{messages::kNoPrintService});
    QVERIFY(printing.fakes.messages.shown.isEmpty());
    QVERIFY(!printing.page.isLoaded());
}

QTEST_MAIN(TestPrintCups)
#include "test_print_cups.moc"
