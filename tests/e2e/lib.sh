# Shared helpers for the end-to-end scripts: a private X server, the program under test,
# real input through xdotool and screenshots read back pixel by pixel.
# Source it, then call e2e_start_x and e2e_launch; everything is cleaned up on exit.
#
# The X server is this run's own. It reports the display number it took itself (-displayfd),
# admits only clients that hold its cookie (XAUTHORITY points to this run's file, so no client
# of this run can reach another run's server that took over a number, nor the other way
# round), does not reset when its last client goes (a reset refuses connections for a
# moment), and is used only once it has answered a client. A server that does not come up or
# does not answer is replaced; a program that cannot connect is started once more on a fresh
# server, and the log says so.
#
# E2E_WM=openbox runs a window manager on that server (placement, frames, focus as on a
# desktop); E2E_SCREEN=WxH sets the screen's size (default 1280x1024).

set -euo pipefail
export DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY || true

E2E_PIDS=()
E2E_TMP=$(mktemp -d)
# The programs' state folder (backups of in-place saves) is this run's own.
export XDG_STATE_HOME="$E2E_TMP/state"
E2E_X_PID=""
E2E_X_STARTS=0
e2e_cleanup() {
  local p
  for p in "${E2E_PIDS[@]:-}"; do
    [ -n "$p" ] && kill "$p" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_log() { echo "e2e: $*" >&2; }
e2e_fail() { echo "e2e: $*" >&2; exit 1; }

# Stops a process this run started and forgets it (so that cleanup never kills a stranger
# that got its number later).
_e2e_stop() {
  local pid="$1" p kept=()
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for p in "${E2E_PIDS[@]:-}"; do
    [ -n "$p" ] && [ "$p" != "$pid" ] && kept+=("$p")
  done
  E2E_PIDS=("${kept[@]:-}")
}

# Whether the X server of this run answers a client now.
e2e_x_answers() {
  [ -n "$E2E_X_PID" ] && kill -0 "$E2E_X_PID" 2>/dev/null &&
    timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1
}

# One try at a server: a fresh cookie, Xvfb started with it, then a wait until it reports its
# display and answers a client. Returns 1 (the server stopped) when it does not.
_e2e_try_x() {
  E2E_X_STARTS=$((E2E_X_STARTS + 1))
  local n=$E2E_X_STARTS
  local auth="$E2E_TMP/xauth.$n" fd_file="$E2E_TMP/display.$n" log="$E2E_TMP/xvfb.$n.log"
  local cookie i
  cookie=$(mcookie)
  # The server admits every cookie of its file, whatever display it is filed under; the
  # clients look theirs up by display, so it is filed again once the number is known.
  xauth -q -f "$auth" add :65535 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
  Xvfb -displayfd 3 -auth "$auth" -noreset -nolisten tcp -screen 0 "${E2E_SCREEN:-1280x1024}x24" \
    3>"$fd_file" >"$log" 2>&1 &
  E2E_X_PID=$!
  E2E_PIDS+=("$E2E_X_PID")
  for i in $(seq 1 200); do
    [ -s "$fd_file" ] && break
    kill -0 "$E2E_X_PID" 2>/dev/null || break
    sleep 0.05
  done
  if ! [ -s "$fd_file" ]; then
    e2e_log "Xvfb (start $n) reported no display: $(tail -n 3 "$log" | tr '\n' ' ')"
    _e2e_stop "$E2E_X_PID"; E2E_X_PID=""
    return 1
  fi
  export DISPLAY=":$(head -n1 "$fd_file")"
  xauth -q -f "$auth" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
  export XAUTHORITY="$auth"
  for i in $(seq 1 50); do
    e2e_x_answers && return 0
    kill -0 "$E2E_X_PID" 2>/dev/null || break
    sleep 0.1
  done
  e2e_log "Xvfb (start $n) on $DISPLAY did not answer a client: $(tail -n 3 "$log" | tr '\n' ' ')"
  _e2e_stop "$E2E_X_PID"; E2E_X_PID=""
  return 1
}

# With E2E_WM set: starts that window manager on the current server and waits until it has
# taken the screen (it names its check window on the root). A machine without it cannot run
# the test: status 77, which ctest reports as not run.
_e2e_start_wm() {
  [ -n "${E2E_WM:-}" ] || return 0
  command -v "$E2E_WM" >/dev/null || { echo "e2e: not run: the window manager $E2E_WM is not installed" >&2; exit 77; }
  local i
  "$E2E_WM" --sm-disable >"$E2E_TMP/wm.$E2E_X_STARTS.log" 2>&1 &
  E2E_PIDS+=($!)
  for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  e2e_fail "the window manager $E2E_WM did not take the screen: $(tail -n 3 "$E2E_TMP/wm.$E2E_X_STARTS.log" | tr '\n' ' ')"
}

# Starts Xvfb (1280 x 1024, 24 bits) for this run, exporting DISPLAY and XAUTHORITY; a server
# that does not come up answering is replaced, three times at most.
e2e_start_x() {
  local attempt
  if [ -n "$E2E_X_PID" ]; then _e2e_stop "$E2E_X_PID"; E2E_X_PID=""; fi
  for attempt in 1 2 3; do
    _e2e_try_x && { _e2e_start_wm; return 0; }
    e2e_log "starting a fresh X server"
  done
  e2e_fail "no X server came up answering clients in 3 tries"
}

# Starts the program in the run folder on the current server; sets E2E_APP_PID and
# E2E_APP_LOG.
_e2e_start_program() {
  local build="$1" program="$2"
  E2E_APP_LOG="$E2E_TMP/$program.$E2E_X_STARTS.log"
  # E2E_ARGS: the program's options, if any (e.g. --trace); its standard output is the log too.
  (cd "$E2E_RUNDIR" && exec "$build/bin/$program" ${E2E_ARGS:-}) >"$E2E_APP_LOG" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
}

# Waits until the program shows a window (sets E2E_WIN). Returns 1 at once when the program
# ended or the server went before that, 2 when no window showed in time.
_e2e_wait_window() {
  local i w
  E2E_WIN=""
  for i in $(seq 1 300); do
    # The main window: with --calls the "Canvas calls" window may show first, and the order
    # xdotool lists a program's windows in is not theirs.
    for w in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null || true); do
      case "$(xdotool getwindowname "$w" 2>/dev/null || true)" in
        "Canvas calls - "*) ;;
        *) E2E_WIN=$w; break ;;
      esac
    done
    [ -n "$E2E_WIN" ] && return 0
    kill -0 "$E2E_APP_PID" 2>/dev/null || return 1
    kill -0 "$E2E_X_PID" 2>/dev/null || return 1
    sleep 0.05
  done
  return 2
}

