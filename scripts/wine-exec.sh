#!/usr/bin/env bash
# Runs one Windows program of the build under the build's Wine prefix (the tests' emulator).
# QY_WINVER=winxp makes Wine report Windows XP to this program alone. QY_PRIVATE_WINE=1 runs it
# under a Wine of its own (own prefix and server), for programs that change Wine's display state.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=$1; shift
build=${QY_BUILD_DIR:-$root/build}
source "$root/scripts/wine-env.sh"
if [ -n "${QY_PRIVATE_WINE:-}" ]; then
  trap qy_session_stop EXIT
  qy_session_start "$build" "wineprefix-$(basename "$exe" .exe)"
elif [ -z "${QY_SESSION:-}" ]; then
  # Started outside a session (plain ctest): make a private one for this program.
  trap qy_session_stop EXIT
  qy_session_start "$build"
else
  qy_prefix "$build"
fi
name=$(basename "$exe")
if [ -n "${QY_WINVER:-}" ]; then
  wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$name" /v Version /d "$QY_WINVER" /f >/dev/null 2>&1
fi
cd "$(dirname "$exe")"
wine "$exe" "$@"
rc=$?
if [ -n "${QY_WINVER:-}" ]; then
  wine reg delete "HKCU\\Software\\Wine\\AppDefaults\\$name" /f >/dev/null 2>&1
fi
exit $rc
