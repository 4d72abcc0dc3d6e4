// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>
#include <variant>

#include "core/messages.h"

// Written on the system's own calls rather than QSaveFile: the new file has to take the old one's
// owner, group and special bits before it replaces it, and whether the file is then written in
// place turns on the exact error each step gives, which Qt keeps only as text.

namespace skelmora {
namespace {

// As many as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;
// Another save holds the file for a moment only; anything longer is another program's.
constexpr auto kLockPatience = std::chrono::seconds(2);

// Why a save failed, from the error the system gave.
QString writeFailure(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return reasonText(Reason::NoPermissionToWrite);
        case EROFS:
            return reasonText(Reason::ReadOnlyDisk);
        case ENOSPC:
            return reasonText(Reason::DiskFull);
        case EDQUOT:
            return reasonText(Reason::QuotaUsedUp);
        case EFBIG:
            return reasonText(Reason::FileTooLargeForSystem);
        case ENOENT:
            return reasonText(Reason::FolderMissing);
        case ENOTDIR:
            return reasonText(Reason::PathThroughFile);
        case EISDIR:
            return reasonText(Reason::FolderInTheWay);
        case ELOOP:
            return reasonText(Reason::TooManyLinksToWrite);
        case ENAMETOOLONG:
            return reasonText(Reason::NameTooLongForDisk);
        case EIO:
            return reasonText(Reason::DiskCouldNotWrite);
        default:
            return reasonText(Reason::OtherWriteError).arg(systemReason(error));
    }
}

// What stands there instead of a file.
std::optional<QString> notAFile(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return writeFailure(EISDIR);
    }
    if (S_ISFIFO(status.st_mode)) {
        return reasonText(Reason::PipeInTheWay);
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        return reasonText(Reason::DeviceInTheWay);
    }
    if (!S_ISREG(status.st_mode)) {
        return reasonText(Reason::SomethingElseInTheWay);
    }
    return std::nullopt;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // The error of the close, where the system reports a late write failure; 0 for none.
    int close() {
        if (fd_ < 0) {
            return 0;
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// 0, or the error that stopped it.
int writeAt(int fd, const QByteArray& bytes) {
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count = ::pwrite(fd, bytes.constData() + written,
                                       static_cast<size_t>(bytes.size() - written), written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        written += count;
    }
    return 0;
}

// All of the file at `fd`, or, past `largest` bytes, more than that.
std::optional<QByteArray> readUpTo(int fd, qsizetype largest) {
    QByteArray bytes;
    char buffer[16 * 1024];
    while (bytes.size() <= largest) {
        const ssize_t count = ::pread(fd, buffer, sizeof buffer, bytes.size());
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        bytes.append(buffer, count);
    }
    return bytes;
}

// `bytes` as the whole content of the file at `fd`, on the disk: 0, or the first error.
int replaceContent(int fd, const QByteArray& bytes) {
    if (const int error = writeAt(fd, bytes)) {
        return error;
    }
    if (::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0) {
        return errno;
    }
    return 0;
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The file a save at `path` goes to: a symbolic link in its last part is followed to the file it
// names, which need not exist yet. Or the error on the way.
std::variant<QByteArray, int> finalTarget(QByteArray path) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0) {
            return errno == ENOENT ? std::variant<QByteArray, int>(path) : errno;
        }
        if (!S_ISLNK(status.st_mode)) {
            return path;
        }
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t size = ::readlink(path.constData(), link.data(), PATH_MAX);
        if (size < 0) {
            return errno;
        }
        if (size >= PATH_MAX) {
            return ENAMETOOLONG;
        }
        link.truncate(size);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    return ELOOP;
}

// A file of a name of its own in `folder`, so short that it fits beside any name that fits.
Descriptor createBeside(const QByteArray& folder, mode_t mode, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name =
            folder + "/.skelmora-" +
            QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) {
            return Descriptor(fd);
        }
    }
    errno = EEXIST;
    return Descriptor();
}

// What a swap came to: done, failed with an error, or not to be done, so that the file is
// written in place.
struct SwapOutcome {
    enum class Kind { Done, Failed, NotPossible };
    Kind kind;
    int error = 0;
};

// The system's no to a change of a folder or of a file's owner or mode.
bool isRefusal(int error) {
    return error == EACCES || error == EPERM;
}

