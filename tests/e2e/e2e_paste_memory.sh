#!/usr/bin/env bash
# What a paste from another program costs Easel in memory (its peak resident size, VmHWM, above
# the size it had before), with xclip offering: a 256 KB run-length BMP that claims 16384 x 16384
# pixels (refused as too large: under 100 MB), and a valid 8192 x 8192 PNG (pasted: under 8 bytes
# a pixel in all, the picture itself being 4).
# Usage: e2e_paste_memory.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_paste_memory.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"
command -v xclip >/dev/null || e2e_fail "xclip is not installed"
command -v python3 >/dev/null || e2e_fail "python3 is not installed"

peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$E2E_APP_PID/status"; }
settle() { sleep 0.5; }

# The two offers.
python3 - "$E2E_TMP" <<'PY'
import struct, sys, zlib
out = sys.argv[1]
# RLE8: an end-of-bitmap code and zeros, 256 KB of data for 16384 x 16384 pixels.
w = h = 16384
data = bytearray(256 * 1024); data[1] = 1
pal = struct.pack('<II', 0, 0xFFFFFF)
off = 14 + 40 + len(pal)
open(out + '/huge-rle.bmp', 'wb').write(b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off) +
    struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 1, 0, 2835, 2835, 2, 0) + pal + data)
# PNG: 8192 x 8192 RGB, a gradient down the rows.
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
w = h = 8192
z = zlib.compressobj(6)
parts = []
for y in range(h):
    v = y * 255 // (h - 1)
    parts.append(z.compress(b'\0' + bytes([v, 255 - v, 128]) * w))
parts.append(z.flush())
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + \
      chunk(b'IDAT', b''.join(parts)) + chunk(b'IEND', b'')
open(out + '/big.png', 'wb').write(png)
PY

e2e_start_x
# paste TYPE FILE: Easel started afresh, xclip offering FILE, Ctrl+V over the drawing; prints the
# peak growth in KB.
paste() {
  e2e_launch "$build" Easel
  xclip -quiet -selection clipboard -t "$1" -i "$2" >/dev/null 2>&1 &
  local owner=$!
  E2E_PIDS+=($owner)
  e2e_move 500 600; e2e_move 505 605; settle
  local idle; idle=$(peak_kb)
  xdotool keydown ctrl keydown v keyup v keyup ctrl
  # Until the paste has been read and decoded: the peak stops moving.
  local last=0 now i
  for i in $(seq 1 60); do
    sleep 0.5
    now=$(peak_kb)
    [ "$now" = "$last" ] && [ "$i" -gt 4 ] && break
    last=$now
  done
  kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "Easel died pasting $2"
  echo $(( $(peak_kb) - idle ))
  kill "$owner" "$E2E_APP_PID" 2>/dev/null || true
  wait "$E2E_APP_PID" 2>/dev/null || true
}

refused=$(paste image/bmp "$E2E_TMP/huge-rle.bmp")
[ "$refused" -lt $((100 * 1024)) ] || e2e_fail "the refused paste took $((refused / 1024)) MB"
accepted=$(paste image/png "$E2E_TMP/big.png")
pixels=$((8192 * 8192))
[ "$accepted" -gt $((pixels * 4 / 1024)) ] || e2e_fail "the 8192 x 8192 paste took only $((accepted / 1024)) MB: was it pasted?"
[ "$accepted" -lt $((pixels * 8 / 1024)) ] || e2e_fail "the 8192 x 8192 paste took $((accepted / 1024)) MB"
echo "e2e_paste_memory: refused 16384 x 16384 RLE8: +$((refused / 1024)) MB;" \
     "8192 x 8192 PNG: +$((accepted / 1024)) MB ($(awk "BEGIN {printf \"%.2f\", $accepted * 1024 / $pixels}") bytes a pixel)"
