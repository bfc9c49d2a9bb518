"""The licence checks the releases share (tests/windows/checkZip.py, tests/linux-archive/checkLicences.py).

Which licence files a program asks for, derived from its link map: one for each component it
links, holding that component's own notice and those of the code from elsewhere built into it.
And that the files a release holds are those and no others, as the release's system reads
them, none with a Linux distribution's packaging notes, the game's own naming nothing the
release does not hold. Each check reports what it finds through the fault function it is given.
"""
import os
import re

# What a program links, as its link map names it: a pattern of the archive's or object's file
# name, and one of its members' or None for any; the licence file in licences/ that answers for
# it (None: no file, where the table says why); and words of the notice that file must hold,
# each library's own and those of code from elsewhere that a library builds in, where its
# licence asks for its notice with the program. A release's table is LIBRARIES, its runtime's
# lines, then GAME; the first matching line counts for each member, and a member that no line
# matches is a fault, so that a library linked anew cannot ship without its licence.
LIBRARIES = [
    (r"libSDL2\.a", r"SDL_hidapi", "SDL2", "Alan Ott, Signal 11 Software"),
    (r"libSDL2\.a", r"yuv_rgb", "SDL2", "Adrien Descamps"),
    # SDL's own maths functions, from Sun's; the C library's serve where it has them.
    (r"libSDL2\.a", r"^[eks]_\w+\.c\.o(bj)?$", "SDL2", "Sun Microsystems"),
    (r"libSDL2\.a", None, "SDL2", "Sam Lantinga"),
    (r"libSDL2_ttf\.a", None, "SDL2_ttf", "Sam Lantinga"),
    (r"libfreetype\.a", r"^bdf\.c", "FreeType", "Computing Research Labs"),
    (r"libfreetype\.a", r"^pcf\.c", "FreeType", "Copyright (C) 2000 by Francesco Zappa Nardelli"),
    (r"libfreetype\.a", None, "FreeType", "Portions of this software are copyright © "),
    (r"libpng(16)?\.a", None, "libpng", "PNG Reference Library"),
    (r"libz\.a", None, "zlib", "Jean-loup Gailly and Mark Adler"),
    (r"libharfbuzz\.a", None, "HarfBuzz", "HarfBuzz"),
]
# The game's own code: what the build folder made, and objects named relative to it.
GAME = (r"the game's .*", None, "Milfeda", "MIT License")
# The game's own licence and its face's, which a link map does not show.
ALWAYS = {"Milfeda": "Attribution 4.0 International", "MilfedaColumn-font": "SIL OPEN FONT LICENSE Version 1.1"}
# Files that are a note on a licence that asks for no notice, and so hold no copyright line.
NOTES = {"GCC-runtime"}
# What a distribution's packaging notes say, which are no licence of what a release holds.
PACKAGING_WORDS = ["Files-Excluded", "On Debian systems", "/usr/share/common-licenses", "Upstream-Name",
                   "debian/", "Debian"]
# What the game's own licence must not speak of: no release holds it.
NOT_SHIPPED = ["fonts-ipafont-gothic", "IPA", "art/", "packaging/", "docs/"]
BOM = b"\xef\xbb\xbf"


def linkedMembers(linkMap, fault):
    """[(archive path, member)] of what the linker took, member None for an object file."""
    with open(linkMap, encoding="utf-8", errors="replace") as f:
        text = f.read()
    members = []
    # "Archive member included to satisfy reference by file (symbol)": one line per member
    # taken, at the start of a line, then the reference: on the same line after spaces where the
    # member's name is short, else indented on the next.
    taken = text.split("\nDiscarded input sections", 1)[0]
    for line in taken.splitlines():
        match = re.match(r"^(\S+\.a)\(([^)]+)\)(?:\s|$)", line.strip()) if line and not line[0].isspace() else None
        if match:
            members.append((match.group(1), match.group(2)))
    members += [(path, None) for path in re.findall(r"^LOAD (\S+\.o(?:bj)?)$", text, re.M)]
    if not members:
        fault(f"{linkMap} names nothing linked: no link map, or another format")
    return members


