#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program on Qt's Wayland platform under a weston of its own: headless, with its own
# runtime folder, so it neither needs nor touches a desktop session.
#
#   run-under-weston.sh PROGRAM [ARGS...]
#
# Exits with the program's status; weston is stopped however this script ends.
# Needs (Debian): weston, qt6-wayland.
set -euo pipefail

START_TIMEOUT=20

die() {
    echo "run-under-weston: $*" >&2
    exit 1
}

(($# > 0)) || die "usage: run-under-weston.sh PROGRAM [ARGS...]"
command -v weston >/dev/null || die "weston is not installed (Debian: apt-get install weston)"

runtime=$(mktemp -d "${TMPDIR:-/tmp}/skelmora-weston.XXXXXX")
socket=skelmora-weston
log=$runtime/weston.log
weston_pid=""

stop_weston() {
    if [[ -n $weston_pid ]] && kill -0 "$weston_pid" 2>/dev/null; then
        kill -TERM "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf -- "$runtime"
}
trap stop_weston EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

show_log() {
    if [[ -f $log ]]; then
        sed 's/^/weston: /' "$log" >&2
    fi
}

# The desktop shell without its panel: the panel comes up a little after the socket, and would
# shrink maximized windows in the middle of a test. No locking either, or the shell would hide
# every window.
cat >"$runtime/weston.ini" <<'INI'
[shell]
panel-position=none
locking=false
INI

# Pixman draws every frame, as a real session composes. If this script is killed outright, the
# kernel stops weston with it.
XDG_RUNTIME_DIR=$runtime setpriv --pdeathsig TERM -- \
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --use-pixman \
    --width=1920 --height=1080 --config="$runtime/weston.ini" --log="$log" \
    </dev/null >/dev/null 2>&1 &
weston_pid=$!

deadline=$((SECONDS + START_TIMEOUT))
until [[ -S $runtime/$socket ]]; do
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        show_log
        die "weston stopped before it opened its socket"
    fi
    if ((SECONDS >= deadline)); then
        show_log
        die "weston opened no socket within ${START_TIMEOUT}s"
    fi
    sleep 0.1
done

# Whatever the caller's session is, the program sees only this compositor. A headless weston has
# no seat, and Qt 6.4's Wayland text input then crashes on the first input method update (a
# combo box's popup, a key in a text field), so text goes through Qt's own compose input instead.
status=0
env -u DISPLAY -u QT_QPA_PLATFORMTHEME XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
    QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose "$@" || status=$?

if ! kill -0 "$weston_pid" 2>/dev/null; then
    show_log
    die "weston stopped while the program ran (the program's status was $status)"
fi
# The program's status is the script's; 0 falls through to the end. (A plain exit here would
# make shellcheck take stop_weston, which only the EXIT trap runs, for dead code.)
((status == 0)) || exit "$status"
