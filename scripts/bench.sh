#!/usr/bin/env bash
# Builds the label-engine benchmark and runs it under Wine; prints its figures.
#   scripts/bench.sh [--build DIR] [--reference] [QyBench options...]
# --reference also writes bench/reference-label.png (600 x 600) from the label it measured.
# Without --png the label's PNG goes beside the program (build/Quillory/QyBench-label.png).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
reference=
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --reference) reference=1; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
# Wine maps the Unix root to drive Z:.
winpath() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }

QY_JOBS=${QY_JOBS:-4} bash "$root/scripts/build.sh" "$build" >/dev/null
cmake --build "$build" --target QyBench -j "${QY_JOBS:-4}" >/dev/null
if [ -n "$reference" ]; then
  args+=(--png "$(winpath "$root/bench/reference-label.png")" --png-size 600)
fi
echo "host: $(nproc) cores available ($(nproc --all) in all), $(uname -m)"
QY_BUILD_DIR=$build bash "$root/scripts/with-wine.sh" --build "$build" \
  bash "$root/scripts/wine-exec.sh" "$build/Quillory/QyBench.exe" "${args[@]+"${args[@]}"}"
