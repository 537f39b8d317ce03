# Helpers for the end-to-end runs under Wayland: Debian's weston with its X11 backend inside this
# run's own Xvfb (lib.sh), so that xdotool drives weston's pointer and keyboard and a screenshot
# of the X screen shows what weston composited. Source lib.sh first, then this file; call
# wl_start_weston after e2e_start_x, then wl_launch.
#
# weston's window stands at (0, 0) of the X screen, its output WL_OUTPUT_SIZE pixels, with room
# on the X screen beside it: weston takes the pointer's position from where it enters its
# window and follows the moves from there, so the pointer is first taken out and back in.
# weston draws the pointer into its output: pixel comparisons leave out a square around it
# (wl_mask_pointer). Windows carry the decorations Qt draws itself, as on a desktop without
# server-side ones. A machine without weston or Qt's Wayland plugin cannot run the test:
# status 77, which ctest reports as not run.

WL_OUTPUT_W=1300
WL_OUTPUT_H=1000
WL_PID=""
# The pointer square left out of comparisons: the pointer's image lies right and below its
# hot spot, within 32 pixels at 24-pixel cursors.
WL_POINTER_BOX=36

wl_require() {
  command -v weston >/dev/null || { echo "e2e: not run: weston is not installed" >&2; exit 77; }
  compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    { echo "e2e: not run: Qt's Wayland platform plugin (qt6-wayland) is not installed" >&2; exit 77; }
}

# Starts weston on the current X server; exports WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
wl_start_weston() {
  wl_require
  export XDG_RUNTIME_DIR="$E2E_TMP/xdg"
  mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
  export WAYLAND_DISPLAY="wayland-e2e"
  # A plain background, no panel, no animations, no locking, no on-screen keyboard over a text
  # field that has the keyboard: every pixel is the programs'.
  cat >"$E2E_TMP/weston.ini" <<'INI'
[core]
idle-time=0
[input-method]
path=
[shell]
background-color=0xff204060
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
INI
  weston --config="$E2E_TMP/weston.ini" --backend=x11-backend.so --use-pixman \
    --width=$WL_OUTPUT_W --height=$WL_OUTPUT_H --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    >"$E2E_TMP/weston.log" 2>&1 &
  WL_PID=$!
  E2E_PIDS+=("$WL_PID")
  local i
  for i in $(seq 1 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && xwininfo -name "Weston Compositor - screen0" >/dev/null 2>&1 && break
    kill -0 "$WL_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$E2E_TMP/weston.log" >&2; e2e_fail "weston did not start"; }
  wl_pointer_in
}

# Takes the pointer out of weston's window and back in at its far corner, so that weston's
# pointer stands where the X pointer is; the pointer then rests in that corner, off every window.
wl_pointer_in() {
  xdotool mousemove --sync $((WL_OUTPUT_W + 40)) $((WL_OUTPUT_H + 40)); sleep 0.1
  wl_pointer_park
}
# (xdotool's --sync waits some 15 s for a move to where the pointer already is: no move then.)
wl_pointer_park() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" = $((WL_OUTPUT_W - 1)) ] && [ "$Y" = $((WL_OUTPUT_H - 1)) ] ||
    xdotool mousemove --sync $((WL_OUTPUT_W - 1)) $((WL_OUTPUT_H - 1))
  sleep 0.1
}

# Screenshot of weston's output (the window at the X screen's origin).
wl_shot() { import -window root -crop "${WL_OUTPUT_W}x${WL_OUTPUT_H}+0+0" +repage "$1"; }

# wl_wait_empty: waits until weston's output shows no window (a program just ended may still
# show its last frame for a moment), so that the next window found is the next program's.
wl_wait_empty() {
  local i size
  wl_pointer_park
  for i in $(seq 1 50); do
    wl_shot "$E2E_TMP/empty.png"
    size=$(convert "$E2E_TMP/empty.png" -crop "$((WL_OUTPUT_W - 40))x$((WL_OUTPUT_H - 40))+0+0" +repage \
      -trim -format '%w %h' info: 2>/dev/null || true)
    [ "$size" = "1 1" ] && return 0
    sleep 0.1
  done
  e2e_fail "weston's output still shows a window after its program ended"
}

# wl_launch BUILD PROGRAM CLIENT_W CLIENT_H: starts the program under Wayland and finds its
# window on the output: the bounding box of what is not the background, less Qt's decorations
# (as wide on the left, right and bottom, the title bar on top). Sets E2E_APP_PID, E2E_WX, E2E_WY.
wl_launch() {
  local build="$1" program="$2" cw="$3" ch="$4" root i geometry w h x y side
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  E2E_RUNDIR="$E2E_TMP/run"
  mkdir -p "$E2E_RUNDIR"
  cp "$root/assets/Zub_80x40.bmp" "$root/assets/Brush_8x8.bmp" "$E2E_RUNDIR/"
  E2E_APP_LOG="$E2E_TMP/$program.wayland.log"
  (cd "$E2E_RUNDIR" && QT_QPA_PLATFORM=wayland exec "$build/bin/$program" ${E2E_ARGS:-}) >"$E2E_APP_LOG" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
  wl_pointer_park
  for i in $(seq 1 100); do
    sleep 0.2
    kill -0 "$E2E_APP_PID" 2>/dev/null || { cat "$E2E_APP_LOG" >&2; e2e_fail "$program ended before it showed a window"; }
    # The pointer in the far corner is cut off with the last row and column.
    wl_shot "$E2E_TMP/find.png"
    geometry=$(convert "$E2E_TMP/find.png" -crop "$((WL_OUTPUT_W - 40))x$((WL_OUTPUT_H - 40))+0+0" +repage \
      -trim -format '%w %h %X %Y' info: 2>/dev/null || true)
    read -r w h x y <<<"$geometry"
    [ -n "${y:-}" ] && [ "$w" -gt "$cw" ] && [ "$h" -gt "$ch" ] && break
  done
  [ -n "${y:-}" ] && [ "$w" -gt "$cw" ] || { cat "$E2E_APP_LOG" >&2; e2e_fail "$program showed no window under Wayland"; }
  # Wait for the window to settle (its first paints), then measure again.
  sleep 0.5
  wl_shot "$E2E_TMP/find.png"
  read -r w h x y <<<"$(convert "$E2E_TMP/find.png" -crop "$((WL_OUTPUT_W - 40))x$((WL_OUTPUT_H - 40))+0+0" +repage \
    -trim -format '%w %h %X %Y' info:)"
  side=$(((w - cw) / 2))
  E2E_WX=$((${x#+} + side))
  E2E_WY=$((${y#+} + h - ch - side))
  e2e_log "$program under Wayland: window ${w}x${h} at ${x#+},${y#+}, client area at $E2E_WX,$E2E_WY"
}

# wl_mask_pointer FILE X Y: paints the pointer's square at screen (X, Y) of FILE in one colour,
# in place, so that comparisons of two shots leave it out.
wl_mask_pointer() {
  mogrify -fill '#ff00ff' -draw "rectangle $(($2 - 2)),$(($3 - 2)) $(($2 + WL_POINTER_BOX)),$(($3 + WL_POINTER_BOX))" "$1"
}

# wl_crop FILE X Y W H OUT: the part of FILE at (X, Y), W x H, as OUT.
wl_crop() { convert "$1" -crop "$4x$5+$2+$3" +repage "$6"; }
