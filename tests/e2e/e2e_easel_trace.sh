#!/usr/bin/env bash
# Easel started with --trace in a real X server: a rectangle dragged with xdotool, and the
# canvas calls on standard output are those of the gesture: the feedback's set-up at creation,
# a focus rectangle erased and drawn again per move, the rectangle with the drag's corners on
# the drawing and the repaint's copy. Usage: e2e_easel_trace.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_easel_trace.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"

e2e_start_x
E2E_ARGS=--trace e2e_launch "$build" Easel
trace() { cat "$E2E_APP_LOG"; }

# The paint box lies at (4, 389) of the client area; item 3 "Rectangle" of the methods' radio
# group at (836, 150).
box_x=4 box_y=389
at() { e2e_move $((box_x + $1)) $((box_y + $2)); }
settle() { sleep 0.3; }

grep -qx "FormCreate" <(trace) || e2e_fail "no FormCreate group: $(trace | head -20)"
for line in "  pntOnScreen.Canvas.Brush.Style := bsClear" "  pntOnScreen.Canvas.Pen.Style := psDot" \
            "  pntOnScreen.Canvas.Pen.Mode := pmXor"; do
  grep -qxF -- "$line" <(trace) || e2e_fail "no feedback set-up line '$line'"
done

e2e_move 836 150; xdotool click 1; settle
start=$(trace | wc -l)

# Drag from (104, 50) to (300, 200) in four steps.
at 104 50; xdotool mousedown 1
for p in "153 87" "202 125" "251 162" "300 200"; do set -- $p; at "$1" "$2"; done
settle
xdotool mouseup 1; settle
drag="$E2E_TMP/drag.txt"
trace | tail -n +$((start + 1)) >"$drag"

# Each move after the first erases the last frame and draws the new one. A loaded machine may
# fold several pointer moves into one event, so a move may jump over some of the steps, but each
# frame drawn is at one of them, in order, and the last is at the drag's end.
steps=("153 87" "202 125" "251 162" "300 200")
frame() { echo "  pntOnScreen.Canvas.DrawFocusRect(Rect(104, 50, $1, $2))"; }
shown="" next=0 runs=0
while IFS= read -r -d $'\x1e' run; do
  mapfile -t calls <<<"$run"
  runs=$((runs + 1))
  if [ -z "$shown" ]; then
    [ "${#calls[@]}" -eq 1 ] || e2e_fail "the first move drew ${#calls[@]} calls: $(cat "$drag")"
  else
    [ "${#calls[@]}" -eq 2 ] && [ "${calls[0]}" = "$shown" ] ||
      e2e_fail "move $runs is not an erase-and-draw pair: $(cat "$drag")"
    calls=("${calls[1]}")
  fi
  found=""
  while [ "$next" -lt ${#steps[@]} ]; do
    step="$(frame ${steps[$next]})"; next=$((next + 1))
    if [ "${calls[0]}" = "$step" ]; then found=1; break; fi
  done
  [ -n "$found" ] || e2e_fail "move $runs drew a frame that is not the next step: $(cat "$drag")"
  shown="${calls[0]}"
done < <(awk '/^pntOnScreenMouseMove/ {if (n) printf "\x1e"; n = 1; sep = ""; next}
              n && /^  / {printf "%s%s", sep, $0; sep = "\n"; next}
              n {printf "\x1e"; n = 0}' "$drag")
[ "$shown" = "$(frame 300 200)" ] || e2e_fail "the last frame is not at the drag's end: $(cat "$drag")"
grep -qE "^pntOnScreenMouseMove \(×[0-9]+\)$" "$drag" || e2e_fail "the moves are not counted as runs in a row"
grep -A6 -x "pntOnScreenMouseUp" "$drag" >"$E2E_TMP/up.txt" || e2e_fail "no pntOnScreenMouseUp group: $(cat "$drag")"
expected="pntOnScreenMouseUp
  pntOnScreen.Canvas.DrawFocusRect(Rect(104, 50, 300, 200))
  bmpDrawing.Canvas.Rectangle(104, 50, 300, 200)
  pntOnScreenPaint, clip Rect(0, 0, 1008, 348)"
[ "$(head -n 4 "$E2E_TMP/up.txt")" = "$expected" ] &&
  grep -qx '    pntOnScreen.Canvas.Draw(0, 0, bmpDrawing)' "$E2E_TMP/up.txt" || e2e_fail "the release gave: $(cat "$E2E_TMP/up.txt")"

# A reader that goes away ends the trace, not the program.
kill -0 "$E2E_APP_PID" || e2e_fail "Easel ended"
echo "e2e_easel_trace: the drag's canvas calls are on standard output"
