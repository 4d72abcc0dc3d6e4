// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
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

}  // namespace skelmora::testing