# e2e_launch BUILD PROGRAM: runs the program in a folder holding the start-up bitmaps and waits
# for its window; sets E2E_WIN (window id) and E2E_WX/E2E_WY (its client origin on the screen).
# A program that could not connect to the server (or whose server went) is started once more
# on a fresh server.
e2e_launch() {
  local build="$1" program="$2" root status=0
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  E2E_RUNDIR="$E2E_TMP/run"
  mkdir -p "$E2E_RUNDIR"
  cp "$root/assets/Zub_80x40.bmp" "$root/assets/Brush_8x8.bmp" "$E2E_RUNDIR/"
  _e2e_start_program "$build" "$program"
  _e2e_wait_window || status=$?
  if [ "$status" -eq 1 ]; then
    local why=""
    if ! kill -0 "$E2E_X_PID" 2>/dev/null; then
      why="the X server on $DISPLAY went before $program showed a window"
    elif grep -q "could not connect to display" "$E2E_APP_LOG"; then
      why="$program could not connect to $DISPLAY: $(head -c 300 "$E2E_APP_LOG" | tr '\n' ' ')"
    fi
    if [ -n "$why" ]; then
      e2e_log "$why"
      e2e_log "retrying $program once on a fresh X server"
      _e2e_stop "$E2E_APP_PID"
      e2e_start_x
      _e2e_start_program "$build" "$program"
      status=0
      _e2e_wait_window || status=$?
    fi
  fi
  if [ "$status" -ne 0 ]; then
    cat "$E2E_APP_LOG" >&2
    e2e_fail "$program showed no window on $DISPLAY"
  fi
  sleep 0.5
  e2e_client_origin "$E2E_WIN"
}

# e2e_client_origin WINDOW: sets E2E_WX/E2E_WY to where the window's client area lies on the
# screen. (xdotool's own position adds the frame's offset a second time under a window manager.)
e2e_client_origin() {
  local info
  info=$(xwininfo -id "$1")
  E2E_WX=$(sed -nE 's/^ *Absolute upper-left X: *(-?[0-9]+).*/\1/p' <<<"$info")
  E2E_WY=$(sed -nE 's/^ *Absolute upper-left Y: *(-?[0-9]+).*/\1/p' <<<"$info")
}

# Screenshot of the whole screen as a PNG file.
e2e_shot() { import -window root "$1"; }

# e2e_shot_settled FILE: a screenshot once the screen has stopped changing (two shots in a row
# alike, a fifth of a second apart), for a loaded machine whose program paints late.
e2e_shot_settled() {
  local i
  import -window root "$1"
  for i in $(seq 1 25); do
    sleep 0.2
    import -window root "$E2E_TMP/settling.png"
    if [ "$(compare -metric AE "$1" "$E2E_TMP/settling.png" null: 2>&1 || true)" = "0" ]; then return 0; fi
    mv "$E2E_TMP/settling.png" "$1"
  done
  e2e_log "the screen was still changing after 5 s"
}

# e2e_pixel FILE X Y: the colour of a screen pixel as "R,G,B".
e2e_pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# e2e_diff A B [GEOMETRY]: the number of differing pixels between two screenshots, optionally
# within a WxH+X+Y region.
e2e_diff() {
  local a="$1" b="$2"
  if [ -n "${3:-}" ]; then
    convert "$a" -crop "$3" +repage "$E2E_TMP/da.png"
    convert "$b" -crop "$3" +repage "$E2E_TMP/db.png"
    a="$E2E_TMP/da.png"; b="$E2E_TMP/db.png"
  fi
  compare -metric AE "$a" "$b" null: 2>&1 || true
}

# Moves the pointer to window-client coordinates.
# xdotool's --sync waits for the pointer to move, which it never does when it is already there
# (about 15 s until xdotool gives up), so that case is left out.
e2e_move() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" = $((E2E_WX + $1)) ] && [ "$Y" = $((E2E_WY + $2)) ] && return 0
  xdotool mousemove --sync $((E2E_WX + $1)) $((E2E_WY + $2))
}
