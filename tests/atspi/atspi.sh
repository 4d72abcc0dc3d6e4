#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the program the way a screen reader does, over AT-SPI: the splash, the stones of every
# spread (images, each named by its label, in reading order, with the reading the panel shows),
# what "Cast Runes" tells, where the keyboard focus goes after each action (Tab, a help text, a
# Positions description, Escape back), the viewer and About as dialogs, and what the window
# manager makes of them: the viewer transient for the main window and minimized with it, About
# brought to the front again over the main window. By the keyboard alone, every file dialog and
# message gives the main window back, active and with the focus where it was, and a menu opens by
# its key while the screen reader is slow to answer. Counts what the program tells for nothing.
# Runs its own X display, window manager, session bus and accessibility bus, and stops them all
# on any exit.
#
# Usage: atspi.sh PROGRAM TREE_TOOL DESIGN
#   PROGRAM    the built skelmora
#   TREE_TOOL  the built atspi_tree, which prints the program's accessible objects
#   DESIGN     the main window's design as the build writes it
#              (build/test/tests/main-design-places.txt): its spreads and rune states
set -Eeuo pipefail

if (($# != 3)); then
    echo "usage: $0 PROGRAM TREE_TOOL DESIGN" >&2
    exit 2
fi
PROGRAM=$(realpath "$1")
TREE_TOOL=$(realpath "$2")
APP_NAME=Skelmora

DRIVER=atspi
WORK=$(mktemp -d /tmp/skelmora-atspi.XXXXXX)
HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=../support/steps.sh
source "$HERE/../support/steps.sh"
# shellcheck source-path=SCRIPTDIR source=private-desktop.sh
source "$HERE/private-desktop.sh"
PROGRAM_LOG=$WORK/program.log

# The tree as it was when a check failed.
on_failure() {
    if [[ -s $WORK/tree.tsv ]]; then
        echo "atspi: what was showing then (depth, role, states, extents, name):"
        awk -F'\t' '$3 ~ /(^|,)showing(,|$)/ {
            print "  " $1 " " $2 " [" $3 "] " $4 " \"" $5 "\""
        }' "$WORK/tree.tsv"
    fi
}

# Whatever fails without a word of its own still says what it was.
trap 'fail "unexpected failure of: $BASH_COMMAND"' ERR

# Stops what this script started, the newest first, whatever way it ends.
clean_up() {
    local status=$?
    trap - ERR
    stop_started
    if ((status == 0)); then
        rm -rf "$WORK"
    else
        echo "atspi: logs kept in $WORK" >&2
    fi
    exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT TERM

# --- what a screen reader must find, from the design -------------------------------------------

# Each spread's positions in the order the spread is read, which is the order Tab visits the
# stones; Odins Rune's one stone is named after the spread.
load_design "$3"
SPREAD_ORDERS=()
for i in "${!SPREAD_CAPTIONS[@]}"; do
    SPREAD_ORDERS+=("${SPREAD_NAMES[i]:-${SPREAD_CAPTIONS[i]}}")
done
# The help texts, each read by its Instructions item's caption.
HELP_PANELS=("${HELP_CAPTIONS[@]}")

# --- the private desktop -----------------------------------------------------------------------

start_private_desktop

# --- reading the program -----------------------------------------------------------------------

# Rows of $WORK/tree.tsv: depth, role, states, x,y,w,h, name, description, labelled-by. Each try
# of a poll reads them afresh.
look() {
    snapshot
}

snapshot() {
    local status=0
    "$TREE_TOOL" "$APP_NAME" >"$WORK/tree.tsv" 2>"$WORK/tree.err" || status=$?
    if ((status == 2)); then
        WHY="no application \"$APP_NAME\" on the accessibility bus"
    elif ((status != 0)); then
        WHY="atspi_tree failed: $(cat "$WORK/tree.err")"
    fi
    return "$status"
}

# rows ROLE [NAME]: the showing objects of that role (and name).
rows() {
    ROLE=$1 NAME=${2-} ANY_NAME=$(($# < 2)) awk -F'\t' '
        $2 == ENVIRON["ROLE"] && (ENVIRON["ANY_NAME"] == 1 || $5 == ENVIRON["NAME"]) &&
        $3 ~ /(^|,)showing(,|$)/' "$WORK/tree.tsv"
}

# The stones on the board: the images that take the focus. Qt names AT-SPI's image role
# "graphic".
stones() {
    rows graphic | awk -F'\t' '$3 ~ /(^|,)focusable(,|$)/'
}

field() {
    cut -f "$1"
}

# Lines as one, for a message.
joined() {
    paste -sd '|' -
}

line_count() {
    if [[ -z $1 ]]; then
        echo 0
    else
        grep -c '' <<<"$1"
    fi
}

# Sets CX CY to the middle of a row's extents on the screen.
middle_of() {
    local x y w h
    IFS=, read -r x y w h <<<"$(field 4 <<<"$1")"
    ((w > 0 && h > 0)) || fail "no place on the screen for \"$(field 5 <<<"$1")\": $x,$y,$w,$h"
    CX=$((x + w / 2))
    CY=$((y + h / 2))
}

# click ROLE NAME: a click in the middle of the one showing object of that role and name.
click() {
    poll 5 "a $1 \"$2\" to click" one_showing "$1" "$2"
    middle_of "$(rows "$1" "$2")"
    xdotool mousemove --sync "$CX" "$CY" click 1
}

# click_in_window TITLE ROLE NAME [A11Y_NAME]: the same, placed from the corner of the window TITLE as X has
# it. Qt now and then keeps a window without a frame at 0,0 after the window manager has put it
# elsewhere, and its objects' extents on the screen are then off by as much.
click_in_window() {
    poll 5 "a $2 \"$3\" to click" one_showing "$2" "$3"
    local window x y wx wy
    window=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1 || true)
    [[ -n $window ]] || fail "no window \"$1\" on the X display"
    middle_of "$(rows "$2" "$3")"
    local frame
    # A window's accessible name may differ from its X title ($4).
    frame=$(window_row "${4:-$1}")
    [[ -n $frame ]] || fail "no window \"${4:-$1}\" over AT-SPI"
    IFS=, read -r wx wy _ <<<"$(field 4 <<<"$frame")"
    x=$((CX - wx))
    y=$((CY - wy))
    xdotool mousemove --window "$window" --sync "$x" "$y" click 1
}

# window_row NAME: the showing window of that accessible name, whatever its role.
window_row() {
    NAME=$1 awk -F'\t' '$1 == 1 && $5 == ENVIRON["NAME"] && $3 ~ /(^|,)showing(,|$)/' \
        "$WORK/tree.tsv" | head -n 1
}

# window_is ROLE NAME [STATE...]: the showing window NAME has that role and those states, and
# "-modal" says it must not be modal.
window_is() {
    local row
    row=$(window_row "$2")
    [[ -n $row ]] || {
        WHY="no window \"$2\" is showing"
        return 1
    }
    [[ $(field 2 <<<"$row") == "$1" ]] || {
        WHY="the window \"$2\" is a $(field 2 <<<"$row"), not a $1"
        return 1
    }
    local state states
    states=",$(field 3 <<<"$row"),"
    for state in "${@:3}"; do
        if [[ $state == -* ]]; then
            [[ $states != *",${state#-},"* ]] || {
                WHY="the window \"$2\" is ${state#-}: $states"
                return 1
            }
        elif [[ $states != *",$state,"* ]]; then
            WHY="the window \"$2\" is not $state: $states"
            return 1
        fi
    done
}

one_showing() {
    local count
    count=$(rows "$1" "$2" | wc -l)
    ((count == 1)) || {
        WHY="expected one showing $1 named \"$2\", found $count"
        return 1
    }
}

# Sets READ_NAME READ_MEANING READ_INTERP to the reading panel's three labels, from the top, and
# READING to what a stone reads of them: the labels that lie on the clouds picture, whose
# accessible name is "Reading".
read_panel() {
    local clouds
    clouds=$(rows graphic Reading)
    [[ -n $clouds ]] || {
        WHY="the reading panel (an image named \"Reading\") is not showing"
        return 1
    }
    local labels
    labels=$(BOX=$(field 4 <<<"$clouds") awk -F'\t' '
        BEGIN { split(ENVIRON["BOX"], c, ",") }
        $2 == "label" && $3 ~ /(^|,)showing(,|$)/ {
            split($4, b, ",")
            x = b[1] + b[3] / 2; y = b[2] + b[4] / 2
            if (x >= c[1] && x < c[1] + c[3] && y >= c[2] && y < c[2] + c[4]) print b[2] "\t" $5
        }' "$WORK/tree.tsv" | sort -n -k1,1 | cut -f 2-)
    local count
    count=$(line_count "$labels")
    if ((count == 2)); then
        # A position's description: its name and its text, no meaning line.
        READ_NAME=$(sed -n 1p <<<"$labels")
        READ_MEANING=""
        READ_INTERP=$(sed -n 2p <<<"$labels")
        return 0
    fi
    ((count == 3)) || {
        WHY="expected 3 labels on the reading panel, read $count: $(joined <<<"$labels")"
        return 1
    }
    READ_NAME=$(sed -n 1p <<<"$labels")
    READ_MEANING=$(sed -n 2p <<<"$labels")
    READ_INTERP=$(sed -n 3p <<<"$labels")
    READING="$READ_NAME, $READ_MEANING. $READ_INTERP"
}

# stone_reads_as_panel ROW: the stone's description is what the reading panel shows of it.
stone_reads_as_panel() {
    local row=$1
    local name description
    name=$(field 5 <<<"$row")
    description=$(field 6 <<<"$row")
    read_panel || return 1
    [[ $description == "$READING" ]] || {
        WHY="stone \"$name\" has the description \"$description\", but the reading panel reads
  \"$READING\""
        return 1
    }
    [[ -n ${RUNE_ENTRY["$READ_NAME|$READ_MEANING"]:-} ]] || {
        WHY="stone \"$name\" reads rune \"$READ_NAME\" with meaning \"$READ_MEANING\", which is no
  rune state"
        return 1
    }
    [[ -n $READ_INTERP ]] || {
        WHY="stone \"$name\" reads an empty interpretation"
        return 1
    }
}

# focus_on NAME: the one focused object is the stone NAME, and it reads as the panel does.
focus_on() {
    local focused count
    focused=$(awk -F'\t' '$3 ~ /(^|,)focused(,|$)/' "$WORK/tree.tsv")
    count=$(line_count "$focused")
    ((count == 1)) || {
        WHY="expected the focus on the stone \"$1\", but $count objects are focused:
  $(field 2,5 <<<"$focused" | tr '\t' ' ' | joined)"
        return 1
    }
    local role name
    role=$(field 2 <<<"$focused")
    name=$(field 5 <<<"$focused")
    [[ $role == graphic && $name == "$1" ]] || {
        WHY="expected the focus on the stone \"$1\", but it is on the $role \"$name\""
        return 1
    }
    stone_reads_as_panel "$focused"
}

# focused_is ROLE NAME: the focused object (a text box's viewport, under it, says so too).
focused_is() {
    local focused
    focused=$(awk -F'\t' '$3 ~ /(^|,)focused(,|$)/ && !($2 == "filler" && $5 == "") {
        print $2 " \"" $5 "\"" }' "$WORK/tree.tsv")
    [[ $focused == "$1 \"$2\"" ]] || {
        WHY="expected the focus on the $1 \"$2\", read: $(joined <<<"$focused")"
        return 1
    }
}

focus_on_button() {
    focused_is "push button" "Cast Runes"
}

# stones_are NAME...: the stones on the board are exactly these, in this order (the order of the
# accessible tree, which is the spread's reading order), each with a description and, but for
# Odins Rune, named by its label. No label of the board is an object of its own.
stones_are() {
    local expected actual
    expected=$(printf '%s\n' "$@")
    actual=$(stones | field 5)
    [[ $actual == "$expected" ]] || {
        WHY="expected the stones $(joined <<<"$expected") in this order, read $(joined <<<"$actual")"
        return 1
    }
    local bare
    bare=$(stones | awk -F'\t' '$6 == "" { print $5 }')
    [[ -z $bare ]] || {
        WHY="stones without a description: $(joined <<<"$bare")"
        return 1
    }
    local unlabelled
    unlabelled=$(stones | awk -F'\t' '$5 != "Odins Rune" && $7 != $5 { print $5 " (" $7 ")" }')
    [[ -z $unlabelled ]] || {
        WHY="stones not labelled by their own label: $(joined <<<"$unlabelled")"
        return 1
    }
    local twice
    twice=$(rows label | STONES=$(printf '%s\n' "$@" | joined) awk -F'\t' '
        BEGIN { n = split(ENVIRON["STONES"], s, "|"); for (i = 1; i <= n; i++) stone[s[i]] = 1 }
        $5 in stone { print $5 }')
    [[ -z $twice ]] || {
        WHY="labels read as objects of their own beside their stones: $(joined <<<"$twice")"
        return 1
    }
}

# stone_rune ROW: the rune the stone reads ("NAME, MEANING. INTERPRETATION"), as the viewer's
# list names it.
stone_rune() {
    local description first
    description=$(field 6 <<<"$1")
    first=${description%%. *}
    echo "${RUNE_ENTRY["${first%%, *}|${first#*, }"]:-no rune state}"
}

# button_tells CAPTION: "Cast Runes" tells the stones in reading order.
button_tells() {
    local expected="" row position rune
    while IFS= read -r row; do
        position=$(field 5 <<<"$row")
        rune=$(stone_rune "$row")
        if [[ $position == "Odins Rune" ]]; then
            expected+="; $rune"
        else
            expected+="; $position, $rune"
        fi
    done < <(stones)
    expected="$1: ${expected#; }"
    local told
    told=$(rows "push button" "Cast Runes" | field 6)
    [[ $told == "$expected" ]] || {
        WHY="\"Cast Runes\" tells \"$told\", but the stones read \"$expected\""
        return 1
    }
    TOLD=$told
}

# board_told CAPTION: the same, and a notification said it.
board_told() {
    button_tells "$1" || return 1
    [[ -n $(rows notification "$TOLD") ]] || {
        WHY="no notification says \"$TOLD\"; notifications: $(rows notification | field 5 | joined)"
        return 1
    }
}

# description_focused POSITION: the focus is on the reading panel's text, read under the
# position's name, and it is not a rune's reading.
description_focused() {
    local focused
    focused=$(awk -F'\t' '$3 ~ /(^|,)focused(,|$)/' "$WORK/tree.tsv")
    [[ $(field 2 <<<"$focused") == label && $(field 7 <<<"$focused") == "$1" ]] || {
        WHY="expected the focus on the description of \"$1\", read: $(field 2,5,7 <<<"$focused" |
            tr '\t' ' ')"
        return 1
    }
    read_panel || return 1
    [[ $READ_NAME == "$1" && -z $READ_MEANING && $(field 5 <<<"$focused") == "$READ_INTERP" ]] || {
        WHY="the description reads \"$(field 5 <<<"$focused")\" under \"$READ_NAME\""
        return 1
    }
}

window_caption_is() {
    [[ -n $(rows frame "$1") ]] || {
        WHY="expected a frame named \"$1\", read frames: $(rows frame | field 5 | joined)"
        return 1
    }
}

hovered_reads_as_panel() {
    stone_reads_as_panel "$(stones | NAME=$1 awk -F'\t' '$5 == ENVIRON["NAME"]')"
}

# help_panels_showing NAME: of the help panels, only NAME shows, and every one is named.
help_panels_showing() {
    local all shown
    all=$(awk -F'\t' '$2 == "text" && $5 != "" { print $5 }' "$WORK/tree.tsv" | sort)
    [[ $all == "$(printf '%s\n' "${HELP_PANELS[@]}" | sort)" ]] || {
        WHY="expected the help panels $(printf '%s\n' "${HELP_PANELS[@]}" | joined),
  read the text boxes $(joined <<<"$all")"
        return 1
    }
    shown=$(rows text | awk -F'\t' '$5 != "" { print $5 }')
    [[ $shown == "$1" ]] || {
        WHY="expected only the text box \"$1\" to show, read $(joined <<<"$shown")"
        return 1
    }
}

combo_labelled() {
    local combo
    combo=$(rows "combo box")
    [[ -n $combo ]] || {
        WHY="no combo box is showing"
        return 1
    }
    [[ $(field 7 <<<"$combo") == "$1" ]] || {
        WHY="expected the combo box to be labelled \"$1\", read the label \"$(field 7 <<<"$combo")\"
  and the name \"$(field 5 <<<"$combo")\""
        return 1
    }
}

gone() {
    [[ -z $(rows "$@") ]] || {
        WHY="the $1 \"${2-}\" still shows"
        return 1
    }
}

# main_active_with_focus ROLE NAME: the main window is the active window, over AT-SPI and to the
# window manager, and the focus is on that object.
main_active_with_focus() {
    window_is frame "$MAIN_CAPTION" active || return 1
    [[ $(xdotool getactivewindow 2>/dev/null) == "$MAIN" ]] || {
        WHY="the active window is \"$(xdotool getactivewindow getwindowname 2>/dev/null)\""
        return 1
    }
    # Keys go where X has its input focus.
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$MAIN" ]] || {
        WHY="X has its input focus on \"$(xdotool getwindowfocus getwindowname 2>/dev/null)\""
        return 1
    }
    focused_is "$1" "$2"
}

# menu_key MENU_KEY ITEM ITEM_KEY: opens a menu by its access key and presses the item's key once
# the item shows.
menu_key() {
    xdotool key "alt+$1"
    poll 5 "the menu item \"$2\"" one_showing "menu item" "$2"
    xdotool key "$3"
}

# What the program tells a screen reader that listens to description and selection changes,
# counted by kind ("PropertyChange accessible-description", "SelectionChanged").
SIGNALS=$WORK/signals.log
signals_of() {
    grep -c -- "$1" "$SIGNALS" || true
}

# The names and descriptions told, which a screen reader asks the program about one by one.
texts_told() {
    echo $(($(signals_of "PropertyChange accessible-name") +
        $(signals_of "PropertyChange accessible-description")))
}

listening() {
    grep -qx listening "$SIGNALS"
}

# --- the checks --------------------------------------------------------------------------------

"$TREE_TOOL" --listen object:property-change:accessible-description \
    object:property-change:accessible-name object:selection-changed \
    >"$SIGNALS" 2>"$WORK/listener.log" &
PIDS+=($!)
for _ in {1..100}; do
    listening && break
    sleep 0.05
done
listening || fail "the event listener did not register (see $WORK/listener.log)"

step "starting the program behind its splash"
# No printing service: Print offers a PDF instead.
CUPS_SERVER=$WORK/no-cups.sock QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    QT_ACCESSIBILITY=1 "$PROGRAM" >"$PROGRAM_LOG" 2>&1 &
PROGRAM_PID=$!
PIDS+=("$PROGRAM_PID")
# splash_reads NOTICE...: the splash is a dialog read as it shows, its picture by the name it
# shows and the notice's lines, which blink, all showing at once; nothing else of it is read.
splash_reads() {
    window_is dialog "$APP_NAME" || return 1
    local read expected
    read=$(APP=$APP_NAME awk -F'\t' '$1 == 1 { splash = ($2 == "dialog" && $5 == ENVIRON["APP"]) }
        splash && $1 > 1 && $3 ~ /(^|,)showing(,|$)/ && $2 != "filler" && $2 != "notification" {
            print $2 " \"" $5 "\"" }' "$WORK/tree.tsv" | sort)
    expected=$( (
        echo "graphic \"$APP_NAME\""
        for line in "$@"; do echo "label \"$line\""; done
    ) | sort)
    [[ $read == "$expected" ]] || {
        WHY="the splash reads $(joined <<<"$read")"
        return 1
    }
}
poll 5 "the splash at the start" splash_reads "Please Wait, Loading Runes" \
    "Use this time to clear your mind"
poll 30 "the main window with its \"Cast Runes\" button" one_showing "push button" "Cast Runes"

# Qt's bridge holds each key press back until the registry has answered for it, and gives up
# waiting after 100 ms. A registry that does not answer holds every key that long.
held_keys() {
    grep -c "keyEventError" "$WORK/program.log" || true
}
# keys_held_back KEY...: presses the keys while the registry does not answer, and lets it go on
# once Qt has given up waiting, which hands on every key it held.
keys_held_back() {
    local before
    before=$(held_keys)
    kill -STOP "$REGISTRY"
    xdotool key "$@"
    for _ in {1..100}; do
        (($(held_keys) > before)) && break
        sleep 0.05
    done
    kill -CONT "$REGISTRY"
    (($(held_keys) > before)) || fail "the keys $* were not held back for the screen reader"
}

step "Alt+F with a screen reader slow to answer: the menu opens and stays open"
# Alt+F opens the menu at once; the press of Alt that began it reaches the open menu late.
keys_held_back alt+f
poll 5 "the File menu, open" one_showing "menu item" "View the Runes"
# An Alt pressed in the open menu, held back as well, still closes it.
keys_held_back alt
poll 5 "the File menu closed by Alt" gone "menu item" "View the Runes"
xdotool key Escape
poll 5 "the focus on \"Cast Runes\"" focus_on_button

# cast_and_read SPREAD: chooses the spread (its index in SPREAD_ITEMS), casts, tabs through its
# stones and points at the first; sets order to its positions in reading order.
cast_and_read() {
    local i=$1 position hovered
    caption=${SPREAD_CAPTIONS[i]}
    IFS='/' read -r -a order <<<"${SPREAD_ORDERS[i]}"

    step "$caption: Spread > ${SPREAD_ITEMS[i]}, then Cast Runes"
    click "menu item" Spread
    click "menu item" "${SPREAD_ITEMS[i]}"
    poll 5 "the window's caption after choosing the spread" window_caption_is "$caption"
    click "push button" "Cast Runes"
    poll 5 "the spread's stones after the cast" stones_are "${order[@]}"
    poll 5 "the focus after clicking \"Cast Runes\"" focus_on_button
    poll 5 "what \"Cast Runes\" tells" board_told "$caption"

    step "$caption: Tab through the stones in reading order"
    for position in "${order[@]}"; do
        xdotool key Tab
        poll 5 "the focus after Tab" focus_on "$position"
    done

    # The pointer on the first stone read, which Tab has left.
    if ((${#order[@]} > 1)); then
        hovered=${order[0]}
        step "$caption: the pointer on the stone \"$hovered\""
        snapshot || fail "$WHY"
        middle_of "$(stones | NAME=$hovered awk -F'\t' '$5 == ENVIRON["NAME"]')"
        xdotool mousemove --sync "$CX" "$CY"
        poll 5 "the reading of the stone under the pointer" hovered_reads_as_panel "$hovered"
        # The pointer moving on over the stone tells screen readers nothing new.
        sleep 0.3
        told=$(signals_of "PropertyChange accessible-description")
        for move in {1..20}; do
            xdotool mousemove --sync $((CX + move % 5)) $((CY + move % 3))
        done
        sleep 0.5
        (($(signals_of "PropertyChange accessible-description") == told)) ||
            fail "20 moves over the stone told $(($(signals_of "PropertyChange accessible-description") - told)) descriptions"
        passed
    fi
}

for i in "${!SPREAD_ITEMS[@]}"; do
    cast_and_read "$i"
done
# The rest goes on from the Three Life Spread, cast, with its last stone in the focus.
if [[ $caption != "Three Life Spread" ]]; then
    for i in "${!SPREAD_CAPTIONS[@]}"; do
        [[ ${SPREAD_CAPTIONS[i]} != "Three Life Spread" ]] || cast_and_read "$i"
    done
fi
LAST_STONE=${order[-1]}
MAIN_CAPTION=$caption

step "Help > Instructions > History of Runes, then Escape"
click "menu item" Help
click "menu item" Instructions
click "menu item" "History of Runes"
poll 5 "the help panel" help_panels_showing "History of Runes"
poll 5 "the focus on the help text" focused_is text "History of Runes"
xdotool key Escape
poll 5 "the help panel closing" gone text "History of Runes"
poll 5 "the focus back on the stone" focused_is graphic "$LAST_STONE"

step "Positions > Present by the keyboard, then Escape"
xdotool key alt+f
poll 5 "the File menu" one_showing "menu item" "View the Runes"
xdotool key Right
poll 5 "the Positions menu" one_showing "menu item" Present
xdotool key Down Return
poll 5 "the focus on the position's description" description_focused Present
xdotool key Escape
poll 5 "the description hidden as the clouds hide it" gone graphic Reading
poll 5 "the focus back on the stone" focused_is graphic "$LAST_STONE"

step "File > View the Runes: a modal dialog, transient for the main window"
selections=$(signals_of "SelectionChanged")
click "menu item" File
click "menu item" "View the Runes"
poll 5 "the viewer's list" combo_labelled "Rune Name"
# The list of every rune state is told as one list, not entry by entry as it is filled.
sleep 0.3
(($(signals_of "SelectionChanged") - selections <= 3)) ||
    fail "the viewer's list told $(($(signals_of "SelectionChanged") - selections)) selections as it opened"
passed
poll 5 "the viewer as a dialog" window_is dialog "View the Runes" modal
VIEWER=$(x_window "View the Runes")
MAIN=$(x_window "$MAIN_CAPTION")
[[ -n $VIEWER && -n $MAIN ]] || fail "no X window for the viewer ($VIEWER) or the main window ($MAIN)"
transient=$(xprop -id "$VIEWER" WM_TRANSIENT_FOR | sed -n 's/^.*window id # //p')
((transient == MAIN)) || fail "the viewer is transient for \"${transient:-nothing}\", not $MAIN"
xprop -id "$VIEWER" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL ||
    fail "the viewer is not modal to the window manager: $(xprop -id "$VIEWER" _NET_WM_STATE)"
passed

step "the viewer tells the rune chosen"
# The second entry of the list: the rune state second in the design's order.
list_tells_reading() {
    read_panel || return 1
    local told
    [[ $READ_NAME == "${RUNE_NAMES[1]}" && $READ_MEANING == "${RUNE_MEANINGS[1]}" ]] || {
        WHY="the main window shows \"$READ_NAME\", \"$READ_MEANING\", not the entry's
  \"${RUNE_NAMES[1]}\", \"${RUNE_MEANINGS[1]}\""
        return 1
    }
    told=$(rows "combo box" | field 6)
    [[ $told == "$READING" ]] || {
        WHY="the list tells \"$told\", the main window reads \"$READING\""
        return 1
    }
    [[ -n $(rows notification "$READING") ]] || {
        WHY="no notification says the reading"
        return 1
    }
}
xdotool key Down Down
poll 5 "the reading of the second entry" list_tells_reading

step "the viewer minimized and restored with the main window"
both_are() {
    local viewer main
    viewer=$(map_state "$VIEWER")
    main=$(map_state "$MAIN")
    [[ $viewer == "$1" && $main == "$1" ]] || {
        WHY="the viewer is $viewer and the main window $main"
        return 1
    }
}
xdotool windowminimize "$VIEWER"
poll 5 "both windows minimized" both_are IsUnMapped
# As a task bar or Alt+Tab brings the program back.
xdotool windowactivate "$MAIN"
poll 5 "both windows back" both_are IsViewable
viewer_active() {
    [[ $(xdotool getactivewindow) == "$VIEWER" ]] || {
        WHY="the active window is \"$(xdotool getactivewindow getwindowname)\""
        return 1
    }
}
poll 5 "the viewer active again" viewer_active

step "Escape closes the viewer"
xdotool key Escape
poll 5 "the viewer closing" gone "combo box"
# The viewer's opening emptied the board, and its closing laid the cast out again.
poll 5 "the main window active, the focus on \"Cast Runes\"" main_active_with_focus \
    "push button" "Cast Runes"
poll 5 "what \"Cast Runes\" tells after the viewer" button_tells "$MAIN_CAPTION"

step "Help > About: a dialog that reads its version, closed by Escape"
click "menu item" Help
click "menu item" About
poll 5 "the About window as a dialog" window_is dialog "About Skelmora" -modal
poll 5 "the About window's version" one_showing label "Skelmora Version 4.0"
poll 5 "the focus on OK" focused_is "push button" OK
xdotool key Escape
poll 5 "the About window closing" gone "push button" OK
poll 5 "the main window active, the focus on \"Cast Runes\"" main_active_with_focus \
    "push button" "Cast Runes"

step "Help > Info, then Help > About, then About again over the main window"
click "menu item" Help
click "menu item" Info
click "menu item" Help
click "menu item" About
poll 5 "the About window" one_showing "push button" OK
# The end of Info's six seconds shows the main window again, over About.
poll 10 "the main window back beside About" window_caption_is "$MAIN_CAPTION"
ABOUT=$(x_window "HelpInfo Form")
[[ -n $ABOUT ]] || fail "no X window for the About window"
about_in_front() {
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^.*# //; s/, /\n/g')
    [[ $(xdotool getactivewindow) == "$ABOUT" ]] || {
        WHY="the active window is \"$(xdotool getactivewindow getwindowname)\""
        return 1
    }
    (($(grep -nx "$(printf '0x%x' "$ABOUT")" <<<"$stacking" | cut -d: -f1) > \
        $(grep -nx "$(printf '0x%x' "$MAIN")" <<<"$stacking" | cut -d: -f1))) || {
        WHY="the About window stands behind the main window"
        return 1
    }
}
click "menu item" Help
click "menu item" About
poll 5 "the About window in front" about_in_front
click_in_window "HelpInfo Form" "push button" OK "About Skelmora"
poll 5 "the About window closing" gone "push button" OK
poll 5 "the main window active, the focus on \"Cast Runes\"" main_active_with_focus \
    "push button" "Cast Runes"

# From here on by the keyboard alone, as a screen reader's user goes. A stone has the focus.
step "File > Save Spread, then the main window again"
MAIN=$(x_window "$MAIN_CAPTION")
xdotool key Tab
poll 5 "the focus on the first stone" focused_is graphic "${order[0]}"
texts=$(texts_told)
menu_key f "Save Spread" s
poll 10 "the Save dialog" window_shown "Save Rune Spread"
# The dialog is told of as it shows, not part by part as it is set up (43 names and descriptions
# when it was not).
sleep 0.5
(($(texts_told) - texts <= 5)) ||
    fail "opening the Save dialog told $(($(texts_told) - texts)) names and descriptions"
passed
type_into_dialog "Save Rune Spread" "$WORK/saved.spd"
wait_file "$WORK/saved.spd" || fail "Save wrote no $WORK/saved.spd"
poll 5 "the main window active, the focus on the stone" main_active_with_focus graphic "${order[0]}"

step "File > Save Spread given up with Escape"
menu_key f "Save Spread" s
poll 10 "the Save dialog" window_shown "Save Rune Spread"
xdotool key Escape
poll 5 "the main window active, the focus on the stone" main_active_with_focus graphic "${order[0]}"

step "File > Print Spread with no printing service: the PDF declined"
names=$(signals_of "PropertyChange accessible-name")
menu_key f "Print Spread" p
poll 10 "the message offering a PDF" window_shown "$APP_NAME"
# The pages are filled, a reading for each stone, unseen and untold: the message's own names
# alone are told.
sleep 0.3
(($(signals_of "PropertyChange accessible-name") - names <= ${#order[@]})) ||
    fail "printing told $(($(signals_of "PropertyChange accessible-name") - names)) names"
passed
xdotool key n
poll 5 "the main window active, the focus on the stone" main_active_with_focus graphic "${order[0]}"

step "File > Load Spread of a file that is no spread file, and its message"
printf 'not a spread\r\n' >"$WORK/bad.spd"
menu_key f "Load Spread" l
type_into_dialog "Choose Rune Spread" "$WORK/bad.spd"
poll 10 "the message refusing the file" window_shown "$APP_NAME"
xdotool key Return
# Load empties the board first, so the focus has gone to "Cast Runes".
poll 5 "the main window active, the focus on \"Cast Runes\"" main_active_with_focus \
    "push button" "Cast Runes"

step "File > Load Spread given up with Escape"
menu_key f "Load Spread" l
poll 10 "the Open dialog" window_shown "Choose Rune Spread"
xdotool key Escape
poll 5 "the main window active, the focus on \"Cast Runes\"" main_active_with_focus \
    "push button" "Cast Runes"

# message_shows TEXT: the message box shows a text that begins with TEXT.
message_shows() {
    window_is "alert message" "$APP_NAME" || return 1
    [[ -n $(rows label | TEXT=$1 awk -F'\t' 'index($5, ENVIRON["TEXT"]) == 1') ]] || {
        WHY="no label of the message begins with \"$1\": $(rows label | field 5 | joined)"
        return 1
    }
}

# Each message closed by Return, the spread chosen and nothing cast.
step "${SPREAD_ITEMS[0]} chosen: Save, Print and Load of a missing file, each with its message"
menu_key s "${SPREAD_ITEMS[0]}" Return
MAIN_CAPTION=${SPREAD_CAPTIONS[0]}
poll 5 "the window's caption after choosing the spread" window_caption_is "$MAIN_CAPTION"
menu_key f "Save Spread" s
poll 10 "the message asking for a cast first" message_shows "You have to Cast the Runes first"
xdotool key Return
poll 5 "the main window active after Save's message, the focus on \"Cast Runes\"" \
    main_active_with_focus "push button" "Cast Runes"
menu_key f "Print Spread" p
poll 10 "the message asking for a cast first" message_shows "You have to Cast the Runes First!"
xdotool key Return
poll 5 "the main window active after Print's message, the focus on \"Cast Runes\"" \
    main_active_with_focus "push button" "Cast Runes"
menu_key f "Load Spread" l
type_into_dialog "Choose Rune Spread" "$WORK/missing.spd"
poll 10 "the message of a missing file" message_shows "File doesn't exist"
xdotool key Return
poll 5 "the main window active after Load's message, the focus on \"Cast Runes\"" \
    main_active_with_focus "push button" "Cast Runes"

step "Help > Info by the keyboard: its name said, the keyboard left with the main window"
menu_key h Info f
poll 5 "the splash as a dialog named as it shows" window_is dialog "$APP_NAME"
poll 5 "the splash's picture alone" splash_reads
poll 5 "a notification of the splash's name" one_showing notification "$APP_NAME"
poll 5 "the main window active during Info, the focus on \"Cast Runes\"" main_active_with_focus \
    "push button" "Cast Runes"
# Its six seconds, then the main window still.
poll 10 "the splash closing" gone dialog "$APP_NAME"
poll 5 "the main window active after Info, the focus on \"Cast Runes\"" main_active_with_focus \
    "push button" "Cast Runes"

echo "atspi: $CHECKS passed, 0 failed, in $SECONDS s"
