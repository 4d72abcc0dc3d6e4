// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/spread_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>

#include "core/messages.h"
#include "io/file_save.h"

namespace skelmora {

namespace {

constexpr int kLineCount = 1 + CastSlots::kCount;

// Qt 6.4 has no enum value for it; by name the codec comes from ICU.
constexpr char kCodecName[] = "windows-1252";

using Kind = SpreadFileError::Kind;

// What is in the file, or is not.
SpreadFileError failure(const QString& reason) {
    return SpreadFileError{Kind::NotASpreadFile, reason};
}

SpreadFileError unreadable(const QString& reason) {
    return SpreadFileError{Kind::Unreadable, reason};
}

SpreadFileError tooLarge() {
    return failure(reasonText(Reason::LargerThanLimit).arg(kMaxSpreadFileSize / 1024));
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

QByteArrayView withoutBlanks(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isBlank(text.back())) {
        text.chop(1);
    }
    return text;
}

// UTF-32 with its byte-order mark, or without one, with every character in the first 256 of
// Unicode: three NUL bytes in every four, the same three each time.
bool isUtf32(QByteArrayView bytes) {
    if (bytes.startsWith(QByteArrayView("\xff\xfe\0\0", 4)) ||
        bytes.startsWith(QByteArrayView("\0\0\xfe\xff", 4))) {
        return true;
    }
    if (bytes.size() % 4 != 0) {
        return false;
    }
    for (const int kept : {0, 3}) {
        bool inEveryFourth = true;
        for (qsizetype i = 0; i < bytes.size() && inEveryFourth; ++i) {
            inEveryFourth = (bytes[i] == '\0') == (i % 4 != kept);
        }
        if (inEveryFourth) {
            return true;
        }
    }
    return false;
}

// UTF-16 with its byte-order mark, or without one, with every character in the first 256 of
// Unicode: a NUL byte in every other place, and only there.
bool isUtf16(QByteArrayView bytes) {
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        return true;
    }
    if (bytes.size() % 2 != 0) {
        return false;
    }
    for (const int zero : {0, 1}) {
        bool inEveryOther = true;
        for (qsizetype i = 0; i < bytes.size() && inEveryOther; ++i) {
            inEveryOther = (bytes[i] == '\0') == (i % 2 == zero);
        }
        if (inEveryOther) {
            return true;
        }
    }
    return false;
}

// Only what the writer writes, give or take blanks: no plus, no leading zeros, no "-0". A whole
// number written otherwise is called what it is.
std::variant<RuneNumber, SpreadFileError> readSlot(QByteArrayView record, int line) {
    QByteArrayView digits = withoutBlanks(record);
    const bool plus = digits.startsWith('+');
    const bool negative = digits.startsWith('-');
    if (plus || negative) {
        digits = digits.sliced(1);
    }
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return failure(reasonText(Reason::NotAWholeNumber).arg(line));
    }
    const auto writtenWith = [line](Reason reason) {
        return failure(reasonText(reason).arg(line));
    };
    if (plus) {
        return writtenWith(Reason::WrittenWithPlusSign);
    }
    if (negative && digits == "0") {
        return failure(reasonText(Reason::ZeroWithMinusSign).arg(line));
    }
    if (digits.size() > 1 && digits.front() == '0') {
        return writtenWith(digits.size() > 2 && digits[1] == '0' ? Reason::WrittenWithLeadingZeros
                                                                 : Reason::WrittenWithLeadingZero);
    }
    // Six digits or more is out of range anyway, and would not fit an int once long enough.
    int value = 0;
    if (digits.size() <= 5) {
        for (const char c : digits) {
            value = value * 10 + (c - '0');
        }
        if (negative) {
            value = -value;
        }
    }
    constexpr int lowest = std::numeric_limits<RuneNumber>::min();
    constexpr int highest = std::numeric_limits<RuneNumber>::max();
    if (digits.size() > 5 || value < lowest || value > highest) {
        return failure(reasonText(Reason::OutOfRange).arg(line).arg(lowest).arg(highest));
    }
    return static_cast<RuneNumber>(value);
}

