#!/usr/bin/python3
"""Writes the licences of what a release ships: each component's own licence text, as its
upstream source tree has it, never a distribution's packaging notes.

Usage:
    licences.py folder OUT_DIR --crlf|--lf COMPONENT[=WHERE]...
        one file per component, OUT_DIR/NAME.txt (a part goes in its component's file)
    licences.py text OUT.txt --crlf|--lf COMPONENT[=WHERE]...
        every component in one file, one after the other

COMPONENT is a name from the table below: a library (SDL2, SDL2_ttf, libpng, zlib, FreeType,
MinGW-w64-runtime, winpthreads, GCC-runtime, Emscripten), the game's own face (face) or the game itself
(Milfeda). A name with a slash (SDL2/HIDAPI) is code from elsewhere that the component builds
in, named only where the build really links it; its WHERE is its component's. WHERE is the
unpacked source tree the text is read from (for a Debian source package, what
scripts/lib/debianSource.sh unpacks); for face, the face file shipped; for Milfeda the
repository, and by default this script's. --crlf writes Windows line ends (Notepad before
Windows 10 1809 shows a file without them as one line) and a UTF-8 byte-order mark (without
one, Notepad before 1903 reads the system's code page); --lf writes plain UTF-8, for Linux
and the web. A text that is not where the table says stops the script: a new upstream
version that moved a licence must be looked at, not shipped without it.

For example, a Linux archive of the game with its libraries, as scripts/lib/debianSource.sh
unpacks their sources:

    licences.py folder OUT/licences --lf Milfeda face=build/MilfedaColumn-Regular.otf \
        SDL2="$(debianSource libsdl2)" SDL2_ttf="$(debianSource libsdl2-ttf)" \
        libpng="$(debianSource libpng1.6)" zlib="$(debianSource zlib)" \
        FreeType="$(debianSource freetype)"

adding SDL2/HIDAPI, SDL2/yuv2rgb, FreeType/BDF and FreeType/PCF where those libraries were
built with them (Debian's own builds are).
"""
import os
import re
import sys

repository = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The face's licence: the SIL Open Font License's text as Debian's fonts-noto-cjk gives it;
# the face's own copyright notice is read from the face.
oflSource = "/usr/share/doc/fonts-noto-cjk/copyright"


def read(tree, path):
    full = os.path.join(tree, path)
    if not os.path.isfile(full):
        sys.exit(f"licences: no {path} in {tree}")
    with open(full, encoding="utf-8", errors="strict") as f:
        return f.read()


def between(text, first, last, where):
    """The text from the line starting with first up to (without) the line starting with last."""
    match = re.search(rf"^{re.escape(first)}.*?(?=^{re.escape(last)})", text, re.S | re.M)
    if not match:
        sys.exit(f"licences: {where} has no text from {first!r} to {last!r}")
    return match.group(0)


def milfeda(tree):
    licence = read(tree, "LICENSE")
    copyright = re.search(r"^Copyright \(c\) .*$", licence, re.M)
    texts = licence[licence.index("\nMIT License\n") + 1:] if "\nMIT License\n" in licence else None
    if not copyright or not texts or "Attribution 4.0 International" not in texts:
        sys.exit(f"licences: {tree}/LICENSE has no copyright line, MIT and CC BY 4.0 texts")
    # What LICENSE says of the files of the source tree is left out: a release holds the
    # program, the pictures and its icon, and the licence texts hold for those.
    return (f"Milfeda (ミルフェダ)\n{copyright.group(0)}\n\n"
            "The program and its documents are under the MIT licence below. The game's\n"
            "pictures and its icon are under the Creative Commons Attribution 4.0\n"
            "International licence (CC BY 4.0) below: credit them to\n"
            "\"" + copyright.group(0).split(" ", 3)[3] + "\". The face the text column is drawn\n"
            "in and the libraries in the program are others' work, each under its own\n"
            "licence, given with this one.\n\n\n" + texts)


