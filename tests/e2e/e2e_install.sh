#!/usr/bin/env bash
# The installed suite: `cmake --install` into a prefix with spaces in its path, twice (the
# second run changes nothing), and staged with DESTDIR; every menu entry passes desktop-file-validate and names a
# command and an icon that are installed (scalable and at every size); the metadata passes
# appstreamcli; each program started from its menu entry's Exec in an empty current folder
# (and home) shows its window and no error box, Tinker's bar with the logo. A damaged
# installed logo, or a missing installed pattern, gives the error box, as in the current folder.
# Usage: e2e_install.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/installed.sh"
build="$(cd "${1:?usage: e2e_install.sh BUILD_DIR}" && pwd)"

# The icons in the tree are the ones their script draws.
python3 "$(dirname "$0")/../../desktop/icons/make_icons.py" --check || e2e_fail "the icons are not what make_icons.py draws"

prefix="$E2E_TMP/a prefix/with spaces"
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install1.log" || { cat "$E2E_TMP/install1.log"; e2e_fail "install failed"; }
listing() { (cd "$prefix" && find . -type f -exec sha256sum {} + | sort); }
listing >"$E2E_TMP/first.txt"
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install2.log" || e2e_fail "the second install failed"
listing >"$E2E_TMP/second.txt"
cmp -s "$E2E_TMP/first.txt" "$E2E_TMP/second.txt" || e2e_fail "the second install changed the tree"
grep -q "Installing:" "$E2E_TMP/install2.log" && e2e_fail "the second install wrote files again"

# A staged install (DESTDIR, as packaging does) lays out the same tree.
DESTDIR="$E2E_TMP/stage dir" cmake --install "$build" --prefix /opt/zub >/dev/null || e2e_fail "the staged install failed"
(cd "$E2E_TMP/stage dir/opt/zub" && find . -type f -exec sha256sum {} + | sort) >"$E2E_TMP/staged.txt"
cmp -s "$E2E_TMP/first.txt" "$E2E_TMP/staged.txt" || e2e_fail "the staged tree differs from the installed one"

installed_check_tree "$prefix"
e2e_start_x
installed_start_each "$prefix"

# Without an icon theme that holds the icons (a system without hicolor-icon-theme: here no
# data folder of the desktop's has the installed tree), each window's icon comes from the
# installed icon files all the same.
for e in "$prefix"/share/applications/org.zubtalk.*.desktop; do
  INSTALLED_XDG_DATA_DIRS="$E2E_TMP/no icon theme" installed_start_entry "$e" "$prefix"
  installed_wait_window "$INSTALLED_PID" "$INSTALLED_CAPTION" || e2e_fail "$(basename "$e") did not start without an icon theme"
  installed_expect_icon "$(xdotool search --onlyvisible --pid "$INSTALLED_PID" | head -n1)" "$(basename "$e") without an icon theme"
  kill "$INSTALLED_PID"; wait "$INSTALLED_PID" 2>/dev/null || true
done

# A damaged installed logo is reported in the error box (captioned with the program's name),
# and the window follows once it is closed.
printf 'BM and nothing more' >"$prefix/share/$INSTALLED_DATA/Zub_80x40.bmp"
installed_start_entry "$prefix/share/applications/org.zubtalk.tinker.desktop" "$prefix"
installed_wait_window "$INSTALLED_PID" "Tinker" || e2e_fail "a damaged installed logo gave no error box alone"
box=$(xdotool search --onlyvisible --pid "$INSTALLED_PID" | head -n1)
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + 5))
xdotool key Return
installed_wait_window "$INSTALLED_PID" "$INSTALLED_CAPTION" || e2e_fail "Tinker's window did not follow the error box"
kill "$INSTALLED_PID"; wait "$INSTALLED_PID" 2>/dev/null || true

# A missing installed pattern is reported as a missing one in the current folder is.
rm "$prefix/share/$INSTALLED_DATA/Brush_8x8.bmp"
installed_start_entry "$prefix/share/applications/org.zubtalk.trio.desktop" "$prefix"
installed_wait_window "$INSTALLED_PID" "Trio" || e2e_fail "a missing installed pattern gave no error box alone"
kill "$INSTALLED_PID"; wait "$INSTALLED_PID" 2>/dev/null || true

echo "e2e_install: installed twice under a prefix with spaces; 4 entries, their icons and metadata valid; each program started from its entry with no error box, Tinker with its logo, each with its icon without an icon theme; a damaged installed logo and a missing pattern reported"
