#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the spread file reader's fuzzer with clang and runs it for a bounded time: 60 seconds, or
# as many as the first argument says, on several workers where there are the cores for them. Any finding fails the script. Findings are kept in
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
# Seeds at the reader's size limit and one byte over, made here rather than kept in the corpus: a
# Runic Cross file whose last number is led by blanks up to the size.
limit=65536
seed() {
  {
    printf '"Runic Cross"\r\n12\r\n3\r\n38\r\n20\r\n9\r\n'
    head -c "$(($1 - 37))" /dev/zero | tr '\0' ' '
    printf '27\r\n'
  } >"$corpus/$2"
  [[ $(stat -c %s "$corpus/$2") -eq $1 ]]
}
seed "$limit" at-the-limit.spd
seed "$((limit + 1))" one-byte-over.spd

# Workers on half the cores, from one to eight, or as many as FUZZ_WORKERS says; with more than
# one, a parent process shares what each finds among them.
workers=${FUZZ_WORKERS:-$(($(nproc) / 2))}
((workers >= 1)) || workers=1
((workers <= 8)) || workers=8
parallel=()
((workers == 1)) || parallel=(-fork="$workers")

findings=build/fuzz/findings
mkdir -p "$findings"
# max_len lets inputs reach past the reader's 64 KiB limit.
build/fuzz/fuzz/fuzz_spread_file "$corpus" \
  "${parallel[@]}" \
  -dict=fuzz/spread_file.dict \
  -max_total_time="$seconds" \
  -max_len=66000 \
  -artifact_prefix="$findings/" \
  -print_final_stats=1
