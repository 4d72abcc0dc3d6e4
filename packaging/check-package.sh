#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release program and stages its install; validates each installed file that a desktop
# reads and what ties them together; checks that an install of one's own, without DESTDIR, makes
# the file type known there; then builds the .deb and checks that it holds exactly the staged
# files, depends on the Qt 6 libraries the program links and on the fonts its layout is measured
# in, recommends and suggests what the desktops need, passes lintian with no error and no
# warning, keeps no path of the build machine, and comes out byte for byte the same when its
# resources are built again from files of other times and it is packed under another umask.
# Usage: packaging/check-package.sh [build-dir]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
# A build dir given on the command line is taken from where the script was started.
build=$(realpath -m "${1:-$repo/build/package}")
cd "$repo"
# The id the desktop entry, the metadata, the icon and the program's desktop file name go by.
app_id=$(sed -n 's/^set(SKELMORA_APP_ID \(.*\))$/\1/p' CMakeLists.txt)
[[ -n $app_id ]] || {
  echo "check-package: no SKELMORA_APP_ID in CMakeLists.txt" >&2
  exit 1
}

fail() {
  echo "check-package: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Builds the release program from the tree in the current folder into the build dir $1 and
# makes its .deb in $2, under the umask it is given.
build_package() {
  cmake --preset release -B "$1" >/dev/null
  cmake --build "$1"
  cpack --config "$1/CPackConfig.cmake" -G DEB -B "$2" >/dev/null
}

# Under a umask that lets the group write; packed again below under one that keeps everything from
# everyone else.
(
  umask 0002
  build_package "$build" "$work/deb"
)
# Optimized as Debian builds its packages: CMake writes each compile command on a line of its own.
if grep '"command":' "$build/compile_commands.json" | grep -v -- ' -O2 ' | grep -q .; then
  fail "the release build compiles something without -O2"
fi
! grep -q -- ' -O3 ' "$build/compile_commands.json" || fail "the release build compiles with -O3"
debs=("$work"/deb/*.deb)
((${#debs[@]} == 1)) || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

stage=$work/stage
# The same prefix and stripping as CPack's own install, so the two can be compared file for file.
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null
version=$(sed -n 's/^project(Skelmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
desktop=$stage/usr/share/applications/$app_id.desktop
metainfo=$stage/usr/share/metainfo/$app_id.metainfo.xml
desktop_key() { sed -n "s/^$1=//p" "$desktop"; }

# Hints and warnings leave desktop-file-validate's status at 0: any of them fails here too.
check_desktop_entry() {
  local report program
  if ! report=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $report ]]; then
    fail "the desktop entry does not validate cleanly: $report"
  fi
  # The menu entry starts the program by its full path, in /usr/games as Debian keeps games.
  program=$(desktop_key Exec)
  program=${program%% *}
  [[ $program == /usr/games/skelmora && -x $stage$program ]] ||
    fail "Exec=$program is not the installed program"
  local icon size png width height
  icon=$(desktop_key Icon)
  [[ $icon == "$app_id" ]] || fail "the desktop entry's icon is $icon, not $app_id"
  local hicolor=$stage/usr/share/icons/hicolor
  # The hicolor theme's 48 and what menus and panels ask for.
  for size in 16 22 24 32 48 64 128 256; do
    png=$hicolor/${size}x${size}/apps/$icon.png
    [[ -f $png ]] || fail "no ${size}x$size icon named $icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [[ $width == "$size" && $height == "$size" ]] || fail "$png is $width x $height"
  done
  [[ -f $hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon named $icon"
}

# Infos fail here too, as appstreamcli's --strict makes them, and so do its pedantic notes.
check_metainfo() {
  local report
  report=$(appstreamcli validate --no-net --strict --pedantic "$metainfo") ||
    fail "the metadata does not validate: $report"
  [[ $report == *"Validation was successful." ]] || fail "the metadata has notes: $report"
  grep -q "^  <id>$app_id</id>" "$metainfo" || fail "the metadata's id is not $app_id"
  # What the program needs of a device: a screen that holds its main window, and a mouse or a
  # keyboard, either of which does it all.
  local relations
  relations=$(tr -d ' \n' <"$metainfo")
  [[ $relations == *'<requires><display_lengthcompare="ge">'[0-9]*'</display_length></requires>'* ]] ||
    fail "the metadata requires no display length"
  [[ $relations == *'<recommends><display_lengthcompare="ge">'[0-9]*'</display_length><control>pointing</control><control>keyboard</control></recommends>'* ]] ||
    fail "the metadata does not recommend a display length, a pointing device and a keyboard"
  local program latest_release
  program=$(desktop_key Exec)
  program=${program%% *}
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $app_id.desktop"
  grep -q "<binary>${program##*/}</binary>" "$metainfo" ||
    fail "the metadata does not provide ${program##*/}"
  latest_release=$(grep -m1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
  [[ $latest_release == "$version" ]] ||
    fail "the metadata's latest release is $latest_release, the project is $version"
}

# lintian reads the manual page through man and the changelog and copyright file as Debian's;
# what ties them to the project is checked here.
check_documents() {
  local page=$stage/usr/share/man/man6/skelmora.6.gz
  [[ -f $page ]] || fail "no manual page in section 6"
  zcat "$page" | grep -q "^\.TH SKELMORA 6 [^ ]* \"Skelmora $version\"" ||
    fail "the manual page is not the one of Skelmora $version"
  # mandoc's every style note too: lines of at most 80 columns among them.
  local lint
  lint=$(zcat "$page" | mandoc -T lint -W all 2>&1) || [[ -n $lint ]] ||
    fail "mandoc cannot read the manual page"
  [[ -z $lint ]] || fail "the manual page is not lint-clean: $lint"
  zcat "$page" | grep -q '^\.SH SEE ALSO$' || fail "the manual page has no SEE ALSO"
  local logged
  logged=$(dpkg-parsechangelog -l packaging/changelog -S Version)
  [[ $logged == "$version" ]] ||
    fail "the changelog's latest version is $logged, the project is $version"
  [[ -f $stage/usr/share/doc/skelmora/copyright ]] || fail "no copyright file"
}

# The file type, in a database of its own beside the system's types: Save's files are Rune
# spreads by their name, above the Speedo font that shared-mime-info gives *.spd, and by their
# content without it, while a Speedo font stays one.
check_file_type() {
  local mime=$work/share/mime report
  mkdir -p "$mime/packages"
  cp /usr/share/mime/packages/freedesktop.org.xml "$stage/usr/share/mime/packages/$app_id.xml" \
    "$mime/packages/"
  # Told where the database is looked for, it has nothing to say about a good one.
  if ! report=$(XDG_DATA_DIRS=$work/share update-mime-database "$mime" 2>&1) ||
    [[ -n $report ]]; then
    fail "the file type does not build cleanly: $report"
  fi
  grep -q '<comment>Rune spread</comment>' "$mime/application/x-rune-spread.xml" ||
    fail "the file type is not called Rune spread"
  local samples=$work/samples sample attribute name expected type
  mkdir -p "$samples"
  printf '"Runic Cross"\r\n12\r\n3\r\n38\r\n20\r\n9\r\n27\r\n' >"$samples/cast.spd"
  cp "$samples/cast.spd" "$samples/cast"
  printf 'D1.0\r\n' >"$samples/font.spd"
  # content-type looks into the file where names disagree; fast-content-type goes by the name
  # alone, as file managers do for a long listing.
  for sample in content-type:cast.spd:application/x-rune-spread \
    fast-content-type:cast.spd:application/x-rune-spread \
    content-type:cast:application/x-rune-spread \
    content-type:font.spd:application/x-font-speedo; do
    IFS=: read -r attribute name expected <<<"$sample"
    type=$(XDG_DATA_DIRS=$work/share XDG_DATA_HOME=$work/none \
      gio info -a "standard::$attribute" "$samples/$name" |
      sed -n "s/^ *standard::$attribute: //p")
    [[ $type == "$expected" ]] || fail "the $attribute of $name is $type, not $expected"
  done
}

# The project has no web site yet: what is installed names none, only the places of the licences
# and of the formats it follows.
check_addresses() {
  local addresses
  addresses=$(
    find "$stage" -type f ! -name skelmora ! -name '*.png' -print0 |
      while IFS= read -r -d '' file; do
        if [[ $file == *.gz ]]; then zcat "$file"; else cat "$file"; fi
      done |
      grep -aoE 'https?://[^ <>")]+' |
      grep -vE '^https?://(www\.gnu\.org/licenses/|creativecommons\.org/licenses/|creativecommons\.org/publicdomain/|www\.debian\.org/doc/packaging-manuals/|www\.freedesktop\.org/standards/|www\.w3\.org/2000/svg$)' |
      sort -u || true
  )
  [[ -z $addresses ]] || fail "the install names a web address: $addresses"
}

# An install of one's own: without DESTDIR, into a prefix, the install itself brings that
# prefix's file types, menu entries and icons up to date, so that the desktop, looking there and
# at the system's own types, knows a spread file by its name and by what Save writes, while a
# Speedo font stays one, also to xdg-mime outside GNOME and KDE (which asks mimetype, from
# libfile-mimeinfo-perl). A staged install leaves all of that to the system's triggers.
check_personal_install() {
  local personal=$work/personal system=$work/system/share cache
  env -u DESTDIR cmake --install "$build" --prefix "$personal" >/dev/null
  for cache in mime/mime.cache mime/application/x-rune-spread.xml applications/mimeinfo.cache \
    icons/hicolor/icon-theme.cache; do
    [[ -f $personal/share/$cache ]] || fail "an install into $personal makes no share/$cache"
    [[ ! -e $stage/usr/share/$cache ]] || fail "the staged install has share/$cache"
  done
  # What the uninstall reads is written for a prefix of one's own only: dpkg keeps the package's.
  [[ -f $personal/share/skelmora/install-record ]] ||
    fail "an install into $personal writes no record for the uninstall"
  [[ ! -e $stage/usr/share/skelmora ]] || fail "the staged install has share/skelmora"
  # The system's types as shared-mime-info has them, without this one; the samples are
  # check_file_type's.
  mkdir -p "$system/mime/packages"
  cp /usr/share/mime/packages/freedesktop.org.xml "$system/mime/packages/"
  XDG_DATA_DIRS=$system update-mime-database "$system/mime" >/dev/null
  local samples=$work/samples sample tool name expected type
  for sample in gio-content:cast.spd:application/x-rune-spread \
    gio-name:cast.spd:application/x-rune-spread \
    gio-content:font.spd:application/x-font-speedo \
    xdg-mime:cast.spd:application/x-rune-spread \
    xdg-mime:cast:application/x-rune-spread \
    xdg-mime:font.spd:application/x-font-speedo; do
    IFS=: read -r tool name expected <<<"$sample"
    # A desktop of no kind xdg-mime knows: no session variables and no display.
    type=$(
      cd "$samples"
      export -n DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION \
        GNOME_DESKTOP_SESSION_ID DBUS_SESSION_BUS_ADDRESS
      export XDG_DATA_HOME=$personal/share XDG_DATA_DIRS=$system
      case $tool in
      gio-content) gio info -a standard::content-type "$name" | sed -n 's/^ *standard::content-type: //p' ;;
      gio-name) gio info -a standard::fast-content-type "$name" | sed -n 's/^ *standard::fast-content-type: //p' ;;
      xdg-mime) xdg-mime query filetype "$name" ;;
      esac
    )
    [[ $type == "$expected" ]] ||
      fail "installed into $personal, $name is $type to $tool, not $expected"
  done
}

