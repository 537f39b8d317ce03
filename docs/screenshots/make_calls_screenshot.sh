#!/usr/bin/env bash
# Makes the README's picture of the "Canvas calls" window: Easel started with --calls on a
# private Xvfb, the Rectangle method chosen and a rectangle dragged on the drawing, then the
# program's window and its calls window side by side in docs/screenshots/easel_calls.png, the
# release's Rectangle line selected so that the drawing it changed is shown beside the list.
# Usage: docs/screenshots/make_calls_screenshot.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
source "$root/tests/e2e/lib.sh"

e2e_start_x
E2E_ARGS=--calls e2e_launch "$build" Easel
find_window() {
  local i w
  for i in $(seq 1 100); do
    w=$(xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.05
  done
  e2e_fail "no window named '$1'"
}
main=$(find_window "ZUB Talk")
calls=$(find_window "Canvas calls")
# The screen is narrower than the two windows: the main one at the left edge, the calls window
# out of its way while it is shot.
xdotool windowmove --sync "$main" 0 0
xdotool windowmove --sync "$calls" 0 760
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$main")"
E2E_WX=$X E2E_WY=$Y

# Item 3 "Rectangle" of the methods, then a drag on the paint box at (4, 389) of the client.
e2e_move 836 150; xdotool click 1; sleep 0.3
e2e_move $((4 + 104)) $((389 + 50)); xdotool mousedown 1
for p in "150 90" "200 130" "250 170" "300 200"; do set -- $p; e2e_move $((4 + $1)) $((389 + $2)); done
sleep 0.2; xdotool mouseup 1; sleep 0.6

import -window "$main" "$E2E_TMP/main.png"
xdotool windowmove --sync "$calls" 300 0
xdotool windowsize --sync "$calls" 960 600
sleep 0.5
# A click into the list, then the line typed: the list's search goes to the release's
# Rectangle on the drawing, the only line that starts so.
eval "$(xdotool getwindowgeometry --shell "$calls")"
xdotool mousemove --sync $((X + 120)) $((Y + 120)) click 1
sleep 0.2
xdotool type "bmpDrawing.Canvas.Rectangle"
sleep 0.5
import -window "$calls" "$E2E_TMP/calls.png"
convert "$E2E_TMP/main.png" "$E2E_TMP/calls.png" -background '#808080' -gravity north +append "$here/easel_calls.png"
echo "docs/screenshots/easel_calls.png"
