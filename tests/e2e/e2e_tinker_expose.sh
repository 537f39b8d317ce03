#!/usr/bin/env bash
# Tinker in a real X server: after "GraduClear" a small second window (ImageMagick's viewer,
# placed with -geometry; there is no window manager) is mapped over part of Tinker's window and
# closed again. Only the part it uncovered is painted anew, in the From colour (white); the rest
# of the window still shows the gradient. A window covering all of Tinker's, closed again,
# leaves the whole drawing area white.
# Usage: e2e_tinker_expose.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_tinker_expose.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Tinker" ] || e2e_fail "no $build/bin/Tinker"
command -v display >/dev/null || e2e_fail "ImageMagick's display is not installed"

e2e_start_x
e2e_launch "$build" Tinker
settle() { sleep 0.3; }
click() { e2e_move "$1" "$2"; xdotool click 1; settle; }
at() { e2e_pixel "$E2E_TMP/$1.png" $((E2E_WX + $2)) $((E2E_WY + $3)); }

# cover W H X Y (client coordinates of Tinker's window): maps a W x H window there and waits
# until it shows; sets COVER_PID.
cover() {
  local w="$1" h="$2" x=$((E2E_WX + $3)) y=$((E2E_WY + $4)) i win=""
  convert -size "${w}x${h}" xc:blue "$E2E_TMP/cover.png"
  display -borderwidth 0 -geometry "+${x}+${y}" "$E2E_TMP/cover.png" >/dev/null 2>&1 &
  COVER_PID=$!
  E2E_PIDS+=("$COVER_PID")
  for i in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name "^ImageMagick: cover.png$" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.05
  done
  [ -n "$win" ] || e2e_fail "the covering window did not show"
  sleep 0.5
}
uncover() { kill "$COVER_PID"; wait "$COVER_PID" 2>/dev/null || true; sleep 0.8; }

# pnlInitialStuff stands at (588, 58): "GraduClear" at (92, 165).
click $((588 + 92 + 37)) $((58 + 165 + 12))
e2e_shot "$E2E_TMP/gradu.png"
# The part to cover: 200 x 150 at (100, 300), left of the panel, below the header.
cx=100; cy=300; cw=200; ch=150
[ "$(at gradu $((cx + 5)) $((cy + 5)))" != "255,255,255" ] || e2e_fail "no gradient where the cover goes"

cover $cw $ch $cx $cy
e2e_shot "$E2E_TMP/covered.png"
[ "$(at covered $((cx + 100)) $((cy + 75)))" = "0,0,255" ] ||
  e2e_fail "the covering window does not show at ($cx, $cy): $(at covered $((cx + 100)) $((cy + 75)))"
uncover
e2e_shot "$E2E_TMP/part.png"

convert -size 1280x1024 xc:white "$E2E_TMP/white.png"
# Inside the uncovered part (a few pixels in, away from any border of the cover): white.
inner="$((cw - 6))x$((ch - 6))+$((E2E_WX + cx + 3))+$((E2E_WY + cy + 3))"
n=$(e2e_diff "$E2E_TMP/white.png" "$E2E_TMP/part.png" "$inner")
[ "$n" = 0 ] || e2e_fail "$n pixels of the uncovered part are not the From colour"
# Everything else on the screen is as it was: the differing pixels all lie within the cover.
outside=$(e2e_diff "$E2E_TMP/gradu.png" "$E2E_TMP/part.png")
[ "$outside" -le $(((cw + 6) * (ch + 6))) ] || e2e_fail "$outside pixels changed, more than the uncovered part"
for g in "1016x$((cy - 3))+$E2E_WX+$E2E_WY" \
         "1016x$((741 - cy - ch - 3))+$E2E_WX+$((E2E_WY + cy + ch + 3))" \
         "$((cx - 3))x741+$E2E_WX+$E2E_WY" \
         "$((1016 - cx - cw - 3))x741+$((E2E_WX + cx + cw + 3))+$E2E_WY"; do
  n=$(e2e_diff "$E2E_TMP/gradu.png" "$E2E_TMP/part.png" "$g")
  [ "$n" = 0 ] || e2e_fail "$n pixels of the window outside the uncovered part changed (in $g)"
done
# The gradient still shows beside the uncovered part, on the same rows.
[ "$(at part $((cx - 10)) $((cy + 75)))" = "$(at gradu $((cx - 10)) $((cy + 75)))" ] || e2e_fail "the gradient beside the part is gone"
[ "$(at part $((cx - 10)) $((cy + 75)))" != "255,255,255" ] || e2e_fail "the window beside the part is white"

# Covering all of Tinker's window and uncovering it: the drawing area is all white.
cover 1280 1024 $((-E2E_WX)) $((-E2E_WY))
uncover
e2e_shot "$E2E_TMP/whole.png"
for g in "588x700+$E2E_WX+$((E2E_WY + 41))" "1016x100+$E2E_WX+$((E2E_WY + 640))"; do
  n=$(e2e_diff "$E2E_TMP/white.png" "$E2E_TMP/whole.png" "$g")
  [ "$n" = 0 ] || e2e_fail "$n pixels of the drawing area are not white after uncovering the whole window (in $g)"
done
echo "e2e_tinker_expose: uncovering part of the window paints only that part in the From colour; uncovering all of it, all of it"
