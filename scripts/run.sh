#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Skelmora and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release
cmake --build --preset release
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "Skelmora is built (build/release/skelmora) but needs a graphical desktop session to" >&2
  echo "start: neither DISPLAY nor WAYLAND_DISPLAY is set. Run this from a desktop terminal," >&2
  echo "or under a virtual display: xvfb-run -a build/release/skelmora" >&2
  exit 1
fi
exec build/release/skelmora
