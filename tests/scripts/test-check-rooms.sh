#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-rooms.sh passes the toolkit as it is, and fails a copy of it with one include that
# runs the wrong way, one of a file in no room and one of a window, naming each.
#
#   test-check-rooms.sh CHECK TOOLKIT
set -euo pipefail

check=$(realpath -- "$1")
toolkit=$(realpath -- "$2")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() {
    echo "test-check-rooms: $*" >&2
    exit 1
}

"$check" "$toolkit" >/dev/null || fail "the toolkit as it is does not pass"

cp -r "$toolkit" "$dir/toolkit"
rooms=()
for folder in "$dir"/toolkit/*/; do
    rooms+=("$(basename "$folder")")
done
# The lowest room, which may use none, includes a header of every other room.
lowest=""
for room in "${rooms[@]}"; do
    if grep -q 'May use: none\.$' "$dir/toolkit/$room/README.md"; then
        lowest=$room
    fi
done
[[ -n $lowest ]] || fail "no room may use none"
victim=$(find "$dir/toolkit/$lowest" -name '*.cpp' | sort | head -n 1)
expected=0
for room in "${rooms[@]}"; do
    [[ $room == "$lowest" ]] && continue
    header=$(cd "$dir/toolkit" && find "$room" -name '*.h' | sort | head -n 1)
    [[ -n $header ]] || continue
    echo "#include \"ui/toolkit/$header\"" >>"$victim"
    expected=$((expected + 1))
done
((expected > 0)) || fail "no other room has a header"
echo '#include "ui/toolkit/loose.h"' >>"$victim"
echo '#include "ui/main/rune_main.h"' >>"$victim"
touch "$dir/toolkit/loose.h"
expected=$((expected + 2))

if "$check" "$dir/toolkit" >"$dir/out" 2>&1; then
    fail "a copy with wrong-way includes passes"
fi
found=$(grep -c "^check-rooms: $lowest/.*includes" "$dir/out" || true)
((found == expected)) || fail "$found of $expected wrong includes named: $(cat "$dir/out")"
echo "test-check-rooms: the toolkit passes, and each of $expected wrong includes is named"
