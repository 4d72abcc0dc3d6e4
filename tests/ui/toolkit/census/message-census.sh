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
DRIVER=message-census
WORK=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR source=../../../support/steps.sh
source "$here/../../../support/steps.sh"
trap 'stop_started; rm -rf "$WORK"' EXIT

# run_census NAME [VARIABLE=VALUE...]: the census in that environment, or, with SHOTS, the
# boxes to look at, each screen kept as SHOTS/NAME-ROW.png. Nothing of the caller's desktop
# settings counts, and there is no session bus: libdbus would otherwise try to start one on the
# display.
run_census() {
    local name=$1
    shift
    mkdir -p "$WORK/home/$name"
    local session=(env -u XDG_CONFIG_HOME -u QT_QPA_PLATFORMTHEME -u QT_SCALE_FACTOR
        -u QT_FONT_DPI -u QT_STYLE_OVERRIDE HOME="$WORK/home/$name" XDG_RUNTIME_DIR="$WORK"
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

step "a laptop's screen under openbox"
start_xvfb 1366x768
# The window manager sees nothing of the caller's desktop either.
start_wm DISPLAY="$DISPLAY" HOME="$WORK" PATH="$PATH"
run_census default
run_census 16pt QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$here" SKELMORA_CENSUS_POINT_SIZE=16
stop_started

step "a larger screen under openbox"
start_xvfb 1920x1080
# The window manager sees nothing of the caller's desktop either.
start_wm DISPLAY="$DISPLAY" HOME="$WORK" PATH="$PATH"
run_census scale-1.5 QT_SCALE_FACTOR=1.5
run_census scale-2 QT_SCALE_FACTOR=2
stop_started
