#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Walks every way back to the main window by the keyboard, over AT-SPI (ways_back.py): once
# with a screen reader's registry that answers at once, then once with one that answers late
# for every key, so that Qt holds each key back; each pass on a program of its own, ended by
# File > Exit. On an X display with openbox, a session bus, an accessibility bus and a printing
# service of its own, which the walk changes from way to way; all stopped by their ids on any
# exit.
#
# Usage: ways-back.sh PROGRAM DESIGN
#   DESIGN the main window's design as the build writes it, with the program's messages
#   (build/test/tests/main-design-places.txt).
#   WAYS=TEXT walks only the ways whose names hold TEXT.
set -Eeuo pipefail

if (($# != 2)); then
    echo "usage: $0 PROGRAM DESIGN" >&2
    exit 2
fi
PROGRAM=$(realpath "$1")
DESIGN_FILE=$(realpath "$2")
HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
CUPS_SCRIPT=$HERE/../../scripts/private-cups.sh
DRIVER=ways-back
WORK=$(mktemp -d /tmp/skelmora-ways-back.XXXXXX)
# Apart, as the printing service's filters run as another user, who must reach it.
CUPS_DIR=$(mktemp -d /tmp/skelmora-ways-back-cups.XXXXXX)
# shellcheck source-path=SCRIPTDIR source=../support/steps.sh
source "$HERE/../support/steps.sh"
# shellcheck source-path=SCRIPTDIR source=private-desktop.sh
source "$HERE/private-desktop.sh"

clean_up() {
    local status=$?
    "$CUPS_SCRIPT" stop "$CUPS_DIR" || true
    stop_started
    if ((status == 0)); then
        rm -rf "$WORK" "$CUPS_DIR"
    else
        echo "ways-back: logs kept in $WORK and $CUPS_DIR/log" >&2
    fi
    exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT TERM

start_private_desktop

# Each pass on a program of its own, which File > Exit ends. The walk's own listener is the
# screen reader: Qt holds keys back only while one listens.
walk_pass() {
    local pass=$1 status=0
    local log=$WORK/program-$pass.log
    # A printing service with a default printer to begin with; the walk pauses, removes and
    # stops it as it goes. The program reads CUPS_SERVER once, as it starts.
    step "starting the printing service, the registry $pass"
    "$CUPS_SCRIPT" stop "$CUPS_DIR"
    "$CUPS_SCRIPT" start "$CUPS_DIR" >/dev/null
    step "starting the program, the registry $pass"
    env -u PRINTER -u LPDEST CUPS_SERVER="$CUPS_DIR/cups.sock" \
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
        "$PROGRAM" >"$log" 2>&1 &
    PROGRAM_PID=$!
    PIDS+=("$PROGRAM_PID")

    step "every way back, the registry $pass"
    args=("$WORK" "$REGISTRY" --exit "--design=$DESIGN_FILE" "--cups=$CUPS_DIR")
    [[ $pass == slow ]] && args+=(--slow)
    [[ -n ${WAYS:-} ]] && args+=("--only=$WAYS")
    /usr/bin/python3 "$HERE/ways_back.py" "${args[@]}" ||
        fail "see above; the program's last words:
$(grep -v keyEventError "$log" | tail -n 5 | sed 's/^/  /')"

    step "File > Exit, the registry $pass"
    program_ends_after_exit
    wait "$PROGRAM_PID" || status=$?
    if ((status != 0)) && ! only_held_key_copies_leaked "$log"; then
        fail "the program ended with status $status; its last words:
$(grep -v 'keyEventError\|notifyKeyboardListenerCallback' "$log" | tail -n 12 | sed 's/^/  /')"
    fi
}

# only_held_key_copies_leaked LOG: the leak checker's report in LOG is the one leak of Qt 6.4's
# own that this walk meets, and nothing else went wrong. Its bridge to screen readers keeps a
# copy of each key it holds back and never frees the copy of one whose window has gone by the
# time the reader answers; the leak checker can name no function there, so no suppression can
# be narrow. Each such copy is an object allocated straight from one place in libQt6Gui (its
# text, allocated under it, from QArrayData::allocate); any other leak, or a Qt whose library
# differs, fails.
only_held_key_copies_leaked() {
    grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$1" || return 1
    ! grep -q 'ERROR: AddressSanitizer\|runtime error:' "$1" || return 1
    awk '
        /^ *(Direct|Indirect) leak of / {
            kind = $1; frames = 0; records++
            objects = $0; sub(/.* in /, "", objects); objects += 0
            next
        }
        records && /^ *#[0-9]+ / { frame[++frames] = $0; next }
        records && frames && /^ *$/ {
            if (kind == "Direct" && frames == 2 && frame[2] ~ /libQt6Gui\.so\.6\+0x436349\)$/) held += objects
            else if (kind == "Indirect" && frames <= 3 && frame[2] ~ / in QArrayData::allocate\(/ &&
                     (frames == 2 || frame[3] ~ /<unknown module>/)) text += objects
            else other++
            frames = 0
        }
        END {
            # A record cut short is not known.
            if (frames) other++
            if (other || !held) exit 1
            printf "ways-back: Qt kept %d copies of held keys (and %d of their texts), as Qt 6.4 does\n", held, text
        }' "$1"
}
walk_pass quick
walk_pass slow
held=$(grep -c keyEventError "$WORK/program-slow.log" || true)
((held > 0)) || fail "Qt held no key back for the slow registry"
echo "ways-back: Qt held $held keys back for the slow registry"
