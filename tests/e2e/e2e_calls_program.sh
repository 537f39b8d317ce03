#!/usr/bin/env bash
# Easel started with --calls-program in a real X server: a rectangle and an ellipse drawn with
# xdotool, a second rectangle left mid-drag (its dotted XOR frame on the screen), then SIGTERM.
# The program file written on the way out, built and run by scripts/calls-program in a folder
# of its own, saves pntOnScreen.bmp: it must equal the paint box on the screen, to the pixel.
# Usage: e2e_calls_program.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_calls_program.sh BUILD_DIR}" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"

program="$E2E_TMP/session.cpp"
e2e_start_x
E2E_ARGS="--calls-program $program" e2e_launch "$build" Easel

# The paint box lies at (4, 389) of the client area, 1008 x 348; the methods' radio items
# "Rectangle" and "Ellipse" at (836, 150) and (836, 198).
box_x=4 box_y=389 box_w=1008 box_h=348
at() { e2e_move $((box_x + $1)) $((box_y + $2)); }
settle() { sleep 0.3; }
drag() {
  at "$1" "$2"; xdotool mousedown 1
  at $((($1 + $3) / 2)) $((($2 + $4) / 2)); at "$3" "$4"; settle
  xdotool mouseup 1; settle
}

e2e_move 836 150; xdotool click 1; settle
drag 60 40 300 200
e2e_move 836 198; xdotool click 1; settle
drag 200 100 500 300
e2e_move 836 150; xdotool click 1; settle
at 400 60; xdotool mousedown 1
at 480 120; at 700 260; settle

shot="$E2E_TMP/screen.png"
e2e_shot_settled "$shot"
convert "$shot" -crop "${box_w}x${box_h}+$((E2E_WX + box_x))+$((E2E_WY + box_y))" +repage "$E2E_TMP/box.png"

# SIGTERM ends the program as a closed window does: the file is written on the way out.
kill -TERM "$E2E_APP_PID"
for _ in $(seq 1 100); do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "Easel did not end on SIGTERM"
wait "$E2E_APP_PID" 2>/dev/null && status=0 || status=$?
[ "$status" -eq 0 ] || e2e_fail "Easel ended with status $status on SIGTERM: $(tail -5 "$E2E_APP_LOG")"
xdotool mouseup 1 2>/dev/null || true
[ -s "$program" ] || e2e_fail "no program file was written: $(tail -5 "$E2E_APP_LOG")"
grep -q "DrawFocusRect(Rect(400, 60, 700, 260))" "$program" || e2e_fail "the mid-drag frame is not in the program"

mkdir -p "$E2E_TMP/out"
(cd "$E2E_TMP/out" && SUITE_BUILD="$build" CALLS_PROGRAM_WORK="$E2E_TMP/work" "$root/scripts/calls-program" "$program") \
  >"$E2E_TMP/calls-program.log" 2>&1 || e2e_fail "scripts/calls-program failed: $(tail -20 "$E2E_TMP/calls-program.log")"
for canvas in pntOnScreen bmpDrawing frmEasel pnlHeader; do
  [ -f "$E2E_TMP/out/$canvas.bmp" ] || e2e_fail "the program saved no $canvas.bmp"
done
n=$(e2e_diff "$E2E_TMP/box.png" "$E2E_TMP/out/pntOnScreen.bmp")
[ "$n" = "0" ] || e2e_fail "pntOnScreen.bmp differs from the paint box on the screen in $n pixels"
echo "e2e_calls_program: the program of the session draws the paint box as the screen showed it"
