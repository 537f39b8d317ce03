#!/usr/bin/env bash
# Writes the GIF and any-map fixtures of tests/platform/test_gif_pnm_readers.cpp with the real
# tools (ImageMagick's convert and netpbm), small files of every structure the readers take
# apart. Run from anywhere; the files are kept in the tree, so the tests need neither tool.
set -euo pipefail
cd "$(dirname "$0")"
src=../bmpsuite/g
w=$(mktemp -d); trap 'rm -rf "$w"' EXIT
convert "$src/rgb24.bmp" -resize 37x23\! "$w/photo.ppm"
convert "$src/pal8.bmp" -resize 19x13\! "$w/pal.png"
convert -size 29x17 gradient:red-blue -alpha set -channel A -fx 'i%3?1:0' +channel "$w/holes.png"

# GIF: one picture, interlaced, a transparent colour, an animation (the first frame counts),
# a first frame smaller than its screen and placed in it, the 87 version, two colours, and a
# noisy picture whose codes fill the table and clear it.
convert "$w/pal.png" still.gif
convert "$w/photo.ppm" -interlace GIF interlaced.gif
convert "$w/holes.png" transparent.gif
convert -delay 10 "$w/photo.ppm" -page +3+2 "$w/holes.png" -loop 0 animated.gif
convert -size 40x30 xc:'#336699' "$w/screen.png"
convert "$w/pal.png" -repage 40x30+9+7 framed.gif
convert "$w/pal.png" GIF87:old87.gif
convert "$w/photo.ppm" -colors 2 twocolour.gif
convert -seed 1 -size 160x120 xc: +noise Random -colors 256 noise.gif
head -c 700 noise.gif >cut-short.gif
pnmquant 64 "$w/photo.ppm" 2>/dev/null | ppmtogif -interlace >netpbm.gif 2>/dev/null
# A first picture with a colour table of its own, larger than the file's (by hand: the tools
# put the first picture's colours in the file's table): two pixels, colours 2 and 3 of its four.
printf 'GIF89a\x02\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x81'\
'\xff\x00\x00\x00\xff\x00\x00\x00\xff\x10\x20\x30\x02\x02\xd4\x0a\x00\x3b' >local-table.gif

# The any-maps: each magic number in netpbm's plain and raw forms, odd widths for the bits,
# a largest value of 15 and one of 65535, and comments in the header.
ppmtopgm "$w/photo.ppm" | pamditherbw -randomseed=1 2>/dev/null | pamtopnm >bits-raw.pbm
pnmtoplainpnm bits-raw.pbm >bits-plain.pbm
ppmtopgm "$w/photo.ppm" >grey-raw.pgm
pnmtoplainpnm grey-raw.pgm >grey-plain.pgm
cp "$w/photo.ppm" colour-raw.ppm
pnmtoplainpnm colour-raw.ppm >colour-plain.ppm
pnmdepth 15 colour-raw.ppm >colour-max15.ppm
pnmdepth 65535 colour-raw.ppm >colour-16bit.ppm
pnmdepth 65535 grey-raw.pgm >grey-16bit.pgm
pnmdepth 100 grey-raw.pgm | pnmtoplainpnm >grey-plain-max100.pgm
convert "$w/pal.png" -compress none commented.ppm
{ printf 'P6\n# made by hand\n#\n 19 13 # the size\n255\n'; convert "$w/pal.png" -depth 8 rgb:-; } >comments.ppm
# Sixteen-bit values that are not multiples of 257, and a largest value above 255 that is not
# 65535 (two bytes a sample all the same).
convert -size 37x23 gradient:black-white -depth 16 ramp-16bit.pgm
convert -size 37x23 gradient:red-blue -depth 16 ramp-16bit.ppm
pnmdepth 1000 colour-raw.ppm >colour-max1000.ppm
pnmtoplainpnm ramp-16bit.ppm >ramp-16bit-plain.ppm
pnmtoplainpnm ramp-16bit.pgm >ramp-16bit-plain.pgm

# GIF structures the tools do not write, by hand: a picture reaching past its screen, colours
# past a table of two, and a transparent colour beside a background colour.
python3 - <<'PY'
import struct
def lzw(indices):
    # Codes of 3 bits, the table cleared before it would grow.
    clear, end, width = 4, 5, 3
    codes, n = [clear], 0
    for i in indices:
        codes.append(i)
        n += 1
        if n == 1:
            codes.append(clear)
            n = 0
    codes.append(end)
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += width
        while bits >= 8:
            out.append(acc & 255)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 255)
    blocks = b''.join(bytes([len(out[i:i + 255])]) + out[i:i + 255] for i in range(0, len(out), 255))
    return bytes([2]) + blocks + b'\0'
def gif(name, screen, table, frame, transparent=None, background=0):
    x, y, w, h = frame
    d = b'GIF89a' + struct.pack('<HH', *screen) + bytes([0x80 | ((len(table) - 1).bit_length() - 1), background, 0])
    d += b''.join(bytes(c) for c in table)
    if transparent is not None:
        d += b'\x21\xf9\x04\x01\x00\x00' + bytes([transparent]) + b'\x00'
    d += b'\x2c' + struct.pack('<HHHH', x, y, w, h) + b'\0' + lzw([(i + j) % 4 for j in range(h) for i in range(w)]) + b'\x3b'
    open(name, 'wb').write(d)
four = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)]
gif('beyond-screen.gif', (10, 5), four, (4, 2, 8, 6), background=1)
gif('past-table.gif', (8, 6), four[:2], (0, 0, 8, 6))
gif('transparent-bg.gif', (12, 9), four, (2, 1, 8, 6), transparent=1, background=2)
PY
