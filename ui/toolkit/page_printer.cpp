// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/page_printer.h"

#include <cups/cups.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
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

// The page's height on paper in twips: its own, or more where a text grows past its bottom.
double heightOf(const PrintedPage& page, const std::vector<QRectF>& places, QPaintDevice& device) {
    const double scale = device.logicalDpiY() / static_cast<double>(kTwipsPerInch);
    double bottom = page.heightTwips;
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

// PDF page sizes are whole points; rounding up keeps the whole page on it.
QPageSize pdfPageSize(double widthTwips, double heightTwips) {
    constexpr double kTwipsPerPoint = kTwipsPerInch / 72.0;
    const QSize points(static_cast<int>(std::ceil(widthTwips / kTwipsPerPoint)),
                       static_cast<int>(std::ceil(heightTwips / kTwipsPerPoint)));
    return QPageSize(points, QString(), QPageSize::ExactMatch);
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

PrintResult DefaultPrinter::print(std::span<const PrintedPage> pages) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        return {PrintResult::Outcome::NoPrinter, {}, {}};
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(QGuiApplication::applicationDisplayName());
    const QString name = info.printerName();
    if (!printer.isValid()) {
        return {PrintResult::Outcome::Failed, name, QStringLiteral("the printer is not ready")};
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return {PrintResult::Outcome::Failed, name,
                QStringLiteral("the printer did not accept the job")};
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            printer.newPage();
        }
        paintPage(painter, pages[i], layOut(pages[i], printer));
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        return {PrintResult::Outcome::Failed, name,
                QStringLiteral("the printer did not accept the job")};
    }
    if (const std::optional<QString> refusal = cupsRefusal()) {
        return {PrintResult::Outcome::Failed, name, *refusal};
    }
    return {PrintResult::Outcome::Printed, name, {}};
}

PrintResult PdfFilePrinter::print(std::span<const PrintedPage> pages) {
    const QString name = QFileInfo(path_).fileName();
    QPdfWriter writer(path_);
    writer.setCreator(QGuiApplication::applicationDisplayName());
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::vector<QRectF> places = layOut(pages[i], writer);
        // Set before the page begins: the writer gives each new page the size set last.
        writer.setPageSize(pdfPageSize(pages[i].widthTwips, heightOf(pages[i], places, writer)));
        if (i == 0) {
            if (!painter.begin(&writer)) {
                return {PrintResult::Outcome::Failed, name,
                        QStringLiteral("the file could not be written")};
            }
        } else {
            writer.newPage();
        }
        paintPage(painter, pages[i], places);
    }
    if (painter.isActive() && !painter.end()) {
        return {PrintResult::Outcome::Failed, name,
                QStringLiteral("the file could not be written")};
    }
    return {PrintResult::Outcome::Printed, name, {}};
}

}  // namespace skelmora