def face(path):
    from fontTools.ttLib import TTFont
    names = TTFont(path)["name"]
    notice, family = names.getDebugName(0), names.getDebugName(1)
    if not notice:
        sys.exit(f"licences: {path} names no copyright holder")
    with open(oflSource, encoding="utf-8") as f:
        debian = f.read()
    # The licence paragraph of a machine-readable copyright file: each line indented by one
    # space, an empty line written as " .".
    paragraph = re.search(r"^License: (?:SIL-1\.1|OFL-1\.1)\n((?: .*\n?)+)", debian, re.M)
    if not paragraph:
        sys.exit(f"licences: {oflSource} holds no SIL Open Font License 1.1")
    ofl = "\n".join("" if line == " ." else line[1:] for line in paragraph.group(1).rstrip("\n").split("\n"))
    if "SIL OPEN FONT LICENSE Version 1.1" not in ofl or not ofl.rstrip().endswith("FONT SOFTWARE."):
        sys.exit(f"licences: {oflSource}: its SIL Open Font License is not whole")
    return (f"{family}: Noto Sans Mono CJK JP, cut down to the characters of the game's texts\n"
            f"and renamed, as the licence below asks of a modified font.\n\n"
            f"{notice}\n"
            "Noto Sans CJK's licence reserves the font name 'Source'.\n\n"
            "This Font Software is licensed under the SIL Open Font License, Version 1.1.\n\n"
            f"{ofl}\n")


def freetype(tree):
    # The FreeType License asks for this line in the documentation of a program using it.
    header = read(tree, "include/freetype/freetype.h")
    years = re.search(r"Copyright \(C\) \d{4}-(\d{4})", header)
    if not years:
        sys.exit(f"licences: no copyright years in {tree}/include/freetype/freetype.h")
    return (f"Portions of this software are copyright © {years.group(1)} The FreeType Project\n"
            "(www.freetype.org). All rights reserved.\n\n"
            "FreeType is used here under the FreeType License (FTL), one of the two its\n"
            "LICENSE.TXT offers:\n\n" + read(tree, "docs/FTL.TXT"))


def fileText(*paths):
    """The first of paths that the tree has: upstream renamed some licence files over the years."""
    def make(tree):
        for path in paths:
            if os.path.isfile(os.path.join(tree, path)):
                return read(tree, path)
        sys.exit(f"licences: none of {', '.join(paths)} in {tree}")
    return make


def zlib(tree):
    # zlib's own LICENSE file came with 1.2.12; before it, the notice closed its README.
    if os.path.isfile(os.path.join(tree, "LICENSE")):
        return read(tree, "LICENSE")
    readme = read(tree, "README")
    if "\nCopyright notice:\n" not in readme:
        sys.exit(f"licences: neither LICENSE nor README's copyright notice in {tree}")
    return readme[readme.index("\nCopyright notice:\n") + 1:]


def section(path, first, last):
    return lambda tree: between(read(tree, path), first, last, f"{tree}/{path}")


def emscripten(tree):
    return ("Emscripten's own runtime, in the program and its JavaScript:\n\n"
            + read(tree, "LICENSE")
            + "\n\nThe C library, from musl:\n\n" + read(tree, "system/lib/libc/musl/COPYRIGHT")
            + "\n\nThe C++ library (libc++, libc++abi) and compiler-rt are under the Apache\n"
            "License 2.0 with LLVM Exceptions, whose exception lets their code compiled into a\n"
            "program be shipped without their notices.\n")


def gccRuntime(libraries):
    return (f"GCC's runtime libraries ({libraries}) are in the program:\n"
            "they are under the GNU General Public License 3 with the\n"
            "GCC Runtime Library Exception 3.1, which lets a program compiled with GCC be\n"
            "shipped under terms of its own, and asks for no notice.\n")


def mingwRuntime(tree):
    return (read(tree, "COPYING.MinGW-w64-runtime/COPYING.MinGW-w64-runtime.txt") + "\n\n"
            + gccRuntime("libgcc, libstdc++ and libssp"))


