#!/usr/bin/env bash
# Makes the README's screenshots of the four programs: each is started from the build tree in
# an empty folder on a private Xvfb, given a few clicks that show what it teaches, and its window
# is saved as docs/screenshots/<program>.png. Run it again when the look changes.
# Usage: docs/screenshots/make_screenshots.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/installed.sh"

e2e_start_x
empty="$E2E_TMP/empty"
mkdir -p "$empty"

# start PROGRAM: runs build/bin/PROGRAM in the empty folder and waits for its window alone;
# sets WIN, X and Y (the client's origin on the screen).
start() {
  (cd "$empty" && exec "$build/bin/$1") >"$E2E_TMP/$1.log" 2>&1 &
  E2E_PIDS+=($!)
  PID=$!
  installed_wait_window "$PID" "$INSTALLED_CAPTION" || { cat "$E2E_TMP/$1.log" >&2; e2e_fail "$1 showed no window"; }
  WIN=$(xdotool search --onlyvisible --pid "$PID" | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
}
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }
shoot() { import -window "$WIN" "$here/$1.png"; kill "$PID"; wait "$PID" 2>/dev/null || true; echo "docs/screenshots/$1.png"; }

# Easel: the graduated pyramid clear of the drawing, then the status bar with the logo.
start Easel
click $((442 + 22 + 107 + 14)) $((44 + 303 + 15 + 11))
click $((129 + 37)) $((44 + 195 + 12))
shoot easel

# Trio: the graduated pyramid clear of the drawing.
start Trio
click $((442 + 22 + 107 + 14)) $((44 + 303 + 15 + 11))
shoot trio

# Tinker: the graduated clear of the window, then the status bar with the logo.
start Tinker
click $((588 + 92 + 37)) $((58 + 165 + 12))
click $((588 + 130 + 37)) $((58 + 194 + 12))
shoot tinker

# Elastic: a marquee being dragged on the drawing surface.
start Elastic
xdotool mousemove --sync $((X + 150)) $((Y + 450)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove --sync $((X + 150 + step * 80)) $((Y + 450 + step * 45)); sleep 0.05; done
sleep 0.3
import -window "$WIN" "$here/elastic.png"
xdotool mouseup 1
kill "$PID"; wait "$PID" 2>/dev/null || true
echo "docs/screenshots/elastic.png"
