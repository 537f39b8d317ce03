# Checks of an installed tree of the suite, shared by the end-to-end run of `cmake --install`
# and by the check of the Debian package. Source it after lib.sh.
#
# installed_check_tree PREFIX: the menu entries (desktop-file-validate), the commands, icons,
#   metadata (appstreamcli), manual pages and start-up bitmaps they name are all there.
# installed_start_each PREFIX [ROOT]: starts each program from its menu entry's Exec in an empty
#   current folder (and home), inside the chroot ROOT if given, and checks that its window shows
#   with no error box, of the class its entry names, and Tinker's bar with the logo.

INSTALLED_CAPTION="ZUB Talk - TCanvas basics and techniques"
INSTALLED_DATA=zub-canvas-demos

installed_value() { sed -n "s/^$2=//p" "$1" | head -n1; }

# installed_one_main_category ENTRY: a menu lists a program under each main category of its
# entry, so an entry names exactly one.
INSTALLED_MAIN_CATEGORIES="AudioVideo Audio Video Development Education Game Graphics Network Office Science Settings System Utility"
installed_one_main_category() {
  local categories main=() c
  categories=$(installed_value "$1" Categories)
  for c in ${categories//;/ }; do
    [[ " $INSTALLED_MAIN_CATEGORIES " == *" $c "* ]] && main+=("$c")
  done
  [ "${#main[@]}" -eq 1 ] || e2e_fail "$(basename "$1") has ${#main[@]} main categories (${main[*]:-none}) in $categories"
}

# installed_page_matches_help COMMAND PAGE: every option, key and exit status that the command's
# --help lists is a tagged item of the same section of its manual page (OPTIONS, KEYS, EXIT
# STATUS), and the page has its other sections.
installed_page_matches_help() {
  local help page list heading word section tags
  help=$(env -u DISPLAY "$1" --help) || e2e_fail "$1 --help failed"
  page=$(zcat "$2" | sed 's/\\-/-/g')
  for section in SYNOPSIS FILES '"REPORTING BUGS"' COPYRIGHT; do
    grep -qx ".SH $section" <<<"$page" || e2e_fail "$2 has no section $section"
  done
  for list in "Options:|OPTIONS" "Keys:|KEYS" "Exit status:|\"EXIT STATUS\""; do
    heading=${list%%|*}
    section=${list#*|}
    # The words of the lines that follow ".TP" in that section (the items' tags), one a line.
    tags=$(awk -v h=".SH $section" '$0 == h {s = 1; next} /^\.SH / {s = 0}
      s && t {gsub(/^\.BR? |"|\\f[BIRP]|,/, ""); for (i = 1; i <= NF; i++) print $i; t = 0} s && /^\.TP( |$)/ {t = 1}' <<<"$page")
    [ -n "$tags" ] || e2e_fail "$2 has no items under $section"
    # The first word of each line of the list in the help ("--calls", "Ctrl+C", "69").
    for word in $(awk -v h="$heading" '$0 == h {s = 1; next} /^[^ ]/ {s = 0} s && /^  [^ ]/ {print $1}' <<<"$help" | tr -d ,); do
      grep -qxF -- "$word" <<<"$tags" ||
        e2e_fail "$2 has no item $word under $section, which $(basename "$1") --help lists"
    done
  done
}

installed_check_tree() {
  local prefix="$1" root entries e id key command icon s png meta d
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  for tool in desktop-file-validate appstreamcli rsvg-convert identify; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/setup installs it)"
  done
  entries=("$prefix"/share/applications/org.zubtalk.*.desktop)
  [ "${#entries[@]}" -eq 4 ] || e2e_fail "${#entries[@]} menu entries, not 4"
  for d in Zub_80x40.bmp Brush_8x8.bmp; do
    cmp -s "$prefix/share/$INSTALLED_DATA/$d" "$root/assets/$d" || e2e_fail "share/$INSTALLED_DATA/$d is not the asset"
  done
  for e in "${entries[@]}"; do
    # Hints count too: two main categories, for one, are only a hint, and list the program twice.
    desktop-file-validate "$e" >"$E2E_TMP/dfv.log" 2>&1 || { cat "$E2E_TMP/dfv.log"; e2e_fail "desktop-file-validate failed on $e"; }
    [ ! -s "$E2E_TMP/dfv.log" ] || { cat "$E2E_TMP/dfv.log"; e2e_fail "desktop-file-validate has remarks on $e"; }
    id=$(basename "$e" .desktop)
    for key in Name Comment Exec Icon; do [ -n "$(installed_value "$e" $key)" ] || e2e_fail "$id has no $key"; done
    installed_one_main_category "$e"
    command=$(installed_value "$e" Exec)
    [[ "$command" =~ ^zub-[a-z]+$ ]] || e2e_fail "$id's command '$command' is not zub- and a lower-case name"
    [ -x "$prefix/bin/$command" ] || e2e_fail "$id's command $command is not installed"
    icon=$(installed_value "$e" Icon)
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
    installed_page_matches_help "$prefix/bin/$command" "$prefix/share/man/man1/$command.1.gz"
  done
  appstreamcli validate-tree --no-net "$prefix" >"$E2E_TMP/as.log" 2>&1 || { cat "$E2E_TMP/as.log"; e2e_fail "appstreamcli validate-tree failed"; }
}

# installed_start_entry ENTRY PREFIX [ROOT]: runs the entry's Exec as a menu would, from an
# empty home folder, with PREFIX/bin on the path (inside the chroot ROOT when given); sets
# INSTALLED_PID. INSTALLED_XDG_DATA_DIRS, when set, replaces the desktop's data folders.
installed_start_entry() {
  local entry="$1" prefix="$2" chroot="${3:-}" name home log
  name=$(basename "$entry" .desktop)
  log="$E2E_TMP/$name.log"
  if [ -z "$chroot" ]; then
    home="$E2E_TMP/home $name"
    rm -rf "$home"; mkdir -p "$home"
    # The desktop's data folders include the prefix, as a session that shows its entries has them.
    (cd "$home" && HOME="$home" PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="${INSTALLED_XDG_DATA_DIRS:-$prefix/share:/usr/local/share:/usr/share}" exec sh -c "exec $(installed_value "$entry" Exec)") >"$log" 2>&1 &
  else
    home="/tmp/home $name"
    rm -rf "$chroot$home"; mkdir -p "$chroot$home"
    # The X server's cookie, where the program in the chroot can read it.
    local auth=""
    if [ -n "${XAUTHORITY:-}" ]; then cp "$XAUTHORITY" "$chroot/tmp/xauthority"; auth=/tmp/xauthority; fi
    chroot "$chroot" env -i DISPLAY="$DISPLAY" XAUTHORITY="$auth" HOME="$home" PATH="$prefix/bin:/usr/bin:/bin" \
      DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
      sh -c "cd \"\$HOME\" && exec $(installed_value "$entry" Exec)" >"$log" 2>&1 &
  fi
  E2E_PIDS+=($!)
  INSTALLED_PID=$!
}

# installed_names PID: the names of the program's visible windows, one a line (a window that is
# still unnamed, or already gone, is left out).
installed_names() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    xdotool getwindowname "$w" 2>/dev/null || true
  done | grep -v '^$' || true
}

# installed_wait_window PID NAME: waits for a visible window of that name, and fails (returns 1)
# when another one shows, such as an error box, or none within 20 s.
installed_wait_window() {
  local i names
  for i in $(seq 1 400); do
    names=$(installed_names "$1")
    if [ -n "$names" ]; then
      echo "$names" | grep -qvxF "$2" && { echo "windows: $names" >&2; return 1; }
      sleep 0.7
      names=$(installed_names "$1")
      echo "$names" | grep -qvxF "$2" && { echo "windows: $names" >&2; return 1; }
      return 0
    fi
    sleep 0.05
  done
  echo "no window" >&2
  return 1
}

# installed_expect_logo PID LOGO: clicks Tinker's "StatusBar" (at (130, 194) in the panel at
# (588, 58)) and compares the logo's pixels that are not its key colour with the screen at
# (1016 - 85, 1).
installed_expect_logo() {
  local win key checked x y want got
  win=$(xdotool search --onlyvisible --pid "$1" | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove --sync $((X + 588 + 130 + 37)) $((Y + 58 + 194 + 12)) click 1
  sleep 0.4
  e2e_shot "$E2E_TMP/tinker.png"
  key=$(e2e_pixel "$2" 0 39)
  checked=0
  for y in 5 15 25 35; do
    for x in 5 15 25 35 45 55 65 75; do
      want=$(e2e_pixel "$2" $x $y)
      [ "$want" = "$key" ] && continue
      got=$(e2e_pixel "$E2E_TMP/tinker.png" $((X + 931 + x)) $((Y + 1 + y)))
      [ "$got" = "$want" ] || e2e_fail "Tinker's logo pixel ($x, $y) shows $got, not $want"
      checked=$((checked + 1))
    done
  done
  [ "$checked" -ge 5 ] || e2e_fail "only $checked logo pixels to check"
}

# installed_expect_icon WINDOW WHAT: the window has an icon of its own (window lists that do not
# match the class to an entry show it) within 15 s.
installed_expect_icon() {
  local tries=0
  until xprop -id "$1" _NET_WM_ICON | grep -q 'Icon ('; do
    tries=$((tries + 1))
    [ "$tries" -lt 150 ] || e2e_fail "$2's window has no icon after 15 s"
    sleep 0.1
  done
}

installed_start_each() {
  local prefix="$1" chroot="${2:-}" e
  for e in "$chroot$prefix"/share/applications/org.zubtalk.*.desktop; do
    installed_start_entry "$e" "$prefix" "$chroot"
    installed_wait_window "$INSTALLED_PID" "$INSTALLED_CAPTION" ||
      { cat "$E2E_TMP/$(basename "$e" .desktop).log" >&2; e2e_fail "$(basename "$e") did not show its window alone"; }
    # X desktops tie the window to its menu entry by its class.
    local win class
    win=$(xdotool search --onlyvisible --pid "$INSTALLED_PID" | head -n1)
    class=$(xprop -id "$win" WM_CLASS | sed 's/^WM_CLASS(STRING) = //')
    [ "$class" = "\"$(installed_value "$e" StartupWMClass)\", \"$(installed_value "$e" StartupWMClass)\"" ] ||
      e2e_fail "$(basename "$e")'s window has the class $class, not its StartupWMClass"
    installed_expect_icon "$win" "$(basename "$e")"
    [[ "$e" == *tinker* ]] && installed_expect_logo "$INSTALLED_PID" "$chroot$prefix/share/$INSTALLED_DATA/Zub_80x40.bmp"
    kill "$INSTALLED_PID"
    wait "$INSTALLED_PID" 2>/dev/null || true
  done
}
