#!/usr/bin/python3
"""Makes the fallback face shipped beside milfeda.exe: only the glyphs the text column draws.

Usage: subsetFont.py FACES.ttc FAMILY HUD_HEADER OUT.otf

FACES.ttc is a collection (Noto Sans CJK's Regular), FAMILY the face taken from it (Noto Sans
Mono CJK JP: half-width characters half an em wide, as in MS Gothic, so the column's numbers
take the same room whichever face draws them). The characters are read from the column's texts in HUD_HEADER (Shift-JIS escapes
in C string literals), "%d" standing for any digit, so a text changed there is covered here.
"""
import codecs
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

# Our own name for the cut-down face: it is a modified version, and must not pass for the
# whole face it came from.
SUBSET_FAMILY = "Milfeda Column"


def columnCharacters(header):
    with open(header, encoding="utf-8") as f:
        source = f.read()
    characters = set()
    # Comments are matched too, so that text quoted in them is skipped. Adjacent literals
    # ("...\x81\x48" "Esc") are one string in C; reading each apart gives the same characters,
    # as no two-byte character is split across them.
    for token in re.findall(r'"(?:[^"\\\n]|\\.)*"|//[^\n]*|/\*.*?\*/', source, re.S):
        if not token.startswith('"'):
            continue
        raw = codecs.escape_decode(token[1:-1].encode("ascii"))[0]
        text = raw.decode("cp932")
        if "%d" in text:
            text = text.replace("%d", "") + "0123456789-"
        characters.update(text)
    characters.discard("\0")
    if not characters:
        sys.exit(f"subsetFont: no text found in {header}")
    return "".join(sorted(characters))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    collection, family, header, out = sys.argv[1:]
    faces = TTCollection(collection)
    matches = [face for face in faces.fonts if face["name"].getDebugName(1) == family]
    if not matches:
        sys.exit(f"subsetFont: no face named {family} in {collection}")
    font = matches[0]

    text = columnCharacters(header) + " "
    options = subset.Options()
    options.layout_features = []  # one glyph per character: no substitutions to keep
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # copyright and licence stay
    options.notdef_outline = True
    options.hinting = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    missing = [c for c in text if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit(f"subsetFont: {family} has no glyph for {''.join(missing)!r}")

    names = font["name"]
    postscript = SUBSET_FAMILY.replace(" ", "") + "-Regular"
    for record in list(names.names):
        if record.nameID in (1, 16):
            record.string = SUBSET_FAMILY
        elif record.nameID in (3, 6):
            record.string = postscript
        elif record.nameID in (4,):
            record.string = SUBSET_FAMILY + " Regular"
        elif record.nameID == 2:
            record.string = "Regular"
    names.names = [r for r in names.names if r.nameID not in (16, 17)]
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        for key in ("FullName", "FamilyName"):
            if hasattr(top, key):
                setattr(top, key, SUBSET_FAMILY)

    # MS Gothic's line box (220 and 36 of its 256 units above and below the baseline), as
    # the renderer puts the ascent at the drawing position: this face's own 1.16 em would set
    # every line 5 px lower, and the column's text must sit in the same 16 px rows whichever
    # face draws it.
    em = font["head"].unitsPerEm
    font["hhea"].ascent = round(em * 220 / 256)
    font["hhea"].descent = -round(em * 36 / 256)
    font["hhea"].lineGap = 0
    font.save(out)


if __name__ == "__main__":
    main()
