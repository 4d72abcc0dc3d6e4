// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <variant>

#include "core/cast_slots.h"
#include "io/file_save.h"

namespace skelmora {

// A spread file is seven CR LF ended lines: the spread's identifier in double quotes, stored as
// Windows-1252, then the six slots as decimal numbers.

// Larger files are refused unread: a real one is well under a hundred bytes.
inline constexpr qsizetype kMaxSpreadFileSize = 64 * 1024;
// In stored bytes, one for each character. Well below the file's limit, so that whatever is read
// can be written again within it even when its LF line ends become CR LF.
inline constexpr qsizetype kMaxIdentifierSize = 1024;

struct SpreadFileContent {
    QString identifier;
    CastSlots slots;

    friend bool operator==(const SpreadFileContent&, const SpreadFileContent&) = default;
};

// Why some bytes or a path give no spread.
struct SpreadFileError {
    enum class Kind {
        // Nothing of that name: the program says so in a message of its own.
        Missing,
        // Something of that name is there but cannot be read as a file.
        Unreadable,
        // It was read, and what it holds is not a spread file.
        NotASpreadFile,
    };

    Kind kind = Kind::NotASpreadFile;
    // A short phrase, as a person would say it, to show after the file's name: "it is empty".
    QString reason;

    friend bool operator==(const SpreadFileError&, const SpreadFileError&) = default;
};

using SpreadFileReading = std::variant<SpreadFileContent, SpreadFileError>;

// Line breaks and NUL in the identifier cannot be stored and are written as blanks; characters
// Windows-1252 lacks come out as its substitute byte 0x1A. Only the first kMaxIdentifierSize
// characters are written.
QByteArray writeSpreadFile(const QString& identifier, const CastSlots& slots);

SpreadFileReading readSpreadFile(QByteArrayView bytes);

// The whole of a regular file of at most kMaxSpreadFileSize bytes. Never blocks on a FIFO or a
// device, and never opens one. Waits
// for a save in place to end, up to kLockPatience. Missing only when nothing of that name is there:
// a dangling symbolic link, or a folder on the way that does not exist.
std::variant<QByteArray, SpreadFileError> readSpreadFileBytes(const QString& path);

// Saves `bytes` to the file at `path` as saveFile() does, keeping the file the user had; an earlier
// file of up to kMaxSpreadFileSize bytes can be written in place.
SaveOutcome saveSpreadFile(const QString& path, const QByteArray& bytes);

}  // namespace skelmora
