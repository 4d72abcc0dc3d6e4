# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034
# Screen helpers for e2e.sh: screenshots, pixel sampling, window places and the main window's
# layout in screen pixels. Sourced by e2e.sh after tests/support/steps.sh, which reads the globals
# set here; needs DISPLAY, OUTDIR and WORK, and the design loaded (load_design).

# Says what a check measured, with E2E_VERBOSE set.
note() {
    [[ -z ${E2E_VERBOSE:-} ]] || echo "e2e:   $*"
}

# --- screenshots --------------------------------------------------------------------------------

SHOT=""
SHOT_NO=0

# After a failure: the screen that showed it.
on_failure() {
    [[ -z $SHOT ]] || echo "e2e: the screen that showed it: $SHOT"
}

# Each call makes a new file SHOT; a poll passes the same NAME, so only its last screen is kept.
# The checks read PIXELS, the same screen in ImageMagick's own format, which reads much faster.
shot() {
    local name=$1
    if [[ ${SHOT_NAME:-} != "$name" ]]; then
        SHOT_NO=$((SHOT_NO + 1))
        SHOT_NAME=$name
    fi
    SHOT=$(printf '%s/%02d-%s.png' "$OUTDIR" "$SHOT_NO" "$name")
    PIXELS=$WORK/screen.mpc
    import -window root "$PIXELS" 2>/dev/null || fail "could not take a screenshot"
    convert "$PIXELS" -define png:compression-level=1 "$SHOT"
}

# Each try of a poll looks at a new screenshot, SHOT and PIXELS, all under the poll's name.
look() {
    shot "$1"
}

# --- pixel sampling (all places in screen pixels) -----------------------------------------------
# Built from ImageMagick's own operators: -fx would take most of the run.

# crop IMG X Y W H: the box, for the commands below.
crop() {
    echo "$1[${4}x${5}+${2}+${3}]"
}

count_white() {
    local n
    n=$(convert "$@" -format '%[fx:round(mean*w*h)]' info:) || true
    [[ $n =~ ^[0-9]+$ ]] || fail "could not sample $1"
    echo "$n"
}

percent_of() {
    echo $(($1 * 100 / ($2 * $3)))
}

# near IMG X Y W H R G B [TOL]: pixels within TOL (0..255, default 40) of the colour in each channel.
near() {
    local tol=${9:-40}
    count_white "$(crop "$1" "$2" "$3" "$4" "$5")" +repage \
        \( +clone -fill "rgb($6,$7,$8)" -colorize 100 \) -compose difference -composite \
        -separate -evaluate-sequence max -threshold "$(awk -v t="$tol" 'BEGIN { print t / 2.55 }')%" \
        -negate
}

