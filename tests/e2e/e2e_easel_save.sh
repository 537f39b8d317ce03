#!/usr/bin/env bash
# Easel's Save in a real X server, through the real dialog with names typed by xdotool: a
# name without extension saves a JPEG (checked by ImageMagick and libjpeg's djpeg), a dotted
# folder gives no extension, a ".bmp" name saves the drawing pixel for pixel as the screen
# shows it, so does a ".PNG" name (8-bit RGB), an existing file is replaced without a question and keeps its permissions, Escape
# saves nothing, and a folder that does not exist, or a ".gif" name, brings up the error box.
# Usage: e2e_easel_save.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_easel_save.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"

e2e_start_x
e2e_launch "$build" Easel

box_x=4 box_y=389
at() { e2e_move $((box_x + $1)) $((box_y + $2)); }
settle() { sleep 0.4; }
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
dialog_open() { xdotool search --onlyvisible --name '^Save ZUB work as\.\.\.$' >/dev/null 2>&1; }
wait_dialog() {
  local i
  for i in $(seq 1 50); do dialog_open && return 0; sleep 0.1; done
  e2e_fail "the save dialog did not open"
}
# save_as NAME: Ctrl+S, the name typed into the dialog's name field, one Enter; then the time
# the program takes to write the file.
save_as() {
  local i
  xdotool keydown ctrl keydown s keyup s keyup ctrl
  wait_dialog; sleep 0.3
  xdotool type --delay 10 "$1"; sleep 0.4
  xdotool key Return
  for i in $(seq 1 20); do
    dialog_open || { sleep 0.5; return 0; }
    sleep 0.1
  done
  e2e_fail "the save dialog did not take $1 on one Enter"
}

out="$E2E_TMP/out"
mkdir -p "$out/my.pictures"

# A rectangle with the default pen and brush, by the "Rectangle" method.
e2e_move 836 150; xdotool click 1; settle
at 100 60; xdotool mousedown 1
for i in 1 2 3 4 5; do at $((100 + 300 * i / 5)) $((60 + 190 * i / 5)); done
xdotool mouseup 1; settle
at 600 320; settle
e2e_shot "$E2E_TMP/screen.png"
convert "$E2E_TMP/screen.png" -crop "1008x348+$((E2E_WX + box_x))+$((E2E_WY + box_y))" +repage "$E2E_TMP/drawing.png"

# The Save button (pnlInitialStuff at (0, 44), the button at (189, 316), 52 x 25) and a name
# without extension: the dialog adds ".JPG".
e2e_move 215 372; xdotool click 1
wait_dialog; sleep 0.3
xdotool type --delay 10 "$out/picture"; sleep 0.4
xdotool key Return; sleep 0.6
dialog_open && e2e_fail "the save dialog did not take $out/picture on one Enter"
[ -s "$out/picture.JPG" ] || e2e_fail "no picture.JPG was saved"
info=$(identify -format '%m %w %h %Q %[interlace] %[colorspace]' "$out/picture.JPG")
[ "$info" = "JPEG 1008 348 90 None sRGB" ] || e2e_fail "the JPEG is '$info'"
djpeg -pnm -outfile "$E2E_TMP/decoded.ppm" "$out/picture.JPG" || e2e_fail "djpeg cannot decode the saved file"
psnr=$(compare -metric PSNR "$E2E_TMP/decoded.ppm" "$E2E_TMP/drawing.png" null: 2>&1 || true)
awk -v p="$psnr" 'BEGIN { exit !(p == "inf" || p + 0 > 30) }' || e2e_fail "the JPEG is far from the drawing (PSNR $psnr)"

# A dot in a folder name is no extension.
save_as "$out/my.pictures/picture"
[ -s "$out/my.pictures/picture.JPG" ] || e2e_fail "no my.pictures/picture.JPG was saved"

# A bitmap holds the drawing pixel for pixel, 32 bits a pixel like the display.
save_as "$out/drawing.bmp"
[ -s "$out/drawing.bmp" ] || e2e_fail "no drawing.bmp was saved"
[ "$(od -An -tu2 -j28 -N2 "$out/drawing.bmp" | tr -d ' ')" = "32" ] || e2e_fail "the bitmap is not 32 bits a pixel"
n=$(differ "$out/drawing.bmp" "$E2E_TMP/drawing.png")
[ "$n" = "0" ] || e2e_fail "the saved bitmap differs from the screen in $n pixels"

# A PNG holds the drawing pixel for pixel, 8 bits a channel, RGB without alpha.
save_as "$out/drawing.PNG"
[ -s "$out/drawing.PNG" ] || e2e_fail "no drawing.PNG was saved"
info=$(identify -format '%m %w %h %z %[channels]' "$out/drawing.PNG")
[ "$info" = "PNG 1008 348 8 srgb" ] || e2e_fail "the PNG is '$info'"
n=$(differ "$out/drawing.PNG" "$E2E_TMP/drawing.png")
[ "$n" = "0" ] || e2e_fail "the saved PNG differs from the screen in $n pixels"

# An existing file is replaced without a question and keeps its permissions.
echo "old content" >"$out/old.bmp"
chmod 640 "$out/old.bmp"
save_as "$out/old.bmp"
[ "$(head -c 2 "$out/old.bmp")" = "BM" ] || e2e_fail "old.bmp was not replaced"
[ "$(stat -c %a "$out/old.bmp")" = "640" ] || e2e_fail "old.bmp lost its permissions"

# Escape saves nothing.
before=$(ls -A "$out" | wc -l)
xdotool keydown ctrl keydown s keyup s keyup ctrl
wait_dialog; sleep 0.3
xdotool key Escape; settle
dialog_open && e2e_fail "Escape did not close the dialog"
[ "$(ls -A "$out" | wc -l)" = "$before" ] || e2e_fail "a cancelled save wrote something"

# A folder that does not exist: the error box, captioned with the program's name; no file.
save_as "$out/missing/x.bmp"
box=""
for i in $(seq 1 30); do
  box=$(xdotool search --onlyvisible --name '^Easel$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || e2e_fail "no error box for a folder that does not exist"
xdotool key Return; settle
[ ! -e "$out/missing" ] || e2e_fail "a folder was created"

# A kind that cannot be saved: the error box, and nothing written.
save_as "$out/picture.gif"
box=""
for i in $(seq 1 30); do
  box=$(xdotool search --onlyvisible --name '^Easel$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || e2e_fail "no error box for a .gif name"
xdotool key Return; settle
[ ! -e "$out/picture.gif" ] || e2e_fail "something was written for a .gif name"
[ -z "$(ls -A "$out" | grep '^\.')" ] || e2e_fail "a temporary file was left behind"
echo "e2e_easel_save: JPEG, BMP and PNG saved through the real dialog, replaced, cancelled and refused"
