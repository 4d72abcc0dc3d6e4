// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// What File > Print Spread tells the user, every word of it here.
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

// %1: the printer. The job is in its queue.
inline constexpr std::string_view kWaitsInPausedQueue =
    "The report waits in %1's queue until the printer is resumed: %1 is paused. Resume it in the "
    "system's printer settings, or with \"cupsenable %1\".";
// %1: the printer, %2: its reason.
inline constexpr std::string_view kNotPrinted = "The report could not be printed on %1: %2.";
// %1: the file's name, %2: why it could not be written.
inline constexpr std::string_view kPdfNotSaved = "The report could not be saved as %1: %2.";

}  // namespace skelmora::print_messages
