#!/bin/bash
# Regenerates Quillomet's window pictures, icons and shipped font subset.
#
# Needs these Debian packages:
#   imagemagick      (/usr/bin/convert, /usr/bin/identify)  - background and icons
#   fonttools        (/usr/bin/pyftsubset, python3 fontTools) - font subset
#   fonts-noto-cjk   (NotoSerifCJK-Regular.ttc)              - font source
#   python3          (/usr/bin/python3)                      - contrast check, the
#                                                              font's characters and check
#   cmake, g++                                               - the window's facts
# (sh tools/install-deps.sh --assets installs them all.)
#
# The captions' places and colours and the icon sizes come from the window's facts, which
# tools/window_facts.cpp writes from the control table and the CMake lists of icon sizes; this
# script builds that program on its own, in a build of the build machine's tools alone
# (QUILLOMET_HOST_TOOLS, cmake/host_tools.cmake).
#
# Usage: bash assets/make_assets.sh   (from any directory; writes into assets/)
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$HERE"

IM=/usr/bin/convert
PY=/usr/bin/python3
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# The window's facts, and the icon sizes in them.
FACTS="$TMP/facts/window-facts.json"
if ! { env -u CMAKE_TOOLCHAIN_FILE -u CC -u CXX cmake -S "$HERE/.." -B "$TMP/facts" \
    -DQUILLOMET_HOST_TOOLS=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release > "$TMP/facts.log" 2>&1 \
    && cmake --build "$TMP/facts" --target window_facts_json >> "$TMP/facts.log" 2>&1; }; then
    cat "$TMP/facts.log" >&2; echo "make_assets.sh: the window's facts did not build" >&2; exit 1
fi
facts_list() {
    "$PY" -c 'import json, sys; print(" ".join(str(n) for key in sys.argv[2:] for n in json.load(open(sys.argv[1]))[key]))' "$FACTS" "$@"
}
ICON_SIZES="$(facts_list iconSizes webIconSizes)"
MASKABLE_ICON_SIZES="$(facts_list maskableIconSizes)"

# ---------------------------------------------------------------------------
# background.jpg - 800x600, drawn from the window's top-left at natural size;
# background@2x.jpg - the same drawing at twice the resolution (1600x1200), for
# screens at a scale of 2 or more.
#
# Rows 0..261: pale blueprint paper with an 8 px grid (stronger line every
# 40 px) and a faint beam cross-section drawing on the right, which only
# shows when the window is enlarged. Every colour used there has relative
# luminance >= 0.45 so the dark captions (blue, dark red, purple) stay
# readable anywhere on it.
# Rows 262..599: dark concrete band (luminance <= ~0.05) behind the yellow
# caption, topped with a thin steel-grey rule.
#
# Coordinates are those of the 800x600 picture. At scale K the grid's and the
# rules' pixels become KxK blocks, and the beam's lines and circles are drawn
# through an affine that maps each 1x pixel onto its block, strokes widened by
# K. The mottling is made at 1x, seeded, and enlarged: it is blurred well
# beyond a pixel, so at 2x it is the same texture, and no new noise.
# ---------------------------------------------------------------------------
W=800
H=600
BAND=262

# Faint beam section drawing (light blue-grey lines, luminance ~0.5).
LINE='#aec3d8'
BEAM=(
    -fill none -stroke "$LINE" -strokewidth 2
    -draw 'rectangle 500,40 700,220'            # concrete outline
    -strokewidth 1.5
    -draw 'roundrectangle 516,56 684,204 8,8'   # stirrup
    -fill "$LINE" -stroke none
    -draw 'circle 534,186 534,175'              # bottom bars
    -draw 'circle 578,186 578,175'
    -draw 'circle 622,186 622,175'
    -draw 'circle 666,186 666,175'
    -draw 'circle 532,74 532,67'                # top (hanger) bars
    -draw 'circle 668,74 668,67'
    -fill none -stroke "$LINE" -strokewidth 1
    -draw 'line 500,236 700,236'                # width dimension
    -draw 'line 500,230 500,242' -draw 'line 700,230 700,242'
    -draw 'line 494,234 506,238' -draw 'line 694,234 706,238'
    -draw 'line 716,40 716,220'                 # height dimension
    -draw 'line 710,40 722,40' -draw 'line 710,220 722,220'
    -draw 'line 714,34 718,46' -draw 'line 714,214 718,226'
)

# Rows first..last of the 1x picture at scale K: a filled rectangle of whole pixels.
rows() { echo "rectangle 0,$(($1 * K)) $((W * K - 1)),$((($2 + 1) * K - 1))"; }

