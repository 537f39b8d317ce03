#!/usr/bin/env bash
# The programs started with standard descriptors closed or useless, in a real X server: with
# standard error closed Easel starts and its descriptors 1 and 2 are /dev/null, not the X
# connection; with --trace and standard output closed it starts with the trace off and one
# warning; with --trace into /dev/full the first write ends the trace with one message and the
# program goes on; Tinker's trace into a pipe nobody reads leaves the program answering (F12
# still opens the calls window after two gradient fills, well over a pipe's worth of lines).
# Usage: e2e_descriptors.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_descriptors.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"
[ -x "$build/bin/Tinker" ] || e2e_fail "no $build/bin/Tinker"

e2e_start_x
run="$E2E_TMP/run"
mkdir -p "$run"
root="$(cd "$(dirname "$0")/../.." && pwd)"
cp "$root/assets/Zub_80x40.bmp" "$root/assets/Brush_8x8.bmp" "$run/"

# start NAME PROGRAM REDIRECTIONS...: starts the program in the run folder with the shell's
# redirections given (evaluated), and waits for its window.
start() {
  local name="$1" program="$2"
  shift 2
  (cd "$run" && eval "exec \"$build/bin/$program\" $*") &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
  _e2e_wait_window || e2e_fail "$name: $program showed no window"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
  E2E_WX=$X E2E_WY=$Y
}
# fd PID N: what descriptor N of the process is.
fd() { readlink "/proc/$1/fd/$2"; }
stop() { _e2e_stop "$E2E_APP_PID"; }

# Standard error closed.
start "2>&-" Easel "2>&- >'$E2E_TMP/closed-err.out'"
[ "$(fd "$E2E_APP_PID" 2)" = /dev/null ] || e2e_fail "2>&-: descriptor 2 is $(fd "$E2E_APP_PID" 2)"
[ "$(fd "$E2E_APP_PID" 1)" = "$E2E_TMP/closed-err.out" ] || e2e_fail "2>&-: descriptor 1 is $(fd "$E2E_APP_PID" 1)"
stop

# The trace asked for with standard output closed.
start ">&-" Easel "--trace >&- 2>'$E2E_TMP/closed-out.err'"
[ "$(fd "$E2E_APP_PID" 1)" = /dev/null ] || e2e_fail ">&-: descriptor 1 is $(fd "$E2E_APP_PID" 1)"
# once: standard error also holds what Qt says of the environment
[ "$(grep -c '^Easel: ' "$E2E_TMP/closed-out.err")" = 1 ] &&
  grep -qx "Easel: standard output is closed: the trace is off" "$E2E_TMP/closed-out.err" ||
  e2e_fail ">&-: standard error holds: $(cat "$E2E_TMP/closed-out.err")"
stop

# The trace into a full device: FormCreate's lines are the first write.
start "/dev/full" Easel "--trace >/dev/full 2>'$E2E_TMP/full.err'"
e2e_move 836 150; xdotool click 1; sleep 0.5
kill -0 "$E2E_APP_PID" || e2e_fail "/dev/full: Easel ended"
[ "$(grep -c '^Easel: ' "$E2E_TMP/full.err")" = 1 ] &&
  grep -qx "Easel: the trace on standard output ended: No space left on device" "$E2E_TMP/full.err" ||
  e2e_fail "/dev/full: standard error holds: $(cat "$E2E_TMP/full.err")"
stop

# The trace into a pipe that is never read.
mkfifo "$E2E_TMP/unread"
sleep 600 <>"$E2E_TMP/unread" &
E2E_PIDS+=("$!")
start "unread pipe" Tinker ">'$E2E_TMP/unread' 2>'$E2E_TMP/unread.err' --trace"
# "GraduClear" of pnlInitialStuff, twice: some 4,400 lines.
e2e_move $((588 + 92 + 37)) $((58 + 165 + 12))
xdotool click --repeat 2 --delay 300 1
sleep 0.3
xdotool key F12
calls=""
for _ in $(seq 1 40); do
  calls=$(xdotool search --onlyvisible --name "^Canvas calls - Tinker$" 2>/dev/null | head -n1 || true)
  [ -n "$calls" ] && break
  sleep 0.05
done
[ -n "$calls" ] || e2e_fail "unread pipe: F12 opened no calls window within 2 s"
! grep -q '^Tinker: ' "$E2E_TMP/unread.err" || e2e_fail "unread pipe: standard error holds: $(cat "$E2E_TMP/unread.err")"
stop
echo "e2e_descriptors: closed, full and unread standard descriptors leave the programs running"
