#!/usr/bin/env bash
# Writes the fuzz targets' seeds: inputs of every structure the decoders take apart, so that the
# fuzzer starts inside each format's paths instead of having to find them.
#   fuzz/seeds.sh OUT_DIR       writes OUT_DIR/<target>/...
# fuzz_bmp: the bitmap test files. fuzz_clipboard_image: each input has the byte that picks its
# offered type in front (see fuzz_clipboard_image.cpp): bitmaps; PNG in every colour type,
# 16-bit, with transparency and interlaced; GIF still, interlaced, transparent and animated;
# JPEG baseline, progressive (also 4:4:4, and cut short), in a scan script of its own,
# arithmetic-coded, with restart markers, grey and in several samplings (libjpeg's cjpeg); icons holding a bitmap and one
# holding a PNG; the any-maps of every kind. fuzz_save_name: a few names.
# Needs ImageMagick (convert) and cjpeg; without them only the bitmap seeds are written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: fuzz/seeds.sh OUT_DIR}
bmp="$out/fuzz_bmp" img="$out/fuzz_clipboard_image" names="$out/fuzz_save_name"
rm -rf "$bmp" "$img" "$names"
mkdir -p "$bmp" "$img" "$names"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The type bytes of fuzz_clipboard_image.cpp's kTypes.
declare -A type=([bmp]=0 [png]=1 [gif]=3 [jpeg]=4 [ico]=5 [ppm]=6)
# offer KIND FILE NAME: FILE as an offer of KIND.
offer() { { printf "\\$(printf '%03o' "${type[$1]}")"; cat "$2"; } >"$img/$3"; }

