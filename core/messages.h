// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <string_view>

#include "core/rows_in_id_order.h"

// Every message the program can show and every reason a message can give, each in one row of its
// table, worded here and nowhere else: the program fills in the arguments (%1, %2, ...) and the
// tests walk the tables to show each one. A file or printer is named by its name alone, and a
// reason, which never names it again, follows on a line of its own.
namespace skelmora {

// What a message's or a reason's %n stands for.
enum class Argument {
    None,
    FileName,     // a file's name, without its folder
    PrinterName,  // a print queue's name
    PrinterList,  // the installed printers' names, joined by ", "
    LineNumber,   // a line of a spread file, 1 to 7
    Number,       // one of the program's limits: a size in KiB, a count, a slot's bound
    SystemError,  // the system's own wording for an error, as the rest of a sentence
    // The reasons, each kind one group of the reason table.
    ReadReason,     // why a file could not be read
    ContentReason,  // what in a file is not as Save writes it
    WriteError,     // why the system did not let a file be written
    SaveReason,     // why a file could not be saved: a write error, or one of these
    PrintReason,    // why a printer did not print the report
    PdfReason,      // why the report could not be saved as a PDF file: a save reason, or this
};

enum class Message {
    CastFirst,
    NotSaved,
    Missing,
    Unreadable,
    NotASpreadFile,
    NothingCast,
    NoPrinter,
    NoDefaultPrinter,
    NoPrintService,
    NoAnswer,
    WaitsInPausedQueue,
    NotPrinted,
    PdfNotSaved,
};

struct MessageRow {
    Message id;
    std::string_view name;
    std::string_view text;
    std::array<Argument, 2> arguments;
    // A question, answered Yes or No; else a notice with an OK button.
    bool question;
};

inline constexpr std::array<MessageRow, 13> kMessages{{
    {Message::CastFirst,
     "CastFirst",
     "You have to Cast the Runes first\r\nin order to save a Rune spread!",
     {},
     false},
    {Message::NotSaved,
     "NotSaved",
     "The Rune spread could not be saved to %1:\r\n%2.",
     {Argument::FileName, Argument::SaveReason},
     false},
    // Only for a name that nothing is there of.
    {Message::Missing, "Missing", "File doesn't exist", {}, false},
    {Message::Unreadable,
     "Unreadable",
     "%1 could not be read:\r\n%2.",
     {Argument::FileName, Argument::ReadReason},
     false},
    {Message::NotASpreadFile,
     "NotASpreadFile",
     "%1 is not a Rune spread file:\r\n%2.",
     {Argument::FileName, Argument::ContentReason},
     false},

    {Message::NothingCast, "NothingCast", "You have to Cast the Runes First!", {}, false},
    // Each state in which nothing can be printed now offers the report as a PDF file.
    {Message::NoPrinter,
     "NoPrinter",
     "No printer is installed, so the report cannot be printed. Would you like to save it as a "
     "PDF file instead?",
     {},
     true},
    {Message::NoDefaultPrinter,
     "NoDefaultPrinter",
     "No default printer is set, so the report cannot be printed. To set one, make one of the "
     "printers (%1) the default in the system's printer settings, or run \"lpoptions -d\" "
     "followed by its name. Would you like to save it as a PDF file instead?",
     {Argument::PrinterList},
     true},
    {Message::NoPrintService,
     "NoPrintService",
     "The printing service is not running, so the report cannot be printed. Once it is started "
     "(for example with \"sudo systemctl start cups\"), print again. Would you like to save it as "
     "a PDF file instead?",
     {},
     true},
    {Message::NoAnswer,
     "NoAnswer",
     "The printing service does not answer, so the report cannot be printed. Once it answers "
     "again (if it does not, restart it, for example with \"sudo systemctl restart cups\"), print "
     "again. Would you like to save it as a PDF file instead?",
     {},
     true},
    // The job is in the queue.
    {Message::WaitsInPausedQueue,
     "WaitsInPausedQueue",
     "The report waits in %1's queue until the printer is resumed: %1 is paused. Resume it in the "
     "system's printer settings, or with \"cupsenable %1\".",
     {Argument::PrinterName},
     false},
    {Message::NotPrinted,
     "NotPrinted",
     "The report could not be printed on %1:\r\n%2.",
     {Argument::PrinterName, Argument::PrintReason},
     false},
    {Message::PdfNotSaved,
     "PdfNotSaved",
     "The report could not be saved as %1:\r\n%2.",
     {Argument::FileName, Argument::PdfReason},
     false},
}};
static_assert(rowsInIdOrder(kMessages));

enum class Reason {
    // Never shown: for a name that nothing is there of, the program says Message::Missing.
    NoFileOfThatName,

