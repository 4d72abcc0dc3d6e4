// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The test side's one copy of what the program tells the user, written from its design and its
// documented wording, not from the program's inventory: the tests that look at messages read it
// here, and the message census holds the inventory to it.
namespace skelmora::testing::messages {

// The three messages of the design, word for word.
inline const QString kCastFirst =
    QStringLiteral("You have to Cast the Runes first\r\nin order to save a Rune spread!");
inline const QString kMissing = QStringLiteral("File doesn't exist");
inline const QString kNothingCast = QStringLiteral("You have to Cast the Runes First!");

// A file or printer is named by its name alone; the reason, a phrase that does not name it
// again, follows on a line of its own.
inline QString notSaved(const QString& file, const QString& reason) {
    return QStringLiteral("The Rune spread could not be saved to %1:\r\n%2.").arg(file, reason);
}
inline QString unreadable(const QString& file, const QString& reason) {
    return QStringLiteral("%1 could not be read:\r\n%2.").arg(file, reason);
}
inline QString notASpreadFile(const QString& file, const QString& reason) {
    return QStringLiteral("%1 is not a Rune spread file:\r\n%2.").arg(file, reason);
}
// The same, where a save of it was cut short and left the file as it was before beside it.
inline QString notASpreadFileCopyKept(const QString& file, const QString& reason,
                                      const QString& copy) {
    return QStringLiteral(
               "%1 is not a Rune spread file:\r\n%2; a save of it was cut short, and the file as "
               "it was before is kept beside it as %3.")
        .arg(file, reason, copy);
}
// Saved, but a part of the earlier file ("its set-group-ID bit") could not be kept.
inline QString savedButNotKept(const QString& file, const QString& part) {
    return QStringLiteral(
               "The Rune spread was saved to %1, but not all of the earlier file could be "
               "kept:\r\n%2 is lost.")
        .arg(file, part);
}

// The questions that offer a PDF file where nothing can be printed now.
inline const QString kNoPrinter = QStringLiteral(
    "No printer is installed, so the report cannot be printed. Would you like to save it as a PDF "
    "file instead?");
inline QString noDefaultPrinter(const QStringList& printers) {
    return QStringLiteral(
               "No default printer is set, so the report cannot be printed. To set one, make one "
               "of the printers (%1) the default in the system's printer settings, or run "
               "\"lpoptions -d\" followed by its name. Would you like to save it as a PDF file "
               "instead?")
        .arg(printers.join(QStringLiteral(", ")));
}
inline const QString kNoPrintService = QStringLiteral(
    "The printing service is not running, so the report cannot be printed. Once it is started "
    "(for example with \"sudo systemctl start cups\"), print again. Would you like to save it as "
    "a PDF file instead?");
inline const QString kNoAnswer = QStringLiteral(
    "The printing service does not answer, so the report cannot be printed. Once it answers again "
    "(if it does not, restart it, for example with \"sudo systemctl restart cups\"), print again. "
    "Would you like to save it as a PDF file instead?");

inline QString waitsInPausedQueue(const QString& printer) {
    return QStringLiteral(
               "As %1 is paused, the report waits in its queue until the printer is resumed in the "
               "system's printer settings (or with \"cupsenable\" followed by the printer's name).")
        .arg(printer);
}
// The service stopped answering once the job may have reached the queue.
inline QString mayStillPrint(const QString& printer) {
    return QStringLiteral(
               "The printing service stopped answering just as the report was handed to %1 to "
               "print, so it may still print once the service answers again: look in that "
               "printer's queue before you print it again.")
        .arg(printer);
}
inline QString notPrinted(const QString& printer, const QString& reason) {
    return QStringLiteral("The report could not be printed on %1:\r\n%2.").arg(printer, reason);
}
inline QString pdfNotSaved(const QString& file, const QString& reason) {
    return QStringLiteral("The report could not be saved as %1:\r\n%2.").arg(file, reason);
}
inline QString pdfSavedButNotKept(const QString& file, const QString& part) {
    return QStringLiteral(
               "The report was saved as %1, but not all of the earlier file could be kept:\r\n%2 "
               "is lost.")
        .arg(file, part);
}

// Why a printer did not print the report.
inline const QString kPrinterNotReady = QStringLiteral("the printer is not ready");
inline const QString kJobNotTaken = QStringLiteral("the printer did not take the job");
inline const QString kNotAcceptingJobs = QStringLiteral("the printer is not accepting jobs");
inline const QString kNotAllowed = QStringLiteral("you are not allowed to print on it");
inline const QString kPrinterGone = QStringLiteral("the printer is no longer there");

// Each message as a pattern, its arguments as %1 and %2, under the name the program's inventory
// gives it: the census holds every message of the inventory to its row here.
struct Pattern {
    const char* name;
    QString text;
};

inline std::vector<Pattern> patterns() {
    const QString one = QStringLiteral("%1");
    const QString two = QStringLiteral("%2");
    return {
        {"CastFirst", kCastFirst},
        {"NotSaved", notSaved(one, two)},
        {"Missing", kMissing},
        {"Unreadable", unreadable(one, two)},
        {"NotASpreadFile", notASpreadFile(one, two)},
        {"NotASpreadFileCopyKept", notASpreadFileCopyKept(one, two, QStringLiteral("%3"))},
        {"SavedButNotKept", savedButNotKept(one, two)},
        {"NothingCast", kNothingCast},
        {"NoPrinter", kNoPrinter},
        {"NoDefaultPrinter", noDefaultPrinter({one})},
        {"NoPrintService", kNoPrintService},
        {"NoAnswer", kNoAnswer},
        {"WaitsInPausedQueue", waitsInPausedQueue(one)},
        {"MayStillPrint", mayStillPrint(one)},
        {"NotPrinted", notPrinted(one, two)},
        {"PdfNotSaved", pdfNotSaved(one, two)},
        {"PdfSavedButNotKept", pdfSavedButNotKept(one, two)},
    };
}

}  // namespace skelmora::testing::messages
