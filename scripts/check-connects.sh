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
# The build's compile commands without the precompiled headers, which are GCC's and which clang
# cannot read: each source includes what it needs itself.
sed -E 's# -Winvalid-pch##g; s# -include [^ "]*/cmake_pch\.hxx##g' "$build/compile_commands.json" \
  >"$work/compile_commands.json"
git ls-files 'app/*.cpp' 'core/*.cpp' 'io/*.cpp' 'ui/*.cpp' |
  xargs -P "$(nproc)" -n 4 clazy-standalone -checks=connect-3arg-lambda -p "$work" \
    >"$report" 2>&1 || true
if grep -q 'clazy-connect-3arg-lambda\|error:' "$report"; then
  cat "$report"
  echo "check-connects: a connect without a context object (above)" >&2
  exit 1
fi
echo "check-connects: every connect names a context object"