    NameNotUtf8,
    NoPermissionToRead,
    TooManyLinksToRead,
    NameTooLongToRead,
    DiskCouldNotRead,
    Folder,
    Pipe,
    Device,
    NotAnOrdinaryFile,
    OtherReadError,

    Empty,
    LargerThanLimit,
    Utf8ByteOrderMark,
    Utf16,
    NotText,
    GoesOnAfterLastLine,
    StrayCarriageReturn,
    EndsEarly,
    NameNotInQuotes,
    NoClosingQuote,
    GoesOnAfterName,
    NameTooLong,
    NotAWholeNumber,
    WrittenWithPlusSign,
    WrittenWithLeadingZero,
    WrittenWithLeadingZeros,
    ZeroWithMinusSign,
    OutOfRange,

    NoPermissionToWrite,
    ReadOnlyDisk,
    DiskFull,
    QuotaUsedUp,
    FileTooLargeForSystem,
    FolderMissing,
    PathThroughFile,
    FolderInTheWay,
    TooManyLinksToWrite,
    NameTooLongForDisk,
    DiskCouldNotWrite,
    OtherWriteError,

    PipeInTheWay,
    DeviceInTheWay,
    SomethingElseInTheWay,
    ReadOnlyFile,
    CannotReadBack,
    AnotherProgramWriting,
    TooLargeToWriteInPlace,
    PutBack,
    NotPutBack,

    PrinterNotReady,
    JobNotTaken,
    NotAcceptingJobs,
    NotAllowed,
    PrinterGone,

