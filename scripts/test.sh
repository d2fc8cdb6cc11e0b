#!/usr/bin/env bash
# Installs what is needed, builds Quillory and its tests, and runs every test under Wine.
# Extra arguments go to ctest (e.g. -R engine). Tests run one at a time by default: the GUI tests
# share one screen and must not click into each other's windows.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QY_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" || exit 1
bash "$root/scripts/build.sh" "$build" || exit 1
QY_BUILD_DIR=$build bash "$root/scripts/with-wine.sh" --build "$build" \
  ctest --test-dir "$build" --output-on-failure -j "${QY_TEST_JOBS:-1}" "$@"
