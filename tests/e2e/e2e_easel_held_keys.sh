#!/usr/bin/env bash
# Easel's shortcuts with keys held in a real X server, whose auto-repeat sends release/press
# pairs from about 660 ms on: each command runs once, when its key is let go, however long it
# is held. Ctrl+S held opens the save dialog only after the release and only once; Ctrl+F
# held over a carried pick-up flips it once; Ctrl let go before F flips nothing; M pressed
# while F is held flips once and mirrors once. Typing in the memo keeps repeating.
# Usage: e2e_easel_held_keys.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_easel_held_keys.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"

e2e_start_x
xset r on
xset q | grep -q 'auto repeat:  on' || e2e_fail "the X server's auto-repeat is off"
e2e_launch "$build" Easel

box_x=4 box_y=389
at() { e2e_move $((box_x + $1)) $((box_y + $2)); }
settle() { sleep 0.4; }
crop() { convert "$1" -crop "$2x$3+$((E2E_WX + box_x + $4))+$((E2E_WY + box_y + $5))" +repage "$6"; }
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
dialog_open() { xdotool search --onlyvisible --name '^Save ZUB work as\.\.\.$' >/dev/null 2>&1; }

# wait_dialog SECONDS: whether the save dialog shows within that time (it is slow to come up
# on a busy machine).
wait_dialog() {
  local i
  for i in $(seq 1 $(($1 * 10))); do dialog_open && return 0; sleep 0.1; done
  return 1
}

# A click on the drawing surface (an empty selection) gives the window the keyboard.
at 500 250; xdotool click 1; settle

# Ctrl+S held for 2.5 s: no dialog while held, one after the release; Escape closes it and no
# second one follows.
xdotool keydown ctrl keydown s
for i in $(seq 1 25); do
  sleep 0.1
  dialog_open && { xdotool keyup s keyup ctrl; e2e_fail "Ctrl+S opened the dialog while S was held ($((i * 100)) ms)"; }
done
xdotool keyup s keyup ctrl
wait_dialog 15 || e2e_fail "releasing Ctrl+S opened no save dialog"
sleep 0.3
xdotool key Escape
for i in $(seq 1 30); do dialog_open || break; sleep 0.1; done
dialog_open && e2e_fail "Escape left a save dialog open (Ctrl+S ran more than once)"
sleep 1
dialog_open && e2e_fail "a second save dialog opened after the first was closed"

# A 40 x 30 picture whose four quarters differ, pasted with Ctrl+V and carried at (300, 100).
src="$E2E_TMP/src.bmp"
convert -size 20x15 xc:'#ff0000' xc:'#00ff00' +append \
  \( -size 20x15 xc:'#0000ff' xc:'#ffff00' +append \) -append -type TrueColor "BMP3:$src"
convert "$src" "$E2E_TMP/src.png"
convert "$src" -flip "$E2E_TMP/flipped.png"
convert "$src" -flop "$E2E_TMP/mirrored.png"
xclip -quiet -selection clipboard -t image/bmp -i "$src" >/dev/null 2>&1 &
E2E_PIDS+=($!)
settle
at 500 250; settle
xdotool keydown ctrl keydown v keyup v keyup ctrl; settle
# shows EXPECTED WHAT [LOOKS]: after a move of the pointer, the pick-up at (300, 100) is
# EXPECTED; after a command, up to LOOKS looks (a busy machine can be slow to show it).
shows() {
  local n look
  for look in $(seq 1 "${3:-1}"); do
    at 301 101; at 300 100; settle
    e2e_shot "$E2E_TMP/shot.png"
    crop "$E2E_TMP/shot.png" 40 30 300 100 "$E2E_TMP/part.png"
    n=$(differ "$E2E_TMP/part.png" "$1")
    [ "$n" = "0" ] && return 0
  done
  e2e_fail "$2: the pick-up differs from what it should show in $n pixels"
}
shows "$E2E_TMP/src.png" "after the paste" 8

# Ctrl+F held for about 4 s: not flipped while held, flipped once after the release.
xdotool keydown ctrl keydown f
for i in 1 2 3 4 5 6; do
  sleep 0.3
  shows "$E2E_TMP/src.png" "Ctrl+F held (look $i)"
done
xdotool keyup f keyup ctrl; settle
shows "$E2E_TMP/flipped.png" "Ctrl+F held for 3 s and released" 8

# Ctrl let go first, F still held for 1.5 s, then let go: no shortcut, nothing flips.
xdotool keydown ctrl keydown f keyup ctrl; sleep 1.5; xdotool keyup f; settle
shows "$E2E_TMP/flipped.png" "Ctrl let go before F"

# F held, M pressed and held for 1.5 s, M then F let go: one mirror and one flip.
xdotool keydown ctrl keydown f; sleep 0.3; xdotool keydown m
for i in 1 2 3 4; do
  sleep 0.3
  shows "$E2E_TMP/flipped.png" "Ctrl+F, then M, held (look $i)"
done
xdotool keyup m; sleep 0.3; xdotool keyup f keyup ctrl; settle
shows "$E2E_TMP/mirrored.png" "Ctrl+F, then M, held and released" 8

# The memo (at (905, 246) of the client area, 107 x 43) types a held x again and again.
e2e_move 958 267; xdotool click 1; settle
xdotool keydown x; sleep 1.5; xdotool keyup x; settle
xdotool keydown ctrl keydown a keyup a keydown c keyup c keyup ctrl; settle
typed=$(xclip -selection clipboard -o 2>/dev/null || true)
n=$(printf '%s' "$typed" | tr -cd x | wc -c)
[ "$n" -ge 10 ] || e2e_fail "x held for 1.5 s in the memo typed $n x (the memo's text: '$typed')"
echo "e2e_easel_held_keys: held shortcuts ran once each on release; the memo typed $n x"