# near_box IMG X Y W H R G B [TOL]: the box round the pixels near that colour, as "X Y W H" on the
# screen, or nothing when there are none.
near_box() {
    local tol=${9:-40} box
    box=$(convert "$(crop "$1" "$2" "$3" "$4" "$5")" +repage \
        \( +clone -fill "rgb($6,$7,$8)" -colorize 100 \) -compose difference -composite \
        -separate -evaluate-sequence max -threshold "$(awk -v t="$tol" 'BEGIN { print t / 2.55 }')%" \
        -negate -format '%@' info: 2>/dev/null) || true
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "could not sample $1"
    ((BASH_REMATCH[1] > 0 && BASH_REMATCH[2] > 0)) || return 0
    echo "$(($2 + BASH_REMATCH[3])) $(($3 + BASH_REMATCH[4])) ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

# Stone grey: an even grey, neither the black sky nor a white star.
grey_percent() {
    local n
    n=$(count_white "$(crop "$1" "$2" "$3" "$4" "$5")" +repage \
        \( -clone 0 -separate -evaluate-sequence max \) \
        \( -clone 0 -separate -evaluate-sequence min \) \
        \( -clone 1,2 -compose difference -composite -threshold 12% -negate \) \
        \( -clone 0 -grayscale Average -threshold 25% \) \
        \( -clone 0 -grayscale Average -threshold 85% -negate \) \
        -delete 0-2 -evaluate-sequence multiply)
    percent_of "$n" "$4" "$5"
}

# Light: the clouds behind the reading panel.
light_percent() {
    local n
    n=$(count_white "$(crop "$1" "$2" "$3" "$4" "$5")" +repage -grayscale Average -threshold 60%)
    percent_of "$n" "$4" "$5"
}

# Dark: black text on the clouds, or the black of a window.
dark_count() {
    count_white "$(crop "$1" "$2" "$3" "$4" "$5")" +repage \
        -separate -evaluate-sequence max -threshold 25% -negate
}

# differing IMG_A IMG_B X Y W H [MASK_X MASK_Y MASK_W MASK_H]...: pixels that differ in the box;
# the masks are blacked out in both first.
differing() {
    local a=$1 b=$2 x=$3 y=$4 w=$5 h=$6
    shift 6
    local draw=()
    while (($# >= 4)); do
        draw+=(-draw "rectangle $1,$2 $(($1 + $3 - 1)),$(($2 + $4 - 1))")
        shift 4
    done
    local tmp_a=$WORK/cmp-a.png tmp_b=$WORK/cmp-b.png
    convert "$a" -fill black "${draw[@]}" -crop "${w}x${h}+${x}+${y}" +repage "$tmp_a"
    convert "$b" -fill black "${draw[@]}" -crop "${w}x${h}+${x}+${y}" +repage "$tmp_b"
    local count
    # compare exits non-zero when the images differ; only a count that is no number is an error.
    count=$(compare -metric AE "$tmp_a" "$tmp_b" null: 2>&1) || true
    [[ $count =~ ^[0-9.e+]+$ ]] || fail "could not compare $a with $b: $count"
    awk '{ printf "%d\n", $1 }' <<<"$count"
}

# --- windows ------------------------------------------------------------------------------------

# Sets GX GY GW GH to a window's place and size on the screen (its client, without the frame).
geometry_of() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    GX=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
    GY=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
    GW=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
    GH=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
}

# Gives the keyboard to a window through the window manager, as a click on its title would.
activate() {
    [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]] && return 0
    timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]] || fail "window $1 did not take the focus"
}

# --- the main window's layout -------------------------------------------------------------------

# Nearest whole pixel of N/30 twips, halves away from zero (the program's own rounding).
half_twips_to_px() {
    local n=$1
    if ((n < 0)); then
        echo $((-((-n + 15) / 30)))
    else
        echo $(((n + 15) / 30))
    fi
}

# A length in twips as whole pixels, for the windows that never move their controls.
tw() {
    half_twips_to_px $((2 * $1))
}

# Sets PX PY PW PH to a control's place on the screen, from the client area's origin CX CY and
# the window's size CW CH in pixels (set by main_layout).
place() {
    local place=${DESIGN[$1]:-}
    [[ -n $place ]] || fail "no design place for $1"
    local left top width height moves
    read -r left top width height moves <<<"$place"
    # Twice the shift, so that an odd difference keeps its half twip.
    local dx2=$((CW * 15 - DESIGN_WIDTH)) dy2=$((CH * 15 - DESIGN_HEIGHT))
    [[ $moves == both ]] || dx2=0
    PX=$((CX + $(half_twips_to_px $((2 * left + dx2)))))
    PY=$((CY + $(half_twips_to_px $((2 * top + dy2)))))
    PW=$(half_twips_to_px $((2 * width)))
    PH=$(half_twips_to_px $((2 * height)))
}

# The same box shrunk by a fifth on each side: a stone's picture has a dark rim.
inner_place() {
    place "$1"
    PX=$((PX + PW / 5))
    PY=$((PY + PH / 5))
    PW=$((PW - 2 * (PW / 5)))
    PH=$((PH - 2 * (PH / 5)))
}
