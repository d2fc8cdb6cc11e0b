#!/usr/bin/env bash
# Builds the label-engine benchmark and runs it under Wine; prints its figures.
#   scripts/bench.sh [--build DIR] [--reference] [--runs N] [--png FILE] [--png-size N] [--print-png FILE]
# The label's PNG goes beside the program (build/Quillory/QyBench-label.png) unless --png names
# a file; --reference writes bench/reference-label.png (600 x 600); --print-png saves the 600 dpi
# print rendering.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
args=()
# Wine maps the Unix root to drive Z:.
winpath() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --reference) args+=(--png "$(winpath "$root/bench/reference-label.png")" --png-size 600); shift ;;
    --png|--print-png) args+=("$1" "$(winpath "$2")"); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done

if [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
fi
cmake --build "$build" --target QyBench -j "${QY_JOBS:-4}" >/dev/null
echo "host: $(nproc) cores available ($(nproc --all) in all), $(uname -m)"
QY_BUILD_DIR=$build bash "$root/scripts/with-wine.sh" --build "$build" \
  bash "$root/scripts/wine-exec.sh" "$build/Quillory/QyBench.exe" "${args[@]+"${args[@]}"}"
