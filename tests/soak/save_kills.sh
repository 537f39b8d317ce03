#!/usr/bin/env bash
# Saves in place killed at random moments on a slowed disc: a file with a second hard link, and a
# writable file in a folder the saving user may not write. After each kill, what a program's
# start does (save_kill_helper recover) runs, and then the file must hold the old picture or the
# new one, whole: as the kill left it, put back by the start, or put back by the one command the
# start's message names. Nothing else may be left beside the file or in the state folder.
#   tests/soak/save_kills.sh BUILD_DIR [KILLS] [SEED]
# The disc is slowed by build/tests/slow_write.so (LD_PRELOAD: small writes, each after a sleep),
# so a save takes about a tenth of a second and a kill lands anywhere in it. Prints the count of
# each outcome; exit status 0 when every kill left the old or the new picture.
set -euo pipefail
build=$(cd "${1:?usage: save_kills.sh BUILD_DIR [KILLS] [SEED]}" && pwd)
kills=${2:-400}
seed=${3:-$$}
helper=$build/tests/save_kill_helper
throttle=$build/tests/slow_write.so
[ -x "$helper" ] && [ -f "$throttle" ] || { echo "save_kills: build save_kill_helper and slow_write first" >&2; exit 2; }
RANDOM=$seed
tmp=$(mktemp -d)
chmod 755 "$tmp"
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
# Copies the saving user can run wherever the build lies (a build under /root is not theirs).
cp "$helper" "$throttle" "$tmp/"
helper=$tmp/$(basename "$helper") throttle=$tmp/$(basename "$throttle")
chmod 755 "$helper" "$throttle"

# The saving user: root writes into any folder, so the unwritable-folder case runs as nobody.
as_saver=()
if [ "$(id -u)" = 0 ]; then as_saver=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

# Two bitmaps of different lengths, each with its length in the header, so that either order
# of lengths is saved (a longer new picture and a shorter one).
python3 - "$tmp" <<'PY'
import struct, sys
def bmp(w, h, seed):
    row = bytes((x * seed + y) & 255 for x in range(w * 3) for y in [0])
    pixels = b''.join(bytes(((x + y * seed) & 255) for x in range(w * 3)) for y in range(h))
    off = 54
    return b'BM' + struct.pack('<IHHI', off + len(pixels), 0, 0, off) + \
        struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels
open(sys.argv[1] + '/a.bmp', 'wb').write(bmp(256, 300, 3))
open(sys.argv[1] + '/b.bmp', 'wb').write(bmp(256, 200, 7))
PY

declare -A seen=()
failures=0
fail() { echo "save_kills: kill $1: $2" >&2; failures=$((failures + 1)); }

# set_up CASE OLD: a fresh folder with the old picture as CASE arranges it; sets target.
set_up() {
  local case=$1 old=$2
  chmod -R u+w "$tmp/w" 2>/dev/null || true
  rm -rf "$tmp/w" "$tmp/state"
  mkdir -p "$tmp/w/dir" "$tmp/state"
  cp "$old" "$tmp/w/dir/one.bmp"
  target=$tmp/w/dir/one.bmp
  saver=()
  case $case in
    link) ln "$target" "$tmp/w/dir/two.bmp" ;;
    folder)
      if [ ${#as_saver[@]} -gt 0 ]; then chown -R 65534:65534 "$tmp/w" "$tmp/state"; saver=("${as_saver[@]}"); fi
      chmod 644 "$target"
      chmod 555 "$tmp/w/dir" ;;
  esac
}

run_saver() { env XDG_STATE_HOME="$tmp/state" "${saver[@]}" "$@"; }

# How long one unkilled save takes on the slowed disc, in microseconds.
set_up link "$tmp/a.bmp"
start=$(date +%s%N)
run_saver env LD_PRELOAD="$throttle" "$helper" save "$target" "$tmp/b.bmp"
span_us=$(( ($(date +%s%N) - start) / 1000 ))
cmp -s "$target" "$tmp/b.bmp" || { echo "save_kills: an unkilled save did not write the new picture" >&2; exit 1; }
echo "save_kills: one save takes $((span_us / 1000)) ms on the slowed disc; $kills kills, seed $seed"

for ((k = 1; k <= kills; k++)); do
  case $((k % 2)) in 0) case=link ;; 1) case=folder ;; esac
  if (( (k / 2) % 2 )); then old=$tmp/a.bmp new=$tmp/b.bmp; else old=$tmp/b.bmp new=$tmp/a.bmp; fi
  set_up $case "$old"
  # Started straight from here (not through a function, which would run in a subshell of its
  # own), so that $! is the saving process itself.
  env XDG_STATE_HOME="$tmp/state" "${saver[@]}" env LD_PRELOAD="$throttle" "$helper" save "$target" "$new" 2>/dev/null &
  pid=$!
  # Anywhere from the start to a little past the end of a save.
  delay_us=$(( (RANDOM * 32768 + RANDOM) % (span_us * 12 / 10 + 1) ))
  sleep "$(printf '0.%06d' "$delay_us")" 2>/dev/null || sleep "$((delay_us / 1000000))"
  kill -KILL $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true

  said=$(run_saver "$helper" recover)
  how=left
  if [[ $said == *"has been put back"* ]]; then how=restored; fi
  if [[ $said == *"To put it back: "* ]]; then
    how=told
    command=${said##*To put it back: }
    run_saver bash -c "$command" || fail $k "the command of the message failed: $command"
  fi
  if cmp -s "$target" "$old"; then what=old
  elif cmp -s "$target" "$new"; then what=new
  else what=torn; fail $k "$case: the file is neither picture after the kill ($how; message: ${said:-none})"; fi
  if [ $how != left ] && [ $what != old ]; then fail $k "$case: $how, yet not the old picture"; fi
  if [ $case = link ] && ! cmp -s "$target" "$tmp/w/dir/two.bmp"; then fail $k "the two links differ"; fi
  # What may remain: the file (and its second link); after a message that named a copy, that
  # copy and its record, which the user removes once it is back.
  left=$(cd "$tmp/w/dir" && ls -A | grep -v -x -e one.bmp -e two.bmp || true)
  records=$(ls -A "$tmp/state/zub-canvas-demos/interrupted-saves" 2>/dev/null || true)
  if [ $how != told ] && { [ -n "$left" ] || [ -n "$records" ]; }; then
    fail $k "$case: left behind: ${left//$'\n'/ } ${records//$'\n'/ }"
  fi
  # A second start says nothing more.
  again=$(run_saver "$helper" recover)
  [ -z "$again" ] || fail $k "a second start spoke again: $again"
  seen[$case $what $how]=$(( ${seen[$case $what $how]:-0} + 1 ))
done

for key in "${!seen[@]}"; do echo "   $key: ${seen[$key]}"; done | sort
if [ $failures -gt 0 ]; then echo "save_kills: $failures of $kills kills left a damaged file"; exit 1; fi
echo "save_kills: every one of $kills kills left the old or the new picture"
