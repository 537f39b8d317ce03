#!/usr/bin/env bash
# Pastes in Easel from clipboard owners that are slow, silent or hostile, each timed from Ctrl+V
# until the program answers again (a _NET_WM_PING through the X server) and measured in peak
# memory (VmHWM above what Easel had before): an owner that lists 36 image types and never sends
# one, one that never answers at all, a list of 200,000 types, a 1 GiB offer in pieces (announced
# as such, announced as small, and after the header of a small PNG), a progressive JPEG of 20,000
# empty scans, an icon wrapping an 11000 x 11000 PNG, a line of 1 MiB of text pasted into the
# memo, and an owner that lists text and never sends it, pasted into the memo and into a spin
# edit (with Ctrl+V, as the primary selection with the middle button, and by the context menu's
# Paste, also with an owner that never answers). Each paste must
# leave the program answering within PASTE_MS (2.5 s) and below its memory bound. Text another
# program offers still arrives in the spin edit, by the keys and by the menu.
# Usage: e2e_paste_hostile.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_paste_hostile.sh BUILD_DIR}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"
command -v xclip >/dev/null || e2e_fail "xclip is not installed"
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || e2e_fail "python3-xlib is not installed"
owner_tool=(/usr/bin/python3 "$here/hostile_owner.py")
PASTE_MS=${PASTE_MS:-2500}

peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$E2E_APP_PID/status"; }

/usr/bin/python3 - "$E2E_TMP" <<'PY'
import struct, sys, zlib
out = sys.argv[1]
def seg(marker, body): return b'\xff' + bytes([marker]) + struct.pack('>H', len(body) + 2) + body
# A progressive grey JPEG of 8192 x 8192: a first scan and 20,000 more, none holding data.
j = b'\xff\xd8' + seg(0xDB, b'\x00' + bytes([1] * 64))
j += seg(0xC2, struct.pack('>BHHB', 8, 8192, 8192, 1) + b'\x01\x11\x00')
table = bytes([1] + [0] * 15) + b'\x00'
j += seg(0xC4, b'\x00' + table) + seg(0xC4, b'\x10' + table) + seg(0xDA, b'\x01\x01\x00\x00\x00\x00')
j += seg(0xDA, b'\x01\x01\x00\x01\x3f\x00') * 20000 + b'\xff\xd9'
open(out + '/scans.jpg', 'wb').write(j)
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
def png(w, h, row_of):
    z = zlib.compressobj(9)
    body = b''.join(z.compress(b'\0' + row_of(y)) for y in range(h)) + z.flush()
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 0, 0, 0, 0)) + \
        chunk(b'IDAT', body) + chunk(b'IEND', b'')
# An icon whose directory says 16 x 16, holding a grey PNG of 11000 x 11000.
row = bytes(11000)
inner = png(11000, 11000, lambda y: row)
open(out + '/nested.ico', 'wb').write(struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 16, 16, 0, 0, 1, 32, len(inner), 22) + inner)
open(out + '/small.png', 'wb').write(png(16, 16, lambda y: bytes(range(16))))
open(out + '/line.txt', 'wb').write(b'word ' * (1 << 20 // 5) + b'x' * (1 << 20) )
PY
head -c $((1 << 20)) "$E2E_TMP/line.txt" >"$E2E_TMP/mib.txt"

e2e_start_x
OWNER=""
drop_owner() {
  if [ -n "$OWNER" ]; then kill -9 "$OWNER" 2>/dev/null || true; wait "$OWNER" 2>/dev/null || true; fi
  OWNER=""
}
# own ARGS...: one of the hostile owners, once it owns the clipboard.
own() {
  drop_owner
  coproc OWNER_IO { exec "${owner_tool[@]}" "$@"; }
  OWNER=$OWNER_IO_PID
  E2E_PIDS+=($OWNER)
  local line
  read -r -t 10 line <&"${OWNER_IO[0]}" || e2e_fail "the owner '$*' did not start"
}
offer() {  # offer TYPE FILE: xclip owns the clipboard with FILE as TYPE
  drop_owner
  xclip -quiet -selection clipboard -t "$1" -i "$2" >/dev/null 2>&1 &
  OWNER=$!
  E2E_PIDS+=($OWNER)
  sleep 0.4
}

# paste WHAT WHERE MAX_MB [busy]: Easel afresh, Ctrl+V over the drawing (WHERE=drawing), in the
# memo (memo) or a spin edit (spin), or the middle button there (memo-middle, spin-middle), or
# the Paste of the context menu there (memo-menu, spin-menu);
# fails when it answers later than PASTE_MS or grows more than MAX_MB.
# With "busy", the cursor over the window must be another one a moment into the paste, and the
# one it was once the paste is over.
results=()
# Whether a window more than Easel's shows (a popup menu) within 2 s.
menu_shows() {
  local i
  for i in $(seq 1 40); do
    [ "$(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | wc -l)" -gt 1 ] && return 0
    sleep 0.05
  done
  return 1
}
paste() {
  local what=$1 where=$2 max_mb=$3 busy=${4:-}
  e2e_launch "$build" Easel
  case $where in
    memo*) e2e_move 950 262; e2e_move 955 266; xdotool click 1 ;;
    spin*) e2e_move 924 172; e2e_move 928 175; xdotool click 1 ;;
    *) e2e_move 500 600; e2e_move 505 605 ;;
  esac
  sleep 0.5
  local idle; idle=$(peak_kb)
  local idle_cursor; idle_cursor=$("${owner_tool[@]}" cursor)
  local start=$(date +%s%N)
  case $where in
    *-middle) xdotool click 2 ;;
    # The context menu, and its Paste by its letter once the menu shows.
    *-menu) xdotool click 3; menu_shows || e2e_fail "$what: no context menu"; xdotool key p ;;
    *) xdotool keydown ctrl keydown v keyup v keyup ctrl ;;
  esac
  local sampler=""
  if [ -n "$busy" ]; then (sleep 0.8; "${owner_tool[@]}" cursor >"$E2E_TMP/busy_cursor") & sampler=$!; fi
  local answer; answer=$("${owner_tool[@]}" ping "$E2E_WIN" 60)
  local ms=$(( ($(date +%s%N) - start) / 1000000 ))
  sleep 0.3
  if [ -n "$busy" ]; then
    wait "$sampler"
    [ "$(cat "$E2E_TMP/busy_cursor")" != "$idle_cursor" ] || e2e_fail "$what: no busy cursor while it waited"
    [ "$("${owner_tool[@]}" cursor)" = "$idle_cursor" ] || e2e_fail "$what: the busy cursor stayed"
  fi
  kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "Easel died pasting $what"
  local grown=$(( ($(peak_kb) - idle) / 1024 ))
  [ "$answer" != none ] || e2e_fail "$what: Easel did not answer within 60 s"
  echo "e2e_paste_hostile: $what: answered after $ms ms, +$grown MB"
  results+=("$what: answered after $ms ms, +$grown MB")
  [ "$ms" -le "$PASTE_MS" ] || e2e_fail "$what: Easel answered only after $ms ms"
  [ "$grown" -le "$max_mb" ] || e2e_fail "$what: Easel grew by $grown MB"
  kill "$E2E_APP_PID" 2>/dev/null || true
  wait "$E2E_APP_PID" 2>/dev/null || true
}

