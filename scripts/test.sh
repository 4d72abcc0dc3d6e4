#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Skelmora with its tests and runs them all headless. Each step
# says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
step() {
  local from=$SECONDS
  "$@"
  echo "test.sh: $* took $((SECONDS - from)) s, $((SECONDS - started)) s so far"
}

# Most of the suite's time is spent waiting on real time (the splash, windows on a display of
# their own, a print server), so the tests run a few at a time, one more than the cores up to four.
cores=$(nproc)
jobs=$((cores < 4 ? cores + 1 : 4))

step scripts/setup.sh
# The habits a check can hold: the C++ sources' format, the shell scripts' soundness, the
# toolkit's rooms including one another only as their READMEs allow, and no count in the sources
# that a new spread would make wrong.
step scripts/check-format.sh
step scripts/check-shell.sh
step scripts/check-rooms.sh
step scripts/check-counts.sh
step cmake --preset test
step cmake --build --preset test
step scripts/check-connects.sh build/test
# The desktop entry, the AppStream metadata, the manual page and the .deb built from the
# install: lintian, no path of the build kept, and the same bytes from other file times.
step packaging/check-package.sh build/package
# The spread file reader under the fuzzer for a minute; any finding fails.
step scripts/fuzz.sh 60
step ctest --preset test --parallel "$jobs"
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails.
step cmake --preset sanitize
step cmake --build --preset sanitize
step ctest --preset sanitize --parallel "$jobs"
