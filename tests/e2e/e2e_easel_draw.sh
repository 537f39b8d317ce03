#!/usr/bin/env bash
# Easel in a real X server, driven by xdotool: "Rectangle" chosen by clicking its radio item,
# a drag on the drawing surface, and the screenshot shows the black outline on the white
# drawing with nothing left of the feedback. Usage: e2e_easel_draw.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_easel_draw.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"

e2e_start_x
e2e_launch "$build" Easel

# The paint box lies at (4, 389) of the client area, 1008 x 348; the radio group of the
# methods at (818, 51), its item 3 "Rectangle" 87 to 111 pixels below the group's top.
box_x=4 box_y=389
at() { e2e_move $((box_x + $1)) $((box_y + $2)); }
settle() { sleep 0.3; }
px() { e2e_pixel "$1" $((E2E_WX + box_x + $2)) $((E2E_WY + box_y + $3)); }
region="1008x348+$((E2E_WX + box_x))+$((E2E_WY + box_y))"

at 500 300; settle
e2e_shot "$E2E_TMP/start.png"
[ "$(px "$E2E_TMP/start.png" 250 150)" = "255,255,255" ] || e2e_fail "the drawing surface does not start white"

e2e_move 836 150; xdotool click 1; settle

# Drag from (100, 60) to (400, 250) in steps, holding the left button.
at 100 60; xdotool mousedown 1
for i in 1 2 3 4 5; do at $((100 + 300 * i / 5)) $((60 + 190 * i / 5)); done
settle
e2e_shot "$E2E_TMP/dragging.png"
xdotool mouseup 1; settle
at 600 320; settle
e2e_shot "$E2E_TMP/drawn.png"

n=$(e2e_diff "$E2E_TMP/start.png" "$E2E_TMP/dragging.png" "$region")
[ "$n" -gt 0 ] || e2e_fail "no focus rectangle while dragging"

# The rectangle covers columns 100 to 399 and rows 60 to 249: outline black, inside white
# (the default brush), outside white.
for p in "100 60" "399 60" "100 249" "399 249" "250 60" "100 150" "399 150" "250 249"; do
  set -- $p
  c=$(px "$E2E_TMP/drawn.png" "$1" "$2")
  [ "$c" = "0,0,0" ] || e2e_fail "outline pixel ($1, $2) is $c, not black"
done
for p in "250 150" "101 61" "398 248" "400 250" "99 59" "50 30" "700 300"; do
  set -- $p
  c=$(px "$E2E_TMP/drawn.png" "$1" "$2")
  [ "$c" = "255,255,255" ] || e2e_fail "pixel ($1, $2) is $c, not white"
done
# Only the outline changed: 2 x 300 + 2 x 188 pixels.
n=$(e2e_diff "$E2E_TMP/start.png" "$E2E_TMP/drawn.png" "$region")
[ "$n" -eq 976 ] || e2e_fail "$n pixels changed, not the 976 of the outline"
echo "e2e_easel_draw: the dragged rectangle is drawn black on white"
