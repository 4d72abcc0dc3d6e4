// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// What File > Print Spread tells the user, every word of it here but why a PDF file could not be
// written, which io/file_save gives as it does for spread files. As there, a printer or a file is
// named by its name alone, and the reason, which never names it again, follows on a line of its
// own.
namespace skelmora::print_messages {

inline constexpr std::string_view kNothingCast = "You have to Cast the Runes First!";

// Each state in which nothing can be printed now offers the report as a PDF file.
inline constexpr std::string_view kNoPrinter =
    "No printer is installed, so the report cannot be printed. Would you like to save it as a "
    "PDF file instead?";
// %1: the installed printers.
inline constexpr std::string_view kNoDefaultPrinter =
    "No default printer is set, so the report cannot be printed. To set one, make one of the "
    "printers (%1) the default in the system's printer settings, or run \"lpoptions -d\" followed "
    "by its name. Would you like to save it as a PDF file instead?";
inline constexpr std::string_view kNoPrintService =
    "The printing service is not running, so the report cannot be printed. Once it is started "
    "(for example with \"sudo systemctl start cups\"), print again. Would you like to save it as "
    "a PDF file instead?";
inline constexpr std::string_view kNoAnswer =
    "The printing service does not answer, so the report cannot be printed. Once it answers again "
    "(if it does not, restart it, for example with \"sudo systemctl restart cups\"), print again. "
    "Would you like to save it as a PDF file instead?";

// %1: the printer. The job is in its queue.
inline constexpr std::string_view kWaitsInPausedQueue =
    "As %1 is paused, the report waits in its queue until the printer is resumed in the system's "
    "printer settings (or with \"cupsenable\" followed by the printer's name).";
// %1: the printer. It was told to print the report and did not answer.
inline constexpr std::string_view kMayStillPrint =
    "The printing service stopped answering just as the report was handed to %1 to print, so it "
    "may still print once the service answers again: look in that printer's queue before you "
    "print it again.";

// %1: the printer, %2: why it did not print the report, one of the reasons below.
inline constexpr std::string_view kNotPrinted = "The report could not be printed on %1:\r\n%2.";
inline constexpr std::string_view kPrinterNotReady = "the printer is not ready";
inline constexpr std::string_view kJobNotTaken = "the printer did not take the job";
inline constexpr std::string_view kNotAcceptingJobs = "the printer is not accepting jobs";
inline constexpr std::string_view kNotAllowed = "you are not allowed to print on it";
inline constexpr std::string_view kPrinterGone = "the printer is no longer there";

// %1: the file's name, %2: why it could not be written.
inline constexpr std::string_view kPdfNotSaved = "The report could not be saved as %1:\r\n%2.";
// %1: the file's name, %2: what of the earlier file the save could not keep.
inline constexpr std::string_view kPdfSavedButNotKept =
    "The report was saved as %1, but not all of the earlier file could be kept:\r\n%2 is lost.";
inline constexpr std::string_view kDocumentNotMade =
    "the pages could not be made into a PDF document";

}  // namespace skelmora::print_messages
