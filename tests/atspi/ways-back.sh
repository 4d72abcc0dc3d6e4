#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Walks every way back to the main window by the keyboard, over AT-SPI (ways_back.py): once
# with a screen reader's registry that answers at once, then once with one that answers late
# for every key, so that Qt holds each key back; then File > Exit. On an X display with openbox,
# a session bus and an accessibility bus of its own, with no printing service, all stopped by
# their ids on any exit.
#
# Usage: ways-back.sh PROGRAM
#   WAYS=TEXT walks only the ways whose names hold TEXT.
set -Eeuo pipefail

if (($# != 1)); then
    echo "usage: $0 PROGRAM" >&2
    exit 2
fi
PROGRAM=$(realpath "$1")
HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
STEP="setting up"
WORK=$(mktemp -d /tmp/skelmora-ways-back.XXXXXX)
PIDS=()

step() {
    STEP=$1
    echo "ways-back: $STEP"
}

fail() {
    echo "ways-back: FAILED in \"$STEP\": $*" >&2
    exit 1
}

# shellcheck source-path=SCRIPTDIR source=private-desktop.sh
source "$HERE/private-desktop.sh"

clean_up() {
    local status=$?
    stop_started
    if ((status == 0)); then
        rm -rf "$WORK"
    else
        echo "ways-back: logs kept in $WORK" >&2
    fi
    exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT TERM

start_private_desktop

step "starting the program"
# No printing service: Print offers a PDF instead.
CUPS_SERVER=$WORK/no-cups.sock QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    QT_ACCESSIBILITY=1 "$PROGRAM" >"$WORK/program.log" 2>&1 &
PROGRAM_PID=$!
PIDS+=("$PROGRAM_PID")

# The walk's own listener is the screen reader: Qt holds keys back only while one listens.
for pass in quick slow; do
    step "every way back, the registry $pass"
    args=("$WORK" "$REGISTRY")
    [[ $pass == slow ]] && args+=(--slow --exit)
    [[ -n ${WAYS:-} ]] && args+=("--only=$WAYS")
    /usr/bin/python3 "$HERE/ways_back.py" "${args[@]}" ||
        fail "see above; the program's last words:
$(grep -v keyEventError "$WORK/program.log" | tail -n 5 | sed 's/^/  /')"
done

step "File > Exit"
for _ in {1..50}; do
    kill -0 "$PROGRAM_PID" 2>/dev/null || break
    sleep 0.1
done
! kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program still runs after File > Exit"
wait "$PROGRAM_PID" || fail "the program ended with status $?"
held=$(grep -c keyEventError "$WORK/program.log" || true)
((held > 0)) || fail "Qt held no key back for the slow registry"
echo "ways-back: Qt held $held keys back for the slow registry"
