#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every tracked C++ file is as clang-format (the .clang-format at the root) would write it.
# `clang-format -i FILE...` applies the format.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "check-format: the files above are not formatted; clang-format -i applies it" >&2
    exit 1
fi
echo "check-format: ${#sources[@]} C++ files formatted"