# name: (title, where the text comes from)
components = {
    "Milfeda": ("Milfeda", milfeda),
    "SDL2": ("SDL2 (Simple DirectMedia Layer)", fileText("LICENSE.txt", "COPYING.txt")),
    "SDL2/HIDAPI": ("HIDAPI, built into SDL2 for game controllers; used under its original licence",
                    fileText("src/hidapi/LICENSE-orig.txt")),
    "SDL2/yuv2rgb": ("yuv2rgb, built into SDL2 for YUV pictures",
                     fileText("src/video/yuv2rgb/LICENSE")),
    "SDL2_ttf": ("SDL2_ttf", fileText("LICENSE.txt", "COPYING.txt")),
    "FreeType": ("FreeType", freetype),
    "FreeType/BDF": ("FreeType's BDF font driver",
                     section("src/bdf/README", "Copyright (C) 2001-2002 by Francesco", "Credits")),
    "FreeType/PCF": ("FreeType's PCF font driver",
                     section("src/pcf/README", "Copyright (C) 2000 by Francesco", "Credits")),
    "libpng": ("libpng", fileText("LICENSE")),
    "zlib": ("zlib", zlib),
    "face": ("The text column's face", face),
    "MinGW-w64-runtime": ("The MinGW-w64 runtime", mingwRuntime),
    # Linked in by a Linux build that carries its own C++ runtime (the portable archive).
    "GCC-runtime": ("GCC's runtime libraries", lambda tree: gccRuntime("libgcc and libstdc++")),
    "winpthreads": ("winpthreads (MinGW-w64's POSIX threads)",
                    fileText("mingw-w64-libraries/winpthreads/COPYING")),
    "Emscripten": ("Emscripten's runtime and C and C++ libraries", emscripten),
}
# Components whose text needs no tree named: the game's own (this repository), and a note.
needsNoSource = {"Milfeda", "GCC-runtime"}
# Each component's file in a folder; the face's by the file it goes with.
fileNames = {"face": "MilfedaColumn-font"}


def render(name, where):
    title, make = components[name]
    body = make(where).replace("\r\n", "\n").strip("\n")
    # Trailing spaces (a few upstream files have them) are no part of any licence.
    body = re.sub(r"[ \t]+\n", "\n", body + "\n")
    return title, body


def parse(arguments):
    """[(name, where)], the parts after their components, every part's component listed."""
    listed = {}
    for argument in arguments:
        name, _, where = argument.partition("=")
        if name not in components:
            sys.exit(f"licences: no component {name!r}; known: {', '.join(components)}")
        if name in listed:
            sys.exit(f"licences: {name} named twice")
        listed[name] = where
    for name, where in listed.items():
        parent = name.split("/")[0]
        if "/" in name:
            if parent not in listed:
                sys.exit(f"licences: {name} without {parent}")
            listed[name] = where or listed[parent]
        elif not where:
            if name not in needsNoSource:
                sys.exit(f"licences: {name} needs =WHERE")
            listed[name] = repository
    tops = [name for name in listed if "/" not in name]
    return [(name, listed[name], [(part, listed[part]) for part in listed
                                  if part.split("/")[0] == name and part != name]) for name in tops]


def document(name, where, parts):
    title, body = render(name, where)
    text = body
    for part, partWhere in parts:
        partTitle, partBody = render(part, partWhere)
        text += f"\n\n---- {partTitle} ----\n\n{partBody}"
    return title, text


def write(path, text, crlf):
    data = text.encode("utf-8")
    if crlf:
        data = b"\xef\xbb\xbf" + data.replace(b"\n", b"\r\n")
    with open(path + ".partial", "wb") as f:
        f.write(data)
    os.replace(path + ".partial", path)


def main():
    if len(sys.argv) < 5 or sys.argv[1] not in ("folder", "text") or sys.argv[3] not in ("--crlf", "--lf"):
        sys.exit(__doc__)
    mode, out, crlf = sys.argv[1], sys.argv[2], sys.argv[3] == "--crlf"
    documents = [(name, *document(name, where, parts)) for name, where, parts in parse(sys.argv[4:])]
    if mode == "folder":
        os.makedirs(out, exist_ok=True)
        for name, title, text in documents:
            # The game's own file starts with its name already.
            heading = "" if name == "Milfeda" else f"{title}\n{'=' * len(title)}\n\n"
            write(os.path.join(out, fileNames.get(name, name) + ".txt"), heading + text, crlf)
    else:
        sections = [f"{'=' * 4} {title} {'=' * 4}\n\n{text}" for _, title, text in documents]
        write(out, "ミルフェダ: the licences of the game and of everything it ships with\n\n\n"
              + "\n\n\n".join(sections), crlf)


if __name__ == "__main__":
    main()
