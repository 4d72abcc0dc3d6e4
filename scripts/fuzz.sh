#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the spread file reader's fuzzer with clang and runs it for a bounded time: 60 seconds, or
# as many as the first argument says. Any finding fails the script. Findings are kept in
# build/fuzz/findings; once fixed, each one becomes a regression fixture in tests/io.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"

scripts/setup.sh
cmake --preset fuzz
cmake --build --preset fuzz

# The fuzzer adds what it finds to a copy, so the committed corpus stays small.
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/* "$corpus/"

findings=build/fuzz/findings
mkdir -p "$findings"
# max_len lets inputs reach the reader's 64 KiB limit.
build/fuzz/fuzz/fuzz_spread_file "$corpus" \
  -dict=fuzz/spread_file.dict \
  -max_total_time="$seconds" \
  -max_len=66000 \
  -artifact_prefix="$findings/" \
  -print_final_stats=1
