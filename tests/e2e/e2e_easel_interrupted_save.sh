#!/usr/bin/env bash
# A save in place killed while it writes, then Easel started: the file (which has a second hard
# link, so it is rewritten in place) is plainly torn, and Easel's start puts the old picture
# back and says so, once: in a message box before its window, and on standard error. A second
# start says nothing. The save runs in tests/save_kill_helper on a disc slowed to a millisecond
# a byte (build/tests/slow_write.so), so that a kill after 1.5 s lands in the middle of the
# rewrite of the file.
# Usage: e2e_easel_interrupted_save.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_easel_interrupted_save.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] && [ -x "$build/tests/save_kill_helper" ] || e2e_fail "build Easel and save_kill_helper first"

dir="$E2E_TMP/pictures"
mkdir -p "$dir"
/usr/bin/python3 - "$E2E_TMP" <<'PY'
import struct, sys
def bmp(w, h, v):
    pixels = bytes([v]) * (((w * 3 + 3) & ~3) * h)
    return b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54) + \
        struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels
open(sys.argv[1] + '/old.bmp', 'wb').write(bmp(4, 4, 10))      # 102 bytes
open(sys.argv[1] + '/new.bmp', 'wb').write(bmp(40, 25, 200))   # 3054 bytes
PY
cp "$E2E_TMP/old.bmp" "$dir/drawing.bmp"
ln "$dir/drawing.bmp" "$dir/link.bmp"

SLOW_WRITE_CHUNK=1 SLOW_WRITE_US=1000 LD_PRELOAD="$build/tests/slow_write.so" \
  "$build/tests/save_kill_helper" save "$dir/drawing.bmp" "$E2E_TMP/new.bmp" &
saver=$!
sleep 1.5
kill -KILL $saver
wait $saver 2>/dev/null || true
! cmp -s "$dir/drawing.bmp" "$E2E_TMP/old.bmp" && ! cmp -s "$dir/drawing.bmp" "$E2E_TMP/new.bmp" ||
  e2e_fail "the kill did not land while the file was rewritten: make the disc slower"

e2e_start_x
e2e_launch "$build" Easel
[ "$(xdotool getwindowname "$E2E_WIN")" = Easel ] || e2e_fail "Easel showed its window, not the message first"
grep -q "A save of $dir/drawing.bmp did not finish and left it damaged; it has been put back" "$E2E_APP_LOG" ||
  { cat "$E2E_APP_LOG" >&2; e2e_fail "the start did not tell of the interrupted save"; }
cmp -s "$dir/drawing.bmp" "$E2E_TMP/old.bmp" || e2e_fail "the old picture was not put back"
cmp -s "$dir/link.bmp" "$E2E_TMP/old.bmp" || e2e_fail "the other link does not hold the old picture"
[ -z "$(ls -A "$dir" | grep -v -x -e drawing.bmp -e link.bmp)" ] || e2e_fail "left beside: $(ls -A "$dir")"
xdotool windowfocus --sync "$E2E_WIN" key Return
for i in $(seq 1 100); do
  main=$(xdotool search --onlyvisible --pid "$E2E_APP_PID" --name "ZUB Talk" 2>/dev/null | head -n1 || true)
  [ -n "$main" ] && break
  sleep 0.05
done
[ -n "$main" ] || e2e_fail "Easel's window did not follow the message"
kill "$E2E_APP_PID"; wait "$E2E_APP_PID" 2>/dev/null || true

# Said once: the next start shows its window at once.
e2e_launch "$build" Easel
[ "$(xdotool getwindowname "$E2E_WIN")" != Easel ] || e2e_fail "a second start told again"
! grep -q "did not finish" "$E2E_APP_LOG" || e2e_fail "a second start told again: $(cat "$E2E_APP_LOG")"
echo "e2e_easel_interrupted_save: the torn file was put back at Easel's start, and said once"
