#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A check by hand, not part of the test command: the built program under the Orca screen reader
# (Debian's orca package), on a private desktop, walked through every way back to the main
# window by the keyboard, as the AT-SPI test walks them (ways_back.py, with its checks), then
# File > Exit. It prints, for each way, how long Orca took to answer each key the program passed
# on to it (Qt holds a key until the answer comes, and gives up after 100 ms), how many events
# the program sent and how many calls Orca made into the program. With --words, Orca also writes
# its debug file, which slows it down, and OUTDIR/spoken.txt has what it said, way by way; time
# a walk without it. WAYS=TEXT walks only the ways whose names hold TEXT; PACE the milliseconds
# between keys (150). Each message is compared with the program's inventory in DESIGN, and the
# print ways run against a printing service of its own, as in the test.
#
# Usage: under-orca.sh PROGRAM DESIGN OUTDIR [--words]
#   DESIGN build/test/tests/main-design-places.txt, as the build writes it.
set -Eeuo pipefail

if (($# < 3 || $# > 4)) || { (($# == 4)) && [[ $4 != --words ]]; }; then
    echo "usage: $0 PROGRAM DESIGN OUTDIR [--words]" >&2
    exit 2
fi
PROGRAM=$(realpath "$1")
DESIGN_FILE=$(realpath "$2")
mkdir -p "$3"
OUT=$(realpath "$3")
WORDS=0
[[ ${4-} == --words ]] && WORDS=1
for tool in orca speech-dispatcher spd-say; do
    command -v "$tool" >/dev/null || {
        echo "under-orca: $tool is not installed (apt install orca speech-dispatcher)" >&2
        exit 2
    }
done

DRIVER=under-orca
WORK=$(mktemp -d /tmp/skelmora-orca.XXXXXX)
HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
CUPS_SCRIPT=$HERE/../../scripts/private-cups.sh
# Apart, as the printing service's filters run as another user, who must reach it.
CUPS_DIR=$(mktemp -d /tmp/skelmora-orca-cups.XXXXXX)
# shellcheck source-path=SCRIPTDIR source=../support/steps.sh
source "$HERE/../support/steps.sh"
# shellcheck source-path=SCRIPTDIR source=private-desktop.sh
source "$HERE/private-desktop.sh"

clean_up() {
    local status=$?
    "$CUPS_SCRIPT" stop "$CUPS_DIR" || true
    stop_started
    rm -rf "$WORK" "$CUPS_DIR"
    exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT TERM

start_private_desktop

step "starting a speech server"
# Orca speaks through a speech server of its own here, one whose voice says nothing aloud
# (Debian's speech-dispatcher, its generic module running "true"), as it speaks on a person's
# desktop. Without a server Orca still composes every utterance, but its speech client then
# tries to reach one at times, holding Orca up half a second. Orca is told to start none.
mkdir -p "$WORK/orca" "$WORK/speech/modules" "$HOME/.config/speech-dispatcher"
echo DisableAutoSpawn >"$HOME/.config/speech-dispatcher/speechd.conf"
# libao, which falls back to its null device where there is no sound card.
printf '%s\n' 'AddModule "silent" "sd_generic" "silent.conf"' 'DefaultModule silent' \
    'AudioOutputMethod "libao"' >"$WORK/speech/speechd.conf"
printf '%s\n' 'GenericExecuteSynth "true"' 'AddVoice "en" "MALE1" "silent"' \
    >"$WORK/speech/modules/silent.conf"
speech-dispatcher --run-single --communication-method unix_socket \
    --socket-path "$WORK/speech.sock" --timeout 0 --config-dir "$WORK/speech" \
    --pid-file "$WORK/speech.pid" >"$OUT/speech.log" 2>&1 &
PIDS+=($!)
for _ in {1..100}; do
    [[ -S $WORK/speech.sock ]] && break
    sleep 0.05
done
SPEECHD_ADDRESS=unix_socket:$WORK/speech.sock timeout 10 spd-say --wait "ready" ||
    fail "the speech server does not speak (see $OUT/speech.log)"

step "starting Orca"
orca_args=(--replace --enable speech --user-prefs "$WORK/orca")
((WORDS)) && orca_args+=(--debug-file "$OUT/orca-debug.txt")
SPEECHD_ADDRESS=unix_socket:$WORK/speech.sock orca "${orca_args[@]}" >"$OUT/orca.log" 2>&1 &
PIDS+=($!)
orca_listens() {
    [[ $(gdbus call --address "$A11Y_BUS" --dest org.a11y.atspi.Registry \
        --object-path /org/a11y/atspi/registry \
        --method org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null) == *Focus:* ]]
}
for _ in {1..200}; do
    orca_listens && break
    sleep 0.05
done
orca_listens || fail "Orca registered for no events (see $OUT/orca.log)"

dbus-monitor --address "$A11Y_BUS" --profile >"$OUT/monitor.tsv" 2>/dev/null &
PIDS+=($!)

step "starting the printing service"
"$CUPS_SCRIPT" start "$CUPS_DIR" >/dev/null

step "starting the program"
: >"$OUT/steps.tsv"
env -u PRINTER -u LPDEST CUPS_SERVER="$CUPS_DIR/cups.sock" QT_QPA_PLATFORM=xcb "$PROGRAM" \
    >"$OUT/program.log" 2>&1 &
PROGRAM_PID=$!
PIDS+=("$PROGRAM_PID")
# The walk waits for the main window itself.

# Each way is stamped, in seconds since the epoch and as Orca's debug file writes its times.
stamp() {
    local now
    now=$(date +%s.%N)
    printf '%s\t%s\t%s\n' "$now" "$(date -d "@$now" +%H:%M:%S.%N)" "$*" >>"$OUT/steps.tsv"
}
stamp "the start"

step "every way back, under Orca"
# The walk of the AT-SPI test, each way stamped as it starts; Orca is the slow screen reader now.
# Keys 150 ms apart (PACE), half a second before each key, a second between ways: a quick
# person's pace, who hears what came up before going on.
walk=("$WORK" "$REGISTRY" --exit "--stamps=$OUT/steps.tsv" "--pace=${PACE:-150}"
    "--design=$DESIGN_FILE" "--cups=$CUPS_DIR")
[[ -n ${WAYS:-} ]] && walk+=("--only=$WAYS")
/usr/bin/python3 "$HERE/ways_back.py" "${walk[@]}" | tee "$OUT/ways.txt" ||
    fail "a way did not lead back (see above)"
stamp "the end"
program_ends_after_exit

step "what it took"
echo "Qt gave up on Orca's answer for $(grep -c keyEventError "$OUT/program.log" || true) keys"
awk -F'\t' '
    FNR == NR { at[++steps] = $1; name[steps] = $3; next }
    /^#/ { next }
    {
        t = $2 + 0
        while (current < steps && at[current + 1] <= t) current++
        if ($1 == "mc" && $8 == "NotifyListenersSync") { program = $4; sent[$4 SUBSEP $3] = t; step_of[$4 SUBSEP $3] = current }
        if (($1 == "mr" || $1 == "err") && ($5 SUBSEP $6) in sent) {
            k = $5 SUBSEP $6; ms = (t - sent[k]) * 1000; s = step_of[k]
            keys[s]++; if (ms > slowest[s]) slowest[s] = ms; if (ms > 100) late[s]++
            delete sent[k]
        }
        if ($1 == "sig") signals[current SUBSEP $4]++
        if ($1 == "mc") calls[current SUBSEP $4 SUBSEP $5]++
    }
    END {
        printf "%-72s %5s %7s %5s %8s %6s\n", "step", "keys", "slowest", "late", "signals", "calls"
        for (s = 1; s <= steps; s++) {
            n = 0; for (k in calls) { split(k, p, SUBSEP); if (p[1] == s && p[3] == program) n += calls[k] }
            printf "%-72s %5d %5d ms %5d %8d %6d\n", substr(name[s], 1, 72), keys[s], slowest[s], late[s], signals[s SUBSEP program], n
        }
    }' "$OUT/steps.tsv" "$OUT/monitor.tsv" | tee "$OUT/timing.txt"

if ((WORDS)); then
    # An utterance runs on over the lines of a text with line breaks, up to its voice: "'{...}",
    # or "'[{...}]" for a text in parts.
    awk -F'\t' '
        function said(text) {
            sub(/ *\[?\{[^{]*$/, "", text)
            gsub(/  +/, " ", text)
            if (current != shown) { printf "\n[%s]", current ? name[current] : "start"; shown = current }
            printf " %s", text
        }
        FNR == NR { at[++steps] = $2; name[steps] = $3; next }
        open { text = text " " $0; if ($0 ~ /\{[^{]*\}\]?$/) { said(text); open = 0 }; next }
        match($0, /^[0-9:.]+ - SPEECH OUTPUT: /) {
            t = substr($0, 1, index($0, " ") - 1)
            while (current < steps && at[current + 1] <= t) current++
            text = substr($0, RLENGTH + 1)
            if ($0 ~ /\{[^{]*\}\]?$/) said(text); else open = 1
        }
        END { print "" }' "$OUT/steps.tsv" "$OUT/orca-debug.txt" >"$OUT/spoken.txt"
    echo "under-orca: what Orca said is in $OUT/spoken.txt"
fi
