#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The message census on X, as a desktop shows the boxes: under a window manager (openbox) on a
# virtual display of the script's own, on a laptop's screen with the default font and with a
# system font of 16 pt, and on a larger screen at scale factors 1.5 and 2.
#
# message-census.sh CENSUS [SHOTS]: CENSUS is the test_message_census program. With SHOTS, a
# folder, the longest message and a short one are only shown, in every set-up, each screen kept
# there as a PNG file.
set -euo pipefail

census=$1
shots=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
pids=()

stop_display() {
    local pid i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        for _ in {1..50}; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    pids=()
}
trap 'stop_display; rm -rf "$work"' EXIT

fail() {
    echo "message-census: $*" >&2
    exit 1
}

# start_display WIDTHxHEIGHT: Xvfb of that size with openbox on it; sets DISPLAY.
start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in {1..100}; do
        [[ -s $work/display ]] && break
        sleep 0.05
    done
    [[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    # openbox is up once it owns the window manager's selection.
    for _ in {1..100}; do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start: $(cat "$work/openbox.log")"
}

# run_census NAME [VARIABLE=VALUE...]: the census in that environment, or, with SHOTS, the
# boxes to look at, each screen kept as SHOTS/NAME-ROW.png. Nothing of the caller's desktop
# settings counts, and there is no session bus: libdbus would otherwise try to start one on the
# display.
run_census() {
    local name=$1
    shift
    mkdir -p "$work/home/$name"
    local session=(env -u XDG_CONFIG_HOME -u QT_QPA_PLATFORMTHEME -u QT_SCALE_FACTOR
        -u QT_FONT_DPI -u QT_STYLE_OVERRIDE HOME="$work/home/$name" XDG_RUNTIME_DIR="$work"
        DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb)
    if [[ -z $shots ]]; then
        echo "message-census: $name"
        "${session[@]}" "$@" "$census" -silent || fail "the census failed on X, $name"
        return 0
    fi
    for row in NoDefaultPrinter NotASpreadFile/StrayCarriageReturn Missing; do
        "${session[@]}" SKELMORA_CENSUS_SHOT="$shots/$name-${row//\//-}.png" "$@" \
            "$census" -silent "everyMessageShowsWhole:$row" ||
            fail "the census failed on X, $name, $row"
    done
}

start_display 1366x768
run_census default
run_census 16pt QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$here" SKELMORA_CENSUS_POINT_SIZE=16
stop_display

start_display 1920x1080
run_census scale-1.5 QT_SCALE_FACTOR=1.5
run_census scale-2 QT_SCALE_FACTOR=2
stop_display