    DocumentNotMade,
};

struct ReasonRow {
    Reason id;
    std::string_view name;
    // The group it belongs to: the kind of argument it stands for.
    Argument kind;
    std::string_view text;
    std::array<Argument, 3> arguments;
};

inline constexpr std::array<ReasonRow, 56> kReasons{{
    {Reason::NoFileOfThatName,
     "NoFileOfThatName",
     Argument::None,
     "there is no file of that name",
     {}},

    {Reason::NameNotUtf8, "NameNotUtf8", Argument::ReadReason, "its name is not valid UTF-8", {}},
    {Reason::NoPermissionToRead,
     "NoPermissionToRead",
     Argument::ReadReason,
     "you do not have permission to read it",
     {}},
    {Reason::TooManyLinksToRead,
     "TooManyLinksToRead",
     Argument::ReadReason,
     "the way to it leads through too many symbolic links",
     {}},
    {Reason::NameTooLongToRead,
     "NameTooLongToRead",
     Argument::ReadReason,
     "its name is too long",
     {}},
    {Reason::DiskCouldNotRead,
     "DiskCouldNotRead",
     Argument::ReadReason,
     "the disk could not read it",
     {}},
    {Reason::Folder, "Folder", Argument::ReadReason, "it is a folder, not a file", {}},
    {Reason::Pipe, "Pipe", Argument::ReadReason, "it is a pipe, not a file", {}},
    {Reason::Device, "Device", Argument::ReadReason, "it is a device, not a file", {}},
    {Reason::NotAnOrdinaryFile,
     "NotAnOrdinaryFile",
     Argument::ReadReason,
     "it is not an ordinary file",
     {}},
    // For the errors the program has no words of its own for.
    {Reason::OtherReadError, "OtherReadError", Argument::ReadReason, "%1", {Argument::SystemError}},

    {Reason::Empty, "Empty", Argument::ContentReason, "it is empty", {}},
    // %1: the largest spread file, in KiB.
    {Reason::LargerThanLimit,
     "LargerThanLimit",
     Argument::ContentReason,
     "it is larger than %1 KiB",
     {Argument::Number}},
    {Reason::Utf8ByteOrderMark,
     "Utf8ByteOrderMark",
     Argument::ContentReason,
     "it starts with a UTF-8 byte-order mark",
     {}},
    {Reason::Utf16, "Utf16", Argument::ContentReason, "it is UTF-16 text", {}},
    {Reason::NotText, "NotText", Argument::ContentReason, "it is not text", {}},
    // %1: the last line a spread file has.
    {Reason::GoesOnAfterLastLine,
     "GoesOnAfterLastLine",
     Argument::ContentReason,
     "it goes on after line %1",
     {Argument::LineNumber}},
    {Reason::StrayCarriageReturn,
     "StrayCarriageReturn",
     Argument::ContentReason,
     "line %1 holds a stray carriage return",
     {Argument::LineNumber}},
    {Reason::EndsEarly,
     "EndsEarly",
     Argument::ContentReason,
     "it ends after line %1",
     {Argument::LineNumber}},
    {Reason::NameNotInQuotes,
     "NameNotInQuotes",
     Argument::ContentReason,
     "its first line is not a spread name in quotes",
     {}},
    {Reason::NoClosingQuote,
     "NoClosingQuote",
     Argument::ContentReason,
     "the spread name on its first line has no closing quote",
     {}},
    {Reason::GoesOnAfterName,
     "GoesOnAfterName",
     Argument::ContentReason,
     "its first line goes on after the spread name in quotes",
     {}},
    // %1: the longest name a spread file holds, in characters.
    {Reason::NameTooLong,
     "NameTooLong",
     Argument::ContentReason,
     "the spread name on its first line is longer than %1 characters",
     {Argument::Number}},
    {Reason::NotAWholeNumber,
     "NotAWholeNumber",
     Argument::ContentReason,
     "line %1 is not a whole number",
     {Argument::LineNumber}},
    {Reason::WrittenWithPlusSign,
     "WrittenWithPlusSign",
     Argument::ContentReason,
     "the number on line %1 is written with a plus sign",
     {Argument::LineNumber}},
    {Reason::WrittenWithLeadingZero,
     "WrittenWithLeadingZero",
     Argument::ContentReason,
     "the number on line %1 is written with a leading zero",
     {Argument::LineNumber}},
    {Reason::WrittenWithLeadingZeros,
     "WrittenWithLeadingZeros",
     Argument::ContentReason,
     "the number on line %1 is written with leading zeros",
     {Argument::LineNumber}},
    {Reason::ZeroWithMinusSign,
     "ZeroWithMinusSign",
     Argument::ContentReason,
     "the number on line %1 is zero with a minus sign",
     {Argument::LineNumber}},
    // %2 and %3: the smallest and the largest number a slot holds.
    {Reason::OutOfRange,
     "OutOfRange",
     Argument::ContentReason,
     "the number on line %1 is not between %2 and %3",
     {Argument::LineNumber, Argument::Number, Argument::Number}},

    {Reason::NoPermissionToWrite,
     "NoPermissionToWrite",
     Argument::WriteError,
     "you do not have permission to write in that folder",
     {}},
    {Reason::ReadOnlyDisk, "ReadOnlyDisk", Argument::WriteError, "the disk is read-only", {}},
    {Reason::DiskFull, "DiskFull", Argument::WriteError, "the disk is full", {}},
    {Reason::QuotaUsedUp, "QuotaUsedUp", Argument::WriteError, "your disk quota is used up", {}},
    {Reason::FileTooLargeForSystem,
     "FileTooLargeForSystem",
     Argument::WriteError,
     "the file would be larger than this system allows",
     {}},
    {Reason::FolderMissing, "FolderMissing", Argument::WriteError, "the folder does not exist", {}},
    {Reason::PathThroughFile,
     "PathThroughFile",
     Argument::WriteError,
     "a part of the path is a file, not a folder",
     {}},
    {Reason::FolderInTheWay,
     "FolderInTheWay",
     Argument::WriteError,
     "there is a folder of that name",
     {}},
    {Reason::TooManyLinksToWrite,
     "TooManyLinksToWrite",
     Argument::WriteError,
     "the way there leads through too many symbolic links",
     {}},
    {Reason::NameTooLongForDisk,
     "NameTooLongForDisk",
     Argument::WriteError,
     "the name is too long for the disk",
     {}},
    {Reason::DiskCouldNotWrite,
     "DiskCouldNotWrite",
     Argument::WriteError,
     "the disk could not write it",
     {}},
    // For the errors the program has no words of its own for.
    {Reason::OtherWriteError,
     "OtherWriteError",
     Argument::WriteError,
     "%1",
     {Argument::SystemError}},

    {Reason::PipeInTheWay,
     "PipeInTheWay",
     Argument::SaveReason,
     "there is a pipe of that name",
     {}},
    {Reason::DeviceInTheWay,
     "DeviceInTheWay",
     Argument::SaveReason,
     "there is a device of that name",
     {}},
    {Reason::SomethingElseInTheWay,
     "SomethingElseInTheWay",
     Argument::SaveReason,
     "there is something of that name that is not a file",
     {}},
    {Reason::ReadOnlyFile, "ReadOnlyFile", Argument::SaveReason, "the file is read-only", {}},
    {Reason::CannotReadBack,
     "CannotReadBack",
     Argument::SaveReason,
     "the file cannot be read, so it cannot be written over safely",
     {}},
    {Reason::AnotherProgramWriting,
     "AnotherProgramWriting",
     Argument::SaveReason,
     "another program is writing the file",
     {}},
    // %1: the largest file written over where it stands, in KiB.
    {Reason::TooLargeToWriteInPlace,
     "TooLargeToWriteInPlace",
     Argument::SaveReason,
     "the file is larger than %1 KiB, too large to be written over safely where it is",
     {Argument::Number}},
    // A write over the file where it stands failed, for %1.
    {Reason::PutBack,
     "PutBack",
     Argument::SaveReason,
     "%1, and the file was put back as it was",
     {Argument::WriteError}},
    {Reason::NotPutBack,
     "NotPutBack",
     Argument::SaveReason,
     "%1, and the file could not be put back as it was",
     {Argument::WriteError}},

    {Reason::PrinterNotReady,
     "PrinterNotReady",
     Argument::PrintReason,
     "the printer is not ready",
     {}},
    {Reason::JobNotTaken,
     "JobNotTaken",
     Argument::PrintReason,
     "the printer did not take the job",
     {}},
    {Reason::NotAcceptingJobs,
     "NotAcceptingJobs",
     Argument::PrintReason,
     "the printer is not accepting jobs",
     {}},
    {Reason::NotAllowed,
     "NotAllowed",
     Argument::PrintReason,
     "you are not allowed to print on it",
     {}},
    {Reason::PrinterGone,
     "PrinterGone",
     Argument::PrintReason,
     "the printer is no longer there",
     {}},

    {Reason::DocumentNotMade,
     "DocumentNotMade",
     Argument::PdfReason,
     "the pages could not be made into a PDF document",
     {}},
}};
static_assert(rowsInIdOrder(kReasons));

// Whether a reason of the group `kind` can stand for an argument of the kind `argument`.
constexpr bool standsFor(Argument kind, Argument argument) {
    switch (argument) {
        case Argument::SaveReason:
            return kind == Argument::SaveReason || kind == Argument::WriteError;
        case Argument::PdfReason:
            return kind == Argument::PdfReason || standsFor(kind, Argument::SaveReason);
        default:
            return kind == argument && kind != Argument::None;
    }
}

// The texts are plain ASCII.
inline QString messageText(Message id) {
    const std::string_view text = kMessages[static_cast<std::size_t>(id)].text;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString reasonText(Reason id) {
    const std::string_view text = kReasons[static_cast<std::size_t>(id)].text;
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace skelmora
