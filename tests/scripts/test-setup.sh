#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/setup.sh while another package manager holds dpkg's lock, and with an `apt-get update`
# that fails: it says that it waits, waits, and passes apt-get a lock timeout of its own; a failed
# update stops it, with the reason, before any install. apt's locks are where APT_CONFIG, apt's
# own, puts them, in a folder of the test's; apt-get, dpkg-query and sudo are stand-ins that find
# every package missing and write down what apt-get is asked.
#
#   test-setup.sh SETUP
set -euo pipefail

setup=$(realpath -- "$1")
dir=$(mktemp -d)
holder=""
cleanup() {
    if [[ -n $holder ]]; then
        kill "$holder" 2>/dev/null || true
        wait "$holder" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "test-setup: $*" >&2
    exit 1
}

mkdir -p "$dir"/{bin,lists,archives,dpkg}
cat >"$dir/apt.conf" <<EOF
Dir::State::lists "$dir/lists/";
Dir::Cache::archives "$dir/archives/";
Dir::State::status "$dir/dpkg/status";
EOF
touch "$dir"/dpkg/{status,lock-frontend,lock} "$dir/lists/lock" "$dir/archives/lock"
printf '#!/bin/sh\nexit 1\n' >"$dir/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$dir/bin/sudo"
cat >"$dir/bin/apt-get" <<EOF
#!/usr/bin/env bash
echo "\$(date +%s%N) \$*" >>"$dir/apt-get.log"
[[ " \$* " != *" update "* ]] || exit "\${UPDATE_STATUS:-0}"
EOF
chmod +x "$dir"/bin/*

run_setup() {
    env PATH="$dir/bin:$PATH" APT_CONFIG="$dir/apt.conf" "$@" bash "$setup" 2>&1
}

# Another package manager, for two seconds.
lock=$dir/dpkg/lock-frontend
flock "$lock" sh -c "sleep 2; date +%s%N >'$dir/released'" &
holder=$!
for _ in $(seq 50); do
    [[ $(awk '{ print $(NF - 2) }' /proc/locks) == *":$(stat -c %i "$lock")"* ]] && break
    sleep 0.1
done
status=0
said=$(run_setup) || status=$?
wait "$holder"
holder=""
((status == 0)) || fail "setup failed while the lock was held: $said"
[[ $said == *"another package manager is at work (process "*" (flock) holds $lock); waiting for it"* ]] ||
    fail "setup did not say that it waits for the lock: $said"
mapfile -t calls <"$dir/apt-get.log"
((${#calls[@]} == 2)) || fail "apt-get was run ${#calls[@]} times: ${calls[*]}"
[[ ${calls[0]#* } == "-o DPkg::Lock::Timeout=1200 update -qq" ]] || fail "apt-get was run as: ${calls[0]#* }"
[[ ${calls[1]#* } == "-o DPkg::Lock::Timeout=1200 install -y -qq --no-install-recommends "* ]] ||
    fail "apt-get was run as: ${calls[1]#* }"
((${calls[0]%% *} >= $(cat "$dir/released"))) || fail "apt-get ran before the lock was let go"

# The package lists cannot be had.
rm "$dir/apt-get.log"
status=0
said=$(run_setup UPDATE_STATUS=100) || status=$?
((status != 0)) || fail "setup went on after apt-get update failed"
[[ $said == *"setup: apt-get update failed (see above), so nothing was installed"* ]] ||
    fail "setup did not say that apt-get update failed: $said"
mapfile -t calls <"$dir/apt-get.log"
((${#calls[@]} == 1)) || fail "apt-get was run after the failed update: ${calls[*]}"
echo "test-setup: setup waits for the package lock, saying so, and stops at a failed update"
