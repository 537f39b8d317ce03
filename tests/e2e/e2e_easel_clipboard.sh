#!/usr/bin/env bash
# Easel and the desktop clipboard in a real X server, with xclip as the other program: a BMP
# that xclip offers is pasted with Ctrl+V and dropped with a left click, and its pixels are on
# the screen and in the file saved with Ctrl+S through the real dialog; a selection copied
# with Ctrl+C is read back by xclip as a PNG with the pixels the screen shows.
# Usage: e2e_easel_clipboard.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_easel_clipboard.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"

e2e_start_x
e2e_launch "$build" Easel

# The paint box lies at (4, 389) of the client area, 1008 x 348.
box_x=4 box_y=389
at() { e2e_move $((box_x + $1)) $((box_y + $2)); }
settle() { sleep 0.4; }
# crop SHOT W H X Y OUT: the part of a screenshot at drawing coordinates (X, Y).
crop() { convert "$1" -crop "$2x$3+$((E2E_WX + box_x + $4))+$((E2E_WY + box_y + $5))" +repage "$6"; }
# same A B: 0 when two pictures of the same size have the same pixels.
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# ctrl LETTER: Ctrl held, the letter pressed and released, then Ctrl released (xdotool's own
# "key ctrl+v" lets go of Ctrl first, and a release without Ctrl is no shortcut).
ctrl() { xdotool keydown ctrl keydown "$1" keyup "$1" keyup ctrl; settle; }

# A 60 x 40 picture of four colours, as another program would offer it.
src="$E2E_TMP/src.bmp"
convert -size 30x20 xc:'#ff0000' xc:'#00ff00' +append \
  \( -size 30x20 xc:'#0000ff' xc:'#ffff00' +append \) -append -type TrueColor "BMP3:$src"
convert "$src" "$E2E_TMP/src.png"
xclip -quiet -selection clipboard -t image/bmp -i "$src" >/dev/null 2>&1 &
E2E_PIDS+=($!)
settle

# Paste (method 0 is selected at start), move the pick-up and drop it at (200, 100).
at 500 250; settle
ctrl v
at 190 95; at 200 100; settle
xdotool click 1; settle
at 700 300; settle
e2e_shot "$E2E_TMP/dropped.png"
crop "$E2E_TMP/dropped.png" 60 40 200 100 "$E2E_TMP/dropped-part.png"
n=$(differ "$E2E_TMP/dropped-part.png" "$E2E_TMP/src.png")
[ "$n" = "0" ] || e2e_fail "the dropped picture differs from the clipboard's in $n pixels"

# A selection over the dropped picture and the white around it, copied with Ctrl+C.
at 180 90; xdotool mousedown 1
for i in 1 2 3 4; do at $((180 + 50 * i / 4)) $((90 + 40 * i / 4)); done
xdotool mouseup 1; settle
ctrl c
xclip -selection clipboard -t image/png -o >"$E2E_TMP/copied.png" || true
[ -s "$E2E_TMP/copied.png" ] || e2e_fail "xclip read no image/png from the clipboard"
[ "$(identify -format '%w %h' "$E2E_TMP/copied.png")" = "50 40" ] || e2e_fail "the copied picture is not 50 x 40"
crop "$E2E_TMP/dropped.png" 50 40 180 90 "$E2E_TMP/selected-part.png"
convert "$E2E_TMP/copied.png" -type TrueColor "PNG24:$E2E_TMP/copied24.png"
n=$(differ "$E2E_TMP/copied24.png" "$E2E_TMP/selected-part.png")
[ "$n" = "0" ] || e2e_fail "the copied picture differs from the screen in $n pixels"

# Ctrl+S, a name typed in the real dialog, Enter; the file holds the dropped picture.
saved="$E2E_TMP/saved.bmp"
dialog_open() { xdotool search --onlyvisible --name '^Save ZUB work as\.\.\.$' >/dev/null 2>&1; }
ctrl s
for i in $(seq 1 50); do dialog_open && break; sleep 0.1; done
dialog_open || e2e_fail "Ctrl+S opened no save dialog"
sleep 0.3
xdotool type --delay 10 "$saved"
sleep 0.4
# Enter, once more if the name completer's list took the first one.
for i in 1 2 3; do xdotool key Return; sleep 0.5; dialog_open || break; done
for i in $(seq 1 50); do [ -s "$saved" ] && break; sleep 0.1; done
[ -s "$saved" ] || e2e_fail "nothing was saved as $saved"
[ "$(identify -format '%w %h' "$saved")" = "1008 348" ] || e2e_fail "the saved drawing is not 1008 x 348"
convert "$saved" -crop 60x40+200+100 +repage "$E2E_TMP/saved-part.png"
n=$(differ "$E2E_TMP/saved-part.png" "$E2E_TMP/src.png")
[ "$n" = "0" ] || e2e_fail "the saved drawing differs from the pasted picture in $n pixels"
echo "e2e_easel_clipboard: pasted from xclip, copied to xclip and saved pixel for pixel"
