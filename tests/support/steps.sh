# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034
# The steps that the scripts driving the built program share: tests/e2e/e2e.sh on the screen,
# tests/atspi/atspi.sh over AT-SPI and tests/atspi/under-orca.sh under Orca. Sourced once DRIVER
# (the word every message begins with) is set; the servers need WORK, a folder of the run's own,
# and write their logs to LOGS, WORK unless set.
#
# A driver may define
#   look WHAT    a fresh look at the program, taken before each try of a poll (a screenshot, the
#                accessible tree); it sets WHY and fails when there is nothing to look at
#   on_failure   what was showing when the run failed, said after the failure
# and set POLL_INTERVAL (the seconds between a poll's tries, 0.1 unless set), PROGRAM_PID and
# PROGRAM_LOG: a poll stops at once when the program has ended, with its last output.

# --- steps, checks and failures -----------------------------------------------------------------

STEP_NO=0
STEP_NAME="setting up"
STEP_STARTED=""
CHECKS=0

# The time since the last step began, in seconds with a tenth.
since_step() {
    local now=${EPOCHREALTIME/./}
    echo "$(((now - STEP_STARTED) / 1000000)).$((((now - STEP_STARTED) / 100000) % 10))"
}

step() {
    [[ -z $STEP_STARTED ]] || echo "$DRIVER:   ($(since_step) s)"
    STEP_NO=$((STEP_NO + 1))
    STEP_NAME=$1
    STEP_STARTED=${EPOCHREALTIME/./}
    echo "$DRIVER: step $STEP_NO: $STEP_NAME"
}

# Also from inside $(...): the script itself stops, not only the subshell.
fail() {
    trap - ERR
    echo "$DRIVER: FAILED in step $STEP_NO ($STEP_NAME): $*" >&2
    if declare -F on_failure >/dev/null; then
        on_failure >&2
    fi
    if ((BASHPID != $$)); then
        kill -USR1 $$
    fi
    exit 1
}
trap 'exit 1' USR1

passed() {
    CHECKS=$((CHECKS + 1))
}

# poll SECONDS WHAT CHECK [ARGS...]: takes a fresh look at the program until CHECK passes there.
# CHECK sets WHY when it fails, so that a time-out says what was still wrong.
poll() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    while :; do
        WHY=""
        if look "$what" && "$@"; then
            passed
            return 0
        fi
        if [[ -n ${PROGRAM_PID:-} ]] && ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
            fail "the program has ended; its last output:
$(tail -n 5 "$PROGRAM_LOG" | sed 's/^/  /')"
        fi
        ((SECONDS < deadline)) || fail "$what: ${WHY:-$1 did not hold} (waited ${seconds}s)"
        sleep "${POLL_INTERVAL:-0.1}"
    done
}

# --- processes ----------------------------------------------------------------------------------

# Every process the run starts, which stop_started stops.
PIDS=()

# Stops every process in PIDS, the newest first, and waits for them: five seconds each, then
# SIGKILL.
stop_started() {
    local pid i
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        kill "${PIDS[i]}" 2>/dev/null || true
        # One stopped by a check that failed takes the signal once it goes on.
        kill -CONT "${PIDS[i]}" 2>/dev/null || true
    done
    for pid in "${PIDS[@]}"; do
        for _ in {1..50}; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    PIDS=()
}

# --- the X display and the window manager -------------------------------------------------------

# start_xvfb WIDTHxHEIGHT: an X server of the run's own, on a display it picks itself, exported as
# DISPLAY; X_PID is its id.
start_xvfb() {
    local logs=${LOGS:-$WORK} i
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$WORK/display" >"$logs/xvfb.log" 2>&1 &
    X_PID=$!
    PIDS+=("$X_PID")
    # It writes the display's number once it takes connections.
    for ((i = 0; i < 200; i++)); do
        [[ $(cat "$WORK/display" 2>/dev/null) =~ ^[0-9]+$ ]] && break
        kill -0 "$X_PID" 2>/dev/null || fail "Xvfb did not start (see $logs/xvfb.log)"
        sleep 0.05
    done
    [[ $(cat "$WORK/display") =~ ^([0-9]+)$ ]] || fail "Xvfb gave no display number"
    export DISPLAY=:${BASH_REMATCH[1]}
}

