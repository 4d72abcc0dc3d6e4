#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the built program in an X server of its own, as a user would, with the keyboard and the
# mouse, and checks what the screen shows from screenshots.
#
#   e2e.sh PROGRAM OUTDIR DESIGN_PLACES
#
# DESIGN_PLACES is the main window's design places as the build writes them
# (build/test/tests/main-design-places.txt).
# Starts and stops its own Xvfb, openbox, a private CUPS server and the program, with a HOME of
# its own. Every screenshot stays in OUTDIR; a failure names its step and the screenshot.
# E2E_VERBOSE=1 prints what each check measured.
set -euo pipefail

if (($# != 3)); then
    echo "usage: $0 PROGRAM OUTDIR DESIGN_PLACES" >&2
    exit 2
fi
PROGRAM=$(realpath -- "$1")
OUTDIR=$2
HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
CUPS_SCRIPT=$HERE/../../scripts/private-cups.sh
# shellcheck source-path=SCRIPTDIR source=screen.sh
source "$HERE/screen.sh"
load_design_places "$3"

SCREEN_W=1280
SCREEN_H=800

for tool in Xvfb openbox xdotool xprop xwininfo import convert compare cupsd lpstat pdfinfo timeout; do
    command -v "$tool" >/dev/null || PATH=$PATH:/usr/sbin:/sbin
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[[ -x $PROGRAM ]] || fail "no program at $PROGRAM"

mkdir -p -- "$OUTDIR"
OUTDIR=$(cd -- "$OUTDIR" && pwd)
rm -f -- "$OUTDIR"/*.png "$OUTDIR"/*.log "$OUTDIR"/*.ps "$OUTDIR"/*.pdf "$OUTDIR"/*.spd
# cupsd's filters run as user lp, who must be able to enter the folder: directly under /tmp.
WORK=$(mktemp -d /tmp/skelmora-e2e.XXXXXX)
CUPSDIR=$(mktemp -d /tmp/skelmora-e2e-cups.XXXXXX)
X_PID="" WM_PID="" APP_PID="" CUPS_UP=""

stop_pid() {
    local pid=$1 i
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 30; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

stop_all() {
    [[ -z $APP_PID ]] || stop_pid "$APP_PID"
    [[ -z $WM_PID ]] || stop_pid "$WM_PID"
    if [[ -n $CUPS_UP ]]; then
        cp -f "$CUPSDIR/log/error_log" "$OUTDIR/cups-error.log" 2>/dev/null || true
        "$CUPS_SCRIPT" stop "$CUPSDIR" >/dev/null 2>&1 || true
    fi
    [[ -z $X_PID ]] || stop_pid "$X_PID"
    APP_PID="" WM_PID="" X_PID="" CUPS_UP=""
}

cleanup() {
    local rc=$?
    stop_all
    rm -rf -- "$WORK" "$CUPSDIR"
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
# A failure inside a command substitution.
trap 'exit 1' USR1

# --- the session --------------------------------------------------------------------------------

start_x() {
    # Xvfb picks a free display itself and writes its number once it takes connections.
    Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp \
        3>"$WORK/display" >"$OUTDIR/xvfb.log" 2>&1 &
    X_PID=$!
    local i
    for ((i = 0; i < 100; i++)); do
        [[ $(cat "$WORK/display" 2>/dev/null) =~ ^[0-9]+$ ]] && break
        kill -0 "$X_PID" 2>/dev/null || fail "Xvfb did not start (see $OUTDIR/xvfb.log)"
        sleep 0.1
    done
    [[ $(cat "$WORK/display") =~ ^([0-9]+)$ ]] || fail "Xvfb gave no display number"
    export DISPLAY=:${BASH_REMATCH[1]}
}

# The program sees only this: no session bus, no desktop theme, no scaling, and a HOME of its own
# that starts empty, with the XDG folders in it (made by no one), so that the user's settings are
# left alone and the end can tell what the run left behind (step_exit). The runtime folder, which
# lasts the session only, is beside it.
PROGRAM_HOME=""
RUNTIME_DIR=""

session_env() {
    PROGRAM_HOME=$WORK/home
    RUNTIME_DIR=$WORK/runtime
    mkdir -p "$PROGRAM_HOME" "$RUNTIME_DIR"
    chmod 700 "$RUNTIME_DIR"
    xdg_home "$PROGRAM_HOME"
    SESSION_ENV=(
        PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "${XDG_HOME[@]}"
        XDG_RUNTIME_DIR="$RUNTIME_DIR"
        DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb
        # No session bus: libdbus would otherwise try to start one on the display.
        DBUS_SESSION_BUS_ADDRESS=disabled:
    )
    # A sanitizer build keeps its options, such as the leak suppressions.
    local name
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        [[ -z ${!name:-} ]] || SESSION_ENV+=("$name=${!name}")
    done
}

# XDG_HOME: HOME and the XDG folders in it, as env takes them.
xdg_home() {
    XDG_HOME=(HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_DATA_HOME="$1/.local/share"
        XDG_CACHE_HOME="$1/.cache" XDG_STATE_HOME="$1/.local/state")
}

# The window manager has a HOME of its own, which it may write in. An openbox that finds no
# display, as one has seen once with other X servers starting beside this one, is started again.
start_wm() {
    mkdir -p "$WORK/wm-home"
    xdg_home "$WORK/wm-home"
    local attempt i
    for ((attempt = 1; attempt <= 3; attempt++)); do
        env -i "${SESSION_ENV[@]}" "${XDG_HOME[@]}" openbox --sm-disable \
            >"$OUTDIR/openbox.log" 2>&1 &
        WM_PID=$!
        for ((i = 0; i < 100; i++)); do
            [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] && return 0
            kill -0 "$WM_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$WM_PID" 2>/dev/null && fail "openbox did not take the screen"
        kill -0 "$X_PID" 2>/dev/null || fail "Xvfb ended (see $OUTDIR/xvfb.log)"
        sleep 0.5
    done
    fail "openbox did not start (see $OUTDIR/openbox.log and $OUTDIR/xvfb.log)"
}

start_cups() {
    local out
    unset PRINTER LPDEST
    out=$("$CUPS_SCRIPT" start "$CUPSDIR") || fail "the private CUPS server did not start"
    CUPS_UP=1
    [[ $out =~ CUPS_SERVER=(.+)$ ]] || fail "private-cups.sh said no CUPS_SERVER: $out"
    CUPS_SERVER_PATH=${BASH_REMATCH[1]}
}

start_program() {
    env -i "${SESSION_ENV[@]}" CUPS_SERVER="$CUPS_SERVER_PATH" "$PROGRAM" \
        >"$OUTDIR/program.log" 2>&1 &
    APP_PID=$!
    APP_STARTED=${EPOCHREALTIME/./}
}

program_running() {
    [[ -n $APP_PID ]] && kill -0 "$APP_PID" 2>/dev/null
}

# --- the program's windows ----------------------------------------------------------------------

MAIN=""

# The client origin is below the menu bar: the first dark row at the window's right edge, where
# only the black background is.
main_layout() {
    geometry_of "$MAIN" || fail "the main window is gone"
    CW=$GW CH=$GH CX=$GX MAIN_Y=$GY
    local column=$((GX + GW - 3)) y
    y=$(convert "$1" -crop "1x60+${column}+${GY}" +repage -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR > 1 && !found && $3 + $4 + $5 < 180 { print $2; found = 1 }')
    [[ -n $y ]] || fail "no client area below the main window's menu bar"
    CY=$((GY + y))
    note "main window ${CW}x${CH} at $GX,$GY; client area from $CX,$CY"
}

# Away from every control, over the plain black beyond the sky picture.
park_pointer() {
    xdotool mousemove $((CX + CW - 6)) $((MAIN_Y + CH - 6))
}

click_at() {
    xdotool mousemove "$1" "$2"
    sleep 0.05
    xdotool click 1
}

click_control() {
    place "$1"
    click_at $((PX + PW / 2)) $((PY + PH / 2))
}

hover() {
    place "$1"
    xdotool mousemove $((PX + PW / 2)) $((PY + PH / 2))
}

# Menus by their access keys and the arrow keys, as from the keyboard.
menu_keys() {
    activate "$MAIN"
    xdotool key --delay 60 "$@"
}

# The spreads, in Spread menu order, from the design file: each under a key of its own, the
# scenario's four by the names it uses for them.
declare -A SPREAD_DOWN=() CAPTION=() STONES=() LABELS=() BASE=() HIGHLIGHT=()
SPREADS=()
declare -A SCENARIO_KEY=(["Odins Rune"]=odin ["Three Rune Spread"]=three ["Runic Cross"]=cross
    ["Three Life Spread"]=life)
while IFS='|' read -r kind _ caption base highlight stones labels _; do
    [[ $kind == spread ]] || continue
    key=${SCENARIO_KEY[$caption]:-spread${#SPREADS[@]}}
    SPREAD_DOWN[$key]=${#SPREADS[@]}
    SPREADS+=("$key")
    CAPTION[$key]=$caption
    STONES[$key]=$stones
    LABELS[$key]=$labels
    BASE[$key]=$base
    HIGHLIGHT[$key]=$highlight
done <"$3"
((${#SPREADS[@]} > 0)) || fail "$3 gives no spreads"
# Glyph pixels of the smallest label ("Now") in its colour; a star or two never reaches it.
LABEL_PIXELS=12

choose_spread() {
    local keys=(alt+s) i
    for ((i = 0; i < SPREAD_DOWN[$1]; i++)); do
        keys+=(Down)
    done
    menu_keys "${keys[@]}" Return
}

cast() {
    click_control Command1
    park_pointer
}

# --- checks on $SHOT; each sets WHY when it fails -----------------------------------------------

stones_shown() {
    local stone percent
    for stone in ${STONES[$1]}; do
        inner_place "$stone"
        percent=$(grey_percent "$PIXELS" "$PX" "$PY" "$PW" "$PH")
        note "$stone: $percent% stone grey"
        ((percent >= 60)) || { WHY="$stone shows no stone ($percent% grey)"; return 1; }
    done
}

stones_hidden() {
    local stone percent
    for stone in ${STONES[$1]}; do
        inner_place "$stone"
        percent=$(grey_percent "$PIXELS" "$PX" "$PY" "$PW" "$PH")
        ((percent <= 5)) || { WHY="$stone still shows a stone ($percent% grey)"; return 1; }
    done
}

# labels_coloured SPREAD [HIGHLIGHTED]: every label of the spread in its base colour, but the
# highlighted one, which shows its highlight colour and none of the base colour.
labels_coloured() {
    local spread=$1 lit=${2:-} label base high
    for label in ${LABELS[$spread]}; do
        place "$label"
        # shellcheck disable=SC2086
        base=$(near "$PIXELS" "$PX" "$PY" "$PW" "$PH" ${BASE[$spread]})
        # shellcheck disable=SC2086
        high=$(near "$PIXELS" "$PX" "$PY" "$PW" "$PH" ${HIGHLIGHT[$spread]})
        note "$label: $base pixels of ${BASE[$spread]}, $high of ${HIGHLIGHT[$spread]}"
        if [[ $label == "$lit" ]]; then
            ((high >= LABEL_PIXELS && base <= 2)) ||
                { WHY="$label is not in ${HIGHLIGHT[$spread]} ($high pixels; $base of ${BASE[$spread]})"; return 1; }
        else
            ((base >= LABEL_PIXELS)) ||
                { WHY="$label is not in ${BASE[$spread]} ($base pixels)"; return 1; }
        fi
    done
}

board_cast() {
    stones_shown "$1" && labels_coloured "$1"
}

# The band of cloud left of the small picture and the texts.
clouds_percent() {
    place imgReadBak
    light_percent "$PIXELS" $((PX + 1)) $((PY + 10)) 6 $((PH - 20))
}

reading_hidden() {
    local clouds
    clouds=$(clouds_percent)
    ((clouds <= 10)) || { WHY="the reading panel still shows ($clouds% cloud)"; return 1; }
}

# The panel over the clouds with a rune's small picture, name, meaning and interpretation.
reading_shown() {
    local clouds small name meaning text
    clouds=$(clouds_percent)
    inner_place imgIntrp
    small=$(grey_percent "$PIXELS" "$PX" "$PY" "$PW" "$PH")
    place lblRuneName
    name=$(dark_count "$PIXELS" "$PX" "$PY" "$PW" "$PH")
    place lblMeaning
    meaning=$(dark_count "$PIXELS" "$PX" "$PY" "$PW" "$PH")
    place lblInterp
    text=$(dark_count "$PIXELS" "$PX" "$PY" "$PW" "$PH")
    note "reading: $clouds% cloud, small stone $small% grey, text pixels $name/$meaning/$text"
    ((clouds >= 90)) || { WHY="no clouds at the reading panel ($clouds%)"; return 1; }
    ((small >= 50)) || { WHY="no small rune picture on the panel ($small% grey)"; return 1; }
    ((name >= 20 && meaning >= 20 && text >= 200)) ||
        { WHY="the panel lacks a text (name $name, meaning $meaning, interpretation $text dark pixels)"; return 1; }
}

# A position's name and description: no small picture and no meaning line.
description_shown() {
    local clouds small name meaning text
    clouds=$(clouds_percent)
    inner_place imgIntrp
    small=$(light_percent "$PIXELS" "$PX" "$PY" "$PW" "$PH")
    place lblRuneName
    name=$(dark_count "$PIXELS" "$PX" "$PY" "$PW" "$PH")
    place lblMeaning
    meaning=$(dark_count "$PIXELS" "$PX" "$PY" "$PW" "$PH")
    place lblInterp
    text=$(dark_count "$PIXELS" "$PX" "$PY" "$PW" "$PH")
    note "description: $clouds% cloud, $small% cloud at the small picture, text $name/$meaning/$text"
    ((clouds >= 90)) || { WHY="no clouds at the reading panel ($clouds%)"; return 1; }
    ((small >= 90)) || { WHY="the small picture's place is not plain cloud ($small%)"; return 1; }
    ((name >= 20 && text >= 200)) || { WHY="no name or description ($name, $text)"; return 1; }
    ((meaning <= 3)) || { WHY="a meaning line shows ($meaning dark pixels)"; return 1; }
}

# The six help boxes share one place.
help_percent() {
    place txtHelpOdin
    local n
    n=$(near "$PIXELS" "$PX" "$PY" "$PW" "$PH" 138 193 234 12)
    echo $((n * 100 / (PW * PH)))
}

help_shown() {
    local box text clouds
    box=$(help_percent)
    place txtHelpOdin
    text=$(dark_count "$PIXELS" "$PX" "$PY" "$PW" "$PH")
    clouds=$(clouds_percent)
    note "help: $box% sky blue, $text text pixels, $clouds% cloud around"
    ((box >= 50)) || { WHY="no sky-blue help box ($box%)"; return 1; }
    ((text >= 300)) || { WHY="the help box holds no text ($text dark pixels)"; return 1; }
    ((clouds >= 90)) || { WHY="no clouds around the help box ($clouds%)"; return 1; }
}

help_hidden() {
    local box
    box=$(help_percent)
    ((box <= 2)) || { WHY="the help box still shows ($box% sky blue)"; return 1; }
}

# Black caption text on "Cast Runes" when it is enabled, grey when it is not.
button_text() {
    place Command1
    dark_count "$PIXELS" $((PX + 4)) $((PY + 4)) $((PW - 8)) $((PH - 8))
}

cast_button_enabled() {
    local n
    n=$(button_text)
    ((n >= 30)) || { WHY="\"Cast Runes\" looks disabled ($n dark caption pixels)"; return 1; }
}

cast_button_disabled() {
    local n
    n=$(button_text)
    ((n <= 2)) || { WHY="\"Cast Runes\" looks enabled ($n dark caption pixels)"; return 1; }
}

# both CHECK [ARGS...] -- CHECK [ARGS...]: two checks on the same screen; the second may be
# another "both".
both() {
    local first=$1
    shift
    local args=()
    while (($# > 0)) && [[ $1 != -- ]]; do
        args+=("$1")
        shift
    done
    shift
    "$first" "${args[@]}" && "$@"
}

# same_client_as SHOT [CONTROL...]: the main window's client area as in SHOT, but for the
# "Cast Runes" button and the controls named, whose focus frames may come and go.
same_client_as() {
    local before=$1 masks=() control n
    shift
    for control in Command1 "$@"; do
        place "$control"
        masks+=($((PX - 3)) $((PY - 3)) $((PW + 6)) $((PH + 6)))
    done
    n=$(differing "$before" "$SHOT" "$CX" "$CY" "$CW" $((MAIN_Y + CH - CY)) "${masks[@]}")
    note "$n pixels differ from $(basename "$before")"
    ((n == 0)) || { WHY="the main window differs from $(basename "$before") in $n pixels"; return 1; }
}

# --- steps --------------------------------------------------------------------------------------

step_splash() {
    step "splash, then the main window"
    local splash="" i
    for ((i = 0; i < 100; i++)); do
        splash=$(window_named '^Timer$')
        [[ -n $splash ]] && break
        program_running || fail "the program ended at start-up (see $OUTDIR/program.log)"
        sleep 0.1
    done
    [[ -n $splash ]] || fail "no splash window within 10 s"
    local seen=${EPOCHREALTIME/./}
    geometry_of "$splash"
    local sx=$GX sy=$GY sw=$GW sh=$GH
    note "splash ${sw}x${sh} at $sx,$sy"
    ((sw >= 450 && sw <= 454 && sh >= 360 && sh <= 364)) || fail "the splash is ${sw}x${sh}"
    (((sx - (SCREEN_W - sw) / 2) ** 2 <= 4 && (sy - (SCREEN_H - sh) / 2) ** 2 <= 4)) ||
        fail "the splash stands at $sx,$sy, not in the middle of the screen"
    [[ $(xprop -id "$splash" _NET_FRAME_EXTENTS) == *"= 0, 0, 0, 0" ]] ||
        fail "the splash has a frame: $(xprop -id "$splash" _NET_FRAME_EXTENTS)"

    # The notice blinks every half second; the line below it stays.
    local lit=0 dark=0 margin red
    for ((i = 0; i < 10; i++)); do
        shot splash
        margin=$(($(near "$PIXELS" "$sx" "$sy" "$sw" 1 0 0 128 30) + $(near "$PIXELS" "$sx" "$sy" 1 "$sh" 0 0 128 30)))
        ((margin >= (sw + sh) * 9 / 10)) || fail "no navy margin round the splash ($margin pixels)"
        # "Use this time to clear your mind" at 525, 2370 twips; the notice at 525, 1590.
        red=$(near "$PIXELS" $((sx + $(tw 525))) $((sy + $(tw 2370))) "$(tw 1725)" "$(tw 525)" 255 0 0 60)
        ((red >= 20)) || fail "no red text on the splash ($red pixels)"
        red=$(near "$PIXELS" $((sx + $(tw 525))) $((sy + $(tw 1590))) "$(tw 1650)" "$(tw 570)" 255 0 0 60)
        if ((red >= 20)); then lit=1; elif ((red == 0)); then dark=1; fi
        ((lit && dark)) && break
        sleep 0.15
    done
    ((lit && dark)) || fail "the splash notice does not blink"

    for ((i = 0; i < 150; i++)); do
        MAIN=$(window_named '^Skelmora$')
        if [[ -n $MAIN ]] && geometry_of "$MAIN" && ((GW > 600)); then break; fi
        MAIN=""
        program_running || fail "the program ended during the splash"
        sleep 0.1
    done
    [[ -n $MAIN ]] || fail "no main window within 15 s"
    local now=${EPOCHREALTIME/./}
    local after_start=$(((now - APP_STARTED) / 1000)) after_splash=$(((now - seen) / 1000))
    note "main window after ${after_start} ms (${after_splash} ms after the splash showed)"
    ((after_start >= 5900)) || fail "the main window came after $after_start ms, before the splash's six seconds"
    ((after_splash <= 8000)) || fail "the main window came $after_splash ms after the splash"
    local state
    state=$(xprop -id "$MAIN" _NET_WM_STATE)
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ||
        fail "the main window is not maximized: $state"
    wait_screen main 5 splash_gone "$splash"
    main_layout "$SHOT"
    take_title_template
    ((CW == SCREEN_W)) || fail "the maximized main window is $CW wide"
    # Only the button shows at first: no stone, no reading.
    local spread
    for spread in "${SPREADS[@]}"; do
        stones_hidden "$spread" || fail "$WHY"
    done
    reading_hidden || fail "$WHY"
    cast_button_enabled || fail "$WHY"
}

splash_gone() {
    [[ $(map_state "$1") != IsViewable ]] || { WHY="the splash is still shown"; return 1; }
}

step_cast_every_spread() {
    step "casting in every spread"
    local spread other
    for spread in "${SPREADS[@]}"; do
        choose_spread "$spread"
        # Choosing clears the board; only the button shows until the cast.
        for other in "${SPREADS[@]}"; do
            wait_screen "chose-$spread" 10 stones_hidden "$other"
        done
        cast
        wait_screen "cast-$spread" 10 board_cast "$spread"
        [[ $(xdotool getwindowname "$MAIN") == "${CAPTION[$spread]}" ]] ||
            fail "the caption reads \"$(xdotool getwindowname "$MAIN")\", not \"${CAPTION[$spread]}\""
    done
    # The steps after go on from the Three Life Spread.
    if [[ ${SPREADS[-1]} != life ]]; then
        choose_spread life
        cast
        wait_screen cast-life 10 board_cast life
    fi
}

# hover_stone SPREAD STONE LABEL: the reading of that stone, with its label highlighted.
hover_stone() {
    hover "$2"
    wait_screen "hover-$2" 10 both reading_shown -- labels_coloured "$1" "$3"
}

step_point_at_runes() {
    step "pointing at runes"
    # Three Life is on the board from the casts.
    reading_hidden || fail "$WHY"
    hover_stone life imgThrLfPresent lblThrLfPresent
    hover_stone life imgThrLfBirth lblThrLfBirth
    # The interpretation text hides the panel again; the label stays highlighted.
    place lblInterp
    xdotool mousemove $((PX + PW / 2)) $((PY + PH / 2))
    wait_screen "off-reading" 10 both reading_hidden -- labels_coloured life lblThrLfBirth
    park_pointer

    choose_spread odin
    cast
    wait_screen cast-odin 10 stones_shown odin
    hover imgRune1
    wait_screen hover-imgRune1 10 reading_shown
    park_pointer

    choose_spread three
    cast
    wait_screen cast-three 10 board_cast three
    hover_stone three imgThrRuneOvr lblThrRuneOvr
    hover_stone three imgThrRuneAct lblThrRuneAct
    park_pointer
}

step_positions_and_help() {
    step "a Positions item and a help text"
    # Positions comes after File: Overview, Challenge, Action.
    menu_keys alt+f Right Down Return
    wait_screen position-challenge 10 both description_shown -- labels_coloured three lblThrRuneChal
    # Help > Instructions > Using Runes, the fifth item.
    menu_keys alt+h i Down Down Down Down Return
    wait_screen help-using-runes 10 help_shown
    # Pointing at a stone closes the help and reads the stone.
    hover imgThrRuneOvr
    wait_screen help-closed 10 both help_hidden -- both reading_shown -- labels_coloured three lblThrRuneOvr
    park_pointer
}

# Another rune than the one shown before, in Odins Rune's stone and on the panel.
viewer_shows_new() {
    local before=$1 stone panel
    stones_shown odin && reading_shown || return 1
    place imgRune1
    stone=$(differing "$before" "$SHOT" "$PX" "$PY" "$PW" "$PH")
    place imgReadBak
    panel=$(differing "$before" "$SHOT" "$PX" "$PY" "$PW" "$PH")
    note "viewer: $stone pixels of the stone and $panel of the panel changed"
    ((stone >= 500 && panel >= 200)) ||
        { WHY="the viewer's step changed $stone stone and $panel panel pixels"; return 1; }
}

viewer_gone() {
    [[ -z $(window_named '^View the Runes$') ]] || { WHY="the viewer is still open"; return 1; }
}

step_viewer() {
    step "the rune viewer"
    choose_spread cross
    cast
    wait_screen cast-cross 10 board_cast cross
    local cast_shot=$SHOT

    menu_keys alt+f v
    local viewer="" i
    for ((i = 0; i < 50; i++)); do
        viewer=$(window_named '^View the Runes$')
        [[ -n $viewer ]] && break
        sleep 0.2
    done
    shot viewer-open
    [[ -n $viewer ]] || fail "File > View the Runes opened no viewer"
    geometry_of "$viewer"
    local vx=$GX vy=$GY vw=$GW vh=$GH
    note "viewer ${vw}x${vh} at $vx,$vy"
    ((vw >= 222 && vw <= 228 && vh >= 59 && vh <= 65)) || fail "the viewer is ${vw}x${vh}"
    # Over a maximized main window it stands at 200, 800 twips on the screen.
    (((vx - $(tw 200)) ** 2 <= 4 && (vy - $(tw 800)) ** 2 <= 4)) ||
        fail "the viewer stands at $vx,$vy, not at $(tw 200),$(tw 800)"
    wait_screen viewer-open 10 both stones_hidden cross -- both reading_hidden -- cast_button_disabled

    # Into the list's text field (240, 480 twips, 2370 x 315), then down the list.
    click_at $((vx + $(tw 240) + $(tw 2370) / 3)) $((vy + $(tw 480) + $(tw 315) / 2))
    local before=$SHOT
    for ((i = 1; i <= 4; i++)); do
        xdotool key Down
        wait_screen "viewer-down-$i" 10 viewer_shows_new "$before"
        before=$SHOT
    done

    # The main window takes no input while the viewer is open.
    local masked=($((vx - 20)) $((vy - 40)) $((vw + 40)) $((vh + 60)))
    click_control Command1
    sleep 0.8
    shot viewer-cast-click
    local changed
    changed=$(differing "$before" "$SHOT" "$CX" "$CY" "$CW" $((MAIN_Y + CH - CY)) "${masked[@]}")
    ((changed == 0)) || fail "\"Cast Runes\" changed $changed pixels while the viewer was open"
    [[ -n $(window_named '^View the Runes$') ]] || fail "the viewer closed at the click"
    park_pointer

    activate "$viewer"
    xdotool key alt+F4
    wait_screen viewer-closed 10 viewer_gone
    wait_screen viewer-closed 10 both same_client_as "$cast_shot" -- cast_button_enabled
    CAST_SHOT=$cast_shot
}

# wait_dialog TITLE: the file dialog's window, once it shows.
wait_dialog() {
    local i dialog
    for ((i = 0; i < 50; i++)); do
        dialog=$(window_named "^$1\$")
        [[ -n $dialog ]] && { echo "$dialog"; return 0; }
        sleep 0.2
    done
    return 1
}

# Types a path into the dialog's file name field, which has the focus, and accepts it.
type_into_dialog() {
    local dialog=$1 path=$2 i
    activate "$dialog"
    xdotool type --delay 15 "$path"
    sleep 0.2
    xdotool key Return
    for ((i = 0; i < 25; i++)); do
        [[ $(map_state "$dialog") == IsViewable ]] || return 0
        # The first Return may only close the name completer's list.
        ((i == 5)) && xdotool key Return
        sleep 0.2
    done
    shot dialog-stuck
    fail "the file dialog did not take $path"
}

# A window's title bar: the window manager's frame above its client. Sets TX TY TW TH.
title_bar() {
    local extents
    geometry_of "$1" || return 1
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS)
    [[ $extents =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+), ]] || return 1
    TX=$((GX - BASH_REMATCH[1])) TY=$((GY - BASH_REMATCH[3]))
    TW=$((GW + BASH_REMATCH[1] + BASH_REMATCH[2])) TH=${BASH_REMATCH[3]}
    ((TH > 0))
}

# The main window's start-up title, "Skelmora", as the window manager draws it on the active
# window: the white text in the middle half of its title bar, and a pixel round it.
TITLE_TEMPLATE=""

take_title_template() {
    activate "$MAIN"
    shot main-title
    title_bar "$MAIN" || fail "the main window has no title bar"
    local left=$((TX + TW / 4)) box
    box=$(convert "$SHOT" -crop "$((TW / 2))x${TH}+${left}+${TY}" +repage \
        -channel RGB -separate -evaluate-sequence min -threshold 90% -format '%@' info:)
    if ! [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || ((BASH_REMATCH[1] < 20)); then
        fail "no title on the main window's title bar (white text at $box)"
    fi
    TITLE_TEMPLATE=$WORK/title.png
    convert "$SHOT" -crop "$((BASH_REMATCH[1] + 2))x$((BASH_REMATCH[2] + 2))+$((left + BASH_REMATCH[3] - 1))+$((TY + BASH_REMATCH[4] - 1))" \
        +repage "$TITLE_TEMPLATE"
    cp "$TITLE_TEMPLATE" "$OUTDIR/title-template.png"
}

# The same title, whole, somewhere in the title bar of window $1 on $SHOT: not "Sk…a".
title_whole() {
    title_bar "$1" || { WHY="window $1 has no title bar"; return 1; }
    local bar=$WORK/title-bar.png found
    convert "$SHOT" -crop "${TW}x${TH}+${TX}+${TY}" +repage "$bar"
    # compare says how many pixels differ where the title fits best, and fails when none is near.
    found=$(compare -metric AE -fuzz 5% -subimage-search "$bar" "$TITLE_TEMPLATE" null: 2>&1) || true
    note "title of window $1: $found"
    if ! [[ $found =~ ^([0-9]+)(\.[0-9]*)?\ @ ]] || ((BASH_REMATCH[1] > 2)); then
        WHY="the title bar of window $1 does not show the title whole (${found%%@*})"
        return 1
    fi
}

# The icon a window gives the window manager, as numbers.
icon_of() {
    xprop -id "$1" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON = //p'
}

# Qt's own dialogs and message boxes bear the icon of the main window.
bears_the_icon() {
    local icon
    icon=$(icon_of "$1")
    [[ -n $icon && $icon == "$(icon_of "$MAIN")" ]] || fail "$2 does not bear the program's icon"
}

step_save_and_load() {
    step "saving and loading a spread"
    local dialog i
    mkdir -p "$WORK/spreads"
    menu_keys alt+f s
    dialog=$(wait_dialog 'Save Rune Spread') || { shot save-dialog; fail "no Save dialog"; }
    shot save-dialog
    bears_the_icon "$dialog" "the Save dialog"
    # Into the program's HOME, where it must be all the run leaves (step_exit).
    local folder=$PROGRAM_HOME
    type_into_dialog "$dialog" "$folder/cross"
    local file=$folder/cross.spd
    for ((i = 0; i < 25; i++)); do
        [[ -s $file ]] && break
        sleep 0.2
    done
    [[ -s $file ]] || fail "Save wrote no $file (there: $(ls "$folder"))"
    cp "$file" "$OUTDIR/saved-cross.spd"
    # Seven lines, each ended by CR LF: the caption in quotes, then six rune numbers.
    local lines crlf
    lines=$(wc -l <"$file")
    crlf=$(grep -c $'\r$' "$file" || true)
    ((lines == 7 && crlf == 7)) || fail "$file has $lines lines, $crlf of them ended by CR LF"
    [[ $(tail -c 2 "$file" | od -An -tx1) == " 0d 0a" ]] || fail "$file does not end with CR LF"
    [[ $(sed -n '1p' "$file" | tr -d '\r') == '"Runic Cross"' ]] ||
        fail "line 1 of $file is $(sed -n '1p' "$file")"
    local n
    while read -r n; do
        if ! [[ $n =~ ^[0-9]+$ ]] || ((n < 1 || n > 41)); then
            fail "$file holds the slot \"$n\""
        fi
    done < <(sed -n '2,7p' "$file" | tr -d '\r')
    # Saving leaves the screen as it was.
    wait_screen saved 10 same_client_as "$CAST_SHOT"

    choose_spread life
    cast
    wait_screen cast-life 10 board_cast life
    # A name that is not there: the message box, with the program's icon and its whole title.
    menu_keys alt+f l
    dialog=$(wait_dialog 'Choose Rune Spread') || { shot load-dialog; fail "no Open dialog"; }
    type_into_dialog "$dialog" "$WORK/spreads/missing.spd"
    local box
    box=$(wait_dialog Skelmora) || { shot missing-file; fail "no message for a missing file"; }
    wait_screen missing-file 10 title_whole "$box"
    bears_the_icon "$box" "the message box"
    activate "$box"
    xdotool key Return
    for ((i = 0; i < 25; i++)); do
        [[ $(map_state "$box") == IsViewable ]] || break
        sleep 0.2
    done
    [[ $(map_state "$box") != IsViewable ]] || { shot missing-file; fail "Return left the message"; }

    menu_keys alt+f l
    dialog=$(wait_dialog 'Choose Rune Spread') || { shot load-dialog; fail "no Open dialog"; }
    shot load-dialog
    type_into_dialog "$dialog" "$file"
    park_pointer
    wait_screen loaded 10 same_client_as "$CAST_SHOT"
    [[ $(xdotool getwindowname "$MAIN") == "Runic Cross" ]] ||
        fail "after the load the caption reads \"$(xdotool getwindowname "$MAIN")\""
}

print_pages() {
    "$CUPS_SCRIPT" clear-output "$CUPSDIR"
    menu_keys alt+f p
    local pages document sizes
    # A busy machine may take a while over the PostScript of six pages.
    pages=$("$CUPS_SCRIPT" wait-output "$CUPSDIR" 60 2>"$WORK/print.err") || {
        shot print-failed
        fail "nothing printed: $(tail -n 5 "$WORK/print.err")"
    }
    cp -f "$("$CUPS_SCRIPT" output "$CUPSDIR")" "$OUTDIR/$1.ps"
    shot "$1"
    ((pages == $2)) || fail "the print of $1 has $pages pages, not $2 (see $OUTDIR/$1.ps)"
    # The job as the program sent it is on the queue's own paper, US Letter.
    document=$("$CUPS_SCRIPT" job-document "$CUPSDIR") || fail "the server kept no job document"
    cp -f "$document" "$OUTDIR/$1-job.pdf"
    sizes=$(pdfinfo -f 1 -l 99 "$document" | sed -n 's/^Page .* size: *\([0-9.]* x [0-9.]*\) pts.*/\1/p' | sort -u)
    [[ $sizes == "612 x 792" ]] ||
        fail "the print of $1 is not on the queue's Letter paper: ${sizes:-no pages} (see $OUTDIR/$1-job.pdf)"
    # A print ends with the reading hidden and no message to dismiss.
    wait_screen "$1" 10 reading_hidden
    [[ $(xdotool getactivewindow) == "$MAIN" ]] || fail "a window came up after the print of $1"
}

step_print() {
    step "printing"
    # The Runic Cross is loaded: a page for each of its six stones.
    print_pages runic-cross 6
    wait_screen printed-cross 10 board_cast cross
    choose_spread odin
    cast
    wait_screen cast-odin 10 stones_shown odin
    print_pages odins-rune 1
}

# The window's name as the window manager reads it, in both the EWMH and the older property.
window_names() {
    local name
    for name in _NET_WM_NAME WM_NAME; do
        xprop -id "$MAIN" -notype "$name" | sed 's/ *$//'
    done
}

# Captions that Qt would show otherwise: "[*]" is its modified mark, and it puts the program's
# name in place of an empty title. The title bar has to read as the caption that decides the
# spread.
step_captions() {
    step "captions shown exactly"
    local caption file expected dialog
    for caption in 'Runic Cross[*]' ''; do
        file=$WORK/spreads/caption-${#caption}.spd
        printf '"%s"\r\n12\r\n3\r\n38\r\n20\r\n9\r\n27\r\n' "$caption" >"$file"
        menu_keys alt+f l
        dialog=$(wait_dialog 'Choose Rune Spread') || { shot load-dialog; fail "no Open dialog"; }
        type_into_dialog "$dialog" "$file"
        if [[ -n $caption ]]; then
            expected=$(printf '_NET_WM_NAME = "%s"\nWM_NAME = "%s"' "$caption" "$caption")
        else
            expected=$(printf '_NET_WM_NAME =\nWM_NAME =')
        fi
        local i names=""
        for ((i = 0; i < 25; i++)); do
            names=$(window_names)
            [[ $names == "$expected" ]] && break
            sleep 0.2
        done
        shot "caption-${#caption}"
        [[ $names == "$expected" ]] || fail "the caption \"$caption\" shows as: $names"
    done
    # Neither names a spread; the steps after this one start from an Odins Rune cast.
    choose_spread odin
    cast
    wait_screen cast-odin-again 10 stones_shown odin
}

# The colour the program's style draws a selected menu title in: Qt's own highlight (48, 140,
# 198), darkened along its hue until the title's white text reads on it.
HIGHLIGHT_RGB=(37 108 153)

# Sets TITLE_BOX to the box of the highlighted menu title, over the menu bar ("X Y W H").
highlighted_title() {
    TITLE_BOX=$(near_box "$PIXELS" "$CX" "$MAIN_Y" "$CW" $((CY - MAIN_Y)) "${HIGHLIGHT_RGB[@]}" 30)
    note "highlighted title: ${TITLE_BOX:-none}"
    [[ -n $TITLE_BOX ]] || { WHY="no menu title is highlighted"; return 1; }
    local x y w h
    read -r x y w h <<<"$TITLE_BOX"
    ((w >= 20 && h >= 10)) || { WHY="the highlight over the menu bar is only ${w}x${h}"; return 1; }
}

# A highlighted title to the right of the one at X.
title_right_of() {
    highlighted_title || return 1
    local x
    read -r x _ <<<"$TITLE_BOX"
    ((x > $1)) || { WHY="the highlighted title stands at $x, not right of $1"; return 1; }
}

no_title_highlighted() {
    local box
    box=$(near_box "$PIXELS" "$CX" "$MAIN_Y" "$CW" $((CY - MAIN_Y)) "${HIGHLIGHT_RGB[@]}" 30)
    [[ -z $box ]] || { WHY="a menu title is still highlighted at $box"; return 1; }
}

# The first menu open under its highlighted title: light below the title, and its first item
# highlighted in it.
first_menu_open() {
    local x="$1" y w h light item
    highlighted_title || return 1
    read -r x y w h <<<"$TITLE_BOX"
    (((x - $1) ** 2 <= 4)) || { WHY="the highlighted title stands at $x, not at $1"; return 1; }
    light=$(light_percent "$PIXELS" "$x" $((CY + 4)) 80 60)
    item=$(near_box "$PIXELS" "$x" $((CY + 1)) 200 30 "${HIGHLIGHT_RGB[@]}" 30)
    note "menu: $light% light below the title, first item highlighted at ${item:-none}"
    ((light >= 60)) || { WHY="no menu open below the title ($light% light)"; return 1; }
    [[ -n $item ]] || { WHY="the menu's first item is not highlighted"; return 1; }
}

menu_closed() {
    local light
    light=$(light_percent "$PIXELS" "$CX" $((CY + 4)) 80 60)
    ((light <= 5)) || { WHY="a menu is still open ($light% light below the bar)"; return 1; }
    no_title_highlighted
}

# Alt, then the arrow keys, walk the menu bar, and each title they reach shows; F10 opens the
# first menu.
step_menu_bar_keys() {
    step "the menu bar from the keyboard"
    activate "$MAIN"
    xdotool key alt
    wait_screen menu-alt 10 highlighted_title
    local file_x
    read -r file_x _ <<<"$TITLE_BOX"
    xdotool key Right
    wait_screen menu-right 10 title_right_of "$file_x"
    xdotool key Escape
    wait_screen menu-left 10 menu_closed
    xdotool key F10
    wait_screen menu-f10 10 first_menu_open "$file_x"
    xdotool key Escape
    wait_screen menu-f10-escape 10 both highlighted_title -- menu_closed_under_title
    xdotool key Escape
    wait_screen menu-f10-left 10 menu_closed
}

# The menu closed, its title still highlighted.
menu_closed_under_title() {
    local light
    light=$(light_percent "$PIXELS" "$CX" $((CY + 4)) 80 60)
    ((light <= 5)) || { WHY="the menu is still open ($light% light below the bar)"; return 1; }
}

step_about() {
    step "the About window"
    park_pointer
    shot before-about
    local before=$SHOT
    menu_keys alt+h a
    local about="" i
    for ((i = 0; i < 50; i++)); do
        about=$(window_named '^HelpInfo Form$')
        [[ -n $about ]] && break
        sleep 0.2
    done
    shot about
    [[ -n $about ]] || fail "Help > About opened no window"
    [[ $(map_state "$MAIN") != IsViewable ]] || fail "the main window stays shown beside About"
    [[ $(xprop -id "$about" _NET_FRAME_EXTENTS) == *"= 0, 0, 0, 0" ]] ||
        fail "the About window has a frame: $(xprop -id "$about" _NET_FRAME_EXTENTS)"
    geometry_of "$about"
    local ax=$GX ay=$GY aw=$GW ah=$GH
    note "About ${aw}x${ah} at $ax,$ay"
    ((aw >= 444 && aw <= 448 && ah >= 404 && ah <= 408)) || fail "the About window is ${aw}x${ah}"
    (((ax - (SCREEN_W - aw) / 2) ** 2 <= 4 && (ay - (SCREEN_H - ah) / 2) ** 2 <= 4)) ||
        fail "the About window stands at $ax,$ay, not in the middle"
    wait_screen about 10 about_shown "$ax" "$ay" "$aw"
    # OK at 5745, 5640 twips, 855 x 360.
    click_at $((ax + $(tw 5745) + $(tw 855) / 2)) $((ay + $(tw 5640) + $(tw 360) / 2))
    for ((i = 0; i < 50; i++)); do
        [[ -z $(window_named '^HelpInfo Form$') && $(map_state "$MAIN") == IsViewable ]] && break
        sleep 0.2
    done
    shot after-about
    [[ -z $(window_named '^HelpInfo Form$') ]] || fail "OK left the About window open"
    [[ $(map_state "$MAIN") == IsViewable ]] || fail "OK did not bring the main window back"
    park_pointer
    # The stone may come back with the keyboard focus, and its frame, of the window's activation.
    wait_screen after-about 10 both stones_shown odin -- same_client_as "$before" imgRune1
}

# Black above the title (the band the two pictures glide across, 1890 twips high), the green
# title at 105, 1890 twips (6465 x 300), and the OK button, inside its edge.
about_shown() {
    local x=$1 y=$2 w=$3 band black green button
    band=$(tw 1890)
    black=$(dark_count "$PIXELS" "$x" "$y" "$w" "$band")
    green=$(near "$PIXELS" $((x + $(tw 105))) $((y + $(tw 1890))) "$(tw 6465)" "$(tw 300)" 0 192 0 50)
    button=$(light_percent "$PIXELS" $((x + $(tw 5745) + 2)) $((y + $(tw 5640) + 2)) \
        $(($(tw 855) - 4)) $(($(tw 360) - 4)))
    note "About: $black black pixels above, $green green, button $button% light"
    # The gliders cover at most half of the band.
    ((black >= w * band * 4 / 10)) || { WHY="the About window's top is not black ($black pixels)"; return 1; }
    ((green >= 15)) || { WHY="no green title ($green pixels)"; return 1; }
    ((button >= 50)) || { WHY="no OK button ($button% light)"; return 1; }
}

step_exit() {
    step "exit"
    menu_keys alt+f x
    local i
    for ((i = 0; i < 50; i++)); do
        program_running || break
        sleep 0.1
    done
    program_running && { shot exit; fail "the program still runs 5 s after File > Exit"; }
    local rc=0
    wait "$APP_PID" || rc=$?
    APP_PID=""
    ((rc == 0)) || fail "the program ended with status $rc"
    # Nothing of the run is kept but the spread file saved in HOME: no settings, no state. The
    # font caches that fontconfig may write are the system library's.
    local left
    left=$(cd "$PROGRAM_HOME" && find . -mindepth 1 ! -path ./.cache ! -path './.cache/fontconfig*' |
        sort | tr '\n' ' ')
    [[ $left == "./cross.spd " ]] || fail "the run left in its HOME: $left"
    [[ -z $(ls -A "$RUNTIME_DIR") ]] || fail "the run left in its runtime folder: $(ls -A "$RUNTIME_DIR")"
    local pids=("$WM_PID" "$X_PID")
    stop_all
    local pid
    for pid in "${pids[@]}"; do
        ! kill -0 "$pid" 2>/dev/null || fail "process $pid outlived the session"
    done
    ! "$CUPS_SCRIPT" status "$CUPSDIR" 2>/dev/null || fail "the private cupsd still runs"
}

# --- the run ------------------------------------------------------------------------------------

started=$SECONDS
start_x
session_env
start_wm
start_cups
start_program
note "display $DISPLAY, CUPS at $CUPS_SERVER_PATH"

step_splash
step_menu_bar_keys
step_cast_every_spread
step_point_at_runes
step_positions_and_help
step_viewer
step_save_and_load
step_print
step_captions
step_about
step_exit

echo "e2e: passed in $((SECONDS - started)) s; screenshots in $OUTDIR"
