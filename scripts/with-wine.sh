#!/usr/bin/env bash
# Runs a command inside a Wine test session of a build folder:
#   scripts/with-wine.sh [--build DIR] COMMAND...
# e.g. scripts/with-wine.sh ctest --test-dir build -R engine --output-on-failure
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
if [ "${1:-}" = "--build" ]; then build=$(cd "$2" && pwd); shift 2; fi
source "$root/scripts/wine-env.sh"
trap qy_session_stop EXIT
trap 'exit 130' INT TERM
qy_session_start "$build"
export QY_SESSION=1
"$@"
