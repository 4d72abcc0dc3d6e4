#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Skelmora with its tests and runs them all headless. Each step
# says how long it took.
#
# The steps that only compute run beside the others at the lowest priority, on what the steps
# in front leave idle: a build keeps every core busy only part of its time and the suites wait
# on real time for much of theirs. The sanitizer build and the package check start first, beside
# the checks and the test build; the fuzzer and clazy, which write next to nothing, run beside
# the suites. Each of them writes a log of its own, shown in full when the script waits for it;
# a failure of any of them fails the command, and those still running when it stops are
# stopped with it.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
step() {
  local from=$SECONDS
  "$@"
  echo "test.sh: $* took $((SECONDS - from)) s, $((SECONDS - started)) s so far"
}

# Most of the suite's time is spent waiting on real time, so the tests run a few at a time, one
# more than the cores up to four.
cores=$(nproc)
jobs=$((cores < 4 ? cores + 1 : 4))

side=$(mktemp -d)
declare -A side_pids=()
# Steps still running when the script stops (a failure, Ctrl+C) are stopped with all they
# started: each runs in a session of its own, whose id is its own.
stop_beside() {
  local name
  for name in "${!side_pids[@]}"; do
    kill -- "-${side_pids[$name]}" 2>/dev/null || true
  done
  rm -rf "$side"
}
trap stop_beside EXIT

# beside NAME COMMAND...: starts the command at the lowest priority, its output in NAME's log.
# Where the kernel groups each session's processes to share the cores out fairly between the
# groups, a session's niceness is that of its group, set through /proc/self/autogroup.
declare -A side_commands=()
beside() {
  local name=$1
  shift
  side_commands[$name]=$*
  echo "test.sh: $* starts, beside the steps that follow"
  # shellcheck disable=SC2016 # the inner shell expands them
  setsid nice -n 19 bash -c \
    '{ echo 19 >/proc/self/autogroup; } 2>/dev/null
    from=$SECONDS; "$@"; status=$?; echo $((SECONDS - from)) >"$0"; exit "$status"' \
    "$side/$name.took" "$@" >"$side/$name.log" 2>&1 &
  side_pids[$name]=$!
}

# await NAME: waits for the step, shows its log and how long it took; its failure fails the
# command.
await() {
  local name=$1 status=0
  wait "${side_pids[$name]}" || status=$?
  unset "side_pids[$name]"
  echo "test.sh: the output of ${side_commands[$name]}, run beside the other steps:"
  cat "$side/$name.log"
  if ((status != 0)); then
    echo "test.sh: ${side_commands[$name]} (beside the other steps) failed with status $status" >&2
    exit "$status"
  fi
  echo "test.sh: ${side_commands[$name]} took $(cat "$side/$name.took") s beside the other steps," \
    "$((SECONDS - started)) s so far"
}

step scripts/setup.sh
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails.
step cmake --preset sanitize
beside sanitizer-build cmake --build --preset sanitize
# The desktop entry, the AppStream metadata, the manual page and the .deb built from the install:
# lintian, no path of the build kept, and the same bytes from other file times.
beside package packaging/check-package.sh build/package
# The habits a check can hold: the C++ sources' format, the shell scripts' soundness, the
# toolkit's rooms including one another only as their READMEs allow, and no count in the sources
# that a new spread would make wrong.
step scripts/check-format.sh
step scripts/check-shell.sh
step scripts/check-rooms.sh
step scripts/check-counts.sh
step cmake --preset test
step cmake --build --preset test
# No suite runs beside a build: a build's writes reach the disk with every fdatasync of a test
# on the same file system, and its compilers take the cores from the tests that wait on time.
await sanitizer-build
await package
# The spread file reader under the fuzzer for a minute; any finding fails.
beside fuzzer scripts/fuzz.sh 60
# clazy over the test build's compile commands.
beside connects scripts/check-connects.sh build/test
step ctest --preset test --parallel "$jobs"
step ctest --preset sanitize --parallel "$jobs"
await fuzzer
await connects