# start_wm [VAR=VALUE...]: openbox on the display, with exactly those variables when any are
# given, once it has taken the screen; WM_PID is its id. An openbox that finds no display, as one
# has seen once with other X servers starting beside this one, is started again.
start_wm() {
    local logs=${LOGS:-$WORK} run=(openbox --sm-disable) attempt i
    (($# == 0)) || run=(env -i "$@" "${run[@]}")
    for ((attempt = 1; attempt <= 3; attempt++)); do
        "${run[@]}" >"$logs/openbox.log" 2>&1 &
        WM_PID=$!
        PIDS+=("$WM_PID")
        for ((i = 0; i < 200; i++)); do
            [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] && return 0
            kill -0 "$WM_PID" 2>/dev/null || break
            sleep 0.05
        done
        kill -0 "$WM_PID" 2>/dev/null && fail "openbox did not take the screen"
        kill -0 "$X_PID" 2>/dev/null || fail "Xvfb ended (see $logs/xvfb.log)"
        sleep 0.5
    done
    fail "openbox did not start (see $logs/openbox.log and $logs/xvfb.log)"
}

# --- windows ------------------------------------------------------------------------------------

# x_window TITLE: the first viewable X window of exactly that title, or nothing.
x_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true
}

# window_shown TITLE: a check that such a window shows.
window_shown() {
    [[ -n $(x_window "$1") ]] || {
        WHY="no window \"$1\" on the X display"
        return 1
    }
}

# wait_window TITLE [SECONDS]: the window's id once it shows, within SECONDS (10); fails otherwise.
wait_window() {
    local i window
    for ((i = 0; i < ${2:-10} * 10; i++)); do
        window=$(x_window "$1")
        [[ -n $window ]] && {
            echo "$window"
            return 0
        }
        sleep 0.1
    done
    return 1
}

# wait_file FILE [SECONDS]: whether FILE has anything in it within SECONDS (5): a dialog closes
# before the program writes the file it names.
wait_file() {
    local i
    for ((i = 0; i < ${2:-5} * 10; i++)); do
        [[ -s $1 ]] && return 0
        sleep 0.1
    done
    return 1
}

map_state() {
    xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Map State: //p' || true
}

# program_ends_after_exit: the program (PROGRAM_PID) has ended within 5 s of File > Exit.
program_ends_after_exit() {
    for _ in {1..50}; do
        kill -0 "$PROGRAM_PID" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "the program still runs after File > Exit"
}

# type_into_dialog TITLE TEXT: types into the field with the focus in the dialog TITLE, once it
# shows, and presses Return until the dialog takes the name: it goes, or a message on the name
# comes up over it. The first Return may only close the file name completer's list.
type_into_dialog() {
    local title=$1 text=$2 attempt i dialog
    wait_window "$title" >/dev/null || fail "no dialog \"$title\" to type $text into"
    xdotool type --delay 15 "$text"
    for attempt in 1 2; do
        xdotool key Return
        for ((i = 0; i < attempt * 20; i++)); do
            dialog=$(x_window "$title")
            [[ -z $dialog || $(xdotool getactivewindow 2>/dev/null) != "$dialog" ]] && return 0
            sleep 0.1
        done
    done
    fail "the dialog \"$title\" did not take $text"
}

# --- the main window's design -------------------------------------------------------------------

# load_design FILE: the main window's design as the build writes it (write_design_places):
#   DESIGN[NAME]     a control's place in twips, "LEFT TOP WIDTH HEIGHT MOVES", where MOVES
#                    "both" keeps its offset from the window's centre and "down" only from its
#                    vertical centre; DESIGN_WIDTH and DESIGN_HEIGHT, the window's design size
#   SPREAD_ITEMS, SPREAD_CAPTIONS, SPREAD_BASES, SPREAD_HIGHLIGHTS, SPREAD_STONES, SPREAD_LABELS,
#   SPREAD_NAMES     each spread in Spread menu order: its menu item, its caption, its labels'
#                    colours ("R G B"), its stones and labels (space-separated) and its
#                    positions' names ('/'-separated; none for a spread without labels), all in
#                    reading order
#   RUNE_ENTRIES, RUNE_NAMES, RUNE_MEANINGS
#                    each rune state in the viewer list's order; RUNE_ENTRY["NAME|MEANING"] is its
#                    entry in the list
#   HELP_BOXES, HELP_ITEMS, HELP_CAPTIONS
#                    each help text in the Instructions menu's order: its box, its menu item and
#                    the item's caption
declare -A DESIGN=() RUNE_ENTRY=()
DESIGN_WIDTH=""
DESIGN_HEIGHT=""
SPREAD_ITEMS=() SPREAD_CAPTIONS=() SPREAD_BASES=() SPREAD_HIGHLIGHTS=() SPREAD_STONES=()
SPREAD_LABELS=() SPREAD_NAMES=()
RUNE_ENTRIES=() RUNE_NAMES=() RUNE_MEANINGS=()
HELP_BOXES=() HELP_ITEMS=() HELP_CAPTIONS=()

load_design() {
    [[ -r $1 ]] || fail "no design at $1"
    local line name rest kind fields
    while IFS= read -r line; do
        if [[ $line == *\|* ]]; then
            IFS='|' read -r -a fields <<<"$line|"
            kind=${fields[0]}
            case $kind in
                spread)
                    SPREAD_ITEMS+=("${fields[1]}")
                    SPREAD_CAPTIONS+=("${fields[2]}")
                    SPREAD_BASES+=("${fields[3]}")
                    SPREAD_HIGHLIGHTS+=("${fields[4]}")
                    SPREAD_STONES+=("${fields[5]}")
                    SPREAD_LABELS+=("${fields[6]}")
                    SPREAD_NAMES+=("${fields[7]}")
                    ;;
                rune)
                    RUNE_ENTRIES+=("${fields[1]}")
                    RUNE_NAMES+=("${fields[2]}")
                    RUNE_MEANINGS+=("${fields[3]}")
                    RUNE_ENTRY["${fields[2]}|${fields[3]}"]=${fields[1]}
                    ;;
                help)
                    HELP_BOXES+=("${fields[1]}")
                    HELP_ITEMS+=("${fields[2]}")
                    HELP_CAPTIONS+=("${fields[3]}")
                    ;;
                # The ways-back walk reads the messages itself.
                message) ;;
                *) fail "$1 has a line of no known kind: $line" ;;
            esac
            continue
        fi
        read -r name rest <<<"$line"
        if [[ $name == size ]]; then
            read -r DESIGN_WIDTH DESIGN_HEIGHT <<<"$rest"
        else
            DESIGN[$name]=$rest
        fi
    done <"$1"
    [[ -n $DESIGN_WIDTH && -n $DESIGN_HEIGHT ]] || fail "$1 gives no design size"
    ((${#DESIGN[@]} > 0)) || fail "$1 gives no design places"
    ((${#SPREAD_ITEMS[@]} > 0)) || fail "$1 gives no spreads"
    ((${#RUNE_ENTRIES[@]} > 0)) || fail "$1 gives no rune states"
}
