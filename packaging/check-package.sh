#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release program, stages its install, validates the desktop entry and the AppStream
# metadata, then builds the .deb and checks that it holds exactly the staged files and depends on
# the Qt 6 libraries the program links. Usage: packaging/check-package.sh [build-dir]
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

cmake --preset release -B "$build" >/dev/null
cmake --build "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
# The same prefix and stripping as CPack's own install, so the two can be compared file for file.
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null

desktop=$stage/usr/share/applications/$app_id.desktop
metainfo=$stage/usr/share/metainfo/$app_id.metainfo.xml
# Hints and warnings leave desktop-file-validate's status at 0, and infos appstreamcli's: any of
# them fails here too.
if ! report=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $report ]]; then
  fail "the desktop entry does not validate cleanly: $report"
fi
appstreamcli validate --no-net --strict "$metainfo"

# The validators read each file alone; what ties the files together is checked here.
desktop_key() { sed -n "s/^$1=//p" "$desktop"; }
exec_name=$(desktop_key Exec)
[[ -x $stage/usr/bin/$exec_name ]] || fail "Exec=$exec_name is not an installed program"
icon=$(desktop_key Icon)
hicolor=$stage/usr/share/icons/hicolor
for size in 32 64 128 256; do
  png=$hicolor/${size}x${size}/apps/$icon.png
  [[ -f $png ]] || fail "no ${size}x$size icon named $icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [[ $width == "$size" && $height == "$size" ]] || fail "$png is $width x $height"
done
[[ -f $hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon named $icon"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $app_id.desktop"
grep -q "<binary>$exec_name</binary>" "$metainfo" || fail "the metadata does not provide $exec_name"
version=$(sed -n 's/^project(Skelmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
latest_release=$(grep -m1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[[ $latest_release == "$version" ]] ||
  fail "the metadata's latest release is $latest_release, the project is $version"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >/dev/null
debs=("$work"/deb/*.deb)
((${#debs[@]} == 1)) || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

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
dynamic=$(readelf -d "$stage/usr/bin/$exec_name")
! grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" ||
  fail "the installed program has a library search path"
qt_libraries=$(sed -n 's/.*Shared library: \[\(libQt6[^]]*\)\]/\1/p' <<<"$dynamic")
grep -qx 'libQt6Widgets\.so\.6' <<<"$qt_libraries" || fail "the program does not link Qt 6 Widgets"
for library in $qt_libraries; do
  owner=$(dpkg-query -S "/usr/lib/*/$library" | sed -n '1s/:.*//p') ||
    fail "no installed package ships $library"
  [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
    fail "Depends lacks $owner, which ships $library: $depends"
done

echo "check-package: $(basename "$deb") holds the staged install; Depends: $depends"
