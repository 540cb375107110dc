#!/usr/bin/env bash
# Writes OUT.ttf: the game's font face, the one fontconfig gives the Linux build
# (IPAGothic), cut down to the characters the game can draw, for the browser build
# to download. Every text the game draws is a string literal in shell/, rules/,
# present/ or menu/ (numbers are formatted into ASCII), so the kept characters are
# those of the literals there plus printable ASCII. Outlines, hinting programs and
# metrics stay as they are, and are checked to be so, so FreeType draws the same
# pixels from the cut face as from the whole one.
# Usage: scripts/web-font.sh OUT.ttf   (prints nothing on success)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: scripts/web-font.sh OUT.ttf" >&2; exit 2; }
out=$1
root=$(cd "$(dirname "$0")/.." && pwd)
# Debian's fonttools belongs to Debian's Python, whatever python3 comes first in PATH.
python=/usr/bin/python3

# As kit/font/font_file_fontconfig.cpp does: the face the game asks for if it has
# Japanese glyphs, else the best Japanese face (the choice is made below).
asked=$(fc-match -f '%{file}' 'MSゴシック' 2> /dev/null || true)
japanese=$(fc-match -f '%{file}' ':lang=ja' 2> /dev/null || true)

"$python" - "$asked" "$japanese" "$out" "$root/shell" "$root/rules" "$root/present" "$root/menu" <<'EOF'
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

asked, japanese, out_file, *folders = sys.argv[1:]


def has_japanese(path):
    try:
        cmap = TTFont(path, lazy=True).getBestCmap()
    except Exception:
        return False
    return 0x3042 in cmap and 0x6F22 in cmap


font_file = asked if asked and has_japanese(asked) else japanese
if not font_file or not has_japanese(font_file):
    sys.exit('web-font.sh: fontconfig finds no Japanese font (fonts-ipafont-gothic)')

# C++ string literals, outside comments and character literals.
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|\'(?:\\.|[^\\\'\n])*\'|"((?:\\.|[^\\"\n])*)"', re.S)
ESCAPE = re.compile(r'\\(x[0-9a-fA-F]+|[0-7]{1,3}|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|.)')
SIMPLE = {'n': '\n', 't': '\t', 'r': '\r', '0': '\0', 'a': '\a', 'b': '\b', 'f': '\f', 'v': '\v'}


def unescape(m):
    e = m.group(1)
    if e[0] in 'uU':
        return chr(int(e[1:], 16))
    if e[0] == 'x':
        return chr(int(e[1:], 16))
    if e[0].isdigit():
        return chr(int(e, 8))
    return SIMPLE.get(e, e)


chars = {chr(c) for c in range(0x20, 0x7F)}
for folder in folders:
    for path in sorted(pathlib.Path(folder).rglob('*')):
        if path.suffix not in ('.cpp', '.h'):
            continue
        for m in TOKEN.finditer(path.read_text(encoding='utf-8')):
            if m.group(1) is not None:
                chars.update(ESCAPE.sub(unescape, m.group(1)))
wanted = sorted(ord(c) for c in chars if c.isprintable())

whole = TTFont(font_file)
missing = [c for c in wanted if c not in whole.getBestCmap()]
if missing:
    # Such a character is drawn as the empty box on every platform alike.
    print('web-font.sh: the font has no glyph for ' + ' '.join('U+%04X' % c for c in missing), file=sys.stderr)

options = subset.Options()
options.hinting = True            # the glyphs' programs, fpgm, prep and cvt
options.notdef_outline = True     # a character the font lacks looks as in the whole font
options.name_IDs = ['*']          # the licence and copyright notices
options.name_languages = ['*']
options.layout_features = []      # the game lays out text itself, glyph by glyph
options.glyph_names = False
cut = TTFont(font_file)
subsetter = subset.Subsetter(options)
subsetter.populate(unicodes=wanted)
subsetter.subset(cut)
cut.save(out_file)

# What FreeType reads to draw a glyph must be the same in both faces.
cut = TTFont(out_file)
problems = []
for tag in ('fpgm', 'prep', 'cvt ', 'gasp'):
    if (tag in whole) != (tag in cut) or (tag in whole and whole[tag].compile(whole) != cut[tag].compile(cut)):
        problems.append(tag)
for tag, fields in (('head', ('unitsPerEm', 'flags')),
                    ('hhea', ('ascent', 'descent', 'lineGap')),
                    ('OS/2', ('sTypoAscender', 'sTypoDescender', 'usWinAscent', 'usWinDescent')),
                    ('maxp', ('maxZones', 'maxTwilightPoints', 'maxStorage', 'maxFunctionDefs',
                              'maxInstructionDefs', 'maxStackElements', 'maxSizeOfInstructions'))):
    problems += ['%s.%s' % (tag, f) for f in fields if getattr(whole[tag], f) != getattr(cut[tag], f)]


def glyph_data(font, name):
    g = font['glyf'][name]
    g.expand(font['glyf'])
    coords = list(g.coordinates) if g.numberOfContours > 0 else None
    # Components by what they are: the cut face numbers its glyphs anew.
    parts = [(glyph_data(font, c.glyphName), c.x, c.y, c.flags, getattr(c, 'transform', None))
             for c in g.components] if g.isComposite() else None
    program = g.program.getBytecode() if hasattr(g, 'program') else b''
    ends = list(g.endPtsOfContours) if g.numberOfContours > 0 else None
    flags = list(g.flags) if g.numberOfContours > 0 else None
    return coords, ends, flags, parts, program, font['hmtx'][name]


whole_map, cut_map = whole.getBestCmap(), cut.getBestCmap()
for c in wanted:
    if c in missing:
        continue
    if c not in cut_map:
        problems.append('U+%04X missing' % c)
    elif glyph_data(whole, whole_map[c]) != glyph_data(cut, cut_map[c]):
        problems.append('U+%04X changed' % c)
if problems:
    sys.exit('web-font.sh: the cut face differs from the whole one: ' + ', '.join(problems[:20]))
EOF