cp "$root"/tests/data/bmpsuite/[gqb]/*.bmp "$bmp/"
n=0
for f in "$root"/tests/data/bmpsuite/g/*.bmp "$root"/tests/data/bmpsuite/q/*.bmp; do
  n=$((n + 1))
  offer bmp "$f" "bmp$n"
done

printf 'drawing' >"$names/a"
printf 'dir.d/name\0JPG' >"$names/b"
printf '/tmp/x.\0.bmp' >"$names/c"

if ! command -v convert >/dev/null || ! command -v cjpeg >/dev/null; then
  echo "seeds: no ImageMagick or cjpeg, bitmap seeds only" >&2
  exit 0
fi

# Small pictures of three kinds: a palette, a photograph-like gradient, and one with holes.
src="$root/tests/data/bmpsuite/g"
convert "$src/rgb24.bmp" -resize 24x17\! "$work/photo.ppm"
convert "$src/pal8.bmp" -resize 16x16\! "$work/pal.png"
convert -size 20x12 gradient:red-blue -alpha set -channel A -fx 'i%3?1:0' +channel "$work/holes.png"

for kind in PNG8 PNG24 PNG32 PNG48 PNG64; do
  for pic in photo.ppm pal.png holes.png; do
    convert "$work/$pic" "$kind:$work/t.png" && offer png "$work/t.png" "png-$kind-${pic%.*}"
    convert "$work/$pic" -interlace PNG "$kind:$work/t.png" && offer png "$work/t.png" "png-interlaced-$kind-${pic%.*}"
  done
done
convert "$work/photo.ppm" -colorspace Gray -depth 2 "PNG:$work/t.png" && offer png "$work/t.png" png-gray2
convert "$work/photo.ppm" -colorspace Gray -depth 16 "PNG:$work/t.png" && offer png "$work/t.png" png-gray16
convert "$work/holes.png" -colorspace Gray "PNG:$work/t.png" && offer png "$work/t.png" png-gray-alpha
convert "$work/pal.png" -transparent black "PNG8:$work/t.png" && offer png "$work/t.png" png-palette-trns

convert "$work/pal.png" "GIF:$work/t.gif" && offer gif "$work/t.gif" gif-still
convert "$work/photo.ppm" -interlace GIF "GIF:$work/t.gif" && offer gif "$work/t.gif" gif-interlaced
convert "$work/holes.png" "GIF:$work/t.gif" && offer gif "$work/t.gif" gif-transparent
convert -delay 10 "$work/pal.png" "$work/photo.ppm" -page +3+2 "$work/holes.png" -loop 0 "GIF:$work/t.gif" &&
  offer gif "$work/t.gif" gif-animated

# JPEG scan scripts of our own: a sequential file of one scan per component (not interleaved),
# and a progressive one in many narrow spectral bands with two steps of approximation.
printf '0: 0-63, 0, 0 ;\n1: 0-63, 0, 0 ;\n2: 0-63, 0, 0 ;\n' >"$work/sequential"
{
  echo "0,1,2: 0-0, 0, 1 ;"
  for band in 1-2 3-9 10-20 21-40 41-63; do
    for c in 0 1 2; do echo "$c: $band, 0, 1 ;"; done
  done
  echo "0,1,2: 0-0, 1, 0 ;"
  for c in 0 1 2; do echo "$c: 1-63, 1, 0 ;"; done
} >"$work/bands"
jpeg() { cjpeg "$@" "$work/photo.ppm" >"$work/t.jpg"; }
jpeg -quality 90 && offer jpeg "$work/t.jpg" jpeg-baseline
jpeg -progressive && offer jpeg "$work/t.jpg" jpeg-progressive
jpeg -scans "$work/sequential" && offer jpeg "$work/t.jpg" jpeg-sequential-scans
jpeg -scans "$work/bands" && offer jpeg "$work/t.jpg" jpeg-progressive-bands
jpeg -arithmetic && offer jpeg "$work/t.jpg" jpeg-arithmetic
jpeg -restart 1 && offer jpeg "$work/t.jpg" jpeg-restart
jpeg -sample 1x1 && offer jpeg "$work/t.jpg" jpeg-444
jpeg -sample 2x1 && offer jpeg "$work/t.jpg" jpeg-422
jpeg -grayscale -progressive && offer jpeg "$work/t.jpg" jpeg-gray-progressive
# 4:4:4 progressive: coefficients past what the bitmap's rows hold go to a block of their own;
# cut short, the decoder smooths each band with its neighbours (JpegCoefficients.h).
jpeg -progressive -sample 1x1 && offer jpeg "$work/t.jpg" jpeg-progressive-444 &&
  head -c $(( $(wc -c <"$work/t.jpg") / 2 )) "$work/t.jpg" >"$work/cut.jpg" && offer jpeg "$work/cut.jpg" jpeg-progressive-cut
jpeg -optimize -quality 30 && offer jpeg "$work/t.jpg" jpeg-optimized

# Icons: ImageMagick's (bitmaps inside), and one whose single entry is a PNG.
convert "$work/pal.png" "ICO:$work/t.ico" && offer ico "$work/t.ico" ico-bitmap
convert "$work/holes.png" "$work/pal.png" "ICO:$work/t.ico" && offer ico "$work/t.ico" ico-two
python3 - "$work/pal.png" "$work/t.ico" <<'EOF'
import struct, sys
png = open(sys.argv[1], 'rb').read()
# ICONDIR (reserved, type 1, one entry), ICONDIRENTRY (16 x 16, no palette, 1 plane, 32 bits,
# the PNG's length, its offset right after the directory), then the PNG itself.
ico = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 16, 16, 0, 0, 1, 32, len(png), 22) + png
open(sys.argv[2], 'wb').write(ico)
EOF
offer ico "$work/t.ico" ico-png

offer ppm "$work/photo.ppm" ppm
# The readers' fixtures (tests/data/readers/make.sh, by ImageMagick and netpbm): every any-map
# in text and binary, of one and two bytes a sample, bits of odd widths, comments; GIFs framed
# in a larger screen, of the 87 version, of two colours, and noisy enough to clear the table.
for f in "$root"/tests/data/readers/*.gif; do offer gif "$f" "reader-$(basename "$f")"; done
for f in "$root"/tests/data/readers/*.p[bgp]m; do offer ppm "$f" "reader-$(basename "$f")"; done
echo "seeds: $(ls "$img" | wc -l) clipboard offers, $(ls "$bmp" | wc -l) bitmaps"
