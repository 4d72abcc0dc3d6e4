// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/page_printer.h"

#include <cups/cups.h>

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "ui/toolkit/caption_label.h"
#include "ui/toolkit/control_placer.h"
#include "ui/toolkit/twips.h"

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
    } else {
        // An empty list from a server that answered means no printer; no answer, no server.
        found.missing = listing == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
                            ? PrintResult::Outcome::NoPrintService
                            : PrintResult::Outcome::NoPrinter;
    }
    cupsFreeDests(count, dests);
    return found;
}

// Qt hands a job to CUPS without looking at the answer, so a queue that refuses jobs would pass
// for printed. CUPS keeps its last answer for the thread that asked, which is this one.
std::optional<QString> cupsRefusal() {
    // IPP's successful statuses are 0x0000 to 0x00ff.
    if (cupsLastError() <= 0xff) {
        return std::nullopt;
    }
    QString reason = QString::fromUtf8(cupsLastErrorString()).trimmed();
    if (reason.endsWith(QLatin1Char('.'))) {
        reason.chop(1);
    }
    return reason;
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

// Writes `bytes` into a file beside the one at `path`, which takes its place only once it is
// whole: a failed write leaves the earlier file as it was. Qt's buffered writes lose the reason
// of a failure, and Qt 6.4's commit() would put a cut-off file in place, so this writes
// unbuffered until the system says why it can write no more.
std::optional<QString> replaceFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        written += count;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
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
    const DefaultDestination destination = findDefaultDestination();
    if (destination.missing) {
        return {*destination.missing, {}, {}, destination.installed};
    }
    const QString& name = destination.name;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        return {PrintResult::Outcome::Failed, name, QStringLiteral("the printer is not ready")};
    }
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid()) {
        return {PrintResult::Outcome::Failed, name, QStringLiteral("the printer is not ready")};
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
    QPainter painter;
    if (!painter.begin(&printer)) {
        return {PrintResult::Outcome::Failed, name,
                QStringLiteral("the printer did not accept the job")};
    }
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        if (i > 0) {
            printer.newPage();
        }
        paintPage(painter, job.pages[i], layOut(job.pages[i], printer));
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        return {PrintResult::Outcome::Failed, name,
                QStringLiteral("the printer did not accept the job")};
    }
    if (const std::optional<QString> refusal = cupsRefusal()) {
        return {PrintResult::Outcome::Failed, name, *refusal};
    }
    if (isPaused(name)) {
        return {PrintResult::Outcome::WaitsInPausedQueue, name, {}};
    }
    return {PrintResult::Outcome::Printed, name, {}};
}

PrintResult PdfFilePrinter::print(const PrintJob& job) {
    const QString name = QFileInfo(path_).fileName();
    const auto failed = [&name](const QString& reason) {
        return PrintResult{PrintResult::Outcome::Failed, name, reason};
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
                    return failed(QStringLiteral("the document could not be made"));
                }
            } else {
                writer.newPage();
            }
            paintPage(painter, job.pages[i], places);
        }
        if (painter.isActive() && !painter.end()) {
            return failed(QStringLiteral("the document could not be made"));
        }
    }
    if (const std::optional<QString> failure = replaceFile(path_, document)) {
        return failed(*failure);
    }
    return {PrintResult::Outcome::Printed, name, {}};
}

}  // namespace skelmora
