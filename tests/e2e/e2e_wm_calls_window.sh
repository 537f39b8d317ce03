#!/usr/bin/env bash
# The "Canvas calls" window under a window manager (run as e2e_wm_calls_window.wm), on a
# 1366 x 768 screen and on a 1920 x 1080 one. On both the main window's frame stays wholly on
# the screen and the calls window's frame stays off the drawing surface, whose pixels all show,
# and covers a fifth of the main window at most;
# a rectangle dragged there is drawn as without the window. At 1920 x 1080, where the screen has
# room beside the main window, the calls window (opened with F12 there) covers none of it. The
# main window keeps the focus.
# Usage: E2E_WM=openbox e2e_wm_calls_window.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_wm_calls_window.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"
[ -n "${E2E_WM:-}" ] || e2e_fail "this test needs a window manager (E2E_WM)"

box_x=4 box_y=389 box_w=1008 box_h=348
settle() { sleep 0.4; }

# frame WINDOW: "LEFT TOP RIGHT BOTTOM" of the window's frame on the screen (edges inclusive).
frame() {
  local l r t b
  e2e_client_origin "$1"
  eval "$(xdotool getwindowgeometry --shell "$1")"
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -nE 's/.*= ([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)/\1 \2 \3 \4/p')
  [ -n "$b" ] || e2e_fail "window $1 has no frame extents: the window manager did not frame it"
  echo "$((E2E_WX - l)) $((E2E_WY - t)) $((E2E_WX + WIDTH - 1 + r)) $((E2E_WY + HEIGHT - 1 + b))"
}
# overlap "L T R B" "L T R B": whether the two rectangles share a pixel.
overlap() {
  local a b
  read -r -a a <<<"$1"; read -r -a b <<<"$2"
  [ "${a[0]}" -le "${b[2]}" ] && [ "${b[0]}" -le "${a[2]}" ] && [ "${a[1]}" -le "${b[3]}" ] && [ "${b[1]}" -le "${a[3]}" ]
}
min() { echo $(($1 < $2 ? $1 : $2)); }
max() { echo $(($1 > $2 ? $1 : $2)); }
calls_window() {
  local i w
  for i in $(seq 1 100); do
    w=$(xdotool search --onlyvisible --name '^Canvas calls - ' 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.05
  done
  e2e_fail "no calls window showed"
}

# check SCREEN HOW: Easel on a screen of that size with the calls window opened HOW
# ("--calls" at start, or "F12" once the main window shows).
check() {
  local size="$1" how="$2" sw sh main calls surface wx wy i n
  sw=${size%x*}; sh=${size#*x}
  E2E_SCREEN=$size e2e_start_x
  if [ "$how" = "--calls" ]; then E2E_ARGS=--calls e2e_launch "$build" Easel; else e2e_launch "$build" Easel; fi
  main=$E2E_WIN
  if [ "$how" = F12 ]; then
    e2e_move $((box_x + 450)) $((box_y + 250)); xdotool click 1; settle
    xdotool key F12
  fi
  calls=$(calls_window)
  settle
  # The window manager gave the focus to the main window, and opening the calls window did not
  # take it.
  [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$main" ] ||
    e2e_fail "$size: the active window is $(xdotool getactivewindow 2>/dev/null || echo none), not the main window $main"
  read -r -a m < <(frame "$main")
  [ "${m[0]}" -ge 0 ] && [ "${m[1]}" -ge 0 ] && [ "${m[2]}" -lt "$sw" ] && [ "${m[3]}" -lt "$sh" ] ||
    e2e_fail "$size: the main window's frame (${m[*]}) is not wholly on the screen"
  e2e_client_origin "$main"; wx=$E2E_WX; wy=$E2E_WY
  surface="$((wx + box_x)) $((wy + box_y)) $((wx + box_x + box_w - 1)) $((wy + box_y + box_h - 1))"
  c=$(frame "$calls")
  e2e_log "$size ($how): main frame ${m[*]}, calls frame $c, drawing surface $surface"
  overlap "$c" "$surface" && e2e_fail "$size: the calls window ($c) lies over the drawing surface ($surface)"
  # Where it cannot stay off the main window, it covers little of it: a fifth at most.
  read -r -a k <<<"$c"
  local ow oh
  ow=$(($(min "${k[2]}" "${m[2]}") - $(max "${k[0]}" "${m[0]}") + 1))
  oh=$(($(min "${k[3]}" "${m[3]}") - $(max "${k[1]}" "${m[1]}") + 1))
  ((ow < 0)) && ow=0; ((oh < 0)) && oh=0
  e2e_log "$size: the calls window covers $((ow * oh)) pixels of the main window's $(((m[2] - m[0] + 1) * (m[3] - m[1] + 1)))"
  (( ow * oh * 5 <= (m[2] - m[0] + 1) * (m[3] - m[1] + 1) )) ||
    e2e_fail "$size: the calls window covers $((ow * oh)) pixels of the main window, more than a fifth"
  if [ "$size" = 1920x1080 ]; then
    overlap "$c" "${m[*]}" && e2e_fail "$size: the calls window ($c) covers the main window (${m[*]}) though there is room beside it"
  fi

  # Every pixel of the drawing surface shows the white drawing, and a rectangle dragged on it
  # changes exactly its outline on the screen.
  E2E_WX=$wx; E2E_WY=$wy
  region="${box_w}x${box_h}+$((wx + box_x))+$((wy + box_y))"
  e2e_move $((box_x + 500)) $((box_y + 300)); settle
  e2e_shot_settled "$E2E_TMP/start.png"
  convert "$E2E_TMP/start.png" -crop "$region" +repage "$E2E_TMP/start-box.png"
  convert -size "${box_w}x${box_h}" xc:white "$E2E_TMP/white.png"
  n=$(e2e_diff "$E2E_TMP/start-box.png" "$E2E_TMP/white.png")
  [ "$n" -eq 0 ] || e2e_fail "$size: $n pixels of the drawing surface do not show the white drawing"
  # A click on the drawing raises the main window over the calls window, which on the small
  # screen lies over the upper right of the controls; then "Rectangle".
  e2e_move $((box_x + 500)) $((box_y + 250)); xdotool click 1; settle
  e2e_move 836 150; xdotool click 1; settle
  e2e_move $((box_x + 100)) $((box_y + 60)); xdotool mousedown 1
  for i in 1 2 3 4 5; do e2e_move $((box_x + 100 + 300 * i / 5)) $((box_y + 60 + 190 * i / 5)); done
  xdotool mouseup 1; settle
  e2e_move $((box_x + 600)) $((box_y + 320)); settle
  e2e_shot_settled "$E2E_TMP/drawn.png"
  n=$(e2e_diff "$E2E_TMP/start.png" "$E2E_TMP/drawn.png" "$region")
  [ "$n" -eq 976 ] || e2e_fail "$size: the rectangle changed $n pixels of the drawing surface, not the 976 of its outline"
  _e2e_stop "$E2E_APP_PID"
}

check 1366x768 --calls
check 1920x1080 F12
echo "e2e_wm_calls_window: at 1366x768 and 1920x1080 the main window stays on the screen and its drawing surface uncovered"
