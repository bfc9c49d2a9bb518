#!/usr/bin/python3
"""Writes the Windows release zip: one top folder, names beyond ASCII flagged as UTF-8.

Usage: makeZip.py OUT.zip TOP NAME=FILE...

NAME is the path inside TOP ("Image/おにぎり.png"), FILE the file to store there; a folder
stands for every file in it, stored under NAME/. Windows'
own extractor reads names without the UTF-8 flag in the system's code page, which turns the
pictures' Japanese names into garbage on most machines; with the flag they are kept. Info-ZIP's
zip does not set it; Python's zipfile sets it on every name that is not plain ASCII (which
reads the same in every code page).
"""
import os
import sys
import time
import zipfile

def entry(name, isFolder, stamp):
    info = zipfile.ZipInfo(name, date_time=stamp)
    info.create_system = 3  # Unix, so that the mode below is read
    info.external_attr = ((0o40755 << 16) | 0x10) if isFolder else (0o100644 << 16)
    info.compress_type = zipfile.ZIP_STORED if isFolder else zipfile.ZIP_DEFLATED
    return info


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    out, top, pairs = sys.argv[1], sys.argv[2].strip("/"), sys.argv[3:]
    files = []
    for pair in pairs:
        name, sep, path = pair.partition("=")
        if sep and name and os.path.isdir(path):
            inside = sorted(f for f in os.listdir(path) if os.path.isfile(os.path.join(path, f)))
            if not inside:
                sys.exit(f"makeZip: {path} is empty")
            files += [(f"{top}/{name}/{f}", os.path.join(path, f)) for f in inside]
            continue
        if not sep or not name or not os.path.isfile(path):
            sys.exit(f"makeZip: {pair!r} is not NAME=FILE with an existing file or folder")
        files.append((f"{top}/{name}", path))

    # SOURCE_DATE_EPOCH pins the stamps, for a zip that is the same from build to build.
    seconds = int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))
    stamp = time.gmtime(max(seconds, 315532800))[:6]  # zip dates start in 1980
    folders = sorted({os.path.dirname(name) + "/" for name, _ in files} |
                     {f"{top}/"})
    partial = out + ".partial"
    with zipfile.ZipFile(partial, "w", compresslevel=9) as archive:
        for folder in folders:
            archive.writestr(entry(folder, True, stamp), b"")
        for name, path in files:
            with open(path, "rb") as f:
                archive.writestr(entry(name, False, stamp), f.read())
    os.replace(partial, out)


if __name__ == "__main__":
    main()
