// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/printing/page_layout.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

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
QPageSize grownPageSize(const QPageSize& paper, double textBottomPoints) {
    const QSizeF sheet = paper.size(QPageSize::Point);
    if (textBottomPoints <= sheet.height()) {
        return paper;
    }
    return QPageSize(QSize(static_cast<int>(std::ceil(sheet.width())),
                           static_cast<int>(std::ceil(textBottomPoints))),
                     QString(), QPageSize::ExactMatch);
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

std::optional<QByteArray> pdfDocument(const PrintJob& job, const QPageSize& paper,
                                      QPageLayout::Orientation orientation, SheetLength length) {
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(job.title);
        writer.setCreator(QGuiApplication::applicationName());
        writer.setPageOrientation(orientation);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        for (std::size_t i = 0; i < job.pages.size(); ++i) {
            const std::vector<QRectF> places = layOut(job.pages[i], writer);
            // Set before the page begins: the writer gives each new page the size set last.
            writer.setPageSize(length == SheetLength::GrowsToFitText
                                   ? grownPageSize(paper, bottomInPoints(places, writer))
                                   : paper);
            if (i == 0) {
                if (!painter.begin(&writer)) {
                    return std::nullopt;
                }
            } else {
                writer.newPage();
            }
            paintPage(painter, job.pages[i], places);
        }
        if (painter.isActive() && !painter.end()) {
            return std::nullopt;
        }
    }
    return document;
}

}  // namespace skelmora
