#!/usr/bin/env python3
"""Draws the suite's four program icons as SVG and renders them as PNG.

Each icon is drawn on a 16-unit grid, with edges on whole units and one-unit strokes on half
units, so that the 16-pixel rendering is crisp and every larger size is an exact multiple or
close to one. All four share the suite's frame (a rounded tile with a teal rim); the picture
inside says what the program teaches:

  easel    a picture board on a stand, with a red stroke and a blue shape on it
  trio     three overlapping discs in red, green and blue: the pen, brush and font panels
  tinker   a graduated fill from yellow to red with a line across it
  elastic  a dashed rubber-band rectangle with a line pulled out of its corner

Usage: make_icons.py [--check]
  without arguments: writes <id>.svg here and <size>/<id>.png for the sizes below
                     (needs rsvg-convert, from librsvg2-bin);
  --check: only verifies that the SVG files here are what this script draws (exit 1 if not).
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (16, 32, 48, 64, 128, 256)
PREFIX = 'org.zubtalk.'

FRAME = ('<rect x="0.5" y="0.5" width="15" height="15" rx="2.5" fill="#f4f7f7" stroke="#007070"/>')


def svg(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">\n'
            + FRAME + '\n' + body + '\n</svg>\n')


EASEL = svg('\n'.join([
    # the stand: two legs and a tray
    '<path d="M5 11 L3 15 M11 11 L13 15 M8 11 L8 15" stroke="#7a4a1c" stroke-width="1.4" fill="none"/>',
    # the board with the picture on it
    '<rect x="2.5" y="2.5" width="11" height="8" fill="#ffffff" stroke="#5a3410"/>',
    '<path d="M4 9 L9 4" stroke="#d01010" stroke-width="1.6" stroke-linecap="round"/>',
    '<rect x="9" y="6" width="3" height="3" fill="#1040d0"/>',
]))

TRIO = svg('\n'.join([
    '<circle cx="8" cy="5.5" r="3.5" fill="#e02020" fill-opacity="0.85"/>',
    '<circle cx="5.5" cy="10" r="3.5" fill="#20a020" fill-opacity="0.85"/>',
    '<circle cx="10.5" cy="10" r="3.5" fill="#2040e0" fill-opacity="0.85"/>',
]))

TINKER = svg('\n'.join([
    '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">'
    '<stop offset="0" stop-color="#ffe000"/><stop offset="1" stop-color="#d00000"/>'
    '</linearGradient></defs>',
    '<rect x="2" y="2" width="12" height="12" fill="url(#g)"/>',
    '<rect x="2" y="2" width="12" height="3" fill="#008080"/>',
    '<path d="M3 13 L13 6" stroke="#000000" stroke-width="1.5" stroke-linecap="round"/>',
]))

ELASTIC = svg('\n'.join([
    '<rect x="2.5" y="2.5" width="8" height="8" fill="#ffffff" stroke="#000000" stroke-dasharray="2 1"/>',
    '<path d="M10.5 10.5 L14 14" stroke="#d01010" stroke-width="1.5" stroke-linecap="round"/>',
    '<rect x="9" y="9" width="3" height="3" fill="#000000"/>',
]))

ICONS = {'easel': EASEL, 'trio': TRIO, 'tinker': TINKER, 'elastic': ELASTIC}


def main():
    check = sys.argv[1:] == ['--check']
    stale = []
    for name, text in ICONS.items():
        path = os.path.join(HERE, PREFIX + name + '.svg')
        if check:
            with open(path, encoding='utf-8') as f:
                if f.read() != text:
                    stale.append(path)
            continue
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        for size in SIZES:
            os.makedirs(os.path.join(HERE, str(size)), exist_ok=True)
            png = os.path.join(HERE, str(size), PREFIX + name + '.png')
            subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o', png, path], check=True)
    if stale:
        print('not what make_icons.py draws:', *stale, sep='\n  ')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
