#!/usr/bin/env bash
# Pastes in Easel under Wayland (weston, Qt's Wayland plugin) from clipboard owners that are
# silent or hostile, as e2e_paste_hostile.sh does on X: each timed from Ctrl+V until the window
# shows what the paste came to (an error box, the picture picked up, or in the memo a letter
# typed after the paste), and measured in peak memory (VmHWM above what Easel had before). The
# owners are tests/wayland/wl_clipboard_owner: 36 image types never sent, a list of 200,000
# types with image/png last, a 1 GiB PNG stream (and after a header of 100 x 100), text types
# never sent (into the memo), and a 1 MiB line of text (into the memo). Each must leave Easel
# answering within PASTE_MS (2.5 s) and below its memory bound. Then ordinary pastes of a PNG,
# a BMP and text still arrive: the picture pasted and dropped matches the file pixel for pixel,
# the text in the memo matches the same text typed there.
# Usage: e2e_wayland_paste_hostile.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_wayland.sh"
build="$(cd "${1:?usage: e2e_wayland_paste_hostile.sh BUILD_DIR}" && pwd)"
owner_tool="$build/tests/wl_clipboard_owner"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"
[ -x "$owner_tool" ] || e2e_fail "no $owner_tool"
wl_require
PASTE_MS=${PASTE_MS:-2500}

peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$E2E_APP_PID/status"; }

/usr/bin/python3 - "$E2E_TMP" <<'PY'
import struct, sys, zlib
out = sys.argv[1]
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
# A 64 x 48 picture of colour bands and a gradient, as PNG and as a 24-bit BMP.
w, h = 64, 48
px = [[((x * 4) & 255, (y * 5) & 255, (x * y) & 255) for x in range(w)] for y in range(h)]
raw = b''.join(b'\0' + bytes(c for p in row for c in p) for row in px)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + \
    chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
open(out + '/pic.png', 'wb').write(png)
stride = (w * 3 + 3) & ~3
rows = b''.join(bytes(c for p in row for c in (p[2], p[1], p[0])) + bytes(stride - w * 3) for row in reversed(px))
bmp = b'BM' + struct.pack('<IHHI', 54 + len(rows), 0, 0, 54) + struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0) + rows
open(out + '/pic.bmp', 'wb').write(bmp)
open(out + '/mib.txt', 'wb').write(b'x' * (1 << 20))
open(out + '/words.txt', 'wb').write(b'seven blue kites')
open(out + '/junk.png', 'wb').write(b'\x89PNG\r\n\x1a\n' + bytes(200))
PY

E2E_SCREEN=1400x1100 e2e_start_x

OWNER=""
drop_owner() {
  if [ -n "$OWNER" ]; then kill -9 "$OWNER" 2>/dev/null || true; wait "$OWNER" 2>/dev/null || true; fi
  OWNER=""
  sleep 0.2
}
# own ARGS...: a new owner of the clipboard (the last one ended first), once it has it.
own() {
  drop_owner
  coproc OWNER_IO { exec "$owner_tool" "$@"; }
  OWNER=$OWNER_IO_PID
  E2E_PIDS+=($OWNER)
  local line
  read -r -t 10 line <&"${OWNER_IO[0]}" || e2e_fail "the owner '$*' did not start"
}

