#!/usr/bin/env bash
# A soak: random gestures (clicks, drags, typing, the programs' shortcuts, dialogs opened and
# dismissed) and clipboard changes by another program (xclip offering text, BMP and PNG pictures,
# owners that go away or stop answering) sent to one program for a given time, in a private X
# server of its own.
#   tests/soak/soak.sh PROGRAM SECONDS SANITIZER_BUILD [RELEASE_BUILD] [SEED]
# The program runs from SANITIZER_BUILD (AddressSanitizer and UndefinedBehaviorSanitizer): any
# crash, any sanitizer report, any end the soak did not ask for fails it. With RELEASE_BUILD the
# same gestures drive that build's program too, on a second server, and its resident memory is
# sampled: a steady growth over the second half of the run fails the soak.
# Prints what it did and saw; exit status 0 when clean.
set -euo pipefail
program=${1:?usage: soak.sh PROGRAM SECONDS SANITIZER_BUILD [RELEASE_BUILD] [SEED]}
seconds=${2:?seconds}
san_build=$(cd "${3:?sanitizer build}" && pwd)
rel_build=${4:+$(cd "$4" && pwd)}
seed=${5:-$$}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
for tool in Xvfb xdotool xclip convert; do command -v $tool >/dev/null || { echo "soak: $tool is missing" >&2; exit 2; }; done

export DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY || true
export ASAN_OPTIONS=abort_on_error=0:exitcode=86:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=86
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
tmp=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]:-}"; do [ -n "$p" ] && kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
RANDOM=$seed

# Pictures and text another program offers.
convert -size 37x21 xc:'#ff8000' "BMP3:$tmp/small.bmp"
convert -size 120x80 gradient:red-blue "$tmp/grad.png"
convert -size 9x300 xc:'#00a0a0' "PNG8:$tmp/thin.png"
printf 'soak text\n12' >"$tmp/words.txt"
offers=("image/bmp $tmp/small.bmp" "image/png $tmp/grad.png" "image/png $tmp/thin.png" "UTF8_STRING $tmp/words.txt")

start_x() {  # start_x VAR: a server of its own; VAR gets its display
  local fd="$tmp/display.$1"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd" >/dev/null 2>&1 &
  pids+=($!)
  local i; for i in $(seq 1 100); do [ -s "$fd" ] && break; sleep 0.05; done
  [ -s "$fd" ] || { echo "soak: Xvfb did not start" >&2; exit 2; }
  printf -v "$1" ':%s' "$(head -n1 "$fd")"
}

launch() {  # launch BUILD DISPLAY LOG: prints the program's pid once its window shows
  local build=$1 display=$2 log=$3 run="$tmp/run.$RANDOM"
  mkdir -p "$run"; cp "$root/assets/Zub_80x40.bmp" "$root/assets/Brush_8x8.bmp" "$run/"
  (cd "$run" && DISPLAY=$display exec "$build/bin/$program") >>"$log" 2>&1 &
  local pid=$! i
  for i in $(seq 1 200); do
    DISPLAY=$display xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    sleep 0.05
  done
  echo "$pid"
}

start_x SAN_DISPLAY
san_log="$tmp/sanitizer.log"
san_pid=$(launch "$san_build" "$SAN_DISPLAY" "$san_log")
displays=("$SAN_DISPLAY")
rel_pid=""
if [ -n "$rel_build" ]; then
  start_x REL_DISPLAY
  rel_pid=$(launch "$rel_build" "$REL_DISPLAY" "$tmp/release.log")
  displays+=("$REL_DISPLAY")
fi
sleep 1
# The window's client origin (the same on each server: no window manager places it).
eval "$(DISPLAY=$SAN_DISPLAY xdotool getwindowgeometry --shell "$(DISPLAY=$SAN_DISPLAY xdotool search --onlyvisible --pid "$san_pid" | head -n1)")"
wx=$X wy=$Y

