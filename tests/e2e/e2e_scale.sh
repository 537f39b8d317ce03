#!/usr/bin/env bash
# Elastic on a high-resolution screen (QT_SCALE_FACTOR, 2 unless E2E_SCALE says otherwise; 1.5
# works too), driven by xdotool in screen pixels: the marquee, forwards and back, and the single
# line show under the pointer while dragging (what changed on the screen spans from the press to
# the pointer) and leave every pixel as before after the release. Usage: e2e_scale.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_scale.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Elastic" ] || e2e_fail "no $build/bin/Elastic"
scale="${E2E_SCALE:-2}"
export QT_SCALE_FACTOR="$scale"
# The 1016 x 741 window at that scale, and room around it.
E2E_SCREEN=2200x1600 e2e_start_x
e2e_launch "$build" Elastic

# sp N: N program pixels in screen pixels (rounded down).
sp() { awk -v n="$1" -v s="$scale" 'BEGIN { printf "%d", n * s }'; }
# The paint box lies at (4, 389) of the client area, 1008 x 348 program pixels.
bx=$(sp 4) by=$(sp 389) bw=$(sp 1008) bh=$(sp 348)
region="${bw}x${bh}+$((E2E_WX + bx))+$((E2E_WY + by))"
# at X Y: the pointer at screen pixel (X, Y) of the paint box.
at() { e2e_move $((bx + $1)) $((by + $2)); }
settle() { sleep 0.3; }
changed() { e2e_diff "$E2E_TMP/bare.png" "$1" "$region"; }
# span SHOT: the bounding box "W H X Y" of what differs from the bare screen, in screen pixels
# of the paint box.
span() {
  convert "$E2E_TMP/bare.png" "$1" -crop "$region" +repage -compose difference -composite \
    -colorspace gray -threshold 0 -trim -format '%w %h %X %Y' info:
}
# drag NAME X0 Y0 X1 Y1 [AFTER]: a left drag in screen pixels, in five steps; checks that the
# feedback spans from the press to the pointer (within a program pixel and a screen pixel) and
# that the release leaves nothing. AFTER "stays": the release leaves something; "erases": the
# drag ends on what it XORs away, so only the release's nothing is checked.
drag() {
  local name=$1 x0=$2 y0=$3 x1=$4 y1=$5 after=${6:-nothing} i w h x y
  at "$x0" "$y0"; xdotool mousedown 1
  for i in 1 2 3 4 5; do at $((x0 + (x1 - x0) * i / 5)) $((y0 + (y1 - y0) * i / 5)); done
  settle
  e2e_shot "$E2E_TMP/$name-dragging.png"
  xdotool mouseup 1; settle
  e2e_shot_settled "$E2E_TMP/$name-released.png"
  if [ "$after" != erases ]; then
    read -r w h x y <<<"$(span "$E2E_TMP/$name-dragging.png")"
    x=${x#+} y=${y#+}
    # Within a program pixel and a screen pixel of the pointer; at the press, within four program
    # pixels (a dotted line may begin with a gap).
    local near=$(($(sp 1) + 1)) press=$(($(sp 4) + 1))
    local left=$((x0 < x1 ? x0 : x1)) top=$((y0 < y1 ? y0 : y1))
    local right=$((x0 < x1 ? x1 : x0)) bottom=$((y0 < y1 ? y1 : y0))
    local tl=$([ "$x0" -lt "$x1" ] && echo "$press" || echo "$near") tr=$([ "$x0" -lt "$x1" ] && echo "$near" || echo "$press")
    local tt=$([ "$y0" -lt "$y1" ] && echo "$press" || echo "$near") tb=$([ "$y0" -lt "$y1" ] && echo "$near" || echo "$press")
    for edge in "$x $left $tl" "$y $top $tt" "$((x + w - 1)) $right $tr" "$((y + h - 1)) $bottom $tb"; do
      set -- $edge
      [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ] ||
        e2e_fail "$name at scale $scale: the feedback spans ${w}x${h} at $x,$y, not from ($x0, $y0) to the pointer at ($x1, $y1)"
    done
  fi
  local n; n=$(changed "$E2E_TMP/$name-released.png")
  if [ "$after" = stays ]; then
    [ "$n" -gt 0 ] || e2e_fail "$name at scale $scale: nothing stayed after the release"
  else
    [ "$n" -eq 0 ] || e2e_fail "$name at scale $scale: the release left $n pixels changed"
  fi
}

at 1500 600; settle
e2e_shot_settled "$E2E_TMP/bare.png"
drag marquee "$(sp 100)" "$(sp 60)" "$(sp 400)" "$(sp 250)"
drag marquee-back "$(sp 401)" "$(sp 251)" "$(sp 101)" "$(sp 61)"
# "Single Line": the second item of the radio group. The line stays after its drag; the same
# line dragged again XORs it away.
e2e_move "$(sp 832)" "$(sp 222)"; xdotool click 1; settle
at 1500 600; settle
drag line "$(sp 50)" "$(sp 50)" "$(sp 650)" "$(sp 200)" stays
drag line-again "$(sp 50)" "$(sp 50)" "$(sp 650)" "$(sp 200)" erases
echo "e2e_scale: at scale $scale the marquee and the line follow the pointer; erased, they leave nothing"
