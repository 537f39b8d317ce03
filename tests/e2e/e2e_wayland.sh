#!/usr/bin/env bash
# Every program under native Wayland (weston, Qt's Wayland plugin) draws exactly what it draws on
# a bare X server: the same gestures, driven by xdotool, first on the X server, then on weston
# inside it, and the client areas of the two runs compared pixel for pixel (the pointer's square
# left out: weston draws the pointer into its output). Elastic's marquee, single line and chain
# while dragging and after; Easel's rectangle drag, and a pick-up carried and dropped; Tinker's
# clears; Trio's panels and its clears. Then, on Wayland only: a held Ctrl+S opens one save
# dialog, after the release; and the compositor going away ends every program with the status of
# a lost display (74), with no crash. Usage: e2e_wayland.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_wayland.sh"
build="$(cd "${1:?usage: e2e_wayland.sh BUILD_DIR}" && pwd)"
readonly display_lost=74
wl_require
# Room for weston's output and, beside it, a place for the pointer off weston's window.
E2E_SCREEN=1400x1100 e2e_start_x
# Both runs start from the same pointer state: no X auto-repeat (weston would pass the server's
# repeats on as key presses and releases; on Wayland the client repeats held keys itself).
xset r off

mode=""            # x11 or wayland
client_w=0 client_h=0
settle() { sleep 0.4; }
box() { e2e_move $((4 + $1)) $((389 + $2)); }   # the paint box of Easel and Elastic

# snap NAME [X Y]: the client area now, as $E2E_TMP/MODE-NAME.png, with the pointer's square at
# client (X, Y) left out.
snap() {
  local shot="$E2E_TMP/$mode-full.png" out="$E2E_TMP/$mode-$1.png"
  if [ "$mode" = wayland ]; then wl_shot "$shot"; else e2e_shot "$shot"; fi
  wl_crop "$shot" "$E2E_WX" "$E2E_WY" "$client_w" "$client_h" "$out"
  [ -z "${2:-}" ] || wl_mask_pointer "$out" "$2" "$3"
}

# start PROGRAM: the program in the current mode.
start() {
  if [ "$mode" = x11 ]; then
    QT_QPA_PLATFORM=xcb e2e_launch "$build" "$1"
    read -r client_w client_h <<<"$(xwininfo -id "$E2E_WIN" | sed -nE 's/^ *(Width|Height): *([0-9]+).*/\2/p' | tr '\n' ' ')"
  else
    wl_launch "$build" "$1" "$client_w" "$client_h"
  fi
  e2e_move 600 380; xdotool click 1; settle   # a click on the window gives it the keyboard
}
stop() { _e2e_stop "$E2E_APP_PID"; [ "$mode" = x11 ] || wl_wait_empty; }

# drag X0 Y0 X1 Y1 NAME: a left drag in the paint box in five steps, a snap while the button is
# still down, then the release and a snap after it.
drag() {
  box "$1" "$2"; xdotool mousedown 1
  local i
  for i in 1 2 3 4 5; do box $(($1 + ($3 - $1) * i / 5)) $(($2 + ($4 - $2) * i / 5)); done
  settle; snap "$5-dragging" $((4 + $3)) $((389 + $4))
  xdotool mouseup 1; settle; snap "$5-released" $((4 + $3)) $((389 + $4))
}

elastic() {
  start Elastic
  drag 100 60 400 250 marquee
  drag 400 250 100 60 marquee-back
  e2e_move 832 222; xdotool click 1; settle          # "Single Line"
  drag 50 50 650 200 line
  e2e_move 832 326; xdotool click 1; settle          # "Lots of Lines"
  box 100 300; xdotool click 1; box 300 100; xdotool click 1
  box 500 250; box 600 280; settle; snap chain-following $((4 + 600)) $((389 + 280))
  xdotool click 3; box 700 300; settle; snap chain-ended $((4 + 700)) $((389 + 300))
  stop
}

easel() {
  start Easel
  e2e_move 836 150; xdotool click 1; settle          # "Rectangle"
  drag 100 60 400 250 rectangle
  e2e_move 836 78; xdotool click 1; settle           # "(nothing, ie pointer)": selections
  drag 90 50 410 260 selection
  xdotool keydown ctrl keydown c keyup c keyup ctrl; settle
  box 600 200; settle
  xdotool keydown ctrl keydown v keyup v keyup ctrl; settle
  box 610 205; box 620 210; settle; snap pickup-moving $((4 + 620)) $((389 + 210))
  xdotool click 1; settle; box 900 300; settle; snap pickup-dropped $((4 + 900)) $((389 + 300))
  stop
}

