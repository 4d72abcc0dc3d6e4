#include "ui/toolkit/page_printer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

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
        painter.drawText(places[i], flagsOf(text), text.text);
    }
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
        const QSizeF inches(pages[i].widthTwips / static_cast<double>(kTwipsPerInch),
                            heightOf(pages[i], places, writer) / kTwipsPerInch);
        writer.setPageSize(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch));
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
