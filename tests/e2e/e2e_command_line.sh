#!/usr/bin/env bash
# The command line of the four real programs, from a table: each line's exit status, the first
# line of standard output and of standard error (and that standard error has only that line).
# The lines run with no display at all, so one that reached the window system would end with
# the no-display status instead: --help, --version and a wrong line end before any window.
# Then no display in each of its forms gives one line and the no-display status, never an
# abort, and the window system's own options still reach it.
# Usage: e2e_command_line.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_command_line.sh BUILD_DIR}" && pwd)"
unset DISPLAY

# NAME stands for the program's name. Columns: arguments | status | first line of standard
# output | first line of standard error (both as extended regular expressions; empty: nothing).
cases=(
  "--version|0|^NAME \(zub-canvas-demos\) [0-9]+\.[0-9]+\.[0-9]+$|"
  "--help|0|^usage: NAME \[--calls\] \[--trace\] \[--calls-program FILE\]$|"
  "-h|0|^usage: NAME |"
  "--calls --help|0|^usage: NAME |"
  "--bogus|2||^NAME: unknown option --bogus \(NAME --help lists the options\)$"
  "-v|2||^NAME: unknown option -v "
  "x.png|2||^NAME: unexpected argument x.png "
  "--calls x.png|2||^NAME: unexpected argument x.png "
  "--trace=1|2||^NAME: option --trace takes no value "
  "-platform|2||^NAME: option -platform needs a value "
  "--bogus --help|2||^NAME: unknown option --bogus "
)

# run NAME ENV... -- ARGS...: runs the program (at most 10 s); sets status, out, err.
run() {
  local name="$1"
  shift
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  set +e
  env "${envs[@]}" timeout -s KILL 10 "$build/bin/$name" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  status=$?
  set -e
  out=$(head -n1 "$E2E_TMP/out")
  err=$(head -n1 "$E2E_TMP/err")
}

# expect_one_error_line WHAT: standard error holds one line and nothing more.
expect_one_error_line() {
  [ "$(wc -l <"$E2E_TMP/err")" -eq 1 ] || { cat "$E2E_TMP/err" >&2; e2e_fail "$1: standard error is not one line"; }
}

checked=0
for name in Easel Trio Tinker Elastic; do
  for c in "${cases[@]}"; do
    IFS='|' read -r args want_status want_out want_err <<<"$c"
    want_out=${want_out//NAME/$name}
    want_err=${want_err//NAME/$name}
    # shellcheck disable=SC2086  # the arguments are words of the table
    run "$name" QT_QPA_PLATFORM=xcb -- $args
    what="$name $args"
    [ "$status" = "$want_status" ] || { cat "$E2E_TMP/err" >&2; e2e_fail "$what: status $status, not $want_status"; }
    if [ -n "$want_out" ]; then
      [[ "$out" =~ $want_out ]] || e2e_fail "$what: standard output starts '$out', not /$want_out/"
    else
      [ ! -s "$E2E_TMP/out" ] || e2e_fail "$what: standard output is not empty: $out"
    fi
    if [ -n "$want_err" ]; then
      [[ "$err" =~ $want_err ]] || e2e_fail "$what: standard error starts '$err', not /$want_err/"
      expect_one_error_line "$what"
    else
      [ ! -s "$E2E_TMP/err" ] || { cat "$E2E_TMP/err" >&2; e2e_fail "$what: standard error is not empty"; }
    fi
    checked=$((checked + 1))
  done
  # The help lists the keys, F12 in every program, the Ctrl keys in Easel.
  run "$name" -- --help
  grep -q '^  F12 ' "$E2E_TMP/out" || e2e_fail "$name --help lists no F12"
  if [ "$name" = Easel ]; then
    for k in C X V E F M S Z; do grep -q "^  Ctrl+$k " "$E2E_TMP/out" || e2e_fail "Easel --help lists no Ctrl+$k"; done
  fi

  # No display, in each of its forms: one line, the no-display status, no abort.
  nodisplay=(
    "QT_QPA_PLATFORM=xcb|DISPLAY is not set$"
    "QT_QPA_PLATFORM=xcb DISPLAY=:1789|no X server answers at display :1789$"
    "QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=$E2E_TMP WAYLAND_DISPLAY=no-compositor|no Wayland compositor answers at WAYLAND_DISPLAY=no-compositor$"
    "QT_QPA_PLATFORM=no-such-plugin|the platform plugin \"no-such-plugin\" is not installed \(installed: .*xcb"
  )
  for c in "${nodisplay[@]}"; do
    IFS='|' read -r envs want <<<"$c"
    # shellcheck disable=SC2086
    run "$name" $envs --
    what="$name with $envs"
    [ "$status" = 69 ] || { cat "$E2E_TMP/err" >&2; e2e_fail "$what: status $status, not 69"; }
    [[ "$err" =~ ^$name:\ no\ display\ to\ open\ a\ window\ on:\ $want ]] || e2e_fail "$what: '$err'"
    expect_one_error_line "$what"
    checked=$((checked + 1))
  done
done

# The window system's own options reach it: with no display, "-platform offscreen" starts the
# program all the same (it runs until stopped).
"$build/bin/Elastic" -platform offscreen --calls >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
pid=$!
E2E_PIDS+=("$pid")
sleep 1.5
kill -0 "$pid" 2>/dev/null || { cat "$E2E_TMP/err" >&2; e2e_fail "Elastic -platform offscreen did not start"; }
kill "$pid"

echo "e2e_command_line: $checked command lines of the four programs, each with its status and its one line"
