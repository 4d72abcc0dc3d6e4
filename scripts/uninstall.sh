#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes away what `cmake --install` put into a prefix, as its share/skelmora/install-record lists
# it: the files the install put down, then the caches it brought up to date (brought up to date
# once more, or removed where the install made them and nothing else is left in them), then the
# folders it made, where they are empty. The prefix is then as it was before the install, and the
# desktop knows no Skelmora there: no menu entry, no icon, no Rune spread file type.
# Usage: scripts/uninstall.sh PREFIX        (the --prefix of the install: /usr/local, ~/.local)
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 PREFIX" >&2
  exit 2
fi
# Absolute, as the record has its paths, but with symbolic links kept as CMake keeps them.
prefix=$(realpath -m -s -- "$1")
prefix=${prefix%/}
share=$prefix/share
record=$share/skelmora/install-record
if [[ ! -f $record ]]; then
  echo "uninstall: $record is not there: nothing was installed into $prefix by cmake --install" >&2
  exit 1
fi

files=()
made=()
while IFS= read -r line; do
  case $line in
  "file "*) files+=("${line#file }") ;;
  "made "*) made+=("${line#made }") ;;
  esac
done <"$record"

# Whether the install made path $1.
made_here() {
  local path
  for path in "${made[@]}"; do
    [[ $path == "$1" ]] && return 0
  done
  return 1
}

for file in "${files[@]}"; do
  if [[ -e $file || -L $file ]]; then
    rm -f -- "$file"
    echo "Removed: $file"
  fi
done

# Each cache: the folder it is made from, the cache file that tells it is there, what is left to
# make it from, and the command that makes it, as the install ran it.
refresh() {
  local folder=$1 cache=$2 left=$3
  shift 3
  [[ -e $folder/$cache ]] || return 0
  if [[ -n $left ]] || ! made_here "$folder/$cache"; then
    if command -v "$1" >/dev/null; then
      echo "Updating: $folder ($1)"
      "$@" "$folder" || echo "uninstall: $1 $folder failed" >&2
    fi
    return 0
  fi
  # Made by the install, for nothing else: everything the tool wrote goes.
  local path
  for path in "${made[@]}"; do
    if [[ $path == "$folder/"* && -f $path ]]; then
      rm -f -- "$path"
    fi
  done
}
some() { find "$1" "${@:2}" -print -quit 2>/dev/null; }
refresh "$share/mime" mime.cache "$(some "$share/mime/packages" -name '*.xml')" \
  update-mime-database
refresh "$share/applications" mimeinfo.cache "$(some "$share/applications" -name '*.desktop')" \
  update-desktop-database -q
refresh "$share/icons/hicolor" icon-theme.cache \
  "$(some "$share/icons/hicolor" -type f ! -name icon-theme.cache ! -name index.theme)" \
  gtk-update-icon-cache --force --quiet --ignore-theme-index

# The folders the install made, the deepest first, where nothing else has come into them since.
while IFS= read -r -d '' folder; do
  if [[ -d $folder ]] && rmdir -- "$folder" 2>/dev/null; then
    echo "Removed: $folder"
  fi
done < <(printf '%s\0' "${made[@]}" | sort -rz)
