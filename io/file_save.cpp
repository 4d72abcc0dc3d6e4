// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/file_save.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <thread>
#include <variant>

#include "core/messages.h"

// Written on the system's own calls rather than QSaveFile: the new file has to take the old one's
// owner, group, special bits and attributes before it replaces it, whether the file is then
// written in place turns on the exact error each step gives, which Qt keeps only as text, and
// what a killed save leaves has to have a name that the next save knows.

namespace skelmora {
namespace {

// As many as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;
// The most that one write puts into a file at once, so that a kill finds it either before or
// after: a page of the file's cache.
constexpr qsizetype kWholeInOneWrite = 4096;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
        return *this;
    }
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

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// Short and the same for every save of a name, so that it fits beside any name that fits and the
// next save finds what a killed one left.
QByteArray fixedHiddenName(const QByteArray& name, const char* ending) {
    quint32 hash = 2166136261u;  // FNV-1a: the same in every run, unlike qHash
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return ".skelmora-" + QByteArray::number(hash, 16).rightJustified(8, '0') + ending;
}

// Kind of mark a file or folder bears that keeps even its owner from changing it.
enum class Mark { None, Immutable, AppendOnly };

Mark markOf(const QByteArray& path) {
    const Descriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    int flags = 0;
    if (!file.valid() || ::ioctl(file.get(), FS_IOC_GETFLAGS, &flags) != 0) {
        return Mark::None;
    }
    if (flags & FS_IMMUTABLE_FL) {
        return Mark::Immutable;
    }
    return flags & FS_APPEND_FL ? Mark::AppendOnly : Mark::None;
}

bool isOfTheRunningSystem(const struct statfs& disk) {
    switch (static_cast<unsigned long>(disk.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case DEVPTS_SUPER_MAGIC:
        case BPF_FS_MAGIC:
        case PSTOREFS_MAGIC:
        case EFIVARFS_MAGIC:
        case BINFMTFS_MAGIC:
            return true;
        default:
            return false;
    }
}

// Why a save to `target` failed, from the error the system gave and what stands there now.
QString saveReason(int error, const QByteArray& target) {
    const QByteArray folder = folderOf(target);
    struct statfs disk {};
    if (::statfs(folder.constData(), &disk) == 0 && isOfTheRunningSystem(disk)) {
        return reasonText(Reason::RunningSystemsFolder);
    }
    struct stat status {};
    switch (error) {
        case EACCES:
            if (::faccessat(AT_FDCWD, folder.constData(), X_OK, AT_EACCESS) != 0) {
                if (::stat(folder.constData(), &status) != 0 && errno == EACCES) {
                    return reasonText(Reason::NoPermissionOnTheWay);
                }
                return reasonText(Reason::NoPermissionToOpenFolder);
            }
            return reasonText(Reason::NoPermissionToWrite);
        case EPERM:
            switch (markOf(target)) {
                case Mark::Immutable:
                    return reasonText(Reason::FileImmutable);
                case Mark::AppendOnly:
                    return reasonText(Reason::FileAppendOnly);
                case Mark::None:
                    break;
            }
            switch (markOf(folder)) {
                case Mark::Immutable:
                    return reasonText(Reason::FolderImmutable);
                case Mark::AppendOnly:
                    return reasonText(Reason::FolderAppendOnly);
                case Mark::None:
                    break;
            }
            return reasonText(Reason::NotAllowedBySystem);
        case EROFS:
            return reasonText(Reason::ReadOnlyDisk);
        case ENOSPC:
            return reasonText(Reason::DiskFull);
        case EDQUOT:
            return reasonText(Reason::QuotaUsedUp);
        case EFBIG:
            return reasonText(Reason::FileTooLargeForSystem);
        case ENOENT:
            if (::stat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
                return reasonText(Reason::FolderTakesNoNewFiles);
            }
            return reasonText(Reason::FolderMissing);
        case ENOTDIR:
            return reasonText(Reason::PathThroughFile);
        case EISDIR:
            return reasonText(Reason::FolderInTheWay);
        case ELOOP:
            return reasonText(Reason::TooManyLinksToWrite);
        case ENAMETOOLONG:
            if (target.size() >= PATH_MAX) {
                return reasonText(Reason::PathTooLongToWrite).arg(PATH_MAX);
            }
            return reasonText(Reason::NameTooLongForDisk);
        case EIO:
            return reasonText(Reason::DiskCouldNotWrite);
        case ETXTBSY:
            return reasonText(Reason::RunningProgram);
        case EBUSY:
            return reasonText(Reason::SystemUsingTheFile);
        case EAGAIN:
            return reasonText(Reason::FileBusy);
        case ENXIO:
        case ENODEV:
            return reasonText(Reason::DeviceInTheWay);
        case ENOMEM:
            return reasonText(Reason::ShortOfMemoryToWrite);
        case EMFILE:
        case ENFILE:
            return reasonText(Reason::TooManyFilesOpenToWrite);
        case ESTALE:
            return reasonText(Reason::NetworkDiskLostTheFile);
        case EOPNOTSUPP:
            return reasonText(Reason::DiskLacksWhatSaveNeeds);
        default:
            return reasonText(Reason::OtherWriteError).arg(errorName(error));
    }
}

// What stands there instead of a file.
std::optional<QString> notAFile(const struct stat& status, const QByteArray& target) {
    if (S_ISDIR(status.st_mode)) {
        return saveReason(EISDIR, target);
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

// All of the file at `fd`, or, past `largest` bytes, more than that; or the error.
std::variant<QByteArray, int> readUpTo(int fd, qsizetype largest) {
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
            return errno;
        }
        bytes.append(buffer, count);
    }
    return bytes;
}

// `bytes` as the whole content of the file at `fd`, on the disk: 0, or the first error. A file
// that is not longer than them afterwards is not cut, so that a kill between the steps finds it
// whole wherever it can be.
int replaceContent(int fd, const QByteArray& bytes) {
    if (const int error = writeAt(fd, bytes)) {
        return error;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 ||
        (status.st_size > bytes.size() && ::ftruncate(fd, bytes.size()) != 0) || ::fsync(fd) != 0) {
        return errno;
    }
    return 0;
}

void syncFolder(const QByteArray& folder) {
    if (const Descriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        directory.valid()) {
        ::fsync(directory.get());
    }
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

bool isRefusal(int error) {
    return error == EACCES || error == EPERM;
}

// Every save in a folder, in this process or another, one at a time while it uses the fixed
// names beside its file. A folder that cannot be opened for it is saved in unlocked.
class FolderLock {
public:
    explicit FolderLock(const QByteArray& folder)
        : folder_(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
        while (folder_.valid() && ::flock(folder_.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                return;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                busy_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool busy() const { return busy_; }

private:
    Descriptor folder_;
    bool busy_ = false;
};

// Names of extended attributes (the access list among them) of the file at `fd`, each ended by a
// NUL; none where the disk keeps none.
std::optional<QByteArray> attributeNames(int fd) {
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
        }
        QByteArray names(size, Qt::Uninitialized);
        const ssize_t got = ::flistxattr(fd, names.data(), static_cast<size_t>(names.size()));
        if (got >= 0) {
            names.truncate(got);
            return names;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

std::optional<QByteArray> attribute(int fd, const char* name) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = ::fgetxattr(fd, name, value.data(), static_cast<size_t>(value.size()));
        if (got >= 0) {
            value.truncate(got);
            return value;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

QList<QByteArray> splitNames(const QByteArray& names) {
    QList<QByteArray> list = names.split('\0');
    list.removeAll(QByteArray());
    return list;
}

// Gives the new file at `to` exactly the attributes of the earlier one at `from`, the access
// list among them, and takes off any it got from its folder: false where the system will not.
bool copyAttributes(int from, int to) {
    const std::optional<QByteArray> earlierNames = attributeNames(from);
    const std::optional<QByteArray> newNames = attributeNames(to);
    if (!earlierNames || !newNames) {
        return false;
    }
    const QList<QByteArray> earlier = splitNames(*earlierNames);
    for (const QByteArray& name : earlier) {
        const std::optional<QByteArray> value = attribute(from, name.constData());
        if (!value) {
            return false;
        }
        if (attribute(to, name.constData()) != value &&
            ::fsetxattr(to, name.constData(), value->constData(),
                        static_cast<size_t>(value->size()), 0) != 0) {
            return false;
        }
    }
    for (const QByteArray& name : splitNames(*newNames)) {
        if (!earlier.contains(name) && ::fremovexattr(to, name.constData()) != 0) {
            return false;
        }
    }
    return true;
}

// What a swap came to: done, failed with an error, or not to be done, so that the file is
// written in place.
struct SwapOutcome {
    enum class Kind { Done, Failed, NotPossible };
    Kind kind;
    int error = 0;
};

// Writes a new file beside `target` that takes its place once it is whole. For a file that is
// there (`earlier`, open at `earlierFd`), only if the new one can carry its owner, group, mode
// and attributes.
SwapOutcome swapIn(const QByteArray& target, const QByteArray& bytes, const struct stat* earlier,
                   int earlierFd) {
    using Kind = SwapOutcome::Kind;
    const QByteArray folder = folderOf(target);
    const QByteArray temporary = newFileBeside(target);
    // A new file takes the mode the umask leaves, as a plain create would give it.
    Descriptor file(::open(temporary.constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                           earlier ? 0600 : 0666));
    if (!file.valid()) {
        const int error = errno;
        return {earlier && (isRefusal(error) || error == EEXIST) ? Kind::NotPossible : Kind::Failed,
                error};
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
        // The owner first: changing it clears the special bits, which the mode then sets; the
        // access list last, since a mode sets its mask. The system may leave out a bit it does
        // not grant, so the result is looked at.
        if (::fchown(file.get(), earlier->st_uid, earlier->st_gid) != 0 ||
            ::fchmod(file.get(), earlier->st_mode & 07777) != 0) {
            const int error = errno;
            return discard(isRefusal(error) ? Kind::NotPossible : Kind::Failed, error);
        }
        if (earlierFd < 0 || !copyAttributes(earlierFd, file.get())) {
            return discard(Kind::NotPossible, 0);
        }
        struct stat now {};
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
    syncFolder(folder);
    return {Kind::Done};
}

// The special bits a write in place lost, as the user would name them.
QString lostBits(mode_t before, mode_t now) {
    const mode_t lost = before & ~now & (S_ISUID | S_ISGID | S_ISVTX);
    QStringList names;
    if (lost & S_ISUID) {
        names << QStringLiteral("set-user-ID");
    }
    if (lost & S_ISGID) {
        names << QStringLiteral("set-group-ID");
    }
    if (lost & S_ISVTX) {
        names << QStringLiteral("sticky");
    }
    if (names.isEmpty()) {
        return reasonText(Reason::LostMode);
    }
    return reasonText(names.size() > 1 ? Reason::LostBits : Reason::LostBit)
        .arg(names.join(QStringLiteral(" and ")));
}

// Whether the lock another program holds on the file at `fd` is one to read it by.
bool heldForReading(int fd) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return (::fcntl(fd, F_OFD_GETLK, &probe) == 0 || ::fcntl(fd, F_GETLK, &probe) == 0) &&
           probe.l_type == F_RDLCK;
}

SaveOutcome failed(const QString& reason) {
    return {reason, {}};
}

// Writes the file open at `fd`, which is locked, where it stands.
SaveOutcome writeInPlace(const QByteArray& target, const QByteArray& bytes,
                         const struct stat& earlier, int fd, qsizetype largestInPlace,
                         bool folderTakesCopy) {
    // Read under the lock, so that what is put back is what another save left whole.
    const std::variant<QByteArray, int> read = readUpTo(fd, largestInPlace);
    if (const int* error = std::get_if<int>(&read)) {
        return failed(saveReason(*error, target));
    }
    const QByteArray& before = std::get<QByteArray>(read);
    if (before.size() > largestInPlace) {
        return failed(reasonText(Reason::TooLargeToWriteInPlace).arg(largestInPlace / 1024));
    }

    // The earlier content beside it until the new one is on the disk. One that a killed save
    // left is kept as it is: the file may be that save's half-written one.
    const QByteArray copyName = earlierCopyBeside(target);
    struct stat copyStatus {};
    const bool leftByKilledSave = ::lstat(copyName.constData(), &copyStatus) == 0;
    bool copied = false;
    if (!leftByKilledSave && folderTakesCopy) {
        Descriptor copy(::open(copyName.constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        int copyError = copy.valid() ? 0 : errno;
        if (copy.valid()) {
            copyError = writeAt(copy.get(), before);
            if (copyError == 0) {
                copyError = ::fsync(copy.get()) == 0 ? copy.close() : errno;
            }
            copied = copyError == 0;
            if (copied) {
                syncFolder(folderOf(target));
            } else {
                ::unlink(copyName.constData());
            }
        }
        // A folder that takes no file is one thing; a disk that cannot hold the copy another.
        if (copyError != 0 && !isRefusal(copyError) && copyError != EROFS) {
            return failed(saveReason(copyError, target));
        }
    }
    const bool kept = copied || leftByKilledSave;
    // Without a copy only one write may change the file, so that a kill finds it whole.
    if (!kept && (bytes.size() < before.size() || bytes.size() > kWholeInOneWrite)) {
        if (!folderTakesCopy) {
            return failed(reasonText(markOf(folderOf(target)) == Mark::Immutable
                                         ? Reason::ImmutableFolderKeepsNoCopy
                                         : Reason::AppendOnlyFolderKeepsNoCopy));
        }
        return failed(reasonText(Reason::NoCopyToKeep));
    }

    const int error = replaceContent(fd, bytes);
    const bool putBack = error != 0 && replaceContent(fd, before) == 0;
    // A write by anyone but root clears the set-user and set-group bits; the owner may set them
    // again, but not a set-group bit of a group the owner is not in.
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) != (earlier.st_mode & 07777)) {
        ::fchmod(fd, earlier.st_mode & 07777);
        ::fstat(fd, &now);
    }
    SaveOutcome outcome;
    if ((now.st_mode & 07777) != (earlier.st_mode & 07777)) {
        outcome.notKept = lostBits(earlier.st_mode, now.st_mode);
    }
    if (error != 0) {
        if (!putBack && kept) {
            outcome.failure =
                reasonText(Reason::NotPutBackCopyKept)
                    .arg(saveReason(error, target), QFile::decodeName(nameOf(copyName)));
            return outcome;
        }
        if (copied) {
            ::unlink(copyName.constData());
        }
        outcome.failure = reasonText(putBack ? Reason::PutBack : Reason::NotPutBack)
                              .arg(saveReason(error, target));
        return outcome;
    }
    if (kept) {
        ::unlink(copyName.constData());
    }
    return outcome;
}

}  // namespace

QByteArray newFileBeside(const QByteArray& target) {
    return folderOf(target) + '/' + fixedHiddenName(nameOf(target), ".new");
}

QByteArray earlierCopyBeside(const QByteArray& target) {
    const QByteArray name = nameOf(target);
    // Named after the file where the name fits, so that whoever looks finds whose copy it is.
    const QByteArray named = '.' + name + ".skelmora-earlier";
    if (named.size() <= NAME_MAX) {
        return folderOf(target) + '/' + named;
    }
    return folderOf(target) + '/' + fixedHiddenName(name, ".earlier");
}

std::optional<QString> earlierCopyLeftBeside(const QString& path) {
    const std::variant<QByteArray, int> found = finalTarget(QFile::encodeName(path));
    if (!std::holds_alternative<QByteArray>(found)) {
        return std::nullopt;
    }
    const QByteArray copy = earlierCopyBeside(std::get<QByteArray>(found));
    struct stat status {};
    if (::lstat(copy.constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return QFile::decodeName(nameOf(copy));
}

bool lockOpenFile(int fd, bool forWriting) {
    struct flock lock {};
    lock.l_type = forWriting ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    // A system too old for locks of an open file has only the process's own.
    int command = F_OFD_SETLK;
    while (::fcntl(fd, command, &lock) != 0) {
        if (errno == EINVAL && command == F_OFD_SETLK) {
            command = F_SETLK;
            continue;
        }
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            // A disk without locks: no one can hold one there either.
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Short, so that a reader finds the gap between one save and the next.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

QString errorName(int error) {
    const char* name = ::strerrorname_np(error);
    return name ? QString::fromLatin1(name) : QString::number(error);
}

bool isOfTheRunningSystem(int fd) {
    struct statfs disk {};
    return ::fstatfs(fd, &disk) == 0 && isOfTheRunningSystem(disk);
}

SaveOutcome saveFile(const QString& path, const QByteArray& bytes, qsizetype largestInPlace) {
    using Kind = SwapOutcome::Kind;
    const QByteArray asked = QFile::encodeName(path);
    const std::variant<QByteArray, int> found = finalTarget(asked);
    if (const int* error = std::get_if<int>(&found)) {
        return failed(saveReason(*error, asked));
    }
    const QByteArray& target = std::get<QByteArray>(found);
    const QByteArray folder = folderOf(target);

    // A marked folder would keep whatever the save put there for good, or take nothing.
    const Mark folderMark = markOf(folder);
    const FolderLock folderLock(folder);
    if (folderLock.busy()) {
        return failed(reasonText(Reason::AnotherProgramSaving));
    }
    // What a save of this name that was killed left of its new file.
    ::unlink(newFileBeside(target).constData());

    struct stat earlier {};
    if (::stat(target.constData(), &earlier) != 0) {
        if (errno != ENOENT) {
            return failed(saveReason(errno, target));
        }
        if (folderMark != Mark::None) {
            return failed(saveReason(EPERM, target));
        }
        const SwapOutcome created = swapIn(target, bytes, nullptr, -1);
        if (created.kind != Kind::Done) {
            return failed(saveReason(created.error, target));
        }
        ::unlink(earlierCopyBeside(target).constData());
        return {};
    }
    if (std::optional<QString> other = notAFile(earlier, target)) {
        return failed(*other);
    }
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
        return failed(errno == EACCES ? reasonText(Reason::ReadOnlyFile)
                                      : saveReason(errno, target));
    }
    // Opened to be locked, which readers and other saves wait for, and to be read and written in
    // place. Never blocks, should a pipe have taken the file's place since it was looked at.
    Descriptor file(::open(target.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    const int openError = file.valid() ? 0 : errno;
    if (openError == EACCES) {
        file = Descriptor(::open(target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    } else if (openError == EPERM) {
        return failed(saveReason(EPERM, target));
    }
    if (file.valid()) {
        if (::fstat(file.get(), &earlier) != 0) {
            return failed(saveReason(errno, target));
        }
        if (std::optional<QString> other = notAFile(earlier, target)) {
            return failed(*other);
        }
        if (!lockOpenFile(file.get(), true)) {
            return failed(reasonText(heldForReading(file.get()) ? Reason::AnotherProgramReading
                                                                : Reason::AnotherProgramWriting));
        }
    }
    if (earlier.st_nlink == 1 && folderMark == Mark::None) {
        const SwapOutcome swapped = swapIn(target, bytes, &earlier, file.get());
        if (swapped.kind == Kind::Done) {
            ::unlink(earlierCopyBeside(target).constData());
            return {};
        }
        if (swapped.kind == Kind::Failed) {
            return failed(saveReason(swapped.error, target));
        }
    }
    if (openError != 0) {
        if (openError == EACCES) {
            return failed(reasonText(Reason::CannotReadBack));
        }
        return failed(saveReason(openError, target));
    }
    return writeInPlace(target, bytes, earlier, file.get(), largestInPlace,
                        folderMark == Mark::None);
}

}  // namespace skelmora
