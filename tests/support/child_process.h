// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <functional>

namespace skelmora::testing {

// How a child process ended and what it handed back.
struct ChildOutcome {
    bool exited = false;  // by _exit, as opposed to a signal
    int status = -1;      // the exit status, or the signal that ended it
    QByteArray output;

    bool succeeded() const { return exited && status == 0; }
};

// Runs `act` in a forked child, for what must not touch the test's own process: a user, a
// resource limit, a signal disposition. What `act` returns comes back through a pipe.
inline ChildOutcome inChild(const std::function<QByteArray()>& act) {
    ChildOutcome outcome;
    int channel[2];
    if (::pipe(channel) != 0) {
        return outcome;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return outcome;
    }
    if (child == 0) {
        ::close(channel[0]);
        const QByteArray output = act();
        for (qsizetype sent = 0; sent < output.size();) {
            const ssize_t count = ::write(channel[1], output.constData() + sent,
                                          static_cast<size_t>(output.size() - sent));
            if (count <= 0) {
                ::_exit(3);
            }
            sent += count;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    char buffer[512];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        outcome.output.append(buffer, count);
    }
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) == child) {
        outcome.exited = WIFEXITED(status);
        outcome.status = outcome.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    }
    return outcome;
}

// Sets the attribute flags of the file or folder at `path` (FS_IMMUTABLE_FL, FS_APPEND_FL, or 0
// to clear them), as chattr does. False where the disk has no such flags or the user may not.
inline bool markFile(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int now = 0;
    bool marked = ::ioctl(fd, FS_IOC_GETFLAGS, &now) == 0;
    if (marked) {
        now = (now & ~(FS_IMMUTABLE_FL | FS_APPEND_FL)) | flags;
        marked = ::ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
    }
    ::close(fd);
    return marked;
}

inline constexpr uid_t kNobody = 65534;

// Gives `path` and, for a folder, all in it to nobody.
inline bool handOverToNobody(const QString& path) {
    const auto handOver = [](const QString& entry) {
        return ::lchown(QFile::encodeName(entry).constData(), kNobody, kNobody) == 0;
    };
    bool handedOver = handOver(path);
    QDirIterator entries(path,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        handedOver = handOver(entries.next()) && handedOver;
    }
    return handedOver;
}

// For a child that root has forked: from here on it is nobody, bound by every mode.
inline bool becomeNobody() {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// Root passes every mode check, and the tests run as root in CI: there, what the modes decide is
// tried as nobody, in a child process. Anyone else is bound by the modes already and runs `act` in
// place.
inline QString asNobody(const std::function<QString()>& act) {
    if (::geteuid() != 0) {
        return act();
    }
    const ChildOutcome outcome = inChild([&act] {
        if (!becomeNobody()) {
            ::_exit(2);
        }
        return act().toUtf8();
    });
    return outcome.succeeded() ? QString::fromUtf8(outcome.output)
                               : QStringLiteral("(the child as nobody failed)");
}

// asNobody() with `folder` and all in it handed over to nobody first, where it runs as nobody.
inline QString unprivileged(const QString& folder, const std::function<QString()>& act) {
    if (::geteuid() == 0 && !handOverToNobody(folder)) {
        return QStringLiteral("(the folder could not be handed over to nobody)");
    }
    return asNobody(act);
}

// For a child process, alone in its thread: an empty disk of `bytes` bytes (a tmpfs) at the
// folder `folder`, which this child alone sees there. It takes a mount namespace of its own, and
// for anyone but root a user namespace too, in which the child keeps its own user and group.
inline bool mountPrivateDisk(const QString& folder, qsizetype bytes) {
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (user == 0) {
        if (::unshare(CLONE_NEWNS) != 0) {
            return false;
        }
    } else {
        const auto put = [](const char* file, const QByteArray& text) {
            QFile out(QString::fromLatin1(file));
            return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
        };
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !put("/proc/self/setgroups", "deny") ||
            !put("/proc/self/uid_map",
                 QByteArray::number(user) + ' ' + QByteArray::number(user) + " 1") ||
            !put("/proc/self/gid_map",
                 QByteArray::number(group) + ' ' + QByteArray::number(group) + " 1")) {
            return false;
        }
    }
    // Nothing mounted here reaches the rest of the machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return false;
    }
    return ::mount("skelmora-test", QFile::encodeName(folder).constData(), "tmpfs",
                   MS_NOSUID | MS_NODEV, ("size=" + QByteArray::number(bytes)).constData()) == 0;
}

// The disk mountPrivateDisk() put at `folder`, made read-only.
inline bool makeReadOnly(const QString& folder) {
    return ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

}  // namespace skelmora::testing
