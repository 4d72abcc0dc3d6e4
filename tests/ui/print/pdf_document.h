// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDebug>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

namespace skelmora::testing {

// A word of a PDF document, with its page (from 0) and its box in points from that page's
// top-left corner.
struct PdfDocumentWord {
    int page = 0;
    QString text;
    QRectF box;
};

// A PDF document as poppler reads it: its title, its pages' sizes in points and its words.
// pdftotext reads only vector text that lies on a page.
struct PdfDocument {
    QString title;
    std::vector<QSizeF> pages;
    std::vector<PdfDocumentWord> words;

    // The first word with this text, or null.
    const PdfDocumentWord* word(const QString& text) const {
        for (const PdfDocumentWord& found : words) {
            if (found.text == text) {
                return &found;
            }
        }
        return nullptr;
    }
};

inline QString popplerOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << "failed:" << process.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline PdfDocument readPdfDocument(const QString& path) {
    PdfDocument document;
    const QString info = popplerOutput(
        QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                    QStringLiteral("999"), path});
    static const QRegularExpression title(QStringLiteral("^Title: +(.*)$"),
                                          QRegularExpression::MultilineOption);
    document.title = title.match(info).captured(1).trimmed();
    static const QRegularExpression size(
        QStringLiteral("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    for (auto match = size.globalMatch(info); match.hasNext();) {
        const QRegularExpressionMatch page = match.next();
        document.pages.emplace_back(page.captured(1).toDouble(), page.captured(2).toDouble());
    }
    QXmlStreamReader xml(popplerOutput(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes at = xml.attributes();
            const QPointF topLeft(at.value(QLatin1String("xMin")).toDouble(),
                                  at.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(at.value(QLatin1String("xMax")).toDouble(),
                                      at.value(QLatin1String("yMax")).toDouble());
            document.words.push_back({page, xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    return document;
}

}  // namespace skelmora::testing
