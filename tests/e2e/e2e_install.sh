#!/usr/bin/env bash
# The installed suite: `cmake --install` into a prefix with spaces in its path, twice (the
# second run changes nothing); every menu entry passes desktop-file-validate and names a
# command and an icon that are installed (scalable and at every size); the metadata passes
# appstreamcli; each program started from its menu entry's Exec in an empty current folder
# (and home) shows its window and no error box, Tinker's bar with the logo. A damaged
# installed logo gives the error box, as a damaged one in the current folder does.
# Usage: e2e_install.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_install.sh BUILD_DIR}" && pwd)"
for tool in desktop-file-validate appstreamcli rsvg-convert identify; do
  command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/setup installs it)"
done
caption="ZUB Talk - TCanvas basics and techniques"
data_name=zub-canvas-demos

prefix="$E2E_TMP/a prefix/with spaces"
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install1.log" || { cat "$E2E_TMP/install1.log"; e2e_fail "install failed"; }
listing() { (cd "$prefix" && find . -type f -exec sha256sum {} + | sort); }
listing >"$E2E_TMP/first.txt"
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install2.log" || e2e_fail "the second install failed"
listing >"$E2E_TMP/second.txt"
cmp -s "$E2E_TMP/first.txt" "$E2E_TMP/second.txt" || e2e_fail "the second install changed the tree"
grep -q "Installing:" "$E2E_TMP/install2.log" && e2e_fail "the second install wrote files again"

