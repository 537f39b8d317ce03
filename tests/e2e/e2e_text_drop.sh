#!/usr/bin/env bash
# Text dragged from another program and dropped in Easel (the drag source is xdnd_source.py, an
# X client speaking the drag-and-drop protocol; xdotool places the pointer where it drops): a
# word dropped on the memo goes in, asked for at the drop's time, also from a source that gives
# no list of types (only the drag's messages announce them); a line of 1 MiB is refused at
# once (the source is told it was not taken) and the memo's message shows once the drop is over,
# the program answering within DROP_MS; a text longer than a spin edit holds, dropped there as a
# move, is refused, so the dragging program keeps it, while a number dropped there goes in. A
# source that lists text and never sends it, dropped on the memo and on a spin edit, costs
# Easel at most SILENT_MS without an answer, with the busy cursor meanwhile (Qt's own drag code
# waited five seconds for each type it asked for), and nothing goes in.
# Text dragged with the mouse inside a nearly full memo moves there, with no message.
# Usage: e2e_text_drop.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_text_drop.sh BUILD_DIR}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"
command -v xclip >/dev/null || e2e_fail "xclip is not installed"
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || e2e_fail "python3-xlib is not installed"
DROP_MS=${DROP_MS:-2500}
SILENT_MS=${SILENT_MS:-2500}

printf 'hello' >"$E2E_TMP/word.txt"
printf '77' >"$E2E_TMP/number.txt"
head -c $((1 << 20)) /dev/zero | tr '\0' 'x' >"$E2E_TMP/mib.txt"
head -c 40000 /dev/zero | tr '\0' '7' >"$E2E_TMP/digits.txt"

e2e_start_x
e2e_launch "$build" Easel

settle() { sleep 0.4; }
# The memo lies at (905, 246) of the client area (107 x 43), a spin edit at (918, 164).
MEMO=(955 266)
SPIN=(928 175)
# drop X Y FILE [move] [silent]: the pointer to (X, Y) of the client area, and FILE's text
# dropped there; sets line to the source's line, DROP_TOOK to the milliseconds until Easel
# answers again after the source is done, and UNANSWERED to the milliseconds from the drop until
# Easel answered a ping the source sent right after it. With SAMPLE_CURSOR set, the cursor a
# second after the source starts is written to that file.
drop() {
  e2e_move "$1" "$2"; e2e_move $(($1 + 2)) $(($2 + 1)); sleep 0.2
  local start=$(date +%s%N) answer sampler=""
  if [ -n "${SAMPLE_CURSOR:-}" ]; then
    (sleep 1; /usr/bin/python3 "$here/hostile_owner.py" cursor >"$SAMPLE_CURSOR") & sampler=$!
  fi
  line=$(/usr/bin/python3 "$here/xdnd_source.py" "$E2E_WIN" "$3" "${@:4}")
  [ -z "$sampler" ] || wait "$sampler"
  UNANSWERED=$(sed -n 's/.* answered \([0-9]*\) .*/\1/p' <<<"$line")
  [ -n "$UNANSWERED" ] || e2e_fail "Easel did not answer the ping after a drop of $3: $line"
  answer=$(/usr/bin/python3 "$here/hostile_owner.py" ping "$E2E_WIN" 60)
  DROP_TOOK=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$answer" != none ] || e2e_fail "Easel did not answer within 60 s of a drop of $3"
  kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "Easel died at a drop of $3"
}
# silent_drop X Y: a drop there from a source that never sends its text, refused within
# SILENT_MS with the busy cursor shown a moment into the wait and gone after it.
silent_drop() {
  local idle
  e2e_move "$1" "$2"; sleep 0.2
  idle=$(/usr/bin/python3 "$here/hostile_owner.py" cursor)
  SAMPLE_CURSOR="$E2E_TMP/busy_cursor" drop "$1" "$2" "$E2E_TMP/word.txt" silent
  [[ "$line" == "status 1 finished 0 none "* ]] || e2e_fail "a silent source's drop at ($1, $2): $line"
  [ "$UNANSWERED" -le "$SILENT_MS" ] || e2e_fail "a silent source kept Easel from answering $UNANSWERED ms"
  [ "$(cat "$E2E_TMP/busy_cursor")" != "$idle" ] || e2e_fail "no busy cursor while a silent source's drop waited"
  [ "$(/usr/bin/python3 "$here/hostile_owner.py" cursor)" = "$idle" ] || e2e_fail "the busy cursor stayed after the drop"
}
windows() { xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null | wc -l; }
# The memo's whole text, as Ctrl+A and Ctrl+C in the memo put it on the clipboard.
memo_text() {
  e2e_move "${MEMO[@]}"; xdotool click 1; settle
  xdotool key ctrl+a; xdotool key ctrl+c; settle
  timeout 5 xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null || true
}

drop "${MEMO[@]}" "$E2E_TMP/word.txt"
[[ "$line" == "status 1 finished 1 copy "* ]] || e2e_fail "a word dropped on the memo: $line"
[ "$(memo_text)" = hello ] || e2e_fail "the word dropped is not in the memo: '$(memo_text)'"
echo "e2e_text_drop: a word on the memo: taken ($line)"
[[ "$line" == *" asked drop" ]] || e2e_fail "the word was not asked for at the drop's time: $line"
# A source that gives no list of types but sends the text: taken all the same.
printf 'ab' >"$E2E_TMP/ab.txt"
drop "${MEMO[@]}" "$E2E_TMP/ab.txt" no-targets
[[ "$line" == "status 1 finished 1 copy "* ]] || e2e_fail "a word from a source without a list of types: $line"
[[ "$(memo_text)" == *ab* ]] || e2e_fail "the word from a source without a list of types is not in the memo: '$(memo_text)'"
echo "e2e_text_drop: a word from a source that lists no types: taken ($line)"
e2e_move "${MEMO[@]}"; xdotool click 1; xdotool key ctrl+a BackSpace; xdotool type hello; settle