own silent;                                   paste "36 image types, never sent" drawing 64 busy
own silent-targets;                           paste "no answer at all" drawing 64
own many-targets 200000 "$E2E_TMP/small.png"; paste "200,000 types" drawing 64
own incr $((1 << 30)) $((1 << 30));           paste "1 GiB in pieces, announced" drawing 64
own incr $((1 << 30)) 0;                      paste "1 GiB in pieces, announced as small" drawing 64
own incr $((1 << 30)) 0 100 100;              paste "1 GiB in pieces after a header of 100 x 100" drawing 64
offer image/jpeg "$E2E_TMP/scans.jpg";        paste "JPEG of 20,000 empty scans" drawing 64
offer image/vnd.microsoft.icon "$E2E_TMP/nested.ico"; paste "icon around 11000 x 11000 PNG" drawing 64
offer UTF8_STRING "$E2E_TMP/mib.txt";         paste "1 MiB line into the memo" memo 200
own silent-text;                              paste "text types, never sent, into the memo" memo 64
own silent-text;                              paste "text types, never sent, into a spin edit" spin 64
own silent-text --primary;                    paste "a selection never sent, middle button in the memo" memo-middle 64
own silent-text --primary;                    paste "a selection never sent, middle button in a spin edit" spin-middle 64
own silent-text;                              paste "text types, never sent, the spin edit's menu" spin-menu 64
own silent-targets;                           paste "no answer at all, the memo's menu" memo-menu 64

# Text another program offers still reaches the spin edit, through the bounded reader: the field
# after a paste of "77" at its end looks as it does after typing "77" there.
spin_field() {  # spin_field FILE: a screenshot of the spin edit's field and its arrows
  sleep 0.4; e2e_move 500 600; sleep 0.2; e2e_shot "$1"
}
printf '77' >"$E2E_TMP/digits.txt"
e2e_launch "$build" Easel
offer UTF8_STRING "$E2E_TMP/digits.txt"
e2e_move 924 172; e2e_move 928 175; xdotool click 1; sleep 0.3
xdotool key End; xdotool keydown ctrl keydown v keyup v keyup ctrl
spin_field "$E2E_TMP/pasted.png"
kill "$E2E_APP_PID"; wait "$E2E_APP_PID" 2>/dev/null || true
e2e_launch "$build" Easel
e2e_move 924 172; e2e_move 928 175; xdotool click 1; sleep 0.3
xdotool key End
spin_field "$E2E_TMP/untouched.png"
e2e_move 924 172; e2e_move 928 175; xdotool click 1; sleep 0.3
xdotool key End; xdotool type --delay 30 77
spin_field "$E2E_TMP/typed.png"
field="60x24+$((E2E_WX + 905))+$((E2E_WY + 160))"
[ "$(e2e_diff "$E2E_TMP/typed.png" "$E2E_TMP/untouched.png" "$field")" != 0 ] || e2e_fail "typing 77 changed nothing there"
[ "$(e2e_diff "$E2E_TMP/pasted.png" "$E2E_TMP/typed.png" "$field")" = 0 ] ||
  e2e_fail "the spin edit after a paste of 77 differs from one where 77 was typed"
# The same by the context menu's Paste.
kill "$E2E_APP_PID"; wait "$E2E_APP_PID" 2>/dev/null || true
e2e_launch "$build" Easel
offer UTF8_STRING "$E2E_TMP/digits.txt"
e2e_move 924 172; e2e_move 928 175; xdotool click 1; sleep 0.3
xdotool key End; xdotool click 3; menu_shows || e2e_fail "no context menu on the spin edit"; xdotool key p
spin_field "$E2E_TMP/menu_pasted.png"
[ "$(e2e_diff "$E2E_TMP/menu_pasted.png" "$E2E_TMP/typed.png" "$field")" = 0 ] ||
  e2e_fail "the spin edit after the menu's paste of 77 differs from one where 77 was typed"
drop_owner
echo "e2e_paste_hostile: ${#results[@]} hostile pastes, each answered within $PASTE_MS ms"