entries=("$prefix"/share/applications/*.desktop)
[ "${#entries[@]}" -eq 4 ] || e2e_fail "${#entries[@]} menu entries, not 4"
value() { sed -n "s/^$2=//p" "$1" | head -n1; }
for d in Zub_80x40.bmp Brush_8x8.bmp; do
  cmp -s "$prefix/share/$data_name/$d" "$(dirname "$0")/../../assets/$d" || e2e_fail "share/$data_name/$d is not the asset"
done
for e in "${entries[@]}"; do
  # (Graphics and Education are both main categories: a hint, not a warning or an error.)
  desktop-file-validate "$e" >"$E2E_TMP/dfv.log" 2>&1 || { cat "$E2E_TMP/dfv.log"; e2e_fail "desktop-file-validate failed on $e"; }
  id=$(basename "$e" .desktop)
  for key in Name Comment Exec Icon; do [ -n "$(value "$e" $key)" ] || e2e_fail "$id has no $key"; done
  [ "$(value "$e" Categories)" = "Graphics;Education;" ] || e2e_fail "$id's categories are $(value "$e" Categories)"
  command=$(value "$e" Exec)
  [[ "$command" =~ ^zub-[a-z]+$ ]] || e2e_fail "$id's command '$command' is not zub- and a lower-case name"
  [ -x "$prefix/bin/$command" ] || e2e_fail "$id's command $command is not installed"
  icon=$(value "$e" Icon)
  [ "$icon" = "$id" ] || e2e_fail "$id's icon is $icon"
  [ -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || e2e_fail "no scalable icon $icon"
  rsvg-convert -w 16 -h 16 "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" >/dev/null || e2e_fail "$icon.svg does not render"
  for s in 16 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${s}x$s/apps/$icon.png"
    [ -s "$png" ] || e2e_fail "no $s-pixel icon $icon"
    [ "$(identify -format '%wx%h' "$png")" = "${s}x$s" ] || e2e_fail "$png is $(identify -format '%wx%h' "$png")"
  done
  meta="$prefix/share/metainfo/$id.metainfo.xml"
  [ -s "$meta" ] || e2e_fail "no metadata for $id"
  appstreamcli validate --no-net "$meta" >"$E2E_TMP/as.log" 2>&1 || { cat "$E2E_TMP/as.log"; e2e_fail "appstreamcli failed on $meta"; }
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || e2e_fail "$meta does not launch $id.desktop"
  [ -s "$prefix/share/man/man1/$command.1.gz" ] || e2e_fail "no manual page for $command"
done
appstreamcli validate-tree --no-net "$prefix" >"$E2E_TMP/as.log" 2>&1 || { cat "$E2E_TMP/as.log"; e2e_fail "appstreamcli validate-tree failed"; }

e2e_start_x

# start_entry ENTRY: runs the entry's Exec as a menu would, from an empty home folder;
# sets APP_PID.
start_entry() {
  local home="$E2E_TMP/home $(basename "$1" .desktop)"
  rm -rf "$home"; mkdir -p "$home"
  (cd "$home" && HOME="$home" PATH="$prefix/bin:$PATH" exec sh -c "exec $(value "$1" Exec)") \
    >"$E2E_TMP/$(basename "$1").log" 2>&1 &
  E2E_PIDS+=($!)
  APP_PID=$!
}
# visible_names PID: the names of the program's visible windows, one a line (a window that is
# still unnamed, or already gone, is left out).
visible_names() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    xdotool getwindowname "$w" 2>/dev/null || true
  done | grep -v '^$' || true
}
# wait_window PID NAME: waits for a visible window of that name; fails on any other one.
wait_window() {
  local i names
  for i in $(seq 1 400); do
    names=$(visible_names "$1")
    if [ -n "$names" ]; then
      echo "$names" | grep -qvxF "$2" && { echo "$names" >&2; return 1; }
      sleep 0.7
      names=$(visible_names "$1")
      echo "$names" | grep -qvxF "$2" && { echo "$names" >&2; return 1; }
      return 0
    fi
    sleep 0.05
  done
  echo "no window" >&2
  return 1
}

for e in "${entries[@]}"; do
  start_entry "$e"
  wait_window "$APP_PID" "$caption" || { cat "$E2E_TMP/$(basename "$e").log" >&2; e2e_fail "$(basename "$e") did not show its window alone"; }
  if [[ "$e" == *tinker* ]]; then
    win=$(xdotool search --onlyvisible --pid "$APP_PID" | head -n1)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    # "StatusBar" (at (130, 194) in the panel at (588, 58)) draws the bar with the logo.
    xdotool mousemove --sync $((X + 588 + 130 + 37)) $((Y + 58 + 194 + 12)) click 1
    sleep 0.4
    e2e_shot "$E2E_TMP/tinker.png"
    logo="$prefix/share/$data_name/Zub_80x40.bmp"
    key=$(e2e_pixel "$logo" 0 39)
    checked=0
    for y in 5 15 25 35; do
      for x in 5 15 25 35 45 55 65 75; do
        want=$(e2e_pixel "$logo" $x $y)
        [ "$want" = "$key" ] && continue
        got=$(e2e_pixel "$E2E_TMP/tinker.png" $((X + 931 + x)) $((Y + 1 + y)))
        [ "$got" = "$want" ] || e2e_fail "Tinker's logo pixel ($x, $y) shows $got, not $want"
        checked=$((checked + 1))
      done
    done
    [ "$checked" -ge 5 ] || e2e_fail "only $checked logo pixels to check"
  fi
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
done

# A damaged installed logo is reported in the error box (captioned with the program's name),
# and the window follows once it is closed.
printf 'BM and nothing more' >"$prefix/share/$data_name/Zub_80x40.bmp"
start_entry "$prefix/share/applications/org.zubtalk.tinker.desktop"
wait_window "$APP_PID" "Tinker" || e2e_fail "a damaged installed logo gave no error box alone"
box=$(xdotool search --onlyvisible --pid "$APP_PID" | head -n1)
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + 5))
xdotool key Return
wait_window "$APP_PID" "$caption" || e2e_fail "Tinker's window did not follow the error box"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true

echo "e2e_install: installed twice under a prefix with spaces; 4 entries, their icons and metadata valid; each program started from its entry with no error box, Tinker with its logo; a damaged installed logo reported"
