// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit/printing/page_printer.h"

#include <QFileInfo>

#include "io/file_save.h"
#include "ui/toolkit/printing/page_layout.h"

namespace skelmora {
namespace {

// Far more than a report of a few pages: what the user had under that name can be put back.
constexpr qsizetype kLargestEarlierPdf = 64 * 1024 * 1024;

}  // namespace

PrintResult PdfFilePrinter::print(const PrintJob& job) {
    const QString name = QFileInfo(path_).fileName();
    const auto failed = [&name](PrintResult::Failure failure, const QString& reason = {}) {
        return PrintResult{PrintResult::Outcome::Failed, name, failure, reason};
    };
    // The document is made whole in memory first, so that only writing it can fail on disk.
    const std::optional<QByteArray> document =
        pdfDocument(job, paper_, QPageLayout::Portrait, SheetLength::GrowsToFitText);
    if (!document) {
        return failed(PrintResult::Failure::DocumentNotMade);
    }
    // An earlier report of that name can be put back whole, however large it is.
    const SaveOutcome saved = saveFile(path_, *document, kLargestEarlierPdf);
    if (saved.failure) {
        return failed(PrintResult::Failure::FileNotSaved, *saved.failure);
    }
    PrintResult printed{PrintResult::Outcome::Printed, name};
    printed.notKept = saved.notKept;
    return printed;
}

}  // namespace skelmora
