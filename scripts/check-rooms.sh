#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every include between the toolkit's rooms runs the way the rooms allow. Each room
# (a folder of ui/toolkit/) says in its README.md, after "May use:", which other rooms its files
# may include ("none" for none); a file directly in ui/toolkit/ is in no room, and no room may
# include it. Nothing in the toolkit includes the program's windows (ui/main/ and the others).
# Takes the toolkit's folder, ui/toolkit/ of this tree unless given.
set -euo pipefail
toolkit=${1:-$(dirname "$0")/../ui/toolkit}

faults=0
fault() {
    echo "check-rooms: $*" >&2
    faults=$((faults + 1))
}

declare -A may_use=()
rooms=()
for folder in "$toolkit"/*/; do
    room=$(basename "$folder")
    rooms+=("$room")
    if [[ ! -f $folder/README.md ]]; then
        fault "$room/ has no README.md saying what it owns and which rooms it may use"
        continue
    fi
    uses=$(sed -n 's/.*May use: \([a-z, ]*\)\.$/\1/p' "$folder/README.md")
    if [[ -z $uses ]]; then
        fault "$room/README.md does not end in \"May use: ROOM, ROOM.\" or \"May use: none.\""
        continue
    fi
    [[ $uses == none ]] && uses=
    may_use[$room]=" ${uses//,/ } "
done
((${#rooms[@]} > 0)) || fault "no rooms in $toolkit"
for room in "${rooms[@]}"; do
    for used in ${may_use[$room]-}; do
        [[ -d $toolkit/$used ]] || fault "$room/README.md names $used, which is no room"
    done
done

for room in "${rooms[@]}"; do
    # A room whose README cannot be read is reported above, and its includes are not judged.
    [[ -v may_use[$room] ]] || continue
    read -ra allowed <<<"${may_use[$room]}"
    allowed_text='no other room'
    if ((${#allowed[@]} > 0)); then
        printf -v allowed_text '%s, ' "${allowed[@]}"
        allowed_text=${allowed_text%, }
    fi
    while IFS=: read -r file line include; do
        file=${file#"$toolkit"/}
        path=${include#*\"}
        path=${path%\"*}
        if [[ $path != ui/toolkit/* ]]; then
            fault "$file:$line includes $path: the toolkit does not use the program's windows"
            continue
        fi
        target=${path#ui/toolkit/}
        if [[ $target != */* ]]; then
            fault "$file:$line includes $path, which is in no room"
            continue
        fi
        used=${target%%/*}
        if [[ $used != "$room" && ${may_use[$room]} != *" $used "* ]]; then
            fault "$file:$line includes $path: $room may use $allowed_text"
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"ui/' \
        --include='*.h' --include='*.cpp' "$toolkit/$room" || true)
done
# The files in no room may use any room, but not the windows either.
while IFS=: read -r file line include; do
    fault "${file#"$toolkit"/}:$line ${include#*#}: the toolkit does not use the program's windows"
done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"ui/' "$toolkit"/*.h "$toolkit"/*.cpp \
    2>/dev/null | grep -v '"ui/toolkit/' || true)

if ((faults > 0)); then
    echo "check-rooms: $faults includes or rooms out of order" >&2
    exit 1
fi
echo "check-rooms: ${#rooms[@]} rooms, every include between them as their READMEs allow"
