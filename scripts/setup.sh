#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs whatever building, running and testing Skelmora needs on Debian 12 or Ubuntu and is
# still missing. Another package manager at work (unattended upgrades at a machine's first boot, a
# software centre) is waited for, with a word, rather than failed on.
set -euo pipefail

packages=(
  # Building and running; lld links the test builds, in less time than ld.
  cmake ninja-build g++ lld qt6-base-dev libxkbcommon-dev libqt6printsupport6 libcups2-dev libpaper-dev
  libxcb1-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core
  # The checks in the test command: the format of the C++ sources and shellcheck over the
  # scripts, clazy over the sources, clang's fuzzer for the spread file reader, a private CUPS
  # server and PDF tools for printing, a real X display for the windows.
  clang-format shellcheck
  clazy clang-14 libclang-rt-14-dev libbenchmark-dev
  cups cups-client cups-filters ghostscript poppler-utils
  # Access lists on files, for the test that a save keeps them.
  acl
  xvfb xauth openbox xdotool imagemagick x11-utils
  # A private accessibility bus for the screen-reader tests, and the walk's AT-SPI client.
  at-spi2-core libglib2.0-bin dbus python3-pyatspi
  # A Wayland compositor for the smoke test there.
  weston qt6-wayland
  # qt6ct's colour schemes, a dark desktop's palette the windows are read on.
  qt6ct
  # Packaging: the .deb's dependency list, the checks of the desktop entry, its metadata and the
  # spread files' type (with the caches an install of one's own brings up to date, and what
  # xdg-mime asks outside GNOME and KDE), fontconfig's look-up of the fonts the package depends
  # on, Debian's own check of a package and mandoc's of the manual page; Qt's SVG renderer, which
  # draws the scalable icon that every size of the icon is checked against; GTK's launcher, which
  # finds a menu entry by its id, and ACLs, which let another user into the build folder, for the
  # install and uninstall test.
  dpkg-dev desktop-file-utils appstream shared-mime-info gtk-update-icon-cache xdg-utils
  libfile-mimeinfo-perl fontconfig lintian mandoc qt6-svg-dev libgtk-3-bin acl
)

# How long to wait for another package manager, in seconds.
lock_timeout=1200

# The process that holds a lock on file $1, as "PID (name)", or nothing: from /proc/locks, which
# anyone may read, where a lock names its file by device and inode.
lock_holder() {
  local device inode id pid
  read -r device inode < <(stat -c '%d %i' "$1" 2>/dev/null) || return 0
  # The device as the kernel writes it there: major and minor, in hexadecimal.
  id=$(printf '%02x:%02x:%s' $(((device >> 8) & 0xfff)) $(((device & 0xff) | ((device >> 12) & 0xfff00))) "$inode")
  pid=$(awk -v id="$id" '{ for (i = 2; i <= NF; i++) if ($i == id) { print $(i - 1); exit } }' /proc/locks)
  [[ -n $pid ]] || return 0
  echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo gone))"
}

# The locks that apt and dpkg take, where this system's apt keeps them.
package_locks() {
  local lists archives status
  eval "$(apt-config shell lists Dir::State::lists/d archives Dir::Cache::archives/d \
    status Dir::State::status/f)"
  echo "${status%/*}/lock-frontend" "${status%/*}/lock" "${lists}lock" "${archives}lock"
}

# Waits while another package manager holds one of the locks, saying so once, for as long as
# apt-get itself would wait; apt-get then says what still holds it.
wait_for_package_manager() {
  local lock holder waited=0 said=""
  while ((waited < lock_timeout)); do
    holder=""
    for lock in $(package_locks); do
      holder=$(lock_holder "$lock")
      [[ -z $holder ]] || break
    done
    [[ -n $holder ]] || return 0
    if [[ -z $said ]]; then
      echo "setup: another package manager is at work (process $holder holds $lock);" \
        "waiting for it, up to $((lock_timeout / 60)) minutes"
      said=1
    fi
    sleep 1
    waited=$((waited + 1))
  done
}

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
  wait_for_package_manager
  # Should another one start in between, apt-get waits for it too.
  apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive
    apt-get -o "DPkg::Lock::Timeout=$lock_timeout")
  if ! "${apt[@]}" update -qq; then
    echo "setup: apt-get update failed (see above), so nothing was installed: the package lists" \
      "could not be brought up to date. Check the network and the sources in" \
      "/etc/apt/sources.list and /etc/apt/sources.list.d/, then run $0 again." >&2
    exit 1
  fi
  if ! "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "setup: apt-get could not install ${missing[*]} (see above)." >&2
    exit 1
  fi
fi
