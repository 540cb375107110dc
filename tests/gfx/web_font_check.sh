#!/usr/bin/env bash
# The browser build's cut font draws every text the game can draw, in both languages.
# The texts are taken from the game program itself, not from the sources the cut is
# made from: every run of UTF-8 text in its read-only data (both languages' tables,
# whatever folder or spelling they come from) must find its characters in the cut face,
# unless the whole face lacks them too (then both builds draw the same empty box).
# Usage: tests/gfx/web_font_check.sh GAME-BINARY
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$here/../../scripts/web-font.sh" "$scratch/font.ttf"
objcopy -O binary --only-section=.rodata "$game" "$scratch/rodata"
/usr/bin/python3 - "$scratch/rodata" "$scratch/font.ttf" <<'EOF'
import sys

from fontTools.ttLib import TTFont

rodata, cut_file = sys.argv[1:]
texts = {}
for run in open(rodata, 'rb').read().split(b'\0'):
    if max(run, default=0) < 0x80:
        continue  # ASCII, all of which the cut keeps
    try:
        text = run.decode('utf-8')
    except UnicodeDecodeError:
        continue  # table bytes, not text
    if all(c.isprintable() or c in '\n\t' for c in text):
        for c in text:
            if c.isprintable():
                texts.setdefault(c, text)
if len(texts) < 100:
    sys.exit('found only %d non-ASCII characters in the game: its texts were not read' % len(texts))
cut = TTFont(cut_file).getBestCmap()
missing = [c for c in texts if ord(c) not in cut]
for c in missing:
    print('U+%04X %s (in "%s") is not in the cut font' % (ord(c), c, texts[c]))
print('%d characters of the game\'s texts, %d missing from the cut font' % (len(texts), len(missing)))
sys.exit(1 if missing else 0)
EOF
