#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# No comment, script or README counts what the recipes add to: the spreads, their positions and
# Positions items, the reading operations, the position labels and the help texts. A spread added
# by the README's recipe would make such a count wrong without anything failing; written as
# "every spread" or "each of its positions" it stays true. The rune states' counts are not in
# question: spread files store rune numbers, so the numbering never changes.
set -euo pipefail
cd "$(dirname "$0")/.."

number='two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen|fourteen|fifteen'
number+='|sixteen|seventeen|eighteen|nineteen|twenty|[0-9]+'
counted='spreads|positions|positions items|position items|reading operations|position labels'
counted+='|help texts|help panels|help boxes|instruction texts'
pattern="\\b($number)( rune)? ($counted)\\b"

# The program's own texts (its help texts among them) are the design's words, not ours to keep
# in step; the packaging's descriptions say what the package holds as released.
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' 'CMakeLists.txt' '*.md' |
    grep -Ev '^(assets|packaging)/')
if grep -nwiE "$pattern" -- "${files[@]}"; then
    echo "check-counts: the lines above count what a new spread or help text changes;" \
        "say \"every\" or \"each\" instead" >&2
    exit 1
fi
echo "check-counts: ${#files[@]} files hold no count of spreads, positions or help texts"
