#!/usr/bin/env bash
# Builds the fuzz harness and runs it under Wine: mutated inputs against every parser of files
# from outside, or the ones named; prints per parser the inputs tried, crashes, hangs over 5 s
# and the peak working set. Inputs that crashed or hung are saved in the build's fuzz-findings.
#   scripts/fuzz.sh [--build DIR] [--minutes N | --seconds N] [--seed N] [--list] [--self-test] [PARSER...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
minutes=10
args=()
# Wine maps the Unix root to drive Z:.
winpath() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --seconds) args+=(--seconds "$2"); minutes=; shift 2 ;;
    --seed) args+=(--seed "$2"); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
[ -n "$minutes" ] && args+=(--minutes "$minutes")
findings=$build/fuzz-findings
mkdir -p "$findings"
# One run at a time per build: a run's end stops its Wine, and a build would replace the program.
exec 9>"$build/fuzz.lock"
if ! flock -n 9; then
  echo "fuzz.sh: another fuzz run uses $build" >&2
  exit 1
fi

if [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
fi
cmake --build "$build" --target QyFuzz -j "${QY_JOBS:-4}" >/dev/null
echo "host: $(nproc) cores available ($(nproc --all) in all), $(uname -m)"
# A Wine of its own (prefix, server, display): a long run must not share the tests' registry.
QY_BUILD_DIR=$build QY_PRIVATE_WINE=1 \
  bash "$root/scripts/wine-exec.sh" "$build/Quillory/QyFuzz.exe" --out "$(winpath "$findings")" "${args[@]}"