draw_background() {
    local K=$1 out=$2
    local cell=$((40 * K)) shift
    shift="$("$PY" -c 'import sys; print("%g" % ((int(sys.argv[1]) - 1) / 2))' "$K")"

    # One 40x40 grid cell: paper, minor lines every 8 px, a major line at 0.
    local lines=() at
    for at in 8 16 24 32; do
        lines+=(-draw "rectangle $((at * K)),0 $(((at + 1) * K - 1)),$((cell - 1))"
            -draw "rectangle 0,$((at * K)) $((cell - 1)),$(((at + 1) * K - 1))")
    done
    "$IM" -size ${cell}x${cell} xc:'#eef2f7' +antialias -fill '#dde6ef' "${lines[@]}" \
        -fill '#c9d7e5' -draw "rectangle 0,0 $((cell - 1)),$((K - 1))" \
        -draw "rectangle 0,0 $((K - 1)),$((cell - 1))" \
        "$TMP/cell.png"

    "$IM" -size $((W * K))x$((BAND * K)) tile:"$TMP/cell.png" \
        -affine "$K,0,0,$K,$shift,$shift" "${BEAM[@]}" "$TMP/top.png"

    # Concrete band: dark slate with soft, seeded, low-amplitude mottling.
    "$IM" -seed 4711 -size ${W}x$((H - BAND)) xc:'#7f7f7f' \
        -attenuate 0.6 +noise Gaussian -colorspace Gray -blur 0x2.2 \
        -level 35%,65% "$TMP/mottle.png"
    if [ "$K" -gt 1 ]; then
        "$IM" "$TMP/mottle.png" -filter Mitchell -resize "$((K * 100))%" "$TMP/mottle.png"
    fi
    "$IM" -size $((W * K))x$(((H - BAND) * K)) xc:'#252b33' "$TMP/mottle.png" \
        -compose SoftLight -composite \
        -fill '#56677a' +antialias -draw "$(rows 0 1)" \
        -fill '#1b2027' -draw "$(rows 2 3)" \
        "$TMP/band.png"

    "$IM" "$TMP/top.png" "$TMP/band.png" -append -colorspace sRGB -type TrueColor \
        -strip -interlace none -sampling-factor 4:2:0 -quality 85 \
        "$out"
}

draw_background 1 background.jpg
draw_background 2 background@2x.jpg

"$PY" "$HERE/../tests/check_contrast.py" "$FACTS" background.jpg

# ---------------------------------------------------------------------------
# Icons - a concrete beam cross-section (grey rounded square) inside a stirrup,
# with two small top bars in its corners and a row of three dark main bars near
# the bottom.
#
# From 64 px up the drawing is made as vectors on a 0..256 grid at 4x and
# reduced. At 16, 32 and 48 px, where a reduced drawing blurs into a row of
# grey dots, each size has its own drawing in its own pixels: every straight
# edge on a pixel boundary, strokes of whole pixels and no thinner than one,
# the bars apart by at least a pixel, so that the stirrup reads as a frame and
# the bars as bars. Drawn at 4x and reduced by a box filter, those edges stay
# exact; only the round parts get grey steps.
#
# The maskable icons (icon-maskable-<size>.png) fill the whole square with
# the concrete and draw the stirrup and bars at three quarters of their size
# about the middle, inside the circle of 40 % of the side that every mask
# keeps.
# ---------------------------------------------------------------------------
draw_icon() {
    local size=$1 kind=$2 name=$3
    local s=$((size * 4))
    "$PY" - "$size" "$s" "$kind" "$TMP/icon-draw-$name.txt" "$TMP/icon-filter-$name.txt" <<'PYEOF'
import sys
size, s, kind, out, filter_out = (int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4],
                                  sys.argv[5])
EDGE, CONCRETE, STIRRUP, BAR = "'#5f6166'", "'#b4b5b2'", "'#3a3f47'", "'#23272e'"
cmds = []

