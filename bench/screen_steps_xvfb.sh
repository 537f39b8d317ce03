#!/usr/bin/env bash
# The on-screen rubber-band steps under a real X server: Xvfb (big enough for the 4096 x 2160
# window), the X platform of Qt, and the same benchmarks as under the offscreen platform. A
# step and a full paint each end with the event loop run until painted and one round trip to
# the server (a GetInputFocus answered on Qt's own connection, written together with whatever
# waits there, so every request sent has been handled); after the run, xdotool makes an
# outside client's round trip as well, to show the server was answering.
#
#   bench/screen_steps_xvfb.sh [build folder] [extra Google Benchmark options]
#
# Where the scheduler puts client and server changes what a step costs both: on one processor
# a round trip is two switches of the same cache; on two, the pixels and the socket's buffers
# move between caches and each wake-up may find the other processor asleep (the minimal
# client's step measured 3.2-3.8 us on one, 14 us on two, either within one run of the
# benchmark when unpinned). So both processes are pinned, by default together on the
# processor of this script's set that was least busy over a moment; SCREEN_CPUS=N pins both
# on processor N, SCREEN_CPUS=S,C the server on S and the benchmark on C, SCREEN_CPUS=none
# leaves placement to the scheduler.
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

# The least busy processor of those this script may run on, over a fifth of a second.
least_busy_cpu() {
  local allowed
  allowed=$(taskset -pc $$ | sed 's/.*: //')
  local a b
  a=$(grep '^cpu[0-9]' /proc/stat)
  sleep 0.2
  b=$(grep '^cpu[0-9]' /proc/stat)
  paste <(echo "$a") <(echo "$b") | awk -v allowed="$allowed" '
    BEGIN { n = split(allowed, parts, ","); for (i = 1; i <= n; i++) {
              if (split(parts[i], r, "-") == 2) { for (c = r[1]; c <= r[2]; c++) ok[c] = 1 } else ok[parts[i]] = 1 } }
    { cpu = substr($1, 4); if (!(cpu in ok)) next
      # idle and iowait are fields 5 and 6 of each half (11 fields a half)
      busy = 0; for (i = 2; i <= 11; i++) if (i != 5 && i != 6) busy += $(i + 11) - $i
      if (best == "" || busy < least) { best = cpu; least = busy } }
    END { print best }'
}
cpus="${SCREEN_CPUS:-$(least_busy_cpu)}"
server_pin=()
bench_pin=()
if [ "$cpus" != none ]; then
  server_cpu="${cpus%%,*}"
  bench_cpu="${cpus##*,}"
  server_pin=(taskset -c "$server_cpu")
  bench_pin=(taskset -c "$bench_cpu")
fi

auth="$tmp/xauth"
cookie=$(mcookie)
xauth -q -f "$auth" add :65535 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
"${server_pin[@]}" Xvfb -displayfd 3 -auth "$auth" -noreset -nolisten tcp -screen 0 4200x2300x24 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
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
  SCREEN_SERVER_PID=$xpid xtrace -D ":$fake" -o "$SCREEN_TRACE" -- env QT_QPA_PLATFORM=xcb "${bench_pin[@]}" "$bench" \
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
placement="not pinned"
[ "$cpus" != none ] && placement="server on processor $server_cpu, benchmark on $bench_cpu"
echo "Xvfb on $DISPLAY ($placement), X platform; step/full is the on-screen ratio the goals are about."
SCREEN_SERVER_PID=$xpid QT_QPA_PLATFORM=xcb "${bench_pin[@]}" "$bench" --benchmark_filter='BM_Screen_' "$@"
echo "outside round trip after the run: $(xdotool getdisplaygeometry)"
