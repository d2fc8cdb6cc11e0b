#!/usr/bin/env bash
# Writes the contact sheet of the shipped designs' thumbnails (content/designs-contact-sheet.png),
# one row per label kind in list order, from a built program folder:
#   contact-sheet.sh PROGRAM_DIR [OUTPUT_PNG]
set -euo pipefail
out=${1:?program folder}/designs
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
png=${2:-$src/designs-contact-sheet.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows=()
for kind in DISK MINI_DISK LIGHTSCRIBE_DISK INLAY COVER INSIDE; do
  tiles=()
  while IFS= read -r name; do
    [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
    tiles+=(-label "$name" "$out/$name.jpg")
  done <"$src/designs/$kind.list"
  montage "${tiles[@]}" -tile x1 -geometry 220x220+6+6 -pointsize 13 -title "$kind" "$work/$kind.png"
  rows+=("$work/$kind.png")
done
convert "${rows[@]}" -gravity west -background white -append -depth 8 -define png:compression-level=9 "$png"