# The small sizes, in the icon's own pixels: pixel i covers [i, i+1). A box is (left, top,
# right, bottom) with the right and bottom edges excluded; a bar is (x, y, diameter) about its
# middle.
SMALL = {
    16: dict(edge=1, corner=2.5, stirrup=(2, 1, 0), top=[(5, 5, 2), (11, 5, 2)],
             bottom=[(5, 11, 2), (8, 11, 2), (11, 11, 2)], square_bars=True),
    32: dict(edge=2, corner=5, stirrup=(5, 2, 4), top=[(10, 10, 4), (22, 10, 4)],
             bottom=[(11, 21, 4), (16, 21, 4), (21, 21, 4)], square_bars=False),
    48: dict(edge=2, corner=7, stirrup=(8, 2, 6), top=[(14.5, 14.5, 5), (33.5, 14.5, 5)],
             bottom=[(17, 31, 6), (24, 31, 6), (31, 31, 6)], square_bars=False),
}
if kind == "plain" and size in SMALL:
    d = SMALL[size]
    # On the 4x canvas a rectangle's corners name its first and last pixels, and a circle's
    # middle is a point, at which pixel centres are whole numbers.
    def box(fill, left, top, right, bottom, radius=0):
        corners = "%d,%d %d,%d" % (left * 4, top * 4, right * 4 - 1, bottom * 4 - 1)
        if radius:
            cmds.append("fill %s roundrectangle %s %.2f,%.2f"
                        % (fill, corners, radius * 4, radius * 4))
        else:
            cmds.append("fill %s rectangle %s" % (fill, corners))
    cmds.append("stroke none")
    e, r = d["edge"], d["corner"]
    box(EDGE, 0, 0, size, size, r)
    box(CONCRETE, e, e, size - e, size - e, max(r - e, 0))
    # the stirrup: a frame of whole pixels, its corners bent only where there is room
    inset, width, bend = d["stirrup"]
    box(STIRRUP, inset, inset, size - inset, size - inset, bend)
    box(CONCRETE, inset + width, inset + width, size - inset - width, size - inset - width,
        max(bend - width, 0))
    for x, y, diameter in d["top"] + d["bottom"]:
        half = diameter / 2
        if d["square_bars"]:   # two pixels square: a round bar of two pixels is four grey ones
            box(BAR, x - half, y - half, x + half, y + half)
        else:
            cmds.append("fill %s circle %.2f,%.2f %.2f,%.2f"
                        % (BAR, x * 4 - 0.5, y * 4 - 0.5, x * 4 - 0.5, (y - half) * 4 - 0.5))
    reduction = "Box"
else:
    # all coordinates are on a 0..256 design grid, scaled by f = s/256
    f = s / 256.0
    inner = 0.75 if kind == "maskable" else 1.0
    def p(v):
        return "%.2f" % ((128 + (v - 128) * inner) * f)
    if kind == "maskable":
        cmds.append("fill %s stroke none rectangle 0,0 %d,%d" % (CONCRETE, s, s))
    else:
        # concrete body with darker edge
        cmds.append("fill %s stroke none roundrectangle %s,%s %s,%s %s,%s"
                    % (EDGE, p(8), p(8), p(248), p(248), p(40), p(40)))
        cmds.append("fill %s roundrectangle %s,%s %s,%s %s,%s"
                    % (CONCRETE, p(20), p(20), p(236), p(236), p(28), p(28)))
    # stirrup
    cmds.append("fill none stroke %s stroke-width %.2f "
                "roundrectangle %s,%s %s,%s %.2f,%.2f"
                % (STIRRUP, 8 * inner * f, p(48), p(48), p(208), p(208), 22 * inner * f, 22 * inner * f))
    top = [(78, 78, 13), (178, 78, 13)]          # hanger bars in the corners
    bottom = [(88, 164, 20), (128, 164, 20), (168, 164, 20)]
    for x, y, r in top + bottom:
        cmds.append("fill %s stroke none circle %s,%s %s,%s"
                    % (BAR, p(x), p(y), p(x), p(y - r)))
        if size >= 64 and r >= 20:   # small highlight on each main bar
            cmds.append("fill '#5d6673' circle %s,%s %s,%s"
                        % (p(x - r * 0.35), p(y - r * 0.35),
                           p(x - r * 0.35), p(y - r * 0.35 - r * 0.22)))
    reduction = "Lanczos"
with open(out, "w") as fh:
    fh.write("\n".join(cmds) + "\n")
with open(filter_out, "w") as fh:
    fh.write(reduction + "\n")
PYEOF
    "$IM" -size ${s}x${s} xc:none -draw "$(cat "$TMP/icon-draw-$name.txt")" \
        -filter "$(cat "$TMP/icon-filter-$name.txt")" -resize "${size}x${size}" \
        -strip -define png:color-type=6 -define png:bit-depth=8 \
        "$name.png"
}

for size in $ICON_SIZES; do
    draw_icon "$size" plain "icon-$size"
done
for size in $MASKABLE_ICON_SIZES; do
    draw_icon "$size" maskable "icon-maskable-$size"
done

