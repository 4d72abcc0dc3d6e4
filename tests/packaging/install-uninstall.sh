#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into prefixes of one's own, with cmake --install as the README has it, and
# checks that the desktop, looking there, finds the menu entry (by its id too), the icon and the
# spread files' type, and starts the program from the entry with its window's class as the entry
# says; then uninstalls with scripts/uninstall.sh and checks that each prefix is file for file as
# it was. The prefixes: one that is not there yet, one with a space and letters beyond ASCII that
# already holds another program's entry, icon and type with their caches, and one with quotes, a
# dollar, a backquote, brackets and a bar; then one installed twice, one over 4.0's and a relative
# one. Run as root, also an install by root and one by another user from the same build folder,
# in both orders.
# Usage: tests/packaging/install-uninstall.sh BUILD-DIR
set -euo pipefail
build=$(realpath "$1")
repo=$(cd "$(dirname "$0")/../.." && pwd)
app_id=$(sed -n 's/^set(SKELMORA_APP_ID \(.*\))$/\1/p' "$repo/CMakeLists.txt")
[[ -n $app_id ]] || {
  echo "install-uninstall: no SKELMORA_APP_ID in CMakeLists.txt" >&2
  exit 1
}

work=$(mktemp -d)
xvfb=""
acl_before=""
cleanup() {
  [[ -z $xvfb ]] || kill "$xvfb" 2>/dev/null || true
  [[ -z $acl_before ]] || setfacl --set-file=<(echo "$acl_before") "$build" || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "install-uninstall: $*" >&2
  exit 1
}

# A display of its own for the program the menu entry starts.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 10 -u "$display_fd" number || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$number
# The desktop the checks ask: the prefix's share and the system's, no one's own folder, and a
# session of no kind, as in check-package.sh.
export XDG_DATA_HOME=$work/home/share
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
export QT_QPA_PLATFORM=xcb
mkdir -p "$work/home/share" "$work/samples"
printf 'x' >"$work/samples/u.spd"
printf '"Runic Cross"\r\n12\r\n3\r\n38\r\n20\r\n9\r\n27\r\n' >"$work/samples/cast.spd"

# Every entry under folder $1: its type, permissions and path, and a file's checksum.
snapshot() {
  [[ -e $1 ]] || {
    echo "(not there)"
    return
  }
  (
    cd "$1"
    find . -printf '%y %m %p\n' | LC_ALL=C sort
    find . -type f -exec sha256sum {} + | LC_ALL=C sort -k2
  )
}

content_type() {
  XDG_DATA_DIRS=$1/share:/usr/share gio info -a standard::content-type "$2" |
    sed -n 's/^ *standard::content-type: //p'
}