# One check for each kind of file installed for a desktop or a distribution to read.
check_desktop_entry
check_metainfo
check_documents
check_file_type
check_addresses
check_personal_install

# Under another prefix the menu entry names the program there, though that folder is on no PATH.
elsewhere=/home/someone/.local
DESTDIR=$work/elsewhere cmake --install "$build" --prefix "$elsewhere" >/dev/null
program=$(sed -n 's/^Exec=//p' "$work/elsewhere$elsewhere/share/applications/$app_id.desktop")
program=${program%% *}
[[ $program == "$elsewhere/games/skelmora" && -x $work/elsewhere$program ]] ||
  fail "installed under $elsewhere, the menu entry starts $program"

# Type and permissions, size and path of everything but directories.
diff -u --label staged --label "$(basename "$deb")" \
  <(cd "$stage" && find . ! -type d -printf '%M %s %p\n' | sort -k3) \
  <(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $1, $3, $6 }' | sort -k3) ||
  fail "the package does not hold the staged install"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == skelmora ]] || fail "package name $(field Package)"
[[ -z $(field Homepage) ]] || fail "the package names a homepage: $(field Homepage)"
# Qt's Wayland plugin, and the platform themes that give the desktop's own file dialogs.
[[ $(field Recommends) == qt6-wayland ]] || fail "Recommends: $(field Recommends)"
[[ $(field Suggests) == "qt6-gtk-platformtheme, qt6-xdgdesktopportal-platformtheme" ]] ||
  fail "Suggests: $(field Suggests)"