# start_easel [OWNER ARGS...]: weston afresh (it places each new window elsewhere, some partly
# off its output; its first window always stands at the same place), the owner, then Easel.
start_easel() {
  if [ -n "$WL_PID" ]; then kill "$WL_PID" 2>/dev/null || true; wait "$WL_PID" 2>/dev/null || true; fi
  wl_start_weston
  [ $# = 0 ] || own "$@"
  wl_launch "$build" Easel "$easel_w" "$easel_h"
  e2e_move 600 380; xdotool click 1; sleep 0.3   # the click gives it the keyboard
}
stop_easel() { _e2e_stop "$E2E_APP_PID"; drop_owner; }

# The client area's size under Wayland is the one the program has on X.
QT_QPA_PLATFORM=xcb e2e_launch "$build" Easel
read -r easel_w easel_h <<<"$(xwininfo -id "$E2E_WIN" | sed -nE 's/^ *(Width|Height): *([0-9]+).*/\2/p' | tr '\n' ' ')"
_e2e_stop "$E2E_APP_PID"

# raw FILE: weston's output now (where Easel's window and any box it opens stand), as raw RGB
# (quick to take and compare), less the far corner's rows and columns where the pointer rests
# and the top rows, where weston marks a change of the keyboard's window (the paste's own
# window takes it for the paste), which is no outcome of the paste.
raw() { import -window root -crop "$((WL_OUTPUT_W - 40))x$((WL_OUTPUT_H - 44))+0+4" +repage -depth 8 "rgb:$1"; }
# How many bytes of two raw shots differ.
changed() { cmp -l "$1" "$2" 2>/dev/null | wc -l; }
# A change larger than the memo's caret blinking (a column of a dozen pixels) is an outcome.
# (The memo's caret blinks: the window is still when two shots agree, caret or not.)
readonly OUTCOME_BYTES=150

# paste WHAT WHERE MAX_MB OWNER ARGS...: Easel afresh with that owner, Ctrl+V with the drawing
# (WHERE=drawing) or the memo (memo) holding the keyboard, the pointer off the window; fails when
# the window shows the outcome later than PASTE_MS after Ctrl+V, or Easel grows more than MAX_MB.
# A paste into the memo that brings nothing shows nothing: there a click on the memo gives the
# window the keyboard back from the paste's own window a moment into the paste, and letters
# typed then show when Easel answers.
results=()
paste() {
  local what=$1 where=$2 max_mb=$3
  shift 3
  start_easel "$@"
  [ "$where" = memo ] && { e2e_move 950 262; e2e_move 955 266; xdotool click 1; }
  wl_pointer_park
  local i
  raw "$E2E_TMP/before.rgb"
  for i in $(seq 1 20); do  # until the window is still
    sleep 0.2
    raw "$E2E_TMP/still.rgb"
    cmp -s "$E2E_TMP/before.rgb" "$E2E_TMP/still.rgb" && break
    mv "$E2E_TMP/still.rgb" "$E2E_TMP/before.rgb"
  done
  local idle; idle=$(peak_kb)
  local start=$(date +%s%N)
  xdotool keydown ctrl keydown v keyup v keyup ctrl
  local ms="" probed=""
  for i in $(seq 1 400); do
    raw "$E2E_TMP/after.rgb"
    if [ "$(changed "$E2E_TMP/before.rgb" "$E2E_TMP/after.rgb")" -gt $OUTCOME_BYTES ]; then
      ms=$(( ($(date +%s%N) - start) / 1000000 ))
      if [ -n "${KEEP_SHOTS:-}" ]; then
        for f in before after; do convert -size "$((WL_OUTPUT_W - 40))x$((WL_OUTPUT_H - 44))" -depth 8 "rgb:$E2E_TMP/$f.rgb" "$KEEP_SHOTS/$f.png"; done
      fi
      break
    fi
    if [ "$where" = memo ] && [ -z "$probed" ] && [ $(( $(date +%s%N) - start )) -gt 300000000 ]; then
      probed=1
      e2e_move 955 266; xdotool click 1 type qqqq; wl_pointer_park; sleep 0.25
    fi
  done
  [ -n "$ms" ] || e2e_fail "$what: Easel showed nothing of the paste within the wait"
  kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "Easel died pasting $what"
  local grown=$(( ($(peak_kb) - idle) / 1024 ))
  echo "e2e_wayland_paste_hostile: $what: answered after $ms ms, +$grown MB"
  results+=("$what: $ms ms, +$grown MB")
  stop_easel
  [ "$ms" -le "$PASTE_MS" ] || e2e_fail "$what: Easel answered only after $ms ms"
  [ "$grown" -le "$max_mb" ] || e2e_fail "$what: Easel grew by $grown MB"
}

silent_types=(image/bmp IMAGE/BMP Image/Bmp image/x-bmp image/x-ms-bmp image/png image/jpeg image/gif
  image/x-portable-pixmap image/x-portable-graymap image/x-portable-bitmap image/x-portable-anymap)
for i in $(seq 1 24); do silent_types+=("image/x-made-up-$i"); done
paste "36 image types, never sent" drawing 64 silent "${silent_types[@]}"
paste "2,000 types, a damaged image/png last" drawing 64 many 2000 image/png "$E2E_TMP/junk.png"
paste "1 GiB PNG stream" drawing 64 stream $((1 << 30))
paste "1 GiB after a header of 100 x 100" drawing 64 stream $((1 << 30)) 100 100
paste "text types, never sent, into the memo" memo 64 silent text/plain "text/plain;charset=utf-8" UTF8_STRING STRING TEXT
paste "1 MiB line into the memo" memo 200 serve "text/plain;charset=utf-8" "$E2E_TMP/mib.txt"

# Ordinary pastes still arrive, through the same reader: wl-copy (another program's clipboard)
# offers the picture; it is pasted over the drawing, carried and dropped at (200, 100), and the
# drawing there holds the file's pixels. The paint box lies at (4, 389) of the client area.
box_x=4 box_y=389
at() { e2e_move $((box_x + $1)) $((box_y + $2)); }
copy_with_wl_copy() {  # copy_with_wl_copy TYPE FILE: wl-copy owns the clipboard, serving FILE
  drop_owner
  wl-copy --foreground -t "$1" <"$2" >/dev/null 2>&1 &
  OWNER=$!
  E2E_PIDS+=($OWNER)
  sleep 0.5
}
for kind in png bmp; do
  start_easel
  copy_with_wl_copy "image/$kind" "$E2E_TMP/pic.$kind"
  e2e_move 600 380; xdotool click 1; sleep 0.3      # the keyboard back to Easel
  at 500 250; sleep 0.3
  xdotool keydown ctrl keydown v keyup v keyup ctrl; sleep 0.5
  at 190 95; at 200 100; sleep 0.3
  xdotool click 1; sleep 0.3
  wl_pointer_park; sleep 0.4
  wl_shot "$E2E_TMP/dropped.png"
  wl_crop "$E2E_TMP/dropped.png" $((E2E_WX + box_x + 200)) $((E2E_WY + box_y + 100)) 64 48 "$E2E_TMP/dropped-part.png"
  n=$(e2e_diff "$E2E_TMP/dropped-part.png" "$E2E_TMP/pic.png")
  [ "$n" = 0 ] || e2e_fail "a $kind pasted under Wayland differs from the file in $n pixels"
  echo "e2e_wayland_paste_hostile: a $kind from wl-copy pasted and dropped pixel for pixel"
  stop_easel
done

# Text: the memo after a paste of a line from wl-copy looks as it does after typing that line.
# Its caret blinks: each run keeps four shots of the memo over more than a blink, and the two
# runs agree when one shot of each does.
memo_fields() {  # memo_fields NAME: $E2E_TMP/NAME-1.png ... NAME-4.png
  local k
  wl_pointer_park
  for k in 1 2 3 4; do
    sleep 0.3; wl_shot "$E2E_TMP/memo.png"
    wl_crop "$E2E_TMP/memo.png" $((E2E_WX + 850)) $((E2E_WY + 240)) 170 60 "$E2E_TMP/$1-$k.png"
  done
}
start_easel
copy_with_wl_copy "text/plain;charset=utf-8" "$E2E_TMP/words.txt"
e2e_move 950 262; e2e_move 955 266; xdotool click 1; sleep 0.3
memo_fields empty
xdotool keydown ctrl keydown v keyup v keyup ctrl
memo_fields pasted
stop_easel
start_easel
e2e_move 950 262; e2e_move 955 266; xdotool click 1; sleep 0.3
xdotool type --delay 30 "$(cat "$E2E_TMP/words.txt")"
memo_fields typed
stop_easel
agree() {  # agree A B: whether a shot of A's run and one of B's have the same pixels
  local i j
  for i in 1 2 3 4; do for j in 1 2 3 4; do
    [ "$(e2e_diff "$E2E_TMP/$1-$i.png" "$E2E_TMP/$2-$j.png")" = 0 ] && return 0
  done; done
  return 1
}
agree pasted empty && e2e_fail "a paste of text under Wayland left the memo as it was"
agree pasted typed || e2e_fail "the memo after a paste under Wayland differs from one where the text was typed"
echo "e2e_wayland_paste_hostile: text from wl-copy pasted into the memo as typed"
drop_owner
echo "e2e_wayland_paste_hostile: ${#results[@]} hostile pastes, each answered within $PASTE_MS ms"
