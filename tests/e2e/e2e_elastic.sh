#!/usr/bin/env bash
# Elastic in a real X server, driven by xdotool: a dragged marquee shows while dragging, forwards
# or up and left of its anchor, and leaves every pixel as before after the release; a single
# line stays; the same line dragged again is gone. Usage: e2e_elastic.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_elastic.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Elastic" ] || e2e_fail "no $build/bin/Elastic"

e2e_start_x
e2e_launch "$build" Elastic

# The paint box lies at (4, 389) of the client area, 1008 x 348.
box_x=4 box_y=389
region="1008x348+$((E2E_WX + box_x))+$((E2E_WY + box_y))"
at() { e2e_move $((box_x + $1)) $((box_y + $2)); }
settle() { sleep 0.3; }
drag() {  # drag x0 y0 x1 y1: a left drag in steps, released at the end
  local x0=$1 y0=$2 x1=$3 y1=$4 i
  at "$x0" "$y0"; xdotool mousedown 1
  for i in 1 2 3 4 5; do at $((x0 + (x1 - x0) * i / 5)) $((y0 + (y1 - y0) * i / 5)); done
  settle
}
changed() { e2e_diff "$E2E_TMP/bare.png" "$1" "$region"; }

at 500 300; settle
e2e_shot_settled "$E2E_TMP/bare.png"

# The marquee shows while dragging and leaves nothing after the release.
drag 100 60 400 250
e2e_shot "$E2E_TMP/marquee.png"
xdotool mouseup 1; settle
e2e_shot_settled "$E2E_TMP/released.png"
n=$(changed "$E2E_TMP/marquee.png")
[ "$n" -gt 0 ] || e2e_fail "the marquee did not show while dragging"
n=$(changed "$E2E_TMP/released.png")
[ "$n" -eq 0 ] || e2e_fail "the released marquee left $n pixels changed"

# Dragged up and left of its anchor, the marquee shows the frame of the same box, and again
# leaves nothing after the release.
drag 400 250 100 60
e2e_shot "$E2E_TMP/marquee-up-left.png"
xdotool mouseup 1; settle
e2e_shot "$E2E_TMP/released-up-left.png"
n=$(e2e_diff "$E2E_TMP/marquee.png" "$E2E_TMP/marquee-up-left.png" "$region")
[ "$n" -eq 0 ] || e2e_fail "the marquee dragged up and left differs from the forward one in $n pixels"
n=$(changed "$E2E_TMP/released-up-left.png")
[ "$n" -eq 0 ] || e2e_fail "the released up-left marquee left $n pixels changed"

# "Single Line": the second item of the radio group (its indicator, beside the caption).
e2e_move 832 222; xdotool click 1; settle
drag 50 50 650 200
xdotool mouseup 1; settle
e2e_shot "$E2E_TMP/line.png"
n=$(changed "$E2E_TMP/line.png")
[ "$n" -gt 0 ] || e2e_fail "the single line did not stay after its drag"
drag 50 50 650 200
xdotool mouseup 1; settle
e2e_shot "$E2E_TMP/line-twice.png"
n=$(changed "$E2E_TMP/line-twice.png")
[ "$n" -eq 0 ] || e2e_fail "the same line dragged twice left $n pixels changed"
echo "e2e_elastic: marquee (both ways) and single line behave"
