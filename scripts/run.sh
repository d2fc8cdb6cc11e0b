#!/usr/bin/env bash
# Installs what is needed, builds Quillory and starts it under Wine (on Xvfb when there is no display).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QY_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" || exit 1
bash "$root/scripts/build.sh" "$build" || exit 1
source "$root/scripts/wine-env.sh"
qy_prefix "$build"
if [ -z "${DISPLAY:-}" ]; then
  echo "run: no display; starting Quillory on a virtual screen (Xvfb)" >&2
  trap qy_session_stop EXIT
  qy_session_start "$build"
fi
# What an installer records: the build number the about box shows (the version's last part).
build_number=$(sed -n 's/^#define QY_VER_TEXT "[0-9]*\.[0-9]*\.[0-9]*\.\([0-9]*\)"$/\1/p' "$root/src/shell/Version.rc.h")
wine reg add 'HKLM\Software\Vantorel\Quillory\2.5\BuildInfo' /v SR_No /d "${build_number:-0}" /f \
  </dev/null >/dev/null 2>&1
cd "$build/Quillory" && wine ./Quillory.exe "$@"
