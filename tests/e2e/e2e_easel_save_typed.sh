#!/usr/bin/env bash
# Easel's Save in a real X server with full names typed into the real dialog's name field by
# xdotool, each confirmed with one Return: folders of one letter at several depths (below the
# dialog's own folder, where the file list shows them, and elsewhere), digits, dots, spaces and
# letters beyond ASCII, relative and absolute names, existing and new targets, and a name
# without extension. Every row must close the dialog on that one Return and leave the drawing's
# exact bytes in the file named, and nothing anywhere else.
# Usage: e2e_easel_save_typed.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_easel_save_typed.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"

e2e_start_x
# The letters beyond ASCII on keys of their own before the program starts: xdotool types a
# letter the keyboard map lacks by mapping it onto a spare key for that one key press, and a
# busy program can read the press after the map has changed back (one run in a few under load
# typed the wrong letter in the "é/ü" row).
xmodmap -e "keycode 253 = eacute Eacute" -e "keycode 254 = udiaeresis Udiaeresis"
e2e_launch "$build" Easel
run="$E2E_RUNDIR"          # the program's current folder, where the dialog opens
out="$E2E_TMP/out"

dialog_open() { xdotool search --onlyvisible --name '^Save ZUB work as\.\.\.$' >/dev/null 2>&1; }
wait_dialog() {
  local i
  for i in $(seq 1 50); do dialog_open && return 0; sleep 0.1; done
  e2e_fail "the save dialog did not open"
}
wait_closed() {
  local i
  for i in $(seq 1 20); do dialog_open || return 0; sleep 0.1; done
  return 1
}
# type_and_return NAME: Ctrl+S, NAME typed into the name field, one Return. Fails when the
# dialog is still open after that Return.
type_and_return() {
  xdotool keydown ctrl keydown s keyup s keyup ctrl
  wait_dialog; sleep 0.3
  xdotool type --delay 15 "$1"; sleep 0.4
  xdotool key Return
  wait_closed && return 0
  e2e_shot "$E2E_TMP/refused.png"
  xdotool key Escape; sleep 0.3
  dialog_open && { xdotool key Escape; sleep 0.3; }
  return 1
}
# appears FILE: whether FILE comes to be (the program writes it once the dialog has closed, to
# a temporary put in its place when complete).
appears() {
  local i
  for i in $(seq 1 30); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}
# holds FILE REF: whether FILE comes to hold REF's bytes.
holds() {
  local i
  for i in $(seq 1 30); do cmp -s "$1" "$2" && return 0; sleep 0.1; done
  return 1
}

# References: the drawing saved once as a bitmap and once as a JPEG in a folder of its own.
mkdir -p "$out/ref"
type_and_return "$out/ref/drawing.bmp" && appears "$out/ref/drawing.bmp" ||
  e2e_fail "the reference bitmap was not saved"
type_and_return "$out/ref/drawing.jpg" && appears "$out/ref/drawing.jpg" ||
  e2e_fail "the reference JPEG was not saved"
[ "$(identify -format '%m %w %h' "$out/ref/drawing.bmp")" = "BMP3 1008 348" ] || e2e_fail "the reference is no 1008 x 348 bitmap"
[ "$(identify -format '%m %w %h' "$out/ref/drawing.jpg")" = "JPEG 1008 348" ] || e2e_fail "the reference is no 1008 x 348 JPEG"

# The folders, and the targets that exist before the save (holding other bytes).
mkdir -p "$run/w" "$run/x/w/v/u" "$run/q" "$out/x/w" "$out/1/2" "$out/.d" "$out/a.b" \
  "$out/a b" "$out/é/ü" "$out/7"
for f in "$run/w/k.bmp" "$run/x/w/k.bmp" "$run/x/w/v/u/k.bmp" "$run/k.bmp" "$out/x/w/k.bmp" \
  "$out/1/2/k.bmp" "$out/a b/k.bmp" "$out/é/ü/k.bmp"; do
  echo "old content" >"$f"
done

# typed name | file expected | what the row is about
rows=(
  "$run/w/k.bmp|$run/w/k.bmp|existing, a one-letter folder of the dialog's own folder"
  "$run/x/w/k.bmp|$run/x/w/k.bmp|existing, one-letter folders two deep"
  "$run/x/w/v/u/k.bmp|$run/x/w/v/u/k.bmp|existing, one-letter folders four deep"
  "$run/x/w/n.bmp|$run/x/w/n.bmp|new, one-letter folders"
  "$run/q/k.bmp|$run/q/k.bmp|new, a one-letter folder that holds nothing"
  "$out/x/w/k.bmp|$out/x/w/k.bmp|existing, one-letter folders outside the dialog's folder"
  "$out/1/2/k.bmp|$out/1/2/k.bmp|existing, folders named by digits"
  "$out/7/8.bmp|$out/7/8.bmp|new, digits only"
  "$out/.d/k.bmp|$out/.d/k.bmp|new, a hidden one-letter folder"
  "$out/a.b/k|$out/a.b/k.JPG|no extension, a dot in the folder's name"
  "$out/a b/k.bmp|$out/a b/k.bmp|existing, a space in the folder's name"
  "$out/é/ü/k.bmp|$out/é/ü/k.bmp|existing, one-letter folders beyond ASCII"
  "w/k.bmp|$run/w/k.bmp|existing, relative, one-letter folder"
  "x/w/r.bmp|$run/x/w/r.bmp|new, relative, one-letter folders"
  "../out/x/w/up.bmp|$out/x/w/up.bmp|new, relative through the parent folder"
  "k.bmp|$run/k.bmp|existing, a one-letter name in the dialog's own folder"
  "$run/k.bmp|$run/k.bmp|existing, in full, in the dialog's own folder"
  "$run/n.bmp|$run/n.bmp|new, in full, in the dialog's own folder"
  "$run/x/w/v/none|$run/x/w/v/none.JPG|no extension, one-letter folders"
)

before=$(find "$out" "$run" -type f | wc -l)
expected_new=0
failed=0
for row in "${rows[@]}"; do
  IFS='|' read -r typed file about <<<"$row"
  [ -e "$file" ] || expected_new=$((expected_new + 1))
  case "$file" in
    *.JPG) ref="$out/ref/drawing.jpg" ;;
    *) ref="$out/ref/drawing.bmp" ;;
  esac
  if ! type_and_return "$typed"; then
    e2e_log "FAIL '$typed' ($about): the dialog was still open after one Return"
    failed=$((failed + 1))
  elif ! holds "$file" "$ref"; then
    e2e_log "FAIL '$typed' ($about): $file does not hold the drawing's bytes"
    failed=$((failed + 1))
  else
    e2e_log "ok   '$typed' ($about)"
  fi
done
# Nothing was written beside the targets (no temporary left, no file in a wrong place).
after=$(find "$out" "$run" -type f | wc -l)
if [ "$failed" -eq 0 ] && [ "$after" -ne $((before + expected_new)) ]; then
  find "$out" "$run" -type f >&2
  e2e_fail "$((after - before)) files were written, $expected_new expected"
fi
[ "$failed" -eq 0 ] || e2e_fail "$failed of ${#rows[@]} typed names did not save on one Return"
echo "e2e_easel_save_typed: ${#rows[@]} typed names each saved on one Return, bytes checked"
