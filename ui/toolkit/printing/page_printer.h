// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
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
        // Told to print, and the printing system did not answer: it may print yet.
        MayStillPrint,
        NoPrinter,
        NoDefaultPrinter,  // printers are installed, but none is the default
        NoPrintService,    // the printing system cannot be reached
        NoAnswer,          // the printing system is there but does not answer; nothing will print
        Failed,
    };
    // Why a job failed, for the caller to say in its own words.
    enum class Failure {
        None,
        PrinterNotReady,   // the printer cannot be opened for the job
        JobNotTaken,       // the printer did not take the job, and gave no reason the program knows
        NotAcceptingJobs,  // its queue takes no jobs for now
        NotAllowed,        // the user may not print on it
        PrinterGone,       // it is no longer there
        DocumentNotMade,   // the pages could not be made into a document
        FileNotSaved,      // the file could not be written, for `reason`
    };
    Outcome outcome = Outcome::Printed;
    QString printer = {};  // the printer's or file's name
    Failure failure = Failure::None;
    QString reason = {};         // why a file could not be written, as a person would say it
    QStringList installed = {};  // the printers there are, when none is the default
    QString notKept = {};        // a file saved, but this of the earlier one lost
};

// Prints a job's pages as one job, their texts as vector text at their true size (1440 twips to
// the inch) and at their places from the sheet's top-left corner. A word-wrapped text grows
// downward to fit.
class PagePrinter {
public:
    virtual ~PagePrinter() = default;
    virtual PrintResult print(const PrintJob& job) = 0;
};

// How long the printing system may take over any one step of a print before it counts as not
// answering.
inline constexpr std::chrono::milliseconds kPrintServicePatience{5000};

// The steps of a print on the default printer, in order.
enum class PrintStep {
    FindPrinter,  // the default printer and the user's options for it
    ReadPaper,    // the paper it prints on
    CreateJob,    // a job, held: nothing prints until it is released
    SendPages,    // the document, in parts
    Release,      // the job let go to print: the last answer
};

// The system's default printer, without a print dialog, on that printer's own paper and
// orientation or the user's own choice of them (lpoptions). A queue that refuses the job is a
// failure, with its reason.
//
// All that can wait on the printing system runs on a thread of its own, while the caller's thread
// goes on painting and running its timers but takes no input. A step the system does not answer
// within the patience ends the print: NoAnswer while the job is held, and then it is called off
// as soon as the system answers again, so it never prints; MayStillPrint once it has been told to
// print. Until that thread has its answer, another print is NoAnswer at once. Every print thread
// ends when the printer is destroyed, however the printing system stands.
class DefaultPrinter final : public PagePrinter {
public:
    // `beforeStep` runs on the printing thread before each step: for tests that change the system
    // at that moment.
    explicit DefaultPrinter(std::function<void(PrintStep)> beforeStep = {},
                            std::chrono::milliseconds patience = kPrintServicePatience);
    ~DefaultPrinter() override;
    DefaultPrinter(const DefaultPrinter&) = delete;
    DefaultPrinter& operator=(const DefaultPrinter&) = delete;
    PrintResult print(const PrintJob& job) override;
    // Whether a print the window gave up on still waits for the printing system's answer.
    static bool waitsOnTheService();

private:
    std::function<void(PrintStep)> beforeStep_;
    std::chrono::milliseconds patience_;
};

// A PDF file of pages of the given paper, in portrait. A page whose text passes the sheet's
// bottom grows to hold it. The file is saved as saveFile() saves it: a failure leaves an earlier
// file of that name as it was.
class PdfFilePrinter final : public PagePrinter {
public:
    PdfFilePrinter(QString path, QPageSize paper) : path_(std::move(path)), paper_(paper) {}
    PrintResult print(const PrintJob& job) override;

private:
    QString path_;
    QPageSize paper_;
};

}  // namespace skelmora
