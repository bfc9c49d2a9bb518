#!/usr/bin/python3
"""Cuts the text column's face down to the characters the column can show.

    columnFont.py OUT_FONT OUT_LICENCE

The characters come from the game's own text: every string literal in game/hud.h and
game/hud.cpp, read as the Shift-JIS bytes the game passes, plus what "%d" can print. The face is
Noto Sans CJK JP Regular from Debian's fonts-noto-cjk, under the SIL Open Font License: its one
Reserved Font Name is "Source", which the face does not carry, so a subset may keep its name
and be shipped with its copyright notice and the licence beside it. The IPA fonts the desktop
game finds are under a licence that sets conditions on derived fonts, which a subset is.
"""

import re
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection

root = Path(__file__).resolve().parents[2]
collection = Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
faceFamily = "Noto Sans CJK JP"
copyrightFile = Path("/usr/share/doc/fonts-noto-cjk/copyright")
# The notice of the face's upstream licence file, which Debian's copyright file leaves out;
# the face's own name table carries the shorter "(c) 2014-2021 Adobe" line.
upstreamNotice = "Copyright 2014-2021 Adobe (http://www.adobe.com/), with Reserved Font Name 'Source'."
textSources = [root / "game/hud.h", root / "game/hud.cpp"]

literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
escape = re.compile(rb"\\(x[0-9a-fA-F]{1,2}|[0-7]{1,3}|.)")


def cBytes(body):
    """The bytes a C string literal's body stands for (hex, octal and simple escapes)."""
    simple = {b"n": b"\n", b"t": b"\t", b"\\": b"\\", b'"': b'"', b"'": b"'", b"0": b"\0"}

    def one(match):
        code = match.group(1)
        if code[:1] == b"x":
            return bytes([int(code[1:], 16)])
        if code[:1].isdigit():
            return bytes([int(code, 8)])
        return simple.get(code, code)

    return escape.sub(one, body.encode("latin-1"))


def columnCharacters():
    """Every character the column can draw."""
    characters = set("0123456789-")  # what "%d" prints, a negative time included
    for source in textSources:
        text = source.read_text(encoding="utf-8")
        # Adjacent literals ("\x8c" "470") are one string to the compiler.
        for line in text.splitlines():
            code = line.split("//", 1)[0]
            raw = b"".join(cBytes(body) for body in literal.findall(code))
            if not raw or raw.startswith(b"#") or b".h" in raw:
                continue  # an #include, not text
            characters.update(raw.replace(b"%d", b"").decode("cp932"))
    characters.discard("\0")
    return "".join(sorted(characters))


def faceIndex():
    fonts = TTCollection(str(collection), lazy=True).fonts
    for index, font in enumerate(fonts):
        if font["name"].getDebugName(1) == faceFamily:
            return index
    sys.exit(f"columnFont: no {faceFamily} in {collection}")


def licenceText(copyrightNotice):
    """The OFL's text as Debian's copyright file holds it, under the face's own notice."""
    lines = copyrightFile.read_text(encoding="utf-8").splitlines()
    # The stand-alone licence paragraph, not the "License:" line of a Files paragraph.
    start = max(i for i, line in enumerate(lines) if line == "License: SIL-1.1") + 1
    body = []
    for line in lines[start:]:
        if not line.startswith(" "):
            break
        body.append("" if line.strip() == "." else line[1:])
    heading = "Noto Sans CJK JP Regular, cut to the characters of the game's text column"
    return f"{heading}\n\n{upstreamNotice}\n{copyrightNotice}\n\n" + "\n".join(body) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    outFont, outLicence = Path(sys.argv[1]), Path(sys.argv[2])
    characters = columnCharacters()
    options = subset.Options()
    # SDL_ttf draws from cmap, outlines and metrics alone: no shaping, no vertical text.
    options.layout_features = []
    options.drop_tables += ["BASE", "VORG", "vhea", "vmtx", "GDEF", "GSUB", "GPOS", "DSIG"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.desubroutinize = True
    options.font_number = faceIndex()
    font = subset.load_font(str(collection), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters)
    subsetter.subset(font)
    outFont.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(outFont), options)
    outLicence.write_text(licenceText(font["name"].getDebugName(0)), encoding="utf-8")
    print(f"columnFont: {len(characters)} characters, {outFont.stat().st_size} bytes: {characters}")


if __name__ == "__main__":
    main()
