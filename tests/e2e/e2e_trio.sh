#!/usr/bin/env bash
# Trio in a real X server, driven by xdotool: the drawing starts white; a brush colour picked in
# the brush grid and "(Clear)" show the whole drawing in that colour; a vertical gradient then
# runs from the brush colour on top towards the pen colour. Usage: e2e_trio.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_trio.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Trio" ] || e2e_fail "no $build/bin/Trio"

e2e_start_x
e2e_launch "$build" Trio
settle() { sleep 0.3; }
click() { e2e_move "$1" "$2"; xdotool click 1; settle; }
# The drawing surface lies at (4, 389) of the client area, 1008 x 348.
shown() { e2e_pixel "$E2E_TMP/$1.png" $((E2E_WX + 4 + $2)) $((E2E_WY + 389 + $3)); }
expect() {  # expect SHOT X Y R,G,B
  local got; got=$(shown "$1" "$2" "$3")
  [ "$got" = "$4" ] || e2e_fail "$1: drawing pixel ($2, $3) is $got, not $4"
}

# The brush grid's squares are 15 high from (284, 87) of the client area; "(Clear)" is at
# (312, 359), 75 x 25; the vertical gradient button at (474, 362), 28 x 22.
square() { echo $((87 + $1 * 15 + 7)); }

e2e_shot "$E2E_TMP/start.png"
expect start 500 100 "255,255,255"

click 300 "$(square 12)"   # blue
click 349 371              # "(Clear)"
e2e_shot "$E2E_TMP/clear.png"
for p in "0 0" "500 100" "1007 347"; do expect clear $p "0,0,255"; done

click 300 "$(square 9)"    # red, then the vertical gradient towards the black pen
click 488 373
e2e_shot "$E2E_TMP/gradient.png"
expect gradient 500 0 "255,0,0"
top=$(shown gradient 500 10 | cut -d, -f1)
bottom=$(shown gradient 500 340 | cut -d, -f1)
[ "$top" -gt "$bottom" ] && [ "$bottom" -lt 20 ] || e2e_fail "the gradient runs from red $top to red $bottom"
echo "e2e_trio: the brush colour and the clears reach the drawing on the screen"
