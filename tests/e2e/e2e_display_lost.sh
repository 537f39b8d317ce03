#!/usr/bin/env bash
# Each program, and Easel with a modal dialog open, while the X server goes away under it: the
# program ends by itself with the status that says the display was lost (74), with no crash and
# no sanitizer report. Runs the programs of BUILD_DIR (a Release or a sanitizer build).
# Usage: e2e_display_lost.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_display_lost.sh BUILD_DIR}" && pwd)"
readonly display_lost=74

# lose PROGRAM [SETUP]: starts PROGRAM on a server of its own, runs SETUP, ends the server and
# checks how the program ended.
lose() {
  local program="$1" setup="${2:-}" xvfb rc=0 i
  [ -x "$build/bin/$program" ] || e2e_fail "no $build/bin/$program"
  e2e_start_x
  xvfb=${E2E_PIDS[-1]}
  e2e_launch "$build" "$program"
  [ -z "$setup" ] || "$setup"
  kill -TERM "$xvfb"
  for i in $(seq 1 200); do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "$program${setup:+ ($setup)} did not end when the display went"
  wait "$E2E_APP_PID" || rc=$?
  local log="$E2E_TMP/$program.log"
  if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error|Segmentation|SIGSEGV' "$log"; then
    cat "$log" >&2; e2e_fail "$program${setup:+ ($setup)} reported a fault on the way out"
  fi
  [ "$rc" = "$display_lost" ] || { cat "$log" >&2; e2e_fail "$program${setup:+ ($setup)} ended with $rc, not $display_lost"; }
  echo "  $program${setup:+ ($setup)}: ended with $rc"
}

# Easel waiting in the save dialog's own event loop.
save_dialog_open() {
  e2e_move 500 500; e2e_move 505 505
  xdotool keydown ctrl keydown s keyup s keyup ctrl
  local i
  for i in $(seq 1 50); do
    xdotool search --onlyvisible --name '^Save ZUB work as' >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  e2e_fail "Ctrl+S opened no save dialog"
}

for p in Easel Trio Tinker Elastic; do lose "$p"; done
lose Easel save_dialog_open
echo "e2e_display_lost: every program ended with $display_lost when its display went"
