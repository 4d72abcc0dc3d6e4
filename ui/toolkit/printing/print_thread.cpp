// SPDX-License-Identifier: GPL-3.0-or-later
// The print on the default printer: its steps on a thread of its own, and the caller's wait for
// them, no longer than the patience for any one step.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ui/toolkit/printing/page_layout.h"
#include "ui/toolkit/printing/page_printer.h"
#include "ui/toolkit/printing/print_service.h"

namespace skelmora {
namespace {

// What the thread that talks to the printing system and the thread that waits for it share.
class PrintExchange {
public:
    // How far a print has gone, as far as what may still print goes.
    enum class Stage {
        NoJob,      // nothing on the printing system that could print
        JobHeld,    // a job that prints only once released
        Releasing,  // told to print
    };
    struct State {
        int steps = 0;  // how many steps of the print are done
        std::optional<PrintResult> result;
    };

    State state() {
        const std::lock_guard lock(mutex_);
        return {steps_, result_};
    }
    bool finished() {
        const std::lock_guard lock(mutex_);
        return result_.has_value();
    }
    // No one waits for the answer any more: how far the print had gone, and on which printer.
    std::pair<Stage, QString> abandon() {
        const std::lock_guard lock(mutex_);
        abandoned_ = true;
        return {stage_, printer_};
    }
    // One more step done; false when no one waits for the rest.
    bool answered() {
        const std::lock_guard lock(mutex_);
        ++steps_;
        return !abandoned_;
    }
    void found(const QString& printer) {
        const std::lock_guard lock(mutex_);
        printer_ = printer;
    }
    // About to ask for a job: false, and none is asked for, when no one waits for it.
    bool mayCreateJob() {
        const std::lock_guard lock(mutex_);
        stage_ = abandoned_ ? Stage::NoJob : Stage::JobHeld;
        return !abandoned_;
    }
    // About to let the job print: false, and it is called off instead, when no one waits for it.
    bool mayRelease() {
        const std::lock_guard lock(mutex_);
        if (!abandoned_) {
            stage_ = Stage::Releasing;
        }
        return !abandoned_;
    }
    void finish(const PrintResult& result) {
        const std::lock_guard lock(mutex_);
        result_ = result;
    }
    // Set when the printer is destroyed: every wait on the printing system gives up.
    const std::atomic<bool>& stopping() const { return stop_; }
    void stop() { stop_ = true; }

private:
    std::mutex mutex_;
    int steps_ = 0;
    bool abandoned_ = false;
    Stage stage_ = Stage::NoJob;
    QString printer_;
    std::optional<PrintResult> result_;
    std::atomic<bool> stop_ = false;
};

// The print threads of the program, each with what it shares: a print the window stopped
// waiting for runs on until the printing system answers it, to call its job off.
struct PrintThread {
    std::shared_ptr<PrintExchange> exchange;
    std::thread thread;
};

std::vector<PrintThread>& printThreads() {
    static std::vector<PrintThread> threads;
    return threads;
}

// The whole print on the default printer, step by step, on the printing thread. A print no one
// waits for any more stops at its next step, and a job it made is called off.
PrintResult printOnDefault(const PrintJob& job, PrintExchange& exchange,
                           const std::function<void(PrintStep)>& beforeStep) {
    using Outcome = PrintResult::Outcome;
    using Failure = PrintResult::Failure;
    const auto step = [&beforeStep](PrintStep next) {
        if (beforeStep) {
            beforeStep(next);
        }
    };
    step(PrintStep::FindPrinter);
    PrintService service(exchange.stopping());
    if (!service.connected()) {
        return {Outcome::NoPrintService};
    }
    const DefaultDestination destination = service.findDefault();
    if (!exchange.answered()) {
        return {Outcome::NoAnswer};
    }
    if (destination.missing) {
        return {*destination.missing, {}, Failure::None, {}, destination.installed};
    }
    const QString& name = destination.name;
    exchange.found(name);

    step(PrintStep::ReadPaper);
    const std::optional<QPageSize> paper = service.paper();
    if (!exchange.answered()) {
        return {Outcome::NoAnswer};
    }
    if (!paper) {
        return {Outcome::Failed, name, Failure::PrinterNotReady};
    }
    // Places count from the sheet's corner, not from inside the printer's margins.
    const std::optional<QByteArray> document =
        pdfDocument(job, *paper, destination.orientation, SheetLength::Fixed);
    if (!document) {
        return {Outcome::Failed, name, Failure::DocumentNotMade};
    }

    step(PrintStep::CreateJob);
    if (!exchange.mayCreateJob()) {
        return {Outcome::NoAnswer};
    }
    const std::variant<int, PrintResult> created = service.createHeldJob(job.title);
    if (const PrintResult* refused = std::get_if<PrintResult>(&created)) {
        return *refused;
    }
    const int held = std::get<int>(created);
    // Whatever goes wrong from here, the held job goes too.
    const auto callOff = [&](const PrintResult& result) {
        service.cancel(held);
        return result;
    };
    if (!exchange.answered()) {
        return callOff({Outcome::NoAnswer});
    }

    step(PrintStep::SendPages);
    if (std::optional<PrintResult> refused =
            service.sendDocument(held, *document, [&exchange] { exchange.answered(); })) {
        return callOff(*refused);
    }
    if (!exchange.answered()) {
        return callOff({Outcome::NoAnswer});
    }

    step(PrintStep::Release);
    if (!exchange.mayRelease()) {
        return callOff({Outcome::NoAnswer});
    }
    if (std::optional<PrintResult> refused = service.release(held)) {
        return callOff(*refused);
    }
    exchange.answered();
    return {destination.paused ? Outcome::WaitsInPausedQueue : Outcome::Printed, name};
}

}  // namespace

DefaultPrinter::DefaultPrinter(std::function<void(PrintStep)> beforeStep,
                               std::chrono::milliseconds patience)
    : beforeStep_(std::move(beforeStep)), patience_(patience) {}

DefaultPrinter::~DefaultPrinter() {
    // No print thread outlives the printer, and so none runs on once the program ends.
    for (PrintThread& running : printThreads()) {
        running.exchange->stop();
    }
    for (PrintThread& running : printThreads()) {
        running.thread.join();
    }
    printThreads().clear();
}

bool DefaultPrinter::waitsOnTheService() {
    const std::vector<PrintThread>& threads = printThreads();
    return std::any_of(threads.begin(), threads.end(),
                       [](const PrintThread& running) { return !running.exchange->finished(); });
}

PrintResult DefaultPrinter::print(const PrintJob& job) {
    std::vector<PrintThread>& threads = printThreads();
    for (auto it = threads.begin(); it != threads.end();) {
        if (!it->exchange->finished()) {
            // The server has not answered the print before this one yet; it would not answer
            // this.
            return {PrintResult::Outcome::NoAnswer};
        }
        it->thread.join();
        it = threads.erase(it);
    }
    auto exchange = std::make_shared<PrintExchange>();
    threads.push_back({exchange, std::thread([exchange, job, beforeStep = beforeStep_] {
                           exchange->finish(printOnDefault(job, *exchange, beforeStep));
                       })});

    // The window goes on painting meanwhile, and its timers run; what the user does waits, so
    // that nothing starts another print or closes the window under this one.
    QEventLoop loop;
    QTimer poll;
    int steps = 0;
    QElapsedTimer sinceLastStep;
    sinceLastStep.start();
    std::optional<PrintResult> result;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const PrintExchange::State now = exchange->state();
        if (now.result) {
            result = now.result;
            loop.quit();
        } else if (now.steps != steps) {
            steps = now.steps;
            sinceLastStep.restart();
        } else if (sinceLastStep.elapsed() > patience_.count()) {
            loop.quit();
        }
    });
    poll.start(10);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (result) {
        return *result;
    }
    const auto [stage, printer] = exchange->abandon();
    // Once told to print, the job is out of the program's hands; until then it never prints.
    if (stage == PrintExchange::Stage::Releasing) {
        return {PrintResult::Outcome::MayStillPrint, printer};
    }
    return {PrintResult::Outcome::NoAnswer};
}

}  // namespace skelmora
