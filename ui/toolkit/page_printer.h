// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <span>
#include <vector>

#include "ui/toolkit/twip_rect.h"

class QPagedPaintDevice;
class QWidget;

namespace skelmora {

class ControlPlacer;

// One text of a printed page, at its place in twips.
struct PrintedText {
    TwipRect place;
    QString text;
    QFont font;  // its size in points is its true size on paper
    Qt::Alignment alignment;
    bool wordWrap = false;
    QColor colour;
};

struct PrintedPage {
    int widthTwips = 0;
    int heightTwips = 0;
    std::vector<PrintedText> texts;
};

// The visible labels of a page window's client area, as they are laid out.
PrintedPage capturePage(const QWidget& surface, const ControlPlacer& placer, int widthTwips,
                        int heightTwips);

struct PrintResult {
    enum class Outcome { Printed, NoPrinter, Failed };
    Outcome outcome = Outcome::Printed;
    QString printer;  // the printer's or file's name
    QString reason;   // why it failed
};

// Prints pages as one job, their texts as vector text at their true size (1440 twips to the
// inch). A word-wrapped text grows downward to fit, and its page with it.
class PagePrinter {
public:
    virtual ~PagePrinter() = default;
    virtual PrintResult print(std::span<const PrintedPage> pages) = 0;
};

// The system's default printer, without a print dialog. Each page is printed from the paper's
// top-left corner; a queue that refuses the job is a failure, with the printer's own reason.
class DefaultPrinter final : public PagePrinter {
public:
    PrintResult print(std::span<const PrintedPage> pages) override;
};

// A PDF file whose pages have the printed pages' sizes, rounded up to whole points.
class PdfFilePrinter final : public PagePrinter {
public:
    explicit PdfFilePrinter(QString path) : path_(std::move(path)) {}
    PrintResult print(std::span<const PrintedPage> pages) override;

private:
    QString path_;
};

}  // namespace skelmora
