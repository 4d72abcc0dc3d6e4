// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/twip_rect.h"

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

struct PrintJob {
    QString title;  // the document's own title, which print queues and PDF readers show
    std::vector<PrintedPage> pages;
};

struct PrintResult {
    enum class Outcome {
        Printed,
        // Accepted by a queue that is paused: it prints once the printer is resumed.
        WaitsInPausedQueue,
        NoPrinter,
        NoDefaultPrinter,  // printers are installed, but none is the default
        NoPrintService,    // the printing system cannot be reached
        Failed,
    };
    Outcome outcome = Outcome::Printed;
    QString printer;             // the printer's or file's name
    QString reason;              // why it failed
    QStringList installed = {};  // the printers there are, when none is the default
};

// Prints a job's pages as one job, their texts as vector text at their true size (1440 twips to
// the inch) and at their places from the sheet's top-left corner. A word-wrapped text grows
// downward to fit.
class PagePrinter {
public:
    virtual ~PagePrinter() = default;
    virtual PrintResult print(const PrintJob& job) = 0;
};

// The system's default printer, without a print dialog, on that printer's own default paper and
// orientation. A queue that refuses the job is a failure, with the printer's own reason.
class DefaultPrinter final : public PagePrinter {
public:
    PrintResult print(const PrintJob& job) override;
};

// A PDF file of pages of the given paper, in portrait. A page whose text passes the sheet's
// bottom grows to hold it. The file is replaced only once the whole new one is written.
class PdfFilePrinter final : public PagePrinter {
public:
    PdfFilePrinter(QString path, QPageSize paper) : path_(std::move(path)), paper_(paper) {}
    PrintResult print(const PrintJob& job) override;

private:
    QString path_;
    QPageSize paper_;
};

}  // namespace skelmora
