#!/usr/bin/env bash
# Ctrl+V in Easel's text controls (the memo and a spin edit) with the real clipboard in each
# state another program can leave it in: nothing at all, text, an image only, an owner that has
# gone, and an owner that never answers (stopped), also one that goes while it is being asked.
# The program survives every paste; text is pasted into the memo, and nothing else is.
# Usage: e2e_text_paste.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_text_paste.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"
command -v xclip >/dev/null || e2e_fail "xclip is not installed"

e2e_start_x
e2e_launch "$build" Easel

settle() { sleep 0.4; }
ctrl() { xdotool keydown ctrl keydown "$1" keyup "$1" keyup ctrl; settle; }
alive() { kill -0 "$E2E_APP_PID" 2>/dev/null || { cat "$E2E_TMP/Easel.log" >&2; e2e_fail "Easel died: $1"; }; }
# The memo lies at (905, 246) of the client area (107 x 43), a spin edit at (918, 164).
memo() { e2e_move 950 262; e2e_move 955 266; xdotool click 1; settle; }
spin() { e2e_move 924 172; e2e_move 928 175; xdotool click 1; settle; }
# The memo's whole text, as Ctrl+A and Ctrl+C in the memo put it on the clipboard.
memo_text() {
  memo; ctrl a; ctrl c
  timeout 5 xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null || true
}
OWNER=""
offer() {  # offer TYPE FILE: xclip owns the clipboard with FILE as TYPE
  drop_owner
  xclip -quiet -selection clipboard -t "$1" -i "$2" >/dev/null 2>&1 &
  OWNER=$!
  E2E_PIDS+=($OWNER)
  settle
}
drop_owner() {
  if [ -n "$OWNER" ]; then kill -9 "$OWNER" 2>/dev/null || true; wait "$OWNER" 2>/dev/null || true; fi
  OWNER=""
}

# Nothing on the clipboard: no program owns it.
memo; ctrl v; alive "Ctrl+V in the memo with an empty clipboard"
spin; ctrl v; alive "Ctrl+V in the spin edit with an empty clipboard"
xdotool key shift+Insert; settle; alive "Shift+Insert in the spin edit with an empty clipboard"
memo; xdotool key shift+Insert; settle; alive "Shift+Insert in the memo with an empty clipboard"
memo; xdotool type --delay 20 "start"; settle

# Text: it arrives in the memo.
printf 'pasted-words' >"$E2E_TMP/words.txt"
offer UTF8_STRING "$E2E_TMP/words.txt"
memo; xdotool key End; ctrl v; alive "Ctrl+V of text in the memo"
after=$(memo_text)
case "$after" in *pasted-words*) ;; *) e2e_fail "the memo does not hold the pasted text (it holds '$after')" ;; esac
offer UTF8_STRING "$E2E_TMP/words.txt"
spin; ctrl v; alive "Ctrl+V of text in the spin edit"

# An image only: the memo's text stays as it was.
convert -size 20x10 xc:'#ff0000' "$E2E_TMP/red.png"
offer image/png "$E2E_TMP/red.png"
memo; ctrl v; alive "Ctrl+V of an image in the memo"
offer image/png "$E2E_TMP/red.png"
spin; ctrl v; alive "Ctrl+V of an image in the spin edit"
offer image/png "$E2E_TMP/red.png"
[ "$(memo_text)" = "$after" ] || e2e_fail "pasting an image changed the memo's text"

# An owner that has gone: the clipboard is empty again.
offer UTF8_STRING "$E2E_TMP/words.txt"
drop_owner; settle
memo; ctrl v; alive "Ctrl+V in the memo after the owner went"

# An owner that never answers, then one that goes while it is being asked.
offer UTF8_STRING "$E2E_TMP/words.txt"
kill -STOP "$OWNER"
memo; start=$(date +%s)
xdotool keydown ctrl keydown v keyup v keyup ctrl
spin; ctrl v
waited=$(( $(date +%s) - start ))
alive "Ctrl+V with an owner that does not answer"
kill -CONT "$OWNER" 2>/dev/null || true
offer UTF8_STRING "$E2E_TMP/words.txt"
kill -STOP "$OWNER"
memo; xdotool keydown ctrl keydown v keyup v keyup ctrl
sleep 1; drop_owner; sleep 8
alive "Ctrl+V with an owner that went while it was asked"

# The program still answers: the memo takes typing.
memo; xdotool key End; xdotool type --delay 20 -- "-typed"; settle
case "$(memo_text)" in *typed*) ;; *) e2e_fail "the memo no longer takes typing" ;; esac
alive "typing after the pastes"
echo "e2e_text_paste: every paste survived (a silent owner held the program ${waited}s)"