std::variant<QString, SpreadFileError> readIdentifier(QByteArrayView record) {
    if (!record.startsWith('"')) {
        return failure(reasonText(Reason::NameNotInQuotes));
    }
    // The name runs to the last quote, so it may hold quotes itself.
    const qsizetype closing = record.lastIndexOf('"');
    if (closing == 0) {
        return failure(reasonText(Reason::NoClosingQuote));
    }
    if (closing != record.size() - 1) {
        return failure(reasonText(Reason::GoesOnAfterName));
    }
    const QByteArrayView name = record.sliced(1, record.size() - 2);
    if (name.size() > kMaxIdentifierSize) {
        return failure(reasonText(Reason::NameTooLong).arg(kMaxIdentifierSize));
    }
    QStringDecoder decoder(kCodecName);
    return QString(decoder.decode(name));
}

// Whether the folder at `folder` holds an entry that is not valid UTF-8 and reads as `name` with
// U+FFFD in place of its bad bytes. Qt's own listings leave such entries out.
bool holdsUndecodable(const QString& folder, const QString& name) {
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (listing == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray raw(entry->d_name);
        const QString decoded = QFile::decodeName(raw);
        if (decoded == name && QFile::encodeName(decoded) != raw) {
            found = true;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

// A name that is not valid UTF-8 cannot be spelled in text to be opened: typed or pasted as the
// system shows it, it comes with U+FFFD in place of its bad bytes. True when the first part of
// `path` that is not there is such a name.
bool nameIsNotUtf8(const QString& path) {
    if (!path.contains(QChar::ReplacementCharacter)) {
        return false;
    }
    QString folder = QStringLiteral("/");
    for (const QString& part : QFileInfo(path).absoluteFilePath().split(u'/', Qt::SkipEmptyParts)) {
        const QString next = QDir(folder).filePath(part);
        struct stat status {};
        if (::lstat(QFile::encodeName(next).constData(), &status) != 0) {
            return holdsUndecodable(folder, part);
        }
        folder = next;
    }
    return false;
}

SpreadFileError readFailure(int error) {
    switch (error) {
        case EIO:
            return unreadable(reasonText(Reason::DiskCouldNotRead));
        case EAGAIN:
            return unreadable(reasonText(Reason::NothingToGiveNow));
        case EACCES:
        case EPERM:
            return unreadable(reasonText(Reason::NoPermissionToRead));
        case EISDIR:
            return unreadable(reasonText(Reason::Folder));
        case ENXIO:
        case ENODEV:
            return unreadable(reasonText(Reason::Device));
        case ETXTBSY:
        case EBUSY:
            return unreadable(reasonText(Reason::SystemUsingIt));
        case ENOMEM:
            return unreadable(reasonText(Reason::ShortOfMemoryToRead));
        case EMFILE:
        case ENFILE:
            return unreadable(reasonText(Reason::TooManyFilesOpenToRead));
        case ESTALE:
            return unreadable(reasonText(Reason::NetworkDiskLostIt));
        default:
            return unreadable(reasonText(Reason::OtherReadError).arg(errorName(error)));
    }
}

SpreadFileError openFailure(int error, const QString& path) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            if (nameIsNotUtf8(path)) {
                return unreadable(reasonText(Reason::NameNotUtf8));
            }
            return SpreadFileError{Kind::Missing, reasonText(Reason::NoFileOfThatName)};
        case EACCES:
        case EPERM:
            return unreadable(reasonText(Reason::NoPermissionToRead));
        case ELOOP:
            return unreadable(reasonText(Reason::TooManyLinksToRead));
        case ENAMETOOLONG:
            if (QFile::encodeName(path).size() >= PATH_MAX) {
                return unreadable(reasonText(Reason::PathTooLongToRead).arg(PATH_MAX));
            }
            return unreadable(reasonText(Reason::NameTooLongToRead));
        default:
            return readFailure(error);
    }
}

// Anything but a regular file could block, never end or act when opened.
std::optional<SpreadFileError> unreadableKind(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return unreadable(reasonText(Reason::Folder));
    }
    if (S_ISFIFO(status.st_mode)) {
        return unreadable(reasonText(Reason::Pipe));
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        return unreadable(reasonText(Reason::Device));
    }
    if (!S_ISREG(status.st_mode)) {
        return unreadable(reasonText(Reason::NotAnOrdinaryFile));
    }
    if (status.st_size > kMaxSpreadFileSize) {
        return tooLarge();
    }
    return std::nullopt;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

QByteArray writeSpreadFile(const QString& identifier, const CastSlots& slots) {
    QString storable = identifier;
    for (QChar& c : storable) {
        if (c == u'\r' || c == u'\n' || c == u'\0') {
            c = u' ';
        }
    }
    QStringEncoder encoder(kCodecName);
    // Windows-1252 has a byte for each character, so cutting the bytes cuts between characters.
    const QByteArray name = QByteArray(encoder.encode(storable)).left(kMaxIdentifierSize);

    QByteArray bytes;
    bytes.reserve(name.size() + 4 + CastSlots::kCount * 8);
    bytes += '"';
    bytes += name;
    bytes += "\"\r\n";
    for (int slot = 1; slot <= CastSlots::kCount; ++slot) {
        bytes += QByteArray::number(slots[slot]);
        bytes += "\r\n";
    }
    return bytes;
}

SpreadFileReading readSpreadFile(QByteArrayView bytes) {
    if (bytes.isEmpty()) {
        return failure(reasonText(Reason::Empty));
    }
    if (bytes.size() > kMaxSpreadFileSize) {
        return tooLarge();
    }
    // Editors that save text in other ways mark it at the start, or, for UTF-16 without a mark,
    // give every other byte as NUL.
    if (bytes.startsWith("\xef\xbb\xbf")) {
        return failure(reasonText(Reason::Utf8ByteOrderMark));
    }
    if (isUtf32(bytes)) {
        return failure(reasonText(Reason::Utf32));
    }
    if (isUtf16(bytes)) {
        return failure(reasonText(Reason::Utf16));
    }
    // No text holds a NUL byte; a picture, an archive or a program does.
    if (bytes.contains('\0')) {
        return failure(reasonText(Reason::NotText));
    }

    SpreadFileContent content;
    int line = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        ++line;
        const qsizetype lineFeed = bytes.indexOf('\n', start);
        const qsizetype end = lineFeed < 0 ? bytes.size() : lineFeed;
        QByteArrayView record = bytes.sliced(start, end - start);
        start = end + 1;
        if (lineFeed >= 0 && record.endsWith('\r')) {
            record.chop(1);
        }

        // Even a blank line after the last slot is refused: the writer never adds one, and a file
        // that has one has been edited or joined with something else.
        if (line > kLineCount) {
            return failure(reasonText(Reason::GoesOnAfterLastLine).arg(kLineCount));
        }
        if (record.contains('\r')) {
            return failure(reasonText(Reason::StrayCarriageReturn).arg(line));
        }

        if (line == 1) {
            auto identifier = readIdentifier(record);
            if (auto* error = std::get_if<SpreadFileError>(&identifier)) {
                return *error;
            }
            content.identifier = std::get<QString>(std::move(identifier));
        } else {
            const auto slot = readSlot(record, line);
            if (const auto* error = std::get_if<SpreadFileError>(&slot)) {
                return *error;
            }
            content.slots[line - 1] = std::get<RuneNumber>(slot);
        }
    }
    if (line < kLineCount) {
        return failure(reasonText(Reason::EndsEarly).arg(line));
    }
    return content;
}

