#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs shellcheck over every tracked shell script, at every severity down to style: the scripts
# start servers, stop processes by their ids and remove folders, where a quoting slip costs more
# than the notes cost to mend.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts=()
while IFS= read -r file; do
    if [[ $file == *.sh ]] || head -n 1 -- "$file" | grep -Eq '^#!.*\b(ba)?sh\b'; then
        scripts+=("$file")
    fi
done < <(git ls-files)
# -x follows what a script sources, so its variables and functions are known.
shellcheck --external-sources --severity=style "${scripts[@]}"
echo "check-shell: ${#scripts[@]} shell scripts checked"
