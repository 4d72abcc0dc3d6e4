// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <optional>

#include "ui/toolkit/printing/page_printer.h"

namespace skelmora {

// How a sheet too short for its texts is made.
enum class SheetLength {
    Fixed,          // paper from a printer: the texts may pass its bottom
    GrowsToFitText  // a PDF file's page: as much longer as the texts need
};

// The job's pages as one PDF document, each text at its true size and at its place from the
// sheet's top-left corner, the sheet turned as `orientation` says; nothing where the pages
// could not be made.
std::optional<QByteArray> pdfDocument(const PrintJob& job, const QPageSize& paper,
                                      QPageLayout::Orientation orientation, SheetLength length);

}  // namespace skelmora