std::variant<QByteArray, SpreadFileError> readSpreadFileBytes(const QString& path) {
    const QByteArray name = QFile::encodeName(path);

    // Look before opening, since opening a device can already do something.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return openFailure(errno, path);
    }
    if (auto error = unreadableKind(status)) {
        return *error;
    }

    // O_NONBLOCK in case it has been swapped for a FIFO since: opening one then returns at once.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return openFailure(errno, path);
    }
    if (::fstat(file.get(), &status) != 0) {
        return readFailure(errno);
    }
    if (auto error = unreadableKind(status)) {
        return *error;
    }
    // A save in place holds its lock while it writes: what is read then is whole.
    if (!lockOpenFile(file.get(), false)) {
        return unreadable(reasonText(Reason::AnotherProgramWritingIt));
    }

    // One byte more than allowed tells a file that grew past the limit from one that fits.
    QByteArray bytes(kMaxSpreadFileSize + 1, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < bytes.size()) {
        const ssize_t count =
            ::read(file.get(), bytes.data() + total, static_cast<size_t>(bytes.size() - total));
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            // /proc and /sys make their files up as they are read, and some give nothing to a
            // read from the start (/proc/self/mem) or nothing yet (/proc/kmsg).
            if (isOfTheRunningSystem(file.get())) {
                return unreadable(reasonText(Reason::RunningSystemsFile));
            }
            return readFailure(errno);
        }
        total += count;
    }
    if (total > kMaxSpreadFileSize) {
        return tooLarge();
    }
    bytes.truncate(total);
    return bytes;
}

SaveOutcome saveSpreadFile(const QString& path, const QByteArray& bytes) {
    // Whatever the reader takes can be put back.
    return saveFile(path, bytes, kMaxSpreadFileSize);
}

}  // namespace skelmora