// Writes a new file beside `target` that takes its place once it is whole. For a file that is
// there (`earlier`), only if the new one can carry its owner, group and mode.
SwapOutcome swapIn(const QByteArray& target, const QByteArray& bytes, const struct stat* earlier) {
    using Kind = SwapOutcome::Kind;
    const QByteArray folder = folderOf(target);
    QByteArray temporary;
    // A new file takes the mode the umask leaves, as a plain create would give it.
    Descriptor file = createBeside(folder, earlier ? 0600 : 0666, temporary);
    if (!file.valid()) {
        const int error = errno;
        return {earlier && isRefusal(error) ? Kind::NotPossible : Kind::Failed, error};
    }
    const auto discard = [&](Kind kind, int error) {
        file.close();
        ::unlink(temporary.constData());
        return SwapOutcome{kind, error};
    };
    if (const int error = writeAt(file.get(), bytes)) {
        return discard(Kind::Failed, error);
    }
    if (earlier) {
        // The owner first: changing it clears the special bits, which the mode then sets. The
        // system may leave out a bit it does not grant, so the result is looked at.
        struct stat now {};
        if (::fchown(file.get(), earlier->st_uid, earlier->st_gid) != 0 ||
            ::fchmod(file.get(), earlier->st_mode & 07777) != 0) {
            const int error = errno;
            return discard(isRefusal(error) ? Kind::NotPossible : Kind::Failed, error);
        }
        if (::fstat(file.get(), &now) != 0) {
            return discard(Kind::Failed, errno);
        }
        if (now.st_uid != earlier->st_uid || now.st_gid != earlier->st_gid ||
            (now.st_mode & 07777) != (earlier->st_mode & 07777)) {
            return discard(Kind::NotPossible, 0);
        }
    }
    if (::fsync(file.get()) != 0) {
        return discard(Kind::Failed, errno);
    }
    if (const int error = file.close()) {
        return discard(Kind::Failed, error);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        // A sticky folder keeps others' files from being replaced; a file mounted over cannot be.
        const bool inTheWay = isRefusal(error) || error == EBUSY;
        return discard(earlier && inTheWay ? Kind::NotPossible : Kind::Failed, error);
    }
    // The new name on the disk too, so that a crash does not bring the old file back.
    if (const Descriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        directory.valid()) {
        ::fsync(directory.get());
    }
    return {Kind::Done};
}

// An advisory lock on the whole file for as long as `fd` is open, shared with no other save, in
// this process or another: two saves in place would each cut the other's bytes short.
bool lockForWriting(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    // A system too old for locks of an open file has only the process's own.
    int command = F_OFD_SETLK;
    while (::fcntl(fd, command, &lock) != 0) {
        if (errno == EINVAL && command == F_OFD_SETLK) {
            command = F_SETLK;
            continue;
        }
        if ((errno != EAGAIN && errno != EACCES && errno != EINTR) ||
            std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::optional<QString> writeInPlace(const QByteArray& target, const QByteArray& bytes,
                                    const struct stat& earlier, qsizetype largestInPlace) {
    // Never blocks, should a pipe have taken the file's place since it was looked at.
    Descriptor file(::open(target.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) {
        const int error = errno;
        if (error == EACCES && ::faccessat(AT_FDCWD, target.constData(), R_OK, AT_EACCESS) != 0) {
            return reasonText(Reason::CannotReadBack);
        }
        return writeFailure(error);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return writeFailure(errno);
    }
    if (std::optional<QString> other = notAFile(status)) {
        return other;
    }
    if (!lockForWriting(file.get())) {
        return reasonText(Reason::AnotherProgramWriting);
    }
    // Read under the lock, so that what is put back is what another save left whole.
    const std::optional<QByteArray> before = readUpTo(file.get(), largestInPlace);
    if (!before) {
        return writeFailure(errno);
    }
    if (before->size() > largestInPlace) {
        return reasonText(Reason::TooLargeToWriteInPlace).arg(largestInPlace / 1024);
    }
    const int error = replaceContent(file.get(), bytes);
    const bool putBack = error != 0 && replaceContent(file.get(), *before) == 0;
    // A write by anyone but root clears the set-user and set-group bits; the owner may set them
    // again.
    if (::fstat(file.get(), &status) == 0 &&
        (status.st_mode & 07777) != (earlier.st_mode & 07777)) {
        ::fchmod(file.get(), earlier.st_mode & 07777);
    }
    if (error != 0) {
        return reasonText(putBack ? Reason::PutBack : Reason::NotPutBack).arg(writeFailure(error));
    }
    if (const int closing = file.close()) {
        return writeFailure(closing);
    }
    return std::nullopt;
}

}  // namespace

QString systemReason(int error) {
    QString text = qt_error_string(error);
    if (!text.isEmpty()) {
        text[0] = text[0].toLower();
    }
    return text;
}

std::optional<QString> saveFile(const QString& path, const QByteArray& bytes,
                                qsizetype largestInPlace) {
    using Kind = SwapOutcome::Kind;
    const std::variant<QByteArray, int> found = finalTarget(QFile::encodeName(path));
    if (const int* error = std::get_if<int>(&found)) {
        return writeFailure(*error);
    }
    const QByteArray& target = std::get<QByteArray>(found);

    struct stat earlier {};
    if (::stat(target.constData(), &earlier) != 0) {
        if (errno != ENOENT) {
            return writeFailure(errno);
        }
        const SwapOutcome created = swapIn(target, bytes, nullptr);
        return created.kind == Kind::Done ? std::nullopt
                                          : std::optional<QString>(writeFailure(created.error));
    }
    if (std::optional<QString> other = notAFile(earlier)) {
        return other;
    }
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
        return errno == EACCES ? reasonText(Reason::ReadOnlyFile) : writeFailure(errno);
    }
    if (earlier.st_nlink == 1) {
        const SwapOutcome swapped = swapIn(target, bytes, &earlier);
        if (swapped.kind == Kind::Done) {
            return std::nullopt;
        }
        if (swapped.kind == Kind::Failed) {
            return writeFailure(swapped.error);
        }
    }
    return writeInPlace(target, bytes, earlier, largestInPlace);
}

}  // namespace skelmora
