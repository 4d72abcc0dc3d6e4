// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/page_printer.h"

#include <cups/cups.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "io/file_save.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/forms/control_placer.h"
#include "ui/toolkit/forms/twips.h"

namespace skelmora {
namespace {

int flagsOf(const PrintedText& text) {
    return static_cast<int>(text.alignment) | (text.wordWrap ? Qt::TextWordWrap : 0);
}

// The place of each text on `device` in device units, grown downward where the text needs it.
std::vector<QRectF> layOut(const PrintedPage& page, QPaintDevice& device) {
    const double scale = device.logicalDpiY() / static_cast<double>(kTwipsPerInch);
    std::vector<QRectF> places;
    for (const PrintedText& text : page.texts) {
        QRectF place(text.place.left * scale, text.place.top * scale, text.place.width * scale,
                     text.place.height * scale);
        if (text.wordWrap) {
            const QFontMetricsF metrics(text.font, &device);
            const QRectF needed = metrics.boundingRect(
                QRectF(place.left(), place.top(), place.width(), 1e9), flagsOf(text), text.text);
            place.setHeight(std::max(place.height(), needed.height()));
        }
        places.push_back(place);
    }
    return places;
}

// How far down the page's texts reach, in points.
double bottomInPoints(const std::vector<QRectF>& places, QPaintDevice& device) {
    const double scale = device.logicalDpiY() / 72.0;
    double bottom = 0;
    for (const QRectF& place : places) {
        bottom = std::max(bottom, place.bottom() / scale);
    }
    return bottom;
}

void paintPage(QPainter& painter, const PrintedPage& page, const std::vector<QRectF>& places) {
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
        const PrintedText& text = page.texts[i];
        painter.setFont(text.font);
        painter.setPen(text.colour);
        // A face a little taller than its box still prints whole.
        painter.drawText(places[i], flagsOf(text) | Qt::TextDontClip, text.text);
    }
}

// The sheet, or, where a text passes its bottom, a sheet as much longer as the text needs, in
// whole points as PDF pages are.
QPageSize pdfPageSize(const QPageSize& paper, double textBottomPoints) {
    const QSizeF sheet = paper.size(QPageSize::Point);
    if (textBottomPoints <= sheet.height()) {
        return paper;
    }
    return QPageSize(QSize(static_cast<int>(std::ceil(sheet.width())),
                           static_cast<int>(std::ceil(textBottomPoints))),
                     QString(), QPageSize::ExactMatch);
}

// Far more than a report of a few pages: what the user had under that name can be put back.
constexpr qsizetype kLargestEarlierPdf = 64 * 1024 * 1024;

// IPP's successful statuses are 0x0000 to 0x00ff.
constexpr ipp_status_t kLastSuccess = static_cast<ipp_status_t>(0xff);

// Whether the printing service takes a connection now, as a running one does even when it
// answers nothing; no longer than a moment, which is all a local one needs.
bool serviceTakesConnections() {
    http_t* connection = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                      1, 2000, nullptr);
    if (connection == nullptr) {
        return false;
    }
    httpClose(connection);
    return true;
}

// Where a request did not reach the printing service, or had no answer from it: libcups gives
// its internal error for a connection that failed or was given up on, whatever the cause, so the
// service is asked whether it is there at all.
std::optional<PrintResult::Outcome> unreachedService(ipp_status_t status) {
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        return PrintResult::Outcome::NoPrintService;
    }
    if (status == IPP_STATUS_ERROR_INTERNAL) {
        return serviceTakesConnections() ? PrintResult::Outcome::NoAnswer
                                         : PrintResult::Outcome::NoPrintService;
    }
    return std::nullopt;
}

// The default destination as libcups lists it, which is the list Qt prints to; or why there is
// none.
struct DefaultDestination {
    std::optional<PrintResult::Outcome> missing;
    QString name;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QStringList installed;
};

// The printer's default orientation, or the user's own for it (lpoptions), which libcups merges
// into the destination's options.
QPageLayout::Orientation orientationOf(const cups_dest_t& dest) {
    if (cupsGetOption("landscape", dest.num_options, dest.options)) {
        return QPageLayout::Landscape;
    }
    const char* requested = cupsGetOption("orientation-requested", dest.num_options, dest.options);
    const int value = requested ? std::atoi(requested) : 0;
    return value == IPP_ORIENT_LANDSCAPE || value == IPP_ORIENT_REVERSE_LANDSCAPE
               ? QPageLayout::Landscape
               : QPageLayout::Portrait;
}

