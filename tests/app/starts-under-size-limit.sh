#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program under a file size limit of one byte, its warnings going to a file: the first
# warning Qt writes while the program starts (here that XDG_RUNTIME_DIR is not set) meets the
# limit, and the program must go on running rather than end by SIGXFSZ.
#
#   starts-under-size-limit.sh PROGRAM
set -euo pipefail

program=$1
dir=$(mktemp -d)
cleanup() {
    if [[ -n ${pid:-} ]] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT

env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen HOME="$dir" \
    prlimit --fsize=1 "$program" 2>"$dir/warnings" &
pid=$!

# The splash shows for six seconds; three are enough for the start and its first warnings.
for _ in $(seq 30); do
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        echo "the program ended while starting, with status $status" >&2
        exit 1
    fi
    sleep 0.1
done
# Without a write that met the limit the test would say nothing.
if [[ $(stat -c %s "$dir/warnings") -ne 1 ]]; then
    echo "the program wrote no warning that met the limit" >&2
    exit 1
fi
echo "the program runs on after its first warning met the file size limit"
