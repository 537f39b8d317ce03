#!/usr/bin/env bash
# The four programs as a screen reader meets them: each in a real X server with Qt's
# accessibility bridge on, its window read through AT-SPI (pyatspi over the accessibility bus,
# on a session bus of this run's own) and its tree checked for the roles and names of the
# controls (tests/e2e/atspi_tree.py). Usage: e2e_accessible.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_accessible.sh BUILD_DIR}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
for p in Easel Trio Tinker Elastic; do [ -x "$build/bin/$p" ] || e2e_fail "no $build/bin/$p"; done
for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "e2e: not run: $tool is not installed (scripts/setup installs it)" >&2; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "e2e: not run: python3-pyatspi is not installed (scripts/setup installs it)" >&2; exit 77; }

# The other runs keep the session bus off (see lib.sh); this one needs one, its own, and a
# runtime folder of its own, where the accessibility bus puts its socket.
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$E2E_TMP/bus" 4>"$E2E_TMP/bus.pid"
E2E_PIDS+=("$(cat "$E2E_TMP/bus.pid")")
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$E2E_TMP/bus")"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

e2e_start_x
status=0
for program in Easel Trio Tinker Elastic; do
  e2e_launch "$build" "$program"
  if ! timeout 120 /usr/bin/python3 "$here/atspi_tree.py" "$program" >"$E2E_TMP/$program.tree" 2>"$E2E_TMP/$program.err"; then
    cat "$E2E_TMP/$program.tree" "$E2E_TMP/$program.err" >&2
    status=1
  fi
  e2e_log "$program: $(grep -c . "$E2E_TMP/$program.tree") nodes read"
  _e2e_stop "$E2E_APP_PID"
done
[ "$status" -eq 0 ] || e2e_fail "a window does not read as it should"
echo "e2e_accessible: the four windows read with their controls' roles and names"