def linkedLicences(members, build, table, runtimeFolders, program, fault):
    """{licence file: [words it must hold]} for what program links, by table. runtimeFolders
    maps a name to the folders of the system's runtime archives that go by it ("MinGW-w64's"),
    so that the runtime's lines match them and no library's of the same name elsewhere."""
    wanted = {name: [words] for name, words in ALWAYS.items()}
    for path, member in members:
        archive = os.path.basename(path)
        where = os.path.normpath(path)
        if archive.endswith(".a"):
            for name, folders in runtimeFolders.items():
                if where.startswith(folders):
                    archive = f"{name} {archive}"
                    break
        if not os.path.isabs(where) or where.startswith(build + os.sep):
            archive = "the game's " + archive
        for pattern, memberPattern, licence, words in table:
            named = re.fullmatch(pattern, archive) or re.fullmatch(pattern, archive.split(" ")[-1])
            if named and (memberPattern is None or (member and re.search(memberPattern, member))):
                if licence is not None:
                    wanted.setdefault(licence, [])
                    if words not in wanted[licence]:
                        wanted[licence].append(words)
                break
        else:
            fault(f"{program} links {path}({member or ''}), for which no licence is known here")
    return wanted


def checkLicenceFiles(files, folder, wanted, crlf, program, fault):
    """files ({name: bytes} of folder's NAME.txt) are those wanted and no others, each holding
    what it answers for, as the release's system reads them: with crlf, a UTF-8 byte-order
    mark and CRLF line ends, as Notepad reads them; else plain UTF-8 with LF line ends."""
    present = set(files)
    for name in sorted(set(wanted) - present):
        fault(f"{program} links {name} (or it ships), but there is no {folder}{name}.txt")
    for name in sorted(present - set(wanted)):
        fault(f"{folder}{name}.txt is for something {program} does not link")
    for name in sorted(present & set(wanted)):
        entry = f"{folder}{name}.txt"
        data = files[name]
        if crlf:
            if not data.startswith(BOM):
                fault(f"{entry} has no UTF-8 byte-order mark: older Notepads would read it as ANSI")
            bare = data.replace(b"\r\n", b"")
            if b"\n" in bare or b"\r" in bare:
                fault(f"{entry} has line ends other than CRLF: older Notepads show it as one line")
        else:
            if data.startswith(BOM):
                fault(f"{entry} starts with a byte-order mark, which Linux tools show as text")
            if b"\r" in data:
                fault(f"{entry} has Windows line ends")
        try:
            text = data.decode("utf-8-sig").replace("\r\n", "\n")
        except UnicodeDecodeError as error:
            fault(f"{entry} is not UTF-8: {error}")
            continue
        for words in wanted[name]:
            if words not in text:
                fault(f"{entry} lacks \"{words}\", which what {program} links asks for")
        if name not in NOTES and not re.search(r"copyright", text, re.I):
            fault(f"{entry} holds no copyright notice")
        for words in PACKAGING_WORDS:
            if words in text:
                fault(f"{entry} holds \"{words}\": a distribution's packaging notes, not the licence")
        if name == "Milfeda":
            for words in NOT_SHIPPED:
                if words in text:
                    fault(f"{entry} speaks of {words}, which the release does not hold")


def checkFaceLicence(face, licenceEntry, licenceText, fault):
    """The face (its bytes) names its licence and its copyright holder, and its licence file
    (its text, None where it is missing) carries that notice, as the licence asks."""
    from io import BytesIO
    from fontTools.ttLib import TTFont
    names = TTFont(BytesIO(face))["name"]
    if "OFL" not in (names.getDebugName(14) or "") + (names.getDebugName(13) or ""):
        fault("the face does not name its licence")
    notice = names.getDebugName(0)
    if not notice:
        fault("the face names no copyright holder")
    elif licenceText is not None and notice not in licenceText:
        fault(f"{licenceEntry} lacks the face's copyright notice, {notice!r}")
