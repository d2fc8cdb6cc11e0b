# Sourced by the build's scripts: the Wine prefix of a build folder, and a test session
# (display, wineserver, keeper) around a command.
#   qy_prefix BUILD [NAME]  make sure BUILD/NAME (default wineprefix) exists, copied from a template
#   qy_session_start     display (Xvfb when none), persistent wineserver, keeper process
#   qy_session_stop      end what qy_session_start started
QY_ROOT=${QY_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=${QY_WINEDEBUG:--all}

qy_template_dir() {
  local stamp
  stamp=$( (wine --version 2>/dev/null; cat "$QY_ROOT/scripts/wine-env.sh") | md5sum | cut -c1-12)
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/quillory/wine-template-$stamp"
}

# Registry settings every test prefix carries: fonts that measure like Arial and Times New Roman,
# unmanaged windows (Xvfb has no window manager), and a pinned Windows version.
qy_write_prefix_settings() {
  local reg
  reg=$(mktemp --suffix=.reg)
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine]
"Version"="win7"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="Y"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
"Verdana"="DejaVu Sans"
"Segoe UI"="DejaVu Sans"
"Tahoma"="DejaVu Sans"
"MS Shell Dlg"="Liberation Sans"
"MS Shell Dlg 2"="Liberation Sans"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"ScreenSaveActive"="0"

; A crashing program ends with a backtrace instead of waiting on a crash dialog nobody sees.
[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
  wine regedit "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
  rm -f "$reg"
}

qy_make_template() {
  local tmpl=$1 tmp
  mkdir -p "$(dirname "$tmpl")"
  tmp="$tmpl.tmp.$$"
  rm -rf "$tmp"
  echo "wine: making the template prefix (once)" >&2
  WINEPREFIX="$tmp" wineboot -i >/dev/null 2>&1 </dev/null
  WINEPREFIX="$tmp" wineserver -w
  # Debian's Wine does not load its own fonts from its data folder.
  cp -f /usr/share/wine/fonts/* "$tmp/drive_c/windows/Fonts/" 2>/dev/null || true
  for f in /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf \
           /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf; do
    [ -f "$f" ] && cp -f "$f" "$tmp/drive_c/windows/Fonts/"
  done
  WINEPREFIX="$tmp" qy_write_prefix_settings
  WINEPREFIX="$tmp" wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$tmp" wineserver -w >/dev/null 2>&1 || true
  rm -rf "$tmpl"
  mv "$tmp" "$tmpl"
}

qy_prefix() {
  local build=$1 tmpl
  export WINEPREFIX="$build/${2:-wineprefix}"
  [ -f "$WINEPREFIX/.qy-ready" ] && return 0
  tmpl=$(qy_template_dir)
  [ -f "$tmpl/system.reg" ] || qy_make_template "$tmpl"
  rm -rf "$WINEPREFIX"
  cp -a "$tmpl" "$WINEPREFIX"
  touch "$WINEPREFIX/.qy-ready"
}

QY_STARTED_XVFB=""
QY_KEEPER_PID=""
qy_session_start() {
  local build=$1
  qy_prefix "$build" "${2:-}"
  if [ -z "${DISPLAY:-}" ]; then
    local fifo disp
    fifo=$(mktemp -u); mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
    QY_STARTED_XVFB=$!
    read -r disp <"$fifo"; rm -f "$fifo"
    export DISPLAY=":$disp"
  fi
  wineserver -p </dev/null >/dev/null 2>&1
  # The first windowed process starts Wine's desktop process, which inherits its output;
  # a keeper with its output elsewhere takes that role so piped test output is not held open.
  if [ -f "$build/tools/QyKeeper.exe" ]; then
    wine "$build/tools/QyKeeper.exe" </dev/null >/dev/null 2>&1 &
    QY_KEEPER_PID=$!
    local i
    for i in $(seq 1 100); do
      [ -f "$WINEPREFIX/drive_c/qy-keeper.ready" ] && break
      sleep 0.05
    done
  fi
}

qy_session_stop() {
  [ -n "$QY_KEEPER_PID" ] && kill "$QY_KEEPER_PID" 2>/dev/null
  rm -f "$WINEPREFIX/drive_c/qy-keeper.ready" 2>/dev/null
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$QY_KEEPER_PID" ] && wait "$QY_KEEPER_PID" 2>/dev/null
  if [ -n "$QY_STARTED_XVFB" ]; then
    kill "$QY_STARTED_XVFB" 2>/dev/null
    wait "$QY_STARTED_XVFB" 2>/dev/null
    unset DISPLAY
  fi
  QY_KEEPER_PID=""; QY_STARTED_XVFB=""
  return 0
}