# click X Y NAME: a click at client (X, Y), then a snap.
click() { e2e_move "$1" "$2"; xdotool click 1; settle; [ -z "${3:-}" ] || snap "$3" "$1" "$2"; }

tinker() {
  start Tinker
  click $((588 + 92 + 37)) $((58 + 165 + 12)) graduclear
  click $((588 + 130 + 37)) $((58 + 194 + 12)) statusbar
  stop
}

trio() {
  start Trio
  snap panels 600 380
  click 300 $((87 + 12 * 15 + 7))      # blue
  click 349 371 clear
  click 300 $((87 + 9 * 15 + 7))       # red, then the gradient towards the black pen
  click 488 373 gradient
  stop
}

programs=(elastic easel tinker trio)
declare -A sizes
for p in "${programs[@]}"; do mode=x11; "$p"; sizes[$p]="$client_w $client_h"; done
wl_start_weston
for p in "${programs[@]}"; do mode=wayland; read -r client_w client_h <<<"${sizes[$p]}"; "$p"; done

failed=0
for x in "$E2E_TMP"/x11-*.png; do
  name=${x#"$E2E_TMP/x11-"}; name=${name%.png}
  [ "$name" = full ] && continue
  n=$(e2e_diff "$x" "$E2E_TMP/wayland-$name.png")
  if [ "$n" != 0 ]; then
    e2e_log "$name: Wayland differs from X11 in $n pixels"
    failed=1
  fi
done
[ "$failed" = 0 ] || e2e_fail "the programs drew differently under Wayland"
echo "  every gesture drew the same pixels under Wayland as under X11"

# A held Ctrl+S: weston passes the press on once and Qt repeats it itself, each repeat flagged
# as one, so no repeat is taken for the user's release. The save dialog, a window of its own on
# the output, is seen as a change of much of the output.
mode=wayland
read -r client_w client_h <<<"${sizes[easel]}"
start Easel
wl_shot "$E2E_TMP/no-dialog.png"
dialog_open() {
  wl_shot "$E2E_TMP/dialog.png"
  [ "$(e2e_diff "$E2E_TMP/no-dialog.png" "$E2E_TMP/dialog.png")" -gt 40000 ]
}
wait_dialog() {
  local i
  for i in $(seq 1 "$1"); do dialog_open && return 0; sleep 0.2; done
  return 1
}
xdotool keydown ctrl keydown s
for i in 1 2 3; do
  sleep 0.8
  dialog_open && { xdotool keyup s keyup ctrl; e2e_fail "Ctrl+S opened the dialog while S was held"; }
done
xdotool keyup s keyup ctrl
wait_dialog 50 || e2e_fail "releasing a held Ctrl+S opened no save dialog under Wayland"
sleep 0.3
xdotool key Escape
for i in $(seq 1 25); do dialog_open || break; sleep 0.2; done
dialog_open && e2e_fail "Escape left a save dialog open (Ctrl+S ran more than once)"
sleep 1
dialog_open && e2e_fail "a second save dialog opened after the first was closed"
echo "  a held Ctrl+S opened one save dialog, after the release"

# The compositor goes while Easel waits in its save dialog and the other programs run.
xdotool keydown ctrl keydown s keyup s keyup ctrl
wait_dialog 50 || e2e_fail "Ctrl+S opened no save dialog under Wayland"
declare -A pids=([Easel]=$E2E_APP_PID)
for p in Elastic Tinker Trio; do
  (cd "$E2E_RUNDIR" && QT_QPA_PLATFORM=wayland exec "$build/bin/$p") >"$E2E_TMP/$p.lost.log" 2>&1 &
  pids[$p]=$!
  E2E_PIDS+=("${pids[$p]}")
done
sleep 3
kill -TERM "$WL_PID"
for p in Easel Elastic Tinker Trio; do
  rc=0
  for i in $(seq 1 100); do kill -0 "${pids[$p]}" 2>/dev/null || break; sleep 0.1; done
  kill -0 "${pids[$p]}" 2>/dev/null && e2e_fail "$p did not end when the compositor went"
  wait "${pids[$p]}" || rc=$?
  log="$E2E_TMP/$p.lost.log"; [ "$p" = Easel ] && log="$E2E_APP_LOG"
  if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error|Segmentation|SIGSEGV' "$log"; then
    cat "$log" >&2; e2e_fail "$p reported a fault when the compositor went"
  fi
  [ "$rc" = "$display_lost" ] || { cat "$log" >&2; e2e_fail "$p ended with $rc, not $display_lost, when the compositor went"; }
done
echo "  every program ended with $display_lost when the compositor went"
echo "e2e_wayland: the same pixels as on X11, one dialog for a held Ctrl+S, status $display_lost when weston went"
