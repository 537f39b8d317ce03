#!/usr/bin/env bash
# The on-screen rubber-band steps under a real X server: Xvfb (big enough for the 4096 x 2160
# window), the X platform of Qt, and the same benchmarks as under the offscreen platform. A
# step and a full paint each end with the event loop run until painted and one round trip to
# the server (XSync on Qt's own connection, so every request sent has been handled); after the
# run, xdotool makes an outside client's round trip as well, to show the server was answering.
#
#   bench/screen_steps_xvfb.sh [build folder] [extra Google Benchmark options]
#
# With SCREEN_TRACE=FILE, a short run of Easel's marquee step goes through the protocol tracer
# (Debian's xtrace) instead, its log into FILE, and the requests of the steps are counted: what
# one pointer move costs the connection.
set -euo pipefail
build="${1:-build}"
shift || true
bench="$build/bench/bench_suite"
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 1; }

tmp=$(mktemp -d)
xpid=""
cleanup() {
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

auth="$tmp/xauth"
cookie=$(mcookie)
xauth -q -f "$auth" add :65535 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
Xvfb -displayfd 3 -auth "$auth" -noreset -nolisten tcp -screen 0 4200x2300x24 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 1 200); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.05
done
[ -s "$tmp/display" ] || { echo "Xvfb did not start: $(tail -n 3 "$tmp/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
xauth -q -f "$auth" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
export XAUTHORITY="$auth"
# Qt's session-bus attempt is of no use here.
export DBUS_SESSION_BUS_ADDRESS=disabled:

if [ -n "${SCREEN_TRACE:-}" ]; then
  command -v xtrace >/dev/null || { echo "no xtrace: apt-get install xtrace" >&2; exit 1; }
  # The tracer's own display: the first free number above the server's.
  fake=$(( ${DISPLAY#:} + 1 ))
  while [ -e "/tmp/.X11-unix/X$fake" ] || [ -e "/tmp/.X$fake-lock" ]; do fake=$((fake + 1)); done
  SCREEN_SERVER_PID=$xpid xtrace -D ":$fake" -o "$SCREEN_TRACE" -- env QT_QPA_PLATFORM=xcb "$bench" \
    --benchmark_filter='BM_Screen_EaselMarqueeStep' --benchmark_min_time=0.05 >/dev/null
  wait_for_trace=50
  while [ "$wait_for_trace" -gt 0 ] && ! grep -q DestroyWindow "$SCREEN_TRACE" 2>/dev/null; do
    sleep 0.1; wait_for_trace=$((wait_for_trace - 1))
  done
  # Every step and every full paint ends with the benchmark's round trip (GetInputFocus): the
  # requests between two round trips, counted by their sequence, show what each costs.
  echo "requests up to each round trip, by how often that sequence came (from $SCREEN_TRACE):"
  awk '/Request\(/ { n = $0; sub(/.*Request\([0-9,]*\): /, "", n); sub(/ .*/, "", n)
                     seq = seq n " "; if (n == "GetInputFocus") { print seq; seq = "" } }' \
    "$SCREEN_TRACE" | sort | uniq -c | sort -rn | sed -n 1,8p
  exit 0
fi
echo "Xvfb on $DISPLAY, X platform; step/full is the on-screen ratio the goals are about."
SCREEN_SERVER_PID=$xpid QT_QPA_PLATFORM=xcb "$bench" --benchmark_filter='BM_Screen_' "$@"
echo "outside round trip after the run: $(xdotool getdisplaygeometry)"
