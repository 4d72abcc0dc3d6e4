// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/spread_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <limits>

namespace skelmora {

namespace {

constexpr int kLineCount = 1 + CastSlots::kCount;

// Qt 6.4 has no enum value for it; by name the codec comes from ICU.
constexpr char kCodecName[] = "windows-1252";

SpreadFileError failure(const QString& reason) {
    return SpreadFileError{reason};
}

QString tooLarge() {
    return QStringLiteral("the file is larger than %1 KiB").arg(kMaxSpreadFileSize / 1024);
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

// Only what the writer writes, give or take blanks: no plus, no leading zeros, no "-0".
std::variant<RuneNumber, SpreadFileError> readSlot(QByteArrayView record, int line) {
    QByteArrayView digits = withoutBlanks(record);
    const bool negative = digits.startsWith('-');
    if (negative) {
        digits = digits.sliced(1);
    }
    const auto notANumber = [line] {
        return failure(QStringLiteral("line %1 is not a number").arg(line));
    };
    if (digits.isEmpty() || (digits.size() > 1 && digits.front() == '0') ||
        (negative && digits == "0")) {
        return notANumber();
    }
    for (const char c : digits) {
        if (!isDigit(c)) {
            return notANumber();
        }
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
        return failure(
            QStringLiteral("line %1 is outside %2 to %3").arg(line).arg(lowest).arg(highest));
    }
    return static_cast<RuneNumber>(value);
}

std::variant<QString, SpreadFileError> readIdentifier(QByteArrayView record) {
    if (!record.startsWith('"')) {
        return failure(QStringLiteral("line 1 is not a quoted name"));
    }
    // The name runs to the last quote, so it may hold quotes itself.
    const qsizetype closing = record.lastIndexOf('"');
    if (closing == 0) {
        return failure(QStringLiteral("the name on line 1 has no closing quote"));
    }
    if (closing != record.size() - 1) {
        return failure(QStringLiteral("line 1 has text after the quoted name"));
    }
    const QByteArrayView name = record.sliced(1, record.size() - 2);
    if (name.size() > kMaxIdentifierSize) {
        return failure(QStringLiteral("the name on line 1 is longer than %1 characters")
                           .arg(kMaxIdentifierSize));
    }
    QStringDecoder decoder(kCodecName);
    return QString(decoder.decode(name));
}

QString systemReason(int error) {
    QString reason = qt_error_string(error);
    if (!reason.isEmpty()) {
        reason[0] = reason[0].toLower();
    }
    return reason;
}

QString openReason(int error) {
    switch (error) {
        case ENOENT:
            return QStringLiteral("the file does not exist");
        case EACCES:
        case EPERM:
            return QStringLiteral("permission to read the file is denied");
        default:
            return systemReason(error);
    }
}

// Anything but a regular file could block, never end or act when opened.
std::optional<QString> unreadableKind(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return QStringLiteral("it is a folder, not a file");
    }
    if (!S_ISREG(status.st_mode)) {
        return QStringLiteral("it is not a regular file");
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
        return failure(QStringLiteral("the file is empty"));
    }
    if (bytes.size() > kMaxSpreadFileSize) {
        return failure(tooLarge());
    }
    if (bytes.contains('\0')) {
        return failure(QStringLiteral("the file contains a NUL byte"));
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
            return failure(QStringLiteral("text follows line %1").arg(kLineCount));
        }
        if (record.contains('\r')) {
            return failure(
                QStringLiteral("line %1 has a carriage return without a line feed").arg(line));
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
        return failure(QStringLiteral("the file ends after line %1").arg(line));
    }
    return content;
}

std::variant<QByteArray, SpreadFileError> readSpreadFileBytes(const QString& path) {
    const QByteArray name = QFile::encodeName(path);

    // Look before opening, since opening a device can already do something.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return failure(openReason(errno));
    }
    if (auto reason = unreadableKind(status)) {
        return failure(*reason);
    }

    // O_NONBLOCK in case it has been swapped for a FIFO since: opening one then returns at once.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return failure(openReason(errno));
    }
    if (::fstat(file.get(), &status) != 0) {
        return failure(systemReason(errno));
    }
    if (auto reason = unreadableKind(status)) {
        return failure(*reason);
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
            return failure(systemReason(errno));
        }
        total += count;
    }
    if (total > kMaxSpreadFileSize) {
        return failure(tooLarge());
    }
    bytes.truncate(total);
    return bytes;
}

std::optional<QString> saveSpreadFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // write() only fills Qt's buffer; a full disk or a size limit shows in flush(). Qt 6.4's
    // commit() does not notice a short write and would put the cut-off file in place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace skelmora
