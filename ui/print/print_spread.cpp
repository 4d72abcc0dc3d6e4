// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/print/print_spread.h"

#include <vector>

#include "core/built_in_text.h"
#include "ui/toolkit/caption_label.h"
#include "ui/toolkit/file_dialogs.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/page_printer.h"

namespace skelmora {
namespace {

using Control = PrnSpread::Control;
using MainControl = RuneMain::Control;

// The page takes the texts the reading panel shows now, not a fresh lookup, so it prints what
// the user was shown.
void copyReading(const RuneMain& main, PrnSpread& page) {
    page.label(Control::lblRuneName1)->setText(main.label(MainControl::lblRuneName)->text());
    page.label(Control::lblMean1)->setText(main.label(MainControl::lblMeaning)->text());
    page.label(Control::lblInt1)->setText(main.label(MainControl::lblInterp)->text());
}

std::vector<PrintedPage> odinsRunePage(RuneMain& main, PrnSpread& page) {
    page.label(Control::lblPos)->hide();
    page.label(Control::lblTitle)->setText(QStringLiteral("Odins Rune Spread"));
    main.DoStrChkOdin();
    copyReading(main, page);
    return {page.capture()};
}

// One page for each position, each filled through that position's reading as the hover does.
std::vector<PrintedPage> spreadPages(RuneMain& main, PrnSpread& page, SpreadKind spread) {
    page.label(Control::lblTitle)->setText(toQString(SpreadCatalogue::spread(spread).identifier));
    page.label(Control::lblPos)->show();
    std::vector<PrintedPage> pages;
    for (PositionId id : SpreadCatalogue::readingOrder(spread)) {
        page.label(Control::lblPos)->setText(toQString(SpreadCatalogue::position(id).name));
        main.ShowPositionReading(id);
        copyReading(main, page);
        pages.push_back(page.capture());
    }
    return pages;
}

// Without a printer the report can still be kept, as a PDF file the user names.
void offerPdf(std::span<const PrintedPage> pages, const Services& services) {
    if (!services.messages.ask(
            QStringLiteral("No printer is installed, so the report cannot be printed. Would you "
                           "like to save it as a PDF file instead?"))) {
        return;
    }
    const QString path = services.files.saveFileName({.title = QStringLiteral("Save Report as PDF"),
                                                      .filter = QStringLiteral("PDF Files|*.pdf"),
                                                      .defaultSuffix = QStringLiteral("pdf")});
    if (path.isEmpty()) {
        return;
    }
    PdfFilePrinter file(path);
    const PrintResult saved = file.print(pages);
    if (saved.outcome != PrintResult::Outcome::Printed) {
        services.messages.show(QStringLiteral("The report could not be saved as %1: %2.")
                                   .arg(saved.printer, saved.reason));
    }
}

void send(std::span<const PrintedPage> pages, const Services& services) {
    const PrintResult result = services.printer.print(pages);
    switch (result.outcome) {
        case PrintResult::Outcome::Printed:
            break;
        case PrintResult::Outcome::NoPrinter:
            offerPdf(pages, services);
            break;
        case PrintResult::Outcome::Failed:
            services.messages.show(QStringLiteral("The report could not be printed on %1: %2.")
                                       .arg(result.printer, result.reason));
            break;
    }
}

}  // namespace

void DoPrintSpread(RuneMain& main, WindowSlot<PrnSpread>& page, const Services& services) {
    // Only the first slot is looked at, before the spread, so every uncast spread is caught.
    if (main.castSlots().r1 == 0) {
        services.messages.show(QStringLiteral("You have to Cast the Runes First!"));
    } else if (const std::optional<SpreadKind> spread = main.CurrentSpread()) {
        if (*spread == SpreadKind::OdinsRune) {
            send(odinsRunePage(main, page.get()), services);
        } else {
            send(spreadPages(main, page.get(), *spread), services);
            main.DoRestoreCol();
        }
    }
    page.unload();
}

}  // namespace skelmora