DefaultDestination findDefaultDestination() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const ipp_status_t listing = cupsLastError();
    DefaultDestination found;
    if (const cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests)) {
        found.name = QString::fromUtf8(dest->name);
        found.orientation = orientationOf(*dest);
    } else if (count > 0) {
        found.missing = PrintResult::Outcome::NoDefaultPrinter;
        for (int i = 0; i < count; ++i) {
            const QString name = QString::fromUtf8(dests[i].name);
            if (!found.installed.contains(name)) {
                found.installed << name;
            }
        }
    } else if (std::optional<PrintResult::Outcome> unreached = unreachedService(listing)) {
        found.missing = unreached;
    } else {
        // The server answered, with no printer (or "none found").
        found.missing = PrintResult::Outcome::NoPrinter;
    }
    cupsFreeDests(count, dests);
    return found;
}

// Qt hands a job to CUPS without looking at the answer, so a queue that refuses jobs would pass
// for printed. CUPS keeps its last answer for the thread that asked, which is this one. What the
// server said is put in the program's words; its own are for its administrator.
std::optional<PrintResult> refusalOf(const QString& printer) {
    using Outcome = PrintResult::Outcome;
    using Failure = PrintResult::Failure;
    const auto failed = [&printer](Failure failure) {
        return PrintResult{Outcome::Failed, printer, failure};
    };
    const ipp_status_t status = cupsLastError();
    // As when the server went away between the look for the printer and the job.
    if (std::optional<Outcome> unreached = unreachedService(status)) {
        return PrintResult{*unreached};
    }
    switch (status) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return failed(Failure::NotAcceptingJobs);
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
            return failed(Failure::NotAllowed);
        case IPP_STATUS_ERROR_NOT_FOUND:
        case IPP_STATUS_ERROR_GONE:
            return failed(Failure::PrinterGone);
        default:
            if (status <= kLastSuccess) {
                return std::nullopt;
            }
            return failed(Failure::JobNotTaken);
    }
}

// A stopped queue still takes jobs, and keeps them until someone resumes it.
bool isPaused(const QString& printer) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr);
    if (!dest) {
        return false;
    }
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool paused = state && std::atoi(state) == IPP_PSTATE_STOPPED;
    cupsFreeDests(1, dest);
    return paused;
}

// What the thread that talks to the printing system and the thread that waits for it share.
class PrintExchange {
public:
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
    // No one waits for the answer any more; true when the job had already been sent.
    bool abandon() {
        const std::lock_guard lock(mutex_);
        abandoned_ = true;
        return sent_;
    }
    // One more step done; false when no one waits for the rest.
    bool answered() {
        const std::lock_guard lock(mutex_);
        ++steps_;
        return !abandoned_;
    }
    // Just before the job's pages are begun: false, and it does not go, when no one waits for it.
    bool send() {
        const std::lock_guard lock(mutex_);
        return !abandoned_;
    }
    void sent() {
        const std::lock_guard lock(mutex_);
        sent_ = true;
        ++steps_;
    }
    void finish(const PrintResult& result) {
        const std::lock_guard lock(mutex_);
        result_ = result;
    }

private:
    std::mutex mutex_;
    int steps_ = 0;
    bool abandoned_ = false;
    bool sent_ = false;
    std::optional<PrintResult> result_;
};

// A print the window stopped waiting for, whose thread still waits on the printing system.
std::shared_ptr<PrintExchange>& unansweredPrint() {
    static std::shared_ptr<PrintExchange> exchange;
    return exchange;
}