[[ $(field Version) == "$version" ]] || fail "package version $(field Version), project $version"
[[ $(field Section) == games ]] || fail "section $(field Section)"
[[ $(field Maintainer) == *\<*@*\> ]] || fail "maintainer '$(field Maintainer)' has no address"
depends=$(field Depends)
depends_on() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
# Stripped as dh_strip strips: lintian's binary-has-unneeded-section is an info.
! readelf -S "$stage/usr/games/skelmora" | grep -q '\.comment' ||
  fail "the installed program keeps a .comment section"
dynamic=$(readelf -d "$stage/usr/games/skelmora")
! grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" ||
  fail "the installed program has a library search path"
qt_libraries=$(sed -n 's/.*Shared library: \[\(libQt6[^]]*\)\]/\1/p' <<<"$dynamic")
grep -qx 'libQt6Widgets\.so\.6' <<<"$qt_libraries" || fail "the program does not link Qt 6 Widgets"
for library in $qt_libraries; do
  owner=$(dpkg-query -S "/usr/lib/*/$library" | sed -n '1s/:.*//p') ||
    fail "no installed package ships $library"
  depends_on "$owner" || fail "Depends lacks $owner, which ships $library: $depends"
done
# Each Liberation family the program asks for comes from the package that fontconfig takes it
# from here, where the layout was measured.
families=$(grep -o '"Liberation [^"]*"' ui/toolkit/controls/fonts.cpp | tr -d '"' | sort -u)
[[ -n $families ]] || fail "ui/toolkit/controls/fonts.cpp names no Liberation font"
while IFS= read -r family; do
  { IFS= read -r matched && IFS= read -r file; } < <(fc-match -f '%{family[0]}\n%{file}\n' "$family")
  [[ $matched == "$family" ]] || fail "$family is not installed here: fontconfig gives $matched"
  owner=$(dpkg-query -S "$file" | sed -n '1s/:.*//p')
  depends_on "$owner" || fail "Depends lacks $owner, which ships $family: $depends"
