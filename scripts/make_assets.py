#!/usr/bin/env python3
"""Draws the two start-up bitmaps into assets/: the 80 x 40 logo (its bottom-left pixel is the
colour left out when it is drawn transparently) and the 8 x 8 brush pattern."""
import os
import struct

def write_bmp(path, width, height, pixel):
    """24-bit bottom-up Windows bitmap; pixel(x, y) gives (r, g, b) with y = 0 at the top."""
    row_bytes = (width * 3 + 3) & ~3
    image = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        image += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(image), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(image), 3780, 3780, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + image)

# 5 x 7 letters, '#' set.
LETTERS = {
    'Z': ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    'U': ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
}

KEY = (255, 0, 255)      # left out when drawn transparently
FRAME = (0, 0, 128)
FACE = (255, 255, 0)
INK = (128, 0, 0)

def logo(x, y):
    # A rounded yellow plate with a navy rim on the key colour, "ZUB" in maroon at 3x scale.
    inside = 2 <= x < 78 and 2 <= y < 38
    corner = (x < 6 or x > 73) and (y < 6 or y > 33)
    if not inside or corner:
        return KEY
    if x in (2, 77) or y in (2, 37):
        return FRAME
    lx, ly = x - 10, y - 9
    if 0 <= ly < 21 and lx >= 0:
        index, col = divmod(lx, 21)
        if index < 3 and col < 15:
            letter = LETTERS["ZUB"[index]]
            if letter[ly // 3][col // 3] == '#':
                return INK
    return FACE

def pattern(x, y):
    # Bricks: red with white mortar, offset every other course.
    if y in (3, 7):
        return (255, 255, 255)
    if (y < 3 and x == 0) or (3 < y < 7 and x == 4):
        return (255, 255, 255)
    return (192, 0, 0)

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
write_bmp(os.path.join(here, 'Zub_80x40.bmp'), 80, 40, logo)
write_bmp(os.path.join(here, 'Brush_8x8.bmp'), 8, 8, pattern)