# ---------------------------------------------------------------------------
# Font - Noto Serif CJK SC Regular cut down to every CJK character that the
# window's sources hold (captions, accessible names, reasons), plus U+0020.
# The characters are read from window/ rather than listed here, so a new text
# is covered by the next run. Face 2 of the collection is "Noto Serif CJK SC".
#
# The hints stay in: without them the thin horizontal strokes of the Song face
# spread into grey over two pixel rows at the captions' sizes.
# ---------------------------------------------------------------------------
SOURCE_FONT=/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc
CHARACTERS="$("$PY" - "$HERE/../events" "$HERE/../window" <<'PYEOF'
import pathlib, re, sys
# CJK radicals, punctuation, kana and ideographs; compatibility ideographs and
# forms; full-width forms (the reasons' comma); the supplementary ideographs
cjk = re.compile("[\u2e80-\u9fff\uf900-\ufaff\ufe30-\ufe4f\uff00-\uffef"
                 "\U00020000-\U0003ffff]")
found = set()
for folder in sys.argv[1:]:
    for path in sorted(pathlib.Path(folder).iterdir()):
        if path.suffix in (".h", ".cpp"):
            found.update(cjk.findall(path.read_text(encoding="utf-8")))
if not found:
    sys.exit("no CJK characters found in " + " ".join(sys.argv[1:]))
print("".join(sorted(found)))
PYEOF
)"
mkdir -p fonts
pyftsubset "$SOURCE_FONT" --font-number=2 --text="$CHARACTERS " --layout-features='' --desubroutinize --notdef-outline --name-IDs='0,1,2,3,4,5,6,7,13,14' --drop-tables+=BASE,VORG,vhea,vmtx,GDEF,GPOS,GSUB,DSIG --output-file=fonts/NotoSerifCJKsc-Subset.otf

# The subset must hold every character, keep its family name, and still carry
# its hints: the alignment zones and stem widths of each private dictionary,
# and stem hints in every glyph that has an outline.
"$PY" - fonts/NotoSerifCJKsc-Subset.otf "$CHARACTERS " <<'PYEOF'
import os, sys
from fontTools.ttLib import TTFont
path, text = sys.argv[1], sys.argv[2]
font = TTFont(path)
cmap = font.getBestCmap()
missing = sorted({c for c in text if ord(c) not in cmap})
family = font["name"].getDebugName(1)
top = font["CFF "].cff.topDictIndex[0]
privates = [fd.Private for fd in top.FDArray] if hasattr(top, "FDArray") else [top.Private]
unhinted_privates = sum(1 for private in privates
                        if not all(key in private.rawDict
                                   for key in ("BlueValues", "StdHW", "StdVW")))
hint_operators = {"hstem", "hstemhm", "vstem", "vstemhm", "hintmask", "cntrmask"}
unhinted_glyphs = []
for name in font.getGlyphOrder():
    charstring = top.CharStrings[name]
    charstring.decompile()
    operators = {token for token in charstring.program if isinstance(token, str)}
    if operators - {"endchar"} and not operators & hint_operators:
        unhinted_glyphs.append(name)
print("font: %s, family %r, %d characters, %d glyphs, %d bytes"
      % (path, family, len(set(text)), len(font.getGlyphOrder()), os.path.getsize(path)))
if missing or family != "Noto Serif CJK SC":
    sys.exit("font check failed; missing: %r" % "".join(missing))
if unhinted_privates or unhinted_glyphs:
    sys.exit("font check failed: hints lost in %d private dictionaries and %d glyphs %s"
             % (unhinted_privates, len(unhinted_glyphs), " ".join(unhinted_glyphs[:8])))
PYEOF

# Licence text shipped next to the font: the font's own copyright notice,
# then the SIL Open Font License 1.1 as Debian's fonts-noto-cjk carries it.
{
    echo 'Copyright © 2017-2022 Adobe (http://www.adobe.com/).'
    echo 'Noto is a trademark of Google Inc.'
    echo
    echo 'NotoSerifCJKsc-Subset.otf is a subset of Noto Serif CJK SC Regular'
    echo '(version 2.001) made for Quillomet; it is licensed under the'
    echo 'SIL Open Font License, Version 1.1, reproduced below.'
    echo
    # the stand-alone "License: SIL-1.1" paragraph: its indented body lines
    awk 'on && !/^ / { exit }
         on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }
         prev == "" && $0 == "License: SIL-1.1" { on = 1 }
         { prev = $0 }' /usr/share/doc/fonts-noto-cjk/copyright
} > fonts/OFL.txt

ls -l background.jpg background@2x.jpg icon-*.png fonts/NotoSerifCJKsc-Subset.otf fonts/OFL.txt
