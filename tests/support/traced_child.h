// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <vector>

namespace skelmora::testing {

// How a traced child went: the system calls it began, in order, by number, and whether it was
// killed before the last of them ran.
struct TracedRun {
    bool killed = false;
    std::vector<unsigned long long> calls;
};

// Runs `act` in a forked child that this process traces, and kills it with SIGKILL just as it
// enters its `step`-th system call (from 1), before that call does anything; with step 0 it runs
// to its end. The calls counted start as the child starts `act`, so step N of two runs of the
// same `act` is the same call.
inline TracedRun runKilledAtStep(const std::function<void()>& act, int step) {
    TracedRun run;
    const pid_t child = ::fork();
    if (child < 0) {
        return run;
    }
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        act();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return run;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    // What raise() does after the stop comes before `act`, and is not counted.
    bool started = false;
    int signal = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(long{signal})) != 0 ||
            ::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
            break;
        }
        signal = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info) <=
                0 ||
            info.op != PTRACE_SYSCALL_INFO_ENTRY) {
            started = started || info.op == PTRACE_SYSCALL_INFO_EXIT;
            continue;
        }
        if (!started) {
            continue;
        }
        run.calls.push_back(info.entry.nr);
        if (static_cast<int>(run.calls.size()) == step) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            run.killed = true;
            return run;
        }
    }
    ::waitpid(child, &status, 0);
    return run;
}

}  // namespace skelmora::testing
