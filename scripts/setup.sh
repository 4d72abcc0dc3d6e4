#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs whatever building, running and testing Skelmora needs on Debian 12 or Ubuntu and is
# still missing.
set -euo pipefail

packages=(
  # Building and running.
  cmake ninja-build g++ qt6-base-dev libxkbcommon-dev libqt6printsupport6 libcups2-dev libpaper-dev
  libxcb1-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core
  # The checks in the test command: the format of the C++ sources and shellcheck over the
  # scripts, clazy over the sources, clang's fuzzer for the spread file reader, a private CUPS
  # server and PDF tools for printing, a real X display for the windows.
  clang-format shellcheck
  clazy clang-14 libclang-rt-14-dev libbenchmark-dev
  cups cups-client cups-filters ghostscript poppler-utils
  xvfb xauth openbox xdotool imagemagick x11-utils
  # A private accessibility bus for the screen-reader test.
  at-spi2-core libglib2.0-bin dbus
  # A Wayland compositor for the smoke test there.
  weston qt6-wayland
  # Packaging: the .deb's dependency list, the checks of the desktop entry, its metadata and the
  # spread files' type, fontconfig's look-up of the fonts the package depends on, and Debian's
  # own check of a package.
  dpkg-dev desktop-file-utils appstream shared-mime-info fontconfig lintian
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