# Waits up to 20 s for the program installed at $1 to run and show a window; prints its WM_CLASS
# and ends it.
started_class() {
  local program=$1 pid="" window="" tries exe
  for ((tries = 0; tries < 200; tries++)); do
    for exe in /proc/[0-9]*/exe; do
      if [[ $(readlink "$exe" 2>/dev/null) == "$program" ]]; then
        pid=${exe#/proc/}
        pid=${pid%/exe}
        window=$(xdotool search --pid "$pid" 2>/dev/null | head -n1) || true
        [[ -z $window ]] || break 2
      fi
    done
    sleep 0.1
  done
  [[ -n $pid ]] || return 1
  [[ -z $window ]] || xprop -id "$window" WM_CLASS | sed 's/^WM_CLASS(STRING) = //'
  # Only its start is looked at; it is gone once it is a zombie for whoever reaps it.
  kill -KILL "$pid"
  for ((tries = 0; tries < 100; tries++)); do
    [[ -e /proc/$pid && $(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null) != Z ]] || return 0
    sleep 0.05
  done
}

# Installs into $1, checks what the desktop makes of it, uninstalls and compares.
check_prefix() {
  local prefix=$1 before after share=$1/share desktop class wanted
  before=$(snapshot "$prefix")
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
    fail "the install into $prefix failed: $(cat "$work/install.log")"
  desktop=$share/applications/$app_id.desktop
  desktop-file-validate "$desktop" || fail "$desktop does not validate"
  # The file type, by name alone and by what Save writes.
  [[ $(content_type "$prefix" "$work/samples/u.spd") == application/x-rune-spread ]] ||
    fail "installed into $prefix, u.spd is $(content_type "$prefix" "$work/samples/u.spd")"
  [[ $(cd "$work/samples" && XDG_DATA_DIRS=$share:/usr/share xdg-mime query filetype cast.spd) == \
    application/x-rune-spread ]] || fail "installed into $prefix, xdg-mime does not know cast.spd"
  # The icon: every size and the scalable one in the theme's cache, which must be sound.
  gtk-update-icon-cache --validate "$share/icons/hicolor" ||
    fail "the icon cache of $prefix is not sound"
  grep -qaF "$app_id" "$share/icons/hicolor/icon-theme.cache" ||
    fail "the icon cache of $prefix does not hold $app_id"
  for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 scalable; do
    grep -qaF "$size/apps" "$share/icons/hicolor/icon-theme.cache" ||
      fail "the icon cache of $prefix has no $size icon"
  done
  # The entry, launched by its path and found by its id, starts the installed program, whose
  # window's class is the one the entry names.
  wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  XDG_DATA_DIRS=$share:/usr/share gio launch "$desktop" ||
    fail "gio launch $desktop failed: $(grep -E '^(Try)?Exec=' "$desktop")"
  class=$(started_class "$prefix/games/skelmora") ||
    fail "gio launch $desktop did not start $prefix/games/skelmora"
  [[ $class == *", \"$wanted\"" ]] || fail "the program's window has the class $class, not $wanted"
  XDG_DATA_DIRS=$share:/usr/share gtk-launch "$app_id" >/dev/null 2>&1 ||
    fail "the desktop finds no $app_id in $prefix"
  started_class "$prefix/games/skelmora" >/dev/null ||
    fail "gtk-launch $app_id did not start $prefix/games/skelmora"

  "$repo/scripts/uninstall.sh" "$prefix" >"$work/uninstall.log" ||
    fail "the uninstall from $prefix failed: $(cat "$work/uninstall.log")"
  after=$(snapshot "$prefix")
  diff -u --label "before the install" --label "after the uninstall" <(echo "$before") \
    <(echo "$after") || fail "the uninstall does not leave $prefix as it was"
  [[ $(content_type "$prefix" "$work/samples/u.spd") != application/x-rune-spread ]] ||
    fail "uninstalled from $prefix, u.spd is still a Rune spread"
  ! XDG_DATA_DIRS=$share:/usr/share gtk-launch "$app_id" >/dev/null 2>&1 ||
    fail "uninstalled from $prefix, the desktop still finds $app_id"
}

# A prefix in use: another program's menu entry, icon and file type, with the caches over them.
lived_in="$work/My Äpps"
mkdir -p "$lived_in/share/applications" "$lived_in/share/mime/packages" \
  "$lived_in/share/icons/hicolor/48x48/apps" "$lived_in/games"
cat >"$lived_in/share/applications/other.desktop" <<'EOF'
[Desktop Entry]
Type=Application
Name=Other
Exec=true
MimeType=text/x-other;
EOF
cat >"$lived_in/share/mime/packages/other.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-other">
    <comment>Other text</comment>
    <glob pattern="*.other"/>
  </mime-type>
</mime-info>
EOF
cp "$repo/assets/icon/skelmora-48.png" "$lived_in/share/icons/hicolor/48x48/apps/other.png"
update-mime-database "$lived_in/share/mime" >/dev/null 2>&1
update-desktop-database -q "$lived_in/share/applications"
gtk-update-icon-cache --force --quiet --ignore-theme-index "$lived_in/share/icons/hicolor"

# No % sign: GLib looks for the program in Exec before it reads "%%" as the % it stands for. No
# semicolon: CMake splits its lists of paths, the install manifest among them, there.
odd="$work/it's \"odd\" \$HOME \`pwd\` (a&b|c)"
mkdir -p "$odd"
check_prefix "$work/plain/not there yet"
[[ ! -e $work/plain ]] || fail "the uninstall leaves the folders the install made above the prefix"
check_prefix "$lived_in"
check_prefix "$odd"

# Installing twice and uninstalling once leaves nothing either.
before=$(snapshot "$work/twice")
cmake --install "$build" --prefix "$work/twice" >/dev/null
cmake --install "$build" --prefix "$work/twice" >/dev/null
"$repo/scripts/uninstall.sh" "$work/twice" >/dev/null
[[ $(snapshot "$work/twice") == "$before" ]] || fail "two installs and an uninstall leave files"
# A prefix given relative to where each is run, as `--prefix ../mine` would be.
mkdir -p "$work/here/there"
(cd "$work/here" && cmake --install "$build" --prefix ./mine/ >/dev/null)
(cd "$work/here/there" && "$repo/scripts/uninstall.sh" ../mine >/dev/null)
[[ ! -e $work/here/mine ]] ||
  fail "the uninstall from a relative prefix leaves $(find "$work/here/mine")"

# Over 4.0's install, under its old id: its menu entry, metadata, type and icons give way to the
# new ones, so that the menu has the program once.
upgrade=$work/upgrade/share
old_id=io.github.skelmora.Skelmora
mkdir -p "$upgrade/applications" "$upgrade/metainfo" "$upgrade/mime/packages" \
  "$upgrade/icons/hicolor/48x48/apps" "$upgrade/icons/hicolor/scalable/apps"
touch "$upgrade/applications/$old_id.desktop" "$upgrade/metainfo/$old_id.metainfo.xml" \
  "$upgrade/mime/packages/$old_id.xml" "$upgrade/icons/hicolor/48x48/apps/$old_id.png" \
  "$upgrade/icons/hicolor/scalable/apps/$old_id.svg" "$upgrade/applications/other.desktop"
cmake --install "$build" --prefix "$work/upgrade" >/dev/null
left=$(find "$work/upgrade" -name "$old_id.*")
[[ -z $left ]] || fail "an install over 4.0's leaves $left"
[[ -f $upgrade/applications/other.desktop ]] || fail "an install over 4.0's removes another's entry"

# Root and a user from one build folder, which is the user's: here root's, with the user let in
# as the build folder's owner would be.
personal=$work/nobody
as_user() { runuser -u nobody -- env HOME="$personal" TMPDIR="$personal/tmp" "$@"; }
# The user must be able to read the build and the tree, as anyone can under the usual umask.
readable() {
  as_user test -r "$build/cmake_install.cmake" -a -r "$build/skelmora" \
    -a -r "$repo/packaging/install-record.cmake" -a -r "$repo/assets/icon/skelmora.svg" \
    -a -x "$repo/scripts/uninstall.sh"
}
if ((EUID != 0)) || ! id nobody >/dev/null 2>&1 || ! command -v runuser >/dev/null; then
  echo "install-uninstall: not root: no installs by root and by another user"
elif ! readable; then
  echo "install-uninstall: nobody cannot read the build or the tree: no installs by root and" \
    "by another user"
else
  acl_before=$(getfacl -c -p "$build")
  setfacl -m u:nobody:rwx "$build"
  mkdir -p "$personal/tmp"
  chown -R nobody "$personal"
  chmod 755 "$work"
  system=$work/system
  # As after `sudo cmake --install` in a fresh build folder: root's own manifest there.
  rm -f "$build/install_manifest.txt"
  personal_before=$(snapshot "$personal/local")
  system_before=$(snapshot "$system")
  for order in "root user" "user root"; do
    for who in $order; do
      if [[ $who == root ]]; then
        cmake --install "$build" --prefix "$system" >"$work/install.log" ||
          fail "($order) root's install failed: $(cat "$work/install.log")"
      else
        as_user cmake --install "$build" --prefix "$personal/local" >"$work/install.log" 2>&1 ||
          fail "($order) the user's install failed: $(cat "$work/install.log")"
      fi
    done
    [[ -x $system/games/skelmora && -x $personal/local/games/skelmora ]] ||
      fail "($order) the program is not installed for both"
    as_user "$repo/scripts/uninstall.sh" "$personal/local" >/dev/null ||
      fail "($order) the user's uninstall failed"
    "$repo/scripts/uninstall.sh" "$system" >/dev/null || fail "($order) root's uninstall failed"
    [[ $(snapshot "$personal/local") == "$personal_before" &&
      $(snapshot "$system") == "$system_before" ]] ||
      fail "($order) the uninstalls leave files"
  done
  echo "install-uninstall: root and user installs follow each other in either order"
fi
echo "install-uninstall: installed, found, started and uninstalled without a trace in" \
  "every prefix"