# A source that never sends what it lists: refused within SILENT_MS, the memo as it was.
silent_drop "${MEMO[@]}"
echo "e2e_text_drop: a silent source on the memo: refused, unanswered $UNANSWERED ms, busy cursor ($line)"
[ "$(memo_text)" = hello ] || e2e_fail "the memo changed at a silent source's drop: '$(memo_text)'"

shown=$(windows)
drop "${MEMO[@]}" "$E2E_TMP/mib.txt"
[[ "$line" == "status 1 finished 0 none "* ]] || e2e_fail "a line of 1 MiB dropped on the memo: $line"
echo "e2e_text_drop: a line of 1 MiB on the memo: refused, Easel answered after $DROP_TOOK ms ($line)"
[ "$DROP_TOOK" -le "$DROP_MS" ] || e2e_fail "Easel answered only $DROP_TOOK ms after the drop of 1 MiB"
for i in $(seq 1 50); do [ "$(windows)" -gt "$shown" ] && break; sleep 0.1; done
[ "$(windows)" -gt "$shown" ] || e2e_fail "no message after the refused drop"
xdotool key Return; settle
[ "$(windows)" -eq "$shown" ] || e2e_fail "the message did not close"
[ "$(memo_text)" = hello ] || e2e_fail "the memo changed at a refused drop"

drop "${SPIN[@]}" "$E2E_TMP/digits.txt" move
[[ "$line" == "status 1 finished 0 none "* ]] || e2e_fail "40,000 digits moved to a spin edit: $line"
[ "$(windows)" -eq "$shown" ] || e2e_fail "a window opened at the spin edit's refused drop"
echo "e2e_text_drop: 40,000 digits moved to a spin edit: refused, Easel answered after $DROP_TOOK ms ($line)"
drop "${SPIN[@]}" "$E2E_TMP/number.txt"
[[ "$line" == "status 1 finished 1 copy "* ]] || e2e_fail "a number dropped on a spin edit: $line"
echo "e2e_text_drop: a number on a spin edit: taken ($line)"
silent_drop "${SPIN[@]}"
echo "e2e_text_drop: a silent source on a spin edit: refused, unanswered $UNANSWERED ms, busy cursor ($line)"

# A move inside a nearly full memo: the memo holds at most 32,768 characters, and text dragged
# within it is taken out where it was, so the move goes in and no message shows (judged as a
# drop from elsewhere it would not fit). The memo is filled by two pastes of lines of 12
# characters, 32,759 in all; Ctrl+End and Shift+Up select its last line with the line break
# before it (12 characters), which a real drag with the mouse takes to the start of the line
# above. The memo shows three lines, at y 253, 266 and 279 of the client area; a drag near its
# top or bottom edge scrolls it, so the drop is on the middle one.
e2e_move 950 262; xdotool click 1; xdotool key ctrl+a BackSpace; settle
seq -f '%011g' 0 1364 >"$E2E_TMP/lines0.txt"
seq -f '%011g' 1365 2729 | head -c -1 >"$E2E_TMP/lines1.txt"
for part in lines0 lines1; do
  xclip -selection clipboard -i "$E2E_TMP/$part.txt"; settle
  xdotool key ctrl+v; settle
done
full=$(cat "$E2E_TMP/lines0.txt" "$E2E_TMP/lines1.txt")
[ "$(memo_text)" = "$full" ] || e2e_fail "the memo did not take the two pastes of ${#full} characters"
xdotool key ctrl+End shift+Up; settle
started=$(date +%s%N)
# Pressed on the selected last line, then in one move 13 pixels up to the middle line: Qt
# starts a drag once the pointer has gone 10 pixels, and the drag is then never near an edge.
e2e_move 925 279; sleep 0.1
xdotool mousedown 1; sleep 0.1
e2e_move 925 266; sleep 0.1
for x in 920 915 910 907 906; do e2e_move "$x" 266; sleep 0.1; done
xdotool mouseup 1; sleep 0.5
for i in $(seq 1 10); do [ "$(windows)" -gt "$shown" ] && break; sleep 0.1; done
[ "$(windows)" -eq "$shown" ] || { xdotool key Return; e2e_fail "a message showed at a move inside the nearly full memo"; }
moved=$(memo_text)
# The last line with its line break now stands at the start of the line that was before it.
expected=$(/usr/bin/python3 -c '
import sys
lines = open(sys.argv[1]).read() + open(sys.argv[2]).read()
block = lines[lines.rindex("\n"):]
rest = lines[:-len(block)]
top = rest.rindex("\n") + 1
sys.stdout.write(rest[:top] + block + rest[top:])' "$E2E_TMP/lines0.txt" "$E2E_TMP/lines1.txt")
if [ "$moved" != "$expected" ]; then
  e2e_fail "a move inside the nearly full memo: ${#moved} characters (${#full} before), ending '$(tail -c 40 <<<"$moved" | tr '\n' '|')', not '$(tail -c 40 <<<"$expected" | tr '\n' '|')'"
fi
echo "e2e_text_drop: a move inside the memo holding ${#full} characters: moved, no message ($(( ($(date +%s%N) - started) / 1000000 )) ms)"
