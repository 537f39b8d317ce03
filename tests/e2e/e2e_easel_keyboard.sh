#!/usr/bin/env bash
# Easel in a real X server driven by the keyboard alone (xdotool keys; the pointer only rests
# on the window's header strip, where X sends the keys): Tab to the pen's colour grid and pick
# red with the arrows and Space, Tab to the drawing methods and choose "Rectangle" with Down,
# Tab to the drawing surface, then Space, arrows, Space draw the rectangle with the keyboard
# pointer. The screenshot shows the red outline on the white drawing, the pointer's cross while
# the surface has the focus and nothing of it once the focus left. Usage: e2e_easel_keyboard.sh
# BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_easel_keyboard.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"

e2e_start_x
e2e_launch "$build" Easel

# The paint box lies at (4, 389) of the client area, 1008 x 348; the keyboard pointer starts
# in its middle, (504, 174).
box_x=4 box_y=389
settle() { sleep 0.4; }
px() { e2e_pixel "$1" $((E2E_WX + box_x + $2)) $((E2E_WY + box_y + $3)); }
region="1008x348+$((E2E_WX + box_x))+$((E2E_WY + box_y))"
keys() { xdotool key --delay 25 "$@"; }
times() { local n="$1" k="$2" i list=(); for i in $(seq 1 "$n"); do list+=("$k"); done; keys "${list[@]}"; }

e2e_move 500 20
# The window takes the keyboard focus, as a window manager gives it to a new window.
xdotool windowfocus --sync "$E2E_WIN"; settle
e2e_shot "$E2E_TMP/start.png"

# Tab order from the first stop (FromColour): the pen's colour grid is stop 28, the methods
# group stop 43, the drawing surface stop 49.
times 28 Tab; settle
times 9 Down; keys space; settle          # square 9: red
times 15 Tab; settle
times 3 Down; settle                      # item 3: Rectangle
times 6 Tab; settle
# From (504, 174) to (304, 74), press; to (604, 274), let go.
times 20 shift+Left; times 10 shift+Up; keys space
times 30 shift+Right; times 20 shift+Down; settle
e2e_shot "$E2E_TMP/dragging.png"
keys space; settle
e2e_shot "$E2E_TMP/pointer.png"
keys Tab; settle
e2e_shot "$E2E_TMP/drawn.png"

n=$(e2e_diff "$E2E_TMP/start.png" "$E2E_TMP/dragging.png" "$region")
[ "$n" -gt 100 ] || e2e_fail "no focus rectangle while the keyboard held the button ($n pixels changed)"
# The cross of the pointer at (604, 274): its arm 5 pixels to the left shows, the pixel
# pointed at does not change.
[ "$(e2e_diff "$E2E_TMP/pointer.png" "$E2E_TMP/drawn.png" "$region")" -gt 0 ] || e2e_fail "no keyboard pointer on the screen"
[ "$(px "$E2E_TMP/pointer.png" 604 274)" = "$(px "$E2E_TMP/drawn.png" 604 274)" ] ||
  e2e_fail "the keyboard pointer hides the pixel it points at"

# The rectangle covers columns 304 to 603 and rows 74 to 273: outline red, inside and outside
# white.
for p in "304 74" "603 74" "304 273" "603 273" "450 74" "304 150" "603 150" "450 273"; do
  set -- $p
  c=$(px "$E2E_TMP/drawn.png" "$1" "$2")
  [ "$c" = "255,0,0" ] || e2e_fail "outline pixel ($1, $2) is $c, not red"
done
for p in "450 150" "305 75" "602 272" "604 274" "303 73" "50 30" "700 300" "604 279"; do
  set -- $p
  c=$(px "$E2E_TMP/drawn.png" "$1" "$2")
  [ "$c" = "255,255,255" ] || e2e_fail "pixel ($1, $2) is $c, not white"
done
# Only the outline changed: 2 x 300 + 2 x 198 pixels; nothing of the pointer is left.
n=$(e2e_diff "$E2E_TMP/start.png" "$E2E_TMP/drawn.png" "$region")
[ "$n" -eq 996 ] || e2e_fail "$n pixels changed, not the 996 of the outline"
echo "e2e_easel_keyboard: the rectangle drawn by the keys alone is red on white"
