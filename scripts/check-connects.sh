#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every connect() to a lambda names a context object, so the lambda dies with what it uses.
# Qt 6.4 has no QT_NO_CONTEXTLESS_CONNECT; clazy's check does the same job over our sources.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/test}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
report=$work/report
sources=$(git ls-files 'app/*.cpp' 'core/*.cpp' 'io/*.cpp' 'ui/*.cpp')

# The build's precompiled headers are GCC's, which clang cannot read. Reading Qt's headers is
# most of clazy's time, so the sources that the build gives the toolkit's precompiled headers
# (they share one set of flags) get a precompiled set of clang's own, of every Qt header our
# sources include; the others include what they need themselves.
toolkit_pch='[^ "]*/skelmora_toolkit\.dir/cmake_pch\.hxx'
# The flags as a toolkit source's command line gives them, with the quotes of its macros.
pch_flags=$(grep -m 1 -E -- "-include $toolkit_pch " "$build/compile_commands.json" |
  sed -E "s#^ *\"command\": \"[^ ]* (.*) -Winvalid-pch -include $toolkit_pch .*#\\1#; s#\\\\\"#\"#g")
use_pch=""
if [[ -n $pch_flags ]]; then
  # shellcheck disable=SC2086,SC2046 # the file names hold no blanks
  grep -ho '^#include <Q[A-Za-z]*>' $sources $(git ls-files 'app/*.h' 'ui/*.h') | sort -u \
    >"$work/qt.h"
  if eval "clang++-14 $pch_flags -x c++-header $work/qt.h -o $work/qt.pch" 2>"$work/pch-errors"; then
    use_pch=" -include-pch $work/qt.pch"
  else
    cat "$work/pch-errors"
    echo "check-connects: clang made no precompiled headers (above); each source reads Qt's"
  fi
fi
sed -E "s# -Winvalid-pch##g; s# -include $toolkit_pch#$use_pch#g; s# -include [^ \"]*/cmake_pch\.hxx##g" \
  "$build/compile_commands.json" >"$work/compile_commands.json"
xargs -P "$(nproc)" -n 4 clazy-standalone -checks=connect-3arg-lambda -p "$work" <<<"$sources" \
  >"$report" 2>&1 || true
if grep -q 'clazy-connect-3arg-lambda\|error:' "$report"; then
  cat "$report"
  echo "check-connects: a connect without a context object (above)" >&2
  exit 1
fi
echo "check-connects: every connect names a context object"
