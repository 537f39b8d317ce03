# Shared helpers for the end-to-end scripts: a private X server, the program under test,
# real input through xdotool and screenshots read back pixel by pixel.
# Source it, then call e2e_start_x and e2e_launch; everything is cleaned up on exit.

set -euo pipefail
export DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY || true

E2E_PIDS=()
E2E_TMP=$(mktemp -d)
e2e_cleanup() {
  local p
  for p in "${E2E_PIDS[@]:-}"; do
    [ -n "$p" ] && kill "$p" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() { echo "e2e: $*" >&2; exit 1; }

# Starts Xvfb on a free display (1280 x 1024, 24 bits) and exports DISPLAY.
e2e_start_x() {
  local fd_file="$E2E_TMP/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  local i
  for i in $(seq 1 100); do
    if [ -s "$fd_file" ]; then break; fi
    sleep 0.05
  done
  [ -s "$fd_file" ] || e2e_fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$fd_file")"
}

# e2e_launch BUILD PROGRAM: runs the program in a folder holding the start-up bitmaps and waits
# for its window; sets E2E_WIN (window id) and E2E_WX/E2E_WY (its client origin on the screen).
e2e_launch() {
  local build="$1" program="$2" root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  E2E_RUNDIR="$E2E_TMP/run"
  mkdir -p "$E2E_RUNDIR"
  cp "$root/assets/Zub_80x40.bmp" "$root/assets/Brush_8x8.bmp" "$E2E_RUNDIR/"
  (cd "$E2E_RUNDIR" && exec "$build/bin/$program") >"$E2E_TMP/$program.log" 2>&1 &
  E2E_PIDS+=($!)
  E2E_APP_PID=$!
  local i
  E2E_WIN=""
  for i in $(seq 1 200); do
    E2E_WIN=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | head -n1 || true)
    [ -n "$E2E_WIN" ] && break
    sleep 0.05
  done
  [ -n "$E2E_WIN" ] || { cat "$E2E_TMP/$program.log" >&2; e2e_fail "$program showed no window"; }
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
  E2E_WX=$X
  E2E_WY=$Y
}

# Screenshot of the whole screen as a PNG file.
e2e_shot() { import -window root "$1"; }

# e2e_pixel FILE X Y: the colour of a screen pixel as "R,G,B".
e2e_pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# e2e_diff A B [GEOMETRY]: the number of differing pixels between two screenshots, optionally
# within a WxH+X+Y region.
e2e_diff() {
  local a="$1" b="$2"
  if [ -n "${3:-}" ]; then
    convert "$a" -crop "$3" +repage "$E2E_TMP/da.png"
    convert "$b" -crop "$3" +repage "$E2E_TMP/db.png"
    a="$E2E_TMP/da.png"; b="$E2E_TMP/db.png"
  fi
  compare -metric AE "$a" "$b" null: 2>&1 || true
}

# Moves the pointer to window-client coordinates.
e2e_move() { xdotool mousemove --sync $((E2E_WX + $1)) $((E2E_WY + $2)); }