// The whole print on the default printer, step by step, on the printing thread. A print no one
// waits for any more stops at its next step; once its pages are begun, they go.
PrintResult printOnDefault(const PrintJob& job, PrintExchange& exchange,
                           const std::function<void()>& beforeSending) {
    using Outcome = PrintResult::Outcome;
    using Failure = PrintResult::Failure;
    const DefaultDestination destination = findDefaultDestination();
    if (!exchange.answered()) {
        return {Outcome::NoAnswer};
    }
    if (destination.missing) {
        return {*destination.missing, {}, Failure::None, {}, destination.installed};
    }
    const QString& name = destination.name;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (!exchange.answered()) {
        return {Outcome::NoAnswer};
    }
    if (info.isNull()) {
        return {Outcome::Failed, name, Failure::PrinterNotReady};
    }
    QPrinter printer(info, QPrinter::HighResolution);
    if (!exchange.answered()) {
        return {Outcome::NoAnswer};
    }
    if (!printer.isValid()) {
        return {Outcome::Failed, name, Failure::PrinterNotReady};
    }
    // Qt starts every printer on A4 whatever its own paper is, and a Letter printer may hold an
    // A4 job until someone loads A4: the job asks for the paper the printer has.
    if (const QPageSize paper = info.defaultPageSize(); paper.isValid()) {
        printer.setPageSize(paper);
    }
    printer.setPageOrientation(destination.orientation);
    // Places count from the sheet's corner, not from inside the printer's margins.
    printer.setFullPage(true);
    printer.setDocName(job.title);
    // Qt cannot call off a job once its pages are begun: the last moment to stop.
    if (!exchange.send()) {
        return {Outcome::NoAnswer};
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return {Outcome::Failed, name, Failure::JobNotTaken};
    }
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        if (i > 0) {
            printer.newPage();
        }
        paintPage(painter, job.pages[i], layOut(job.pages[i], printer));
        // Work of its own, not the server's, but work going on.
        exchange.answered();
    }
    if (beforeSending) {
        beforeSending();
    }
    // Here the pages go to the server.
    const bool ended = painter.end();
    exchange.sent();
    if (std::optional<PrintResult> refusal = refusalOf(name)) {
        return *refusal;
    }
    if (!ended || printer.printerState() == QPrinter::Error) {
        return {Outcome::Failed, name, Failure::JobNotTaken};
    }
    const bool paused = isPaused(name);
    if (!exchange.answered()) {
        return {Outcome::Printed, name};
    }
    return {paused ? Outcome::WaitsInPausedQueue : Outcome::Printed, name};
}

}  // namespace

PrintedPage capturePage(const QWidget& surface, const ControlPlacer& placer, int widthTwips,
                        int heightTwips) {
    PrintedPage page{widthTwips, heightTwips, {}};
    for (const CaptionLabel* label :
         surface.findChildren<CaptionLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->isHidden()) {
            continue;
        }
        const TwipPlace place = placer.placeOf(label);
        QFont font = label->font();
        // Screen fonts are sized in pixels at 96 dots per inch; paper wants points.
        if (font.pixelSize() > 0) {
            font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
        }
        page.texts.push_back(
            {{static_cast<int>(place.left), static_cast<int>(place.top), place.width, place.height},
             label->text(),
             font,
             label->alignment(),
             label->wordWrap(),
             label->palette().color(QPalette::WindowText)});
    }
    return page;
}

PrintResult DefaultPrinter::print(const PrintJob& job) {
    std::shared_ptr<PrintExchange>& earlier = unansweredPrint();
    if (earlier) {
        // The server has not answered the print before this one yet; it would not answer this.
        if (!earlier->finished()) {
            return {PrintResult::Outcome::NoAnswer};
        }
        earlier.reset();
    }
    auto exchange = std::make_shared<PrintExchange>();
    std::thread([exchange, job, beforeSending = beforeSending_] {
        exchange->finish(printOnDefault(job, *exchange, beforeSending));
    }).detach();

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
        } else if (sinceLastStep.elapsed() > kPrintServicePatience.count()) {
            loop.quit();
        }
    });
    poll.start(10);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (result) {
        return *result;
    }
    const bool sent = exchange->abandon();
    unansweredPrint() = exchange;
    // Only whether the queue is paused went unanswered: the job is with the printer.
    return {sent ? PrintResult::Outcome::Printed : PrintResult::Outcome::NoAnswer};
}

PrintResult PdfFilePrinter::print(const PrintJob& job) {
    const QString name = QFileInfo(path_).fileName();
    const auto failed = [&name](PrintResult::Failure failure, const QString& reason = {}) {
        return PrintResult{PrintResult::Outcome::Failed, name, failure, reason};
    };
    // The document is made whole in memory first, so that only writing it can fail on disk.
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(job.title);
        writer.setCreator(QGuiApplication::applicationName());
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        for (std::size_t i = 0; i < job.pages.size(); ++i) {
            const std::vector<QRectF> places = layOut(job.pages[i], writer);
            // Set before the page begins: the writer gives each new page the size set last.
            writer.setPageSize(pdfPageSize(paper_, bottomInPoints(places, writer)));
            if (i == 0) {
                if (!painter.begin(&writer)) {
                    return failed(PrintResult::Failure::DocumentNotMade);
                }
            } else {
                writer.newPage();
            }
            paintPage(painter, job.pages[i], places);
        }
        if (painter.isActive() && !painter.end()) {
            return failed(PrintResult::Failure::DocumentNotMade);
        }
    }
    // An earlier report of that name can be put back whole, however large it is.
    const SaveOutcome saved = saveFile(path_, document, kLargestEarlierPdf);
    if (saved.failure) {
        return failed(PrintResult::Failure::FileNotSaved, *saved.failure);
    }
    PrintResult printed{PrintResult::Outcome::Printed, name};
    printed.notKept = saved.notKept;
    return printed;
}

}  // namespace skelmora
