#!/usr/bin/python3
"""Checks the licences in the portable Linux archive as a player receives it.

Usage: checkLicences.py ARCHIVE LINK_MAP

ARCHIVE is milfeda-linux-x86_64.tar.gz, LINK_MAP its program's link map, in the program's
build folder as packaging/milfeda.map. milfeda/licences/ must hold one file for each component
the program really links, as the map names them, each holding that component's own notice
(and those of the code from elsewhere built into it), none for anything not linked, all plain
UTF-8 with Unix line ends, none with a Linux distribution's packaging notes, the game's own
naming nothing the archive does not hold, the face's holding the face's copyright notice
(tests/shippedLicences.py, which the Windows zip's check shares).
Prints each fault found and exits 1 if there was any.
"""
import os
import re
import sys
import tarfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import shippedLicences  # noqa: E402  (the licence checks every release shares)

# What the program links besides the libraries every release has (shippedLicences.LIBRARIES).
LINKED = shippedLicences.LIBRARIES + [
    # GCC's runtime libraries, linked in (-static-libstdc++, -static-libgcc), under the GCC
    # Runtime Library Exception, which asks for no notice; the runtime's file says so.
    (r"GCC's lib(gcc|gcc_eh|stdc\+\+|supc\+\+)\.a|crtbegin[ST]?\.o|crtendS?\.o", None,
     "GCC-runtime", "GCC Runtime Library Exception"),
    # The C library's start-up files and the small parts of it that are linked in rather than
    # loaded: the C library is the system's own, and these files' licence lets any program
    # link them without conditions, so none ships.
    (r"S?crt1\.o|crt[in]\.o|the C library's lib\w+_nonshared\.a", None, None, None),
    shippedLicences.GAME,
]
RUNTIME_FOLDERS = {
    "GCC's": ("/usr/lib/gcc/x86_64-linux-gnu/",),
    "the C library's": ("/usr/lib/x86_64-linux-gnu/", "/lib/x86_64-linux-gnu/"),
}
FOLDER = "milfeda/licences/"
FACE = "milfeda/MilfedaColumn-Regular.otf"

faults = []


def fault(message):
    faults.append(message)
    print("checkLicences: " + message)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    archivePath, linkMap = sys.argv[1:]
    build = os.path.dirname(os.path.dirname(os.path.abspath(linkMap)))
    wanted = shippedLicences.linkedLicences(shippedLicences.linkedMembers(linkMap, fault), build, LINKED,
                                            RUNTIME_FOLDERS, "the program", fault)
    with tarfile.open(archivePath) as archive:
        files = {}
        face = None
        for member in archive.getmembers():
            if not member.isfile():
                continue
            data = archive.extractfile(member).read()
            name = member.name.removeprefix("./")
            if name.startswith(FOLDER):
                files[re.sub(r"\.txt$", "", name[len(FOLDER):])] = data
            elif name == FACE:
                face = data
    shippedLicences.checkLicenceFiles(files, FOLDER, wanted, False, "the program", fault)
    if face is None:
        fault(f"no {FACE}")
    else:
        licence = FOLDER + "MilfedaColumn-font.txt"
        text = files["MilfedaColumn-font"].decode("utf-8", "replace") if "MilfedaColumn-font" in files else None
        shippedLicences.checkFaceLicence(face, licence, text, fault)
    if faults:
        sys.exit(f"checkLicences: {len(faults)} fault(s) in {archivePath}")
    print(f"checkLicences: the licences in {archivePath} answer for everything the program links")


main()
