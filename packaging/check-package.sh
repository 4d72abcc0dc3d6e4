#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release program and stages its install; validates each installed file that a desktop
# reads and what ties them together; then builds the .deb and checks that it holds exactly the
# staged files, depends on the Qt 6 libraries the program links and on the fonts its layout is
# measured in, passes lintian with no error and no warning, and comes out byte for byte the same
# from a second build, from scratch, of a copy of the tree at another path.
# Usage: packaging/check-package.sh [build-dir]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
# A build dir given on the command line is taken from where the script was started.
build=$(realpath -m "${1:-$repo/build/package}")
cd "$repo"
app_id=io.github.skelmora.Skelmora

fail() {
  echo "check-package: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Builds the release program from the tree in the current folder into the build dir $1 and
# makes its .deb in $2. CPack gives the .deb's own members the umask's permissions: it runs
# under Debian's umask, which dpkg-buildpackage sets too.
build_package() {
  cmake --preset release -B "$1" >/dev/null
  cmake --build "$1"
  (
    umask 0022
    cpack --config "$1/CPackConfig.cmake" -G DEB -B "$2" >/dev/null
  )
}

build_package "$build" "$work/deb"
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
  local hicolor=$stage/usr/share/icons/hicolor
  for size in 32 64 128 256; do
    png=$hicolor/${size}x${size}/apps/$icon.png
    [[ -f $png ]] || fail "no ${size}x$size icon named $icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [[ $width == "$size" && $height == "$size" ]] || fail "$png is $width x $height"
  done
  [[ -f $hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon named $icon"
}

# Infos fail here too, as appstreamcli's --strict makes them.
check_metainfo() {
  appstreamcli validate --no-net --strict "$metainfo"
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

# One check for each kind of file installed for a desktop or a distribution to read.
check_desktop_entry
check_metainfo
check_documents
check_file_type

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
[[ $(field Version) == "$version" ]] || fail "package version $(field Version), project $version"
[[ $(field Section) == games ]] || fail "section $(field Section)"
[[ $(field Maintainer) == *\<*@*\> ]] || fail "maintainer '$(field Maintainer)' has no address"
depends=$(field Depends)
depends_on() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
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
families=$(grep -o '"Liberation [^"]*"' ui/toolkit/fonts.cpp | tr -d '"' | sort -u)
[[ -n $families ]] || fail "ui/toolkit/fonts.cpp names no Liberation font"
while IFS= read -r family; do
  { IFS= read -r matched && IFS= read -r file; } < <(fc-match -f '%{family[0]}\n%{file}\n' "$family")
  [[ $matched == "$family" ]] || fail "$family is not installed here: fontconfig gives $matched"
  owner=$(dpkg-query -S "$file" | sed -n '1s/:.*//p')
  depends_on "$owner" || fail "Depends lacks $owner, which ships $family: $depends"
done <<<"$families"

# Errors and warnings fail; infos are shown.
lintian --display-info --fail-on error,warning "$deb" || fail "lintian finds fault with the package"

# The second build differs from the first in everything that must not matter: the tree's path
# and its files' times (a copy made now), the build dir, the build's umask, and no git history,
# so the time of the last commit comes from the environment as a distribution's build gives it.
copy=$work/second/tree-at-another-path
mkdir -p "$copy"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' path; do
    [[ -e $path ]] && printf '%s\0' "$path"
  done |
  tar --null --files-from=- --create --file=- |
  tar --extract --touch --no-same-permissions --file=- --directory="$copy"
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
(
  cd "$copy"
  umask 0002
  export SOURCE_DATE_EPOCH=$epoch
  build_package "$copy/build/release" "$work/second/deb"
)
second=$work/second/deb/$(basename "$deb")
if ! cmp "$deb" "$second"; then
  mkdir -p "$work/first-files" "$work/second-files"
  dpkg-deb --raw-extract "$deb" "$work/first-files"
  dpkg-deb --raw-extract "$second" "$work/second-files"
  diff --recursive --brief "$work/first-files" "$work/second-files" >&2 || true
  diff -u <(ar tv "$deb"; dpkg-deb --contents "$deb") \
    <(ar tv "$second"; dpkg-deb --contents "$second") >&2 || true
  fail "a second build of the same tree at another path gives another package"
fi

echo "check-package: $(basename "$deb") holds the staged install, passes lintian and builds" \
  "the same twice; Depends: $depends"
