#!/usr/bin/env bash
# Tinker in a real X server, driven by xdotool: "GraduClear" shows the gradient on the window
# from the From colour (white) on top towards the To colour (red); "StatusBar" then shows the
# header bar from the From swatch's colour through the To swatch's and back, with the logo at
# its right end; widening the window with xdotool shows the bar again across the new width.
# Usage: e2e_tinker.sh BUILD_DIR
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

# Widening the window paints the bar anew across the new width, the logo 85 pixels left of the
# new right edge, and the window anew in the From colour. (The window stands at x = 132 on the
# 1280-pixel screen, so 1100 pixels still fit.)
xdotool windowsize "$E2E_WIN" 1100 741
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
[ "$WIDTH" = 1100 ] || e2e_fail "the window is $WIDTH wide after the resize, not 1100"
e2e_shot "$E2E_TMP/wide.png"
[ "$(at wide 0 20)" = "128,0,0" ] || e2e_fail "the wide bar's left end is $(at wide 0 20)"
[ "$(at wide 551 20)" = "255,0,0" ] || e2e_fail "the wide bar's middle is $(at wide 551 20)"
right=$(at wide 1099 2)
[ "$(channel "$right" 1)" -le 130 ] && [ "$(channel "$right" 2)" = 0 ] || e2e_fail "the wide bar's right end is $right"
checked=0
for y in 5 10 15 20 25 30 35; do
  for x in 5 15 25 35 45 55 65 75; do
    want=$(e2e_pixel "$logo" $x $y)
    [ "$want" = "$key" ] && continue
    got=$(at wide $((1100 - 85 + x)) $((1 + y)))
    [ "$got" = "$want" ] || e2e_fail "after widening, logo pixel ($x, $y) shows $got, not $want"
    checked=$((checked + 1))
  done
done
[ "$checked" -ge 5 ] || e2e_fail "only $checked logo pixels to check after widening"
for x in 10 1050 1099; do
  [ "$(at wide $x 700)" = "255,255,255" ] || e2e_fail "after widening, the window at ($x, 700) is $(at wide $x 700)"
done
echo "e2e_tinker: the gradient and the status bar with the logo show on the screen, and again across a widened window"