done <<<"$families"

# Errors and warnings fail; infos and pedantic notes are shown, and any but those the package's
# overrides explain fail too.
lintian_report=$(lintian --display-info --pedantic --fail-on error,warning "$deb") ||
  fail "lintian finds fault with the package: $lintian_report"
[[ -z $lintian_report ]] || fail "lintian has notes on the package: $lintian_report"

# The same bytes however the tree was got and the build made. No path of the tree or of the
# build is kept in any file of the package. The resources are built again from files whose times
# are now, with SOURCE_DATE_EPOCH from the environment as a distribution's build gives it, and
# packed under a umask that keeps everything from everyone else: what a build of the tree at
# another path, checked out at another time, would change is what must not reach the package.
mkdir -p "$work/files"
dpkg-deb --extract "$deb" "$work/files"
for path in "$repo" "$build" "$(realpath "$repo")" "$(realpath "$build")"; do
  if kept=$(grep -rlaF -- "$path" "$work/files"); then
    fail "the package keeps the build's path $path in: $kept"
  fi
done
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# The resources' times are put back after, so that no other build of the tree makes them again.
find assets -type f -printf '%T@ %p\n' >"$work/asset-times"
put_asset_times_back() {
  local stamp path
  while read -r stamp path; do
    touch -d "@$stamp" "$path"
  done <"$work/asset-times"
}
(
  trap put_asset_times_back EXIT
  find assets -type f -exec touch {} +
  umask 0077
  export SOURCE_DATE_EPOCH=$epoch
  build_package "$build" "$work/second/deb"
)
second=$work/second/deb/$(basename "$deb")
if ! cmp "$deb" "$second"; then
  mkdir -p "$work/first-files" "$work/second-files"
  dpkg-deb --raw-extract "$deb" "$work/first-files"
  dpkg-deb --raw-extract "$second" "$work/second-files"
  diff --recursive --brief "$work/first-files" "$work/second-files" >&2 || true
  diff -u <(ar tv "$deb"; dpkg-deb --contents "$deb") \
    <(ar tv "$second"; dpkg-deb --contents "$second") >&2 || true
  fail "the package changes with its resources' file times or the umask"
fi

echo "check-package: $(basename "$deb") holds the staged install, passes lintian and comes" \
  "out the same from other file times and another umask; Depends: $depends"
