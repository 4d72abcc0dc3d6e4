// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/print/print_spread.h"

#include <vector>

#include "core/built_in_text.h"
#include "core/messages.h"
#include "ui/toolkit/controls/caption_label.h"
#include "ui/toolkit/controls/picture_box.h"
#include "ui/toolkit/desktop/accessibility.h"
#include "ui/toolkit/dialogs/file_dialogs.h"
#include "ui/toolkit/dialogs/message_box.h"
#include "ui/toolkit/printing/page_printer.h"

namespace skelmora {
namespace {

using Control = PrnSpread::Control;
using MainControl = RuneMain::Control;
using Outcome = PrintResult::Outcome;

// The page takes the texts the reading panel shows now, not a fresh lookup, so it prints what
// the user was shown.
void copyReading(const RuneMain& main, PrnSpread& page) {
    page.label(Control::lblRuneName1)->setText(main.label(MainControl::lblRuneName)->text());
    page.label(Control::lblMean1)->setText(main.label(MainControl::lblMeaning)->text());
    page.label(Control::lblInt1)->setText(main.label(MainControl::lblInterp)->text());
}

// The report's own title, as print queues and PDF readers show it: "Skelmora: Runic Cross".
QString documentTitle(const PrnSpread& page) {
    return QStringLiteral("%1: %2").arg(toQString(kProgramName),
                                        page.label(Control::lblTitle)->text());
}

PrintJob odinsRuneJob(RuneMain& main, PrnSpread& page) {
    page.label(Control::lblPos)->hide();
    page.label(Control::lblTitle)->setText(QStringLiteral("Odins Rune Spread"));
    main.DoStrChkOdin();
    copyReading(main, page);
    return {documentTitle(page), {page.capture()}};
}

// One page for each position, each filled through that position's reading as the hover does.
// A reading shows its stone; the board is left as it was, so a stone the board did not show (a
// load given up clears the board and keeps the cast) goes again.
PrintJob spreadJob(RuneMain& main, PrnSpread& page, SpreadKind spread) {
    page.label(Control::lblTitle)->setText(toQString(SpreadCatalogue::spread(spread).identifier));
    page.label(Control::lblPos)->show();
    PrintJob job{documentTitle(page), {}};
    std::vector<PositionId> hiddenBefore;
    for (PositionId id : SpreadCatalogue::readingOrder(spread)) {
        if (main.positionImage(id)->isHidden()) {
            hiddenBefore.push_back(id);
        }
        page.label(Control::lblPos)->setText(toQString(SpreadCatalogue::position(id).name));
        main.ShowPositionReading(id);
        copyReading(main, page);
        job.pages.push_back(page.capture());
    }
    for (PositionId id : hiddenBefore) {
        main.positionImage(id)->hide();
    }
    return job;
}

// Why a printer or a PDF file did not take the report, in the program's words.
QString reasonOf(const PrintResult& result) {
    using Failure = PrintResult::Failure;
    switch (result.failure) {
        case Failure::PrinterNotReady:
            return reasonText(Reason::PrinterNotReady);
        case Failure::NotAcceptingJobs:
            return reasonText(Reason::NotAcceptingJobs);
        case Failure::NotAllowed:
            return reasonText(Reason::NotAllowed);
        case Failure::PrinterGone:
            return reasonText(Reason::PrinterGone);
        case Failure::DocumentNotMade:
            return reasonText(Reason::DocumentNotMade);
        case Failure::FileNotSaved:
            return result.reason;
        case Failure::None:
        case Failure::JobNotTaken:
            break;
    }
    return reasonText(Reason::JobNotTaken);
}

void savePdf(const QString& path, const PrintJob& job, const Services& services,
             const PaperSetting& paper) {
    const PrintResult saved = PdfFilePrinter(path, systemPaper(paper)).print(job);
    if (saved.outcome != Outcome::Printed) {
        services.messages.show(
            messageText(Message::PdfNotSaved).arg(saved.printer, reasonOf(saved)));
    } else if (!saved.notKept.isEmpty()) {
        services.messages.show(
            messageText(Message::PdfSavedButNotKept).arg(saved.printer, saved.notKept));
    }
}

// Where nothing can be printed now the report can still be kept, as a PDF file the user names,
// laid out on the system's paper as it would be on a sheet from the printer.
void offerPdf(const QString& question, const PrintJob& job, const QString& caption,
              const Services& services, const PaperSetting& paper) {
    if (!services.messages.ask(question)) {
        return;
    }
    services.files.saveFileName(
        {.title = QStringLiteral("Save Report as PDF"),
         .filter = QStringLiteral("PDF Files|*.pdf"),
         .defaultSuffix = QStringLiteral("pdf"),
         .fileName = caption + QStringLiteral(".pdf"),
         .onChosen = [&](const QString& path) { savePdf(path, job, services, paper); }});
}

void send(const PrintJob& job, const QString& caption, const Services& services,
          const PaperSetting& paper) {
    const PrintResult result = services.printer.print(job);
    switch (result.outcome) {
        case Outcome::Printed:
            break;
        case Outcome::WaitsInPausedQueue:
            services.messages.show(messageText(Message::WaitsInPausedQueue).arg(result.printer));
            break;
        case Outcome::MayStillPrint:
            services.messages.show(messageText(Message::MayStillPrint).arg(result.printer));
            break;
        case Outcome::NoPrinter:
            offerPdf(messageText(Message::NoPrinter), job, caption, services, paper);
            break;
        case Outcome::NoDefaultPrinter:
            offerPdf(messageText(Message::NoDefaultPrinter)
                         .arg(result.installed.join(QStringLiteral(", "))),
                     job, caption, services, paper);
            break;
        case Outcome::NoPrintService:
            offerPdf(messageText(Message::NoPrintService), job, caption, services, paper);
            break;
        case Outcome::NoAnswer:
            offerPdf(messageText(Message::NoAnswer), job, caption, services, paper);
            break;
        case Outcome::Failed:
            services.messages.show(
                messageText(Message::NotPrinted).arg(result.printer, reasonOf(result)));
            break;
    }
}

}  // namespace

void printSpreadReport(RuneMain& main, WindowSlot<PrnSpread>& page, const Services& services,
                       const PaperSetting& paper) {
    // Only the first slot is looked at, before the spread, so every uncast spread is caught.
    if (main.castSlots().r1 == 0) {
        services.messages.show(messageText(Message::NothingCast));
    } else if (const std::optional<SpreadKind> spread = main.CurrentSpread()) {
        const QString caption = main.windowTitle();
        // The page is never shown, and the main window's reading is hidden again after printing.
        const PrintJob job = [&] {
            const UntoldToScreenReaders untold;
            PrintJob made = *spread == SpreadKind::OdinsRune ? odinsRuneJob(main, page.get())
                                                             : spreadJob(main, page.get(), *spread);
            main.tellRunesAlone();
            return made;
        }();
        send(job, caption, services, paper);
        if (*spread != SpreadKind::OdinsRune) {
            main.DoRestoreCol();
        }
    }
    page.unload();
}

}  // namespace skelmora
