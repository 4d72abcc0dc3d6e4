// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <grp.h>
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

// Root passes every mode check, and the tests run as root in CI: there, what the modes decide is
// tried as nobody, in a child process. Anyone else is bound by the modes already and runs `act` in
// place.
inline QString asNobody(const std::function<QString()>& act) {
    if (::geteuid() != 0) {
        return act();
    }
    const ChildOutcome outcome = inChild([&act] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0) {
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

}  // namespace skelmora::testing
