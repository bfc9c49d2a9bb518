#!/usr/bin/python3
"""Cuts the text column's face down to the characters the column can show.

    columnFont.py OUT_FONT OUT_LICENCE

The characters come from the game's own text: every string literal in game/hud.h and
game/hud.cpp (see gameTexts.py), read as Shift-JIS, plus what "%d" can print. The face is
Noto Sans CJK JP Regular from Debian's fonts-noto-cjk, under the SIL Open Font License: its one
Reserved Font Name is "Source", which the face does not carry, so a subset may keep its name
and be shipped with its copyright notice and the licence beside it. The IPA fonts the desktop
game finds are under a licence that sets conditions on derived fonts, which a subset is.
"""

import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection

sys.path.insert(0, str(Path(__file__).parent))
from gameTexts import texts  # noqa: E402

root = Path(__file__).resolve().parents[2]
collection = Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
faceFamily = "Noto Sans CJK JP"
copyrightFile = Path("/usr/share/doc/fonts-noto-cjk/copyright")
# The notice of the face's upstream licence file, which Debian's copyright file leaves out;
# the face's own name table carries the shorter "(c) 2014-2021 Adobe" line.
upstreamNotice = "Copyright 2014-2021 Adobe (http://www.adobe.com/), with Reserved Font Name 'Source'."
textSources = [root / "game/hud.h", root / "game/hud.cpp"]


def columnCharacters():
    """Every character the column can draw."""
    characters = set("0123456789-")  # what "%d" prints, a negative time included
    for raw, _ in texts(textSources):
        characters.update(raw.replace(b"%d", b"").decode("cp932"))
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
    # The line box as the Japanese faces of the desktop lay it out: the ideographic em box,
    # 0.88 em above the baseline and 0.12 below, so that a text's top-left is its em box's.
    # The face's own box is taller, for scripts the column never shows, and would set every
    # line about 5 px lower at 16 px.
    typo = font["OS/2"]
    font["hhea"].ascent, font["hhea"].descent = typo.sTypoAscender, typo.sTypoDescender
    typo.usWinAscent, typo.usWinDescent = typo.sTypoAscender, -typo.sTypoDescender
    outFont.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(outFont), options)
    outLicence.write_text(licenceText(font["name"].getDebugName(0)), encoding="utf-8")
    print(f"columnFont: {len(characters)} characters, {outFont.stat().st_size} bytes: {characters}")


if __name__ == "__main__":
    main()
