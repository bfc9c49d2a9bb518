#!/usr/bin/python3
"""Makes the game's own cut-down face: only the glyphs the game's texts can draw.

Usage: subsetFont.py FACES.ttc FAMILY OUT.otf SOURCE...

FACES.ttc is a collection (Noto Sans CJK's Regular), FAMILY the face taken from it (Noto Sans
Mono CJK JP: half-width characters half an em wide, as in MS Gothic, so the column's numbers
take the same room whichever face draws them). The characters are read from every string
literal in the SOURCE files (a folder stands for its .h and .cpp files), as Shift-JIS escapes
in C string literals: a text added anywhere in the game is covered here. An integer
conversion ("%d") stands for any digit and the minus sign. The window title comes along too,
which costs a few glyphs and no harm; the pictures' file names are no literals in the sources
(the build makes their table from app/pictureFiles.txt), so none of theirs.
"""
import codecs
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

# Our own name for the cut-down face: it is a modified version, and must not pass for the
# whole face it came from.
SUBSET_FAMILY = "Milfeda Column"

# A printf conversion: an integer's gives digits and a sign, "%%" a percent sign; any other
# would draw text this script cannot see.
CONVERSION = re.compile(r"%([-+ #0]*[0-9]*(?:\.[0-9]+)?(?:hh|h|ll|l|j|z|t)?)([%diu])?")


def sourceFiles(sources):
    for source in sources:
        if os.path.isdir(source):
            for folder, _, names in sorted(os.walk(source)):
                for name in sorted(names):
                    if name.endswith((".h", ".cpp")):
                        yield os.path.join(folder, name)
        else:
            yield source


def literalCharacters(path, literal):
    # The game writes its Shift-JIS texts as escapes: a literal with characters beyond ASCII
    # would be UTF-8, which the game never draws.
    if not literal.isascii():
        sys.exit(f"subsetFont: {path}: \"{literal}\" is not written in Shift-JIS escapes")
    raw = codecs.escape_decode(literal.encode("ascii"))[0]
    try:
        text = raw.decode("cp932")
    except UnicodeDecodeError as error:
        sys.exit(f"subsetFont: {path}: \"{literal}\" is not Shift-JIS: {error}")
    characters = set()

    def conversion(match):
        if match.group(2) is None:
            sys.exit(f"subsetFont: {path}: \"{literal}\" formats text the face cannot be cut for")
        characters.update("%" if match.group(2) == "%" else "0123456789-")
        return ""

    characters.update(CONVERSION.sub(conversion, text))
    return characters


def textCharacters(sources):
    characters = set()
    for path in sourceFiles(sources):
        with open(path, encoding="utf-8") as f:
            source = f.read()
        # Comments and character literals are matched too, so that quotes in them are skipped.
        # #include "file.h" reads as a literal: a few letters more, no harm. Adjacent literals
        # ("...\x81\x48" "Esc") are one string in C; reading each apart gives the same
        # characters, as no two-byte character is split across them.
        for token in re.findall(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?\*/',
                                source, re.S):
            if token.startswith('"'):
                characters |= literalCharacters(path, token[1:-1])
    characters.discard("\0")
    if not characters:
        sys.exit(f"subsetFont: no text found in {' '.join(sources)}")
    return "".join(sorted(characters))


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    collection, family, out = sys.argv[1:4]
    sources = sys.argv[4:]
    faces = TTCollection(collection)
    matches = [face for face in faces.fonts if face["name"].getDebugName(1) == family]
    if not matches:
        sys.exit(f"subsetFont: no face named {family} in {collection}")
    font = matches[0]

    text = textCharacters(sources) + " "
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