# Each gesture goes to every server, so both programs see the same run.
each() { local d; for d in "${displays[@]}"; do DISPLAY=$d "$@" >/dev/null 2>&1 || true; done; }
owners=()
clipboard_change() {
  local d kind=$((RANDOM % 6)) pick=${offers[$((RANDOM % ${#offers[@]}))]}
  for d in "${displays[@]}"; do
    case $kind in
      0|1|2)  # a new owner offers something
        DISPLAY=$d xclip -quiet -selection clipboard -t ${pick%% *} -i ${pick#* } >/dev/null 2>&1 &
        owners+=($!); pids+=($!); disown $! ;;
      3)      # the owners go away
        ;;
      4)      # an owner that stops answering for a while
        DISPLAY=$d xclip -quiet -selection clipboard -t ${pick%% *} -i ${pick#* } >/dev/null 2>&1 &
        local o=$!; owners+=($o); pids+=($o); disown $o; sleep 0.1; kill -STOP $o 2>/dev/null || true
        ( sleep 3; kill -CONT $o 2>/dev/null ) & disown $! ;;
      5)      # the selection the middle button pastes
        DISPLAY=$d xclip -quiet -selection primary -i "$tmp/words.txt" >/dev/null 2>&1 &
        owners+=($!); pids+=($!); disown $! ;;
    esac
  done
  if [ $kind = 3 ] || [ ${#owners[@]} -gt 8 ]; then
    local o; for o in "${owners[@]}"; do kill -9 $o 2>/dev/null || true; done
    owners=()
  fi
}

keys=(a b c x 1 2 5 9 0 minus period space Return Tab BackSpace Delete Escape Left Right Up Down Home End)
shortcuts=(c x v e f m z a)
gestures=0
samples=()
sample_every=5 next_sample=$SECONDS
end=$((SECONDS + seconds))
status=0
while [ $SECONDS -lt $end ]; do
  for p in $san_pid $rel_pid; do
    kill -0 "$p" 2>/dev/null || break 2
  done
  x=$((wx + RANDOM % 1016)) y=$((wy + RANDOM % 741))
  case $((RANDOM % 20)) in
    0|1|2|3|4) each xdotool mousemove $x $y click $((RANDOM % 5 == 0 ? 3 : 1)) ;;
    5|6|7)
      each xdotool mousemove $x $y mousedown 1
      for i in 1 2 3 4; do each xdotool mousemove $((x + RANDOM % 200 - 100)) $((y + RANDOM % 200 - 100)); done
      each xdotool mouseup 1 ;;
    8) each xdotool mousemove $x $y click 2 ;;
    9|10|11) each xdotool key ${keys[$((RANDOM % ${#keys[@]}))]} ;;
    12) each xdotool type --delay 5 "$RANDOM" ;;
    13|14|15)
      k=${shortcuts[$((RANDOM % ${#shortcuts[@]}))]}
      each xdotool keydown ctrl keydown $k keyup $k keyup ctrl ;;
    16)  # the save dialog, opened and left
      each xdotool keydown ctrl keydown s keyup s keyup ctrl; sleep 0.5; each xdotool key Escape ;;
    17) each xdotool mousemove $x $y click --repeat 2 --delay 60 1 ;;
    18|19) clipboard_change ;;
  esac
  gestures=$((gestures + 1))
  # A message box (a refused paste, a bad value) waits for Return; give it one now and then.
  [ $((gestures % 25)) = 0 ] && each xdotool key Return
  if [ -n "$rel_pid" ] && [ $SECONDS -ge $next_sample ]; then
    samples+=("$SECONDS $(awk '/^VmRSS/ {print $2}' /proc/$rel_pid/status 2>/dev/null || echo 0)")
    next_sample=$((SECONDS + sample_every))
  fi
done

echo "soak $program: $gestures gestures in $seconds s (seed $seed)"
for which in sanitizer release; do
  pid=$san_pid log=$san_log
  [ $which = release ] && { pid=$rel_pid; log="$tmp/release.log"; }
  [ -n "$pid" ] || continue
  if ! kill -0 "$pid" 2>/dev/null; then
    rc=0; wait "$pid" || rc=$?
    echo "soak $program: the $which build ended by itself (status $rc)"; status=1
  fi
  if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error|Segmentation fault' "$log"; then
    echo "soak $program: the $which build reported a fault:"; grep -E -A30 'ERROR|runtime error' "$log" | head -60
    status=1
  fi
done

# Steady growth: the least-squares slope of the resident size over the second half of the run.
if [ ${#samples[@]} -ge 6 ]; then
  half=$(( ${#samples[@]} / 2 ))
  read -r slope first last < <(printf '%s\n' "${samples[@]:$half}" | awk '
    { t[NR] = $1; m[NR] = $2 / 1024; st += $1; sm += $2 / 1024 }
    END { n = NR; mt = st / n; mm = sm / n
          for (i = 1; i <= n; ++i) { num += (t[i] - mt) * (m[i] - mm); den += (t[i] - mt) ^ 2 }
          printf "%.3f %.1f %.1f\n", (den > 0 ? num / den * 60 : 0), m[1], m[n] }')
  echo "soak $program: release resident size $first MB -> $last MB over the second half, slope $slope MB/min"
  # More than 1 MB a minute, and more than 8 MB in all, is growth, not noise.
  if awk "BEGIN { exit !($slope > 1.0 && $last - $first > 8) }"; then
    echo "soak $program: steady memory growth"; status=1
  fi
fi
[ $status = 0 ] && echo "soak $program: clean"
kill "$san_pid" $rel_pid 2>/dev/null || true
exit $status
