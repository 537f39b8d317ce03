#!/usr/bin/env bash
# Easel in a real X server under a dark desktop theme: qt6ct's platform theme with its "darker"
# colour scheme and the Fusion style, as a user sets it up. The theme takes (the panels are
# dark); the font panel's Example and the pen sample stand out from their backgrounds by 3:1
# or more on the screen; the drawing starts white as under a light theme.
# Usage: e2e_dark_theme.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build="$(cd "${1:?usage: e2e_dark_theme.sh BUILD_DIR}" && pwd)"
[ -x "$build/bin/Easel" ] || e2e_fail "no $build/bin/Easel"
scheme=/usr/share/qt6ct/colors/darker.conf
plugin=$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqt6ct.so' 2>/dev/null | head -n1 || true)
if [ -z "$plugin" ] || [ ! -f "$scheme" ]; then
  echo "e2e: not run: qt6ct (its platform theme and colour schemes) is not installed" >&2
  exit 77
fi

mkdir -p "$E2E_TMP/config/qt6ct"
cat >"$E2E_TMP/config/qt6ct/qt6ct.conf" <<EOF
[Appearance]
color_scheme_path=$scheme
custom_palette=true
style=Fusion
EOF
export XDG_CONFIG_HOME="$E2E_TMP/config" QT_QPA_PLATFORMTHEME=qt6ct

e2e_start_x
e2e_launch "$build" Easel
e2e_move 500 600; sleep 0.3
e2e_shot_settled "$E2E_TMP/shot.png"

# readable WxH+X+Y BGX BGY: how many pixels of that part of the client area stand out from the
# colour at (BGX, BGY) of the part by a contrast of 3:1 or more (relative luminance as for
# readable text).
readable() {
  local geometry="$1" w h x y
  w=${geometry%%x*}; h=${geometry#*x}; h=${h%%+*}
  x=$(cut -d+ -f2 <<<"$geometry"); y=$(cut -d+ -f3 <<<"$geometry")
  convert "$E2E_TMP/shot.png" -crop "${w}x${h}+$((E2E_WX + x))+$((E2E_WY + y))" +repage -depth 8 txt:- |
    awk -v bx="$2" -v by="$3" -F'[ ,:()]+' '
      function lin(v) { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
      function lum(r, g, b) { return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b) }
      /^#/ { next }
      { px[NR] = lum($3, $4, $5); if ($1 == bx && $2 == by) bg = px[NR] }
      END {
        n = 0
        for (i in px) {
          hi = px[i] > bg ? px[i] : bg; lo = px[i] > bg ? bg : px[i]
          if ((hi + 0.05) / (lo + 0.05) >= 3) n++
        }
        print n
      }'
}

# The theme took: the main panel's background (client (4, 250), between its controls) is dark.
panel=$(e2e_pixel "$E2E_TMP/shot.png" $((E2E_WX + 4)) $((E2E_WY + 250)))
[ "$(cut -d, -f1 <<<"$panel")" -lt 100 ] || e2e_fail "the theme did not take: the panel is $panel"

# The font panel's Example at (628 + 6 + 75, 44 + 8 + 208), 90 x 30; the pen sample at
# (442 + 7 + 75, 44 + 8 + 208), 87 x 37, its line across row 18.
n=$(readable 90x30+709+260 88 28)
e2e_log "the Example: $n pixels stand out"
[ "$n" -ge 40 ] || e2e_fail "the font panel's Example shows $n pixels that stand out from its background"
n=$(readable 87x37+524+260 40 2)
e2e_log "the pen sample: $n pixels stand out"
[ "$n" -ge 87 ] || e2e_fail "the pen sample shows $n pixels that stand out from its background"

# The drawing surface at (4, 389), 1008 x 348, starts white.
convert "$E2E_TMP/shot.png" -crop "1008x348+$((E2E_WX + 4))+$((E2E_WY + 389))" +repage "$E2E_TMP/drawing.png"
convert -size 1008x348 xc:white "$E2E_TMP/white.png"
n=$(e2e_diff "$E2E_TMP/drawing.png" "$E2E_TMP/white.png")
[ "$n" -eq 0 ] || e2e_fail "$n pixels of the drawing are not white under the dark theme"
echo "e2e_dark_theme: under qt6ct's darker scheme the samples stand out and the drawing is white"
