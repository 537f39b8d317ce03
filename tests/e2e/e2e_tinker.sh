#!/usr/bin/env bash
# Tinker in a real X server, driven by xdotool: "GraduClear" shows the gradient on the window
# from the From colour (white) on top towards the To colour (red); "StatusBar" then shows the
# header bar from the From swatch's colour through the To swatch's and back, with the logo at
# its right end. Usage: e2e_tinker.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_tinker.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Tinker" ] || e2e_fail "no $build/bin/Tinker"

e2e_start_x
e2e_launch "$build" Tinker
settle() { sleep 0.3; }
click() { e2e_move "$1" "$2"; xdotool click 1; settle; }
at() { e2e_pixel "$E2E_TMP/$1.png" $((E2E_WX + $2)) $((E2E_WY + $3)); }
channel() { echo "$1" | cut -d, -f"$2"; }

e2e_shot "$E2E_TMP/start.png"
[ "$(at start 10 500)" = "255,255,255" ] || e2e_fail "the window does not start white: $(at start 10 500)"

# pnlInitialStuff stands at (588, 58): "GraduClear" at (92, 165), "StatusBar" at (130, 194).
click $((588 + 92 + 37)) $((58 + 165 + 12))
e2e_shot "$E2E_TMP/gradu.png"
# Row 41, the first below the header: 255 - 255 * 41 / 741 = 240.9 in green and blue.
[ "$(at gradu 10 41)" = "255,241,241" ] || e2e_fail "row 41 of the gradient is $(at gradu 10 41)"
mid=$(at gradu 10 370); low=$(at gradu 10 730)
[ "$(channel "$mid" 1)" = 255 ] && [ "$(channel "$mid" 2)" -ge 126 ] && [ "$(channel "$mid" 2)" -le 130 ] ||
  e2e_fail "the middle row of the gradient is $mid"
[ "$(channel "$low" 2)" -lt 10 ] || e2e_fail "the last rows are $low, not nearly red"

click $((588 + 130 + 37)) $((58 + 194 + 12))
e2e_shot "$E2E_TMP/bar.png"
# The swatches of a fresh program are maroon and red: maroon at the ends, red in the middle.
[ "$(at bar 0 20)" = "128,0,0" ] || e2e_fail "the bar's left end is $(at bar 0 20)"
[ "$(at bar 509 20)" = "255,0,0" ] || e2e_fail "the bar's middle is $(at bar 509 20)"
# The logo at (1016 - 85, 1): its pixels that are not the key colour are on the screen.
logo="$E2E_RUNDIR/Zub_80x40.bmp"
key=$(e2e_pixel "$logo" 0 39)
checked=0
for y in 5 10 15 20 25 30 35; do
  for x in 5 15 25 35 45 55 65 75; do
    want=$(e2e_pixel "$logo" $x $y)
    [ "$want" = "$key" ] && continue
    got=$(at bar $((931 + x)) $((1 + y)))
    [ "$got" = "$want" ] || e2e_fail "logo pixel ($x, $y) shows $got, not $want"
    checked=$((checked + 1))
  done
done
[ "$checked" -ge 5 ] || e2e_fail "only $checked logo pixels to check"
echo "e2e_tinker: the gradient and the status bar with the logo show on the screen"
