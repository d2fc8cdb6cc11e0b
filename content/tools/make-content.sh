#!/usr/bin/env bash
# Turns the plain content sources into the program folder's content, inside one Wine session:
#   make-content.sh SOURCE_DIR PROGRAM_DIR BUILD_DIR QYSCRAMBLE_EXE QYCONTENTGEN_EXE STOCK_DIR
# Makes the papers of the label stock in STOCK_DIR (into BUILD_DIR/content-made), checks the
# sources and writes the index files (host side), stores every template with the
# project's scrambler, then loads everything back through the program's readers. A broken source
# stops the build with the file and the reason.
set -euo pipefail
src=$1 out=$2 build=$3 scramble=$4 gen=$5 stock=$6
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
pairs="$build/content-scramble.txt"

"${QY_PYTHON:-python3}" "$src/tools/build_content.py" "$src" "$out" "$pairs" "$stock" "$build/content-made"

winpath() { printf 'Z:%s' "${1//\//\\}"; }
while IFS=$'\t' read -r plain stored; do
  if [ ! -f "$stored" ] || [ "$plain" -nt "$stored" ] || [ "$scramble" -nt "$stored" ]; then
    if ! bash "$root/scripts/wine-exec.sh" "$scramble" scramble "$(winpath "$plain")" "$(winpath "$stored")"; then
      echo "$plain: the scrambler could not store it as $stored" >&2
      exit 1
    fi
  fi
done <"$pairs"

bash "$root/scripts/wine-exec.sh" "$gen" thumbnails "$(winpath "$out")" "$(winpath "$src/designs/looks.tsv")"
bash "$root/scripts/wine-exec.sh" "$gen" strips "$(winpath "$out")"
bash "$root/scripts/wine-exec.sh" "$gen" check "$(winpath "$out")"
