#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Skelmora with its tests and runs them all headless.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
# The habits a check can hold: the C++ sources' format and the shell scripts' soundness.
scripts/check-format.sh
scripts/check-shell.sh
cmake --preset test
cmake --build --preset test
scripts/check-connects.sh build/test
# The desktop entry, the AppStream metadata, the manual page and the .deb built from the
# install: lintian, and a second build elsewhere that must give the same bytes.
packaging/check-package.sh build/package
# The spread file reader under the fuzzer for a minute; any finding fails.
scripts/fuzz.sh 60
ctest --preset test
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails.
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize
