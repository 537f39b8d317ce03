#!/usr/bin/env bash
# Easel pastes what other programs offer in each format it reads with its own readers, with
# xclip offering files written by the real tools: a progressive JPEG (cjpeg, 4:2:0 and 4:4:4),
# an interlaced GIF with a transparent colour (ImageMagick), a binary pixmap and a text grey map
# of sixteen bits (netpbm). Each is pasted with Ctrl+V and dropped with a left click, and its
# pixels on the screen are those the tools themselves decode (djpeg; ImageMagick over white).
# Usage: e2e_paste_formats.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_paste_formats.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"
for tool in xclip convert cjpeg djpeg pnmtoplainpnm pnmdepth; do
  command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (scripts/setup)"
done

e2e_start_x
e2e_launch "$build" Easel

# The paint box lies at (4, 389) of the client area, 1008 x 348.
box_x=4 box_y=389
at() { e2e_move $((box_x + $1)) $((box_y + $2)); }
settle() { sleep 0.4; }
crop() { convert "$1" -crop "$2x$3+$((E2E_WX + box_x + $4))+$((E2E_WY + box_y + $5))" +repage "$6"; }
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
ctrl() { xdotool keydown ctrl keydown "$1" keyup "$1" keyup ctrl; settle; }

# A 70 x 46 photograph (ImageMagick's built-in rose), and one with a transparent stripe.
t="$E2E_TMP"
convert rose: "$t/rose.ppm"
convert rose: -alpha set -region 70x6+0+20 -alpha transparent +region -colors 64 -interlace GIF "$t/rose.gif"
cjpeg -progressive -outfile "$t/rose420.jpg" "$t/rose.ppm"
cjpeg -progressive -sample 1x1 -outfile "$t/rose444.jpg" "$t/rose.ppm"
ppmtopgm "$t/rose.ppm" | pnmdepth 65535 | pnmtoplainpnm >"$t/rose16.pgm"

# paste FILE TYPE REFERENCE X: FILE offered as TYPE, pasted and dropped at (X, 40); its pixels
# on the screen against REFERENCE, a picture the tools decoded.
paste() {
  xclip -quiet -selection clipboard -t "$2" -i "$1" >/dev/null 2>&1 &
  local owner=$!
  E2E_PIDS+=("$owner")
  settle
  at 500 300; settle
  ctrl v
  at $(($4 - 10)) 35; at "$4" 40; settle
  xdotool click 1; settle
  at 700 300; settle
  e2e_shot "$t/shot.png"
  crop "$t/shot.png" 70 46 "$4" 40 "$t/part.png"
  local n
  n=$(differ "$t/part.png" "$3")
  [ "$n" = "0" ] || e2e_fail "the pasted $2 ($(basename "$1")) differs from the tools' decode in $n pixels"
  kill "$owner" 2>/dev/null || true
}

djpeg -pnm -outfile "$t/ref420.ppm" "$t/rose420.jpg"; convert "$t/ref420.ppm" "$t/ref420.png"
djpeg -pnm -outfile "$t/ref444.ppm" "$t/rose444.jpg"; convert "$t/ref444.ppm" "$t/ref444.png"
convert "$t/rose.gif[0]" -background white -flatten -type TrueColor "PNG24:$t/refgif.png"
convert "$t/rose.ppm" "$t/refppm.png"
convert "$t/rose16.pgm" -depth 8 -type TrueColor "PNG24:$t/refpgm.png"

paste "$t/rose420.jpg" image/jpeg "$t/ref420.png" 20
paste "$t/rose444.jpg" image/jpeg "$t/ref444.png" 120
paste "$t/rose.gif" image/gif "$t/refgif.png" 220
paste "$t/rose.ppm" image/x-portable-pixmap "$t/refppm.png" 320
paste "$t/rose16.pgm" image/x-portable-graymap "$t/refpgm.png" 420
echo "e2e_paste_formats: progressive JPEGs, an interlaced transparent GIF and two any-maps pasted pixel for pixel"
