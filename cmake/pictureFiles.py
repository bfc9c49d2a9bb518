#!/usr/bin/python3
"""The game's list of pictures, app/pictureFiles.txt, for the build and the tests in Python.

Usage: pictureFiles.py LIST OUT.h

Writes the entries of app/pictureFiles.h's table to OUT.h: for each picture its path in
Shift-JIS (code page 932, as the game names files to the platform), the same path in UTF-8 and
its ImageSet slot. OUT.h is rewritten only when it changes, so nothing is rebuilt for nothing.
"""
import os
import re
import sys

SLOT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")


def read(listPath):
    """The pictures as (slot, path) pairs, in load order; exits naming the line at fault."""
    pictures = []
    with open(listPath, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            where = f"{listPath}:{number}"
            slot, _, path = line.partition(" ")
            if not SLOT.match(slot) or not path or '"' in path or "\\" in path:
                sys.exit(f"{where}: not a slot, a space and a path: {line!r}")
            try:
                path.encode("cp932")
            except UnicodeEncodeError:
                sys.exit(f"{where}: {path} has characters Shift-JIS lacks, so the game cannot name it")
            if any(slot == s or path == p for s, p in pictures):
                sys.exit(f"{where}: {slot} or {path} is listed twice")
            pictures.append((slot, path))
    if not pictures:
        sys.exit(f"{listPath}: no pictures")
    return pictures


def sjisLiteral(path):
    """A C string literal of the path's Shift-JIS bytes: every byte of a character beyond
    ASCII escaped, its trail byte too (it may be a backslash or a quote)."""
    parts = []
    escaped = False
    for character in path:
        if character.isascii():
            # A hex escape would swallow a hex digit behind it: the literal is split there.
            if escaped and character in "0123456789abcdefABCDEF":
                parts.append('" "')
            parts.append(character)
            escaped = False
        else:
            parts.extend(f"\\x{byte:02x}" for byte in character.encode("cp932"))
            escaped = True
    return '"' + "".join(parts) + '"'


def header(pictures, listName):
    lines = [f"// Made from {listName} by cmake/pictureFiles.py; not to be edited."]
    for slot, path in pictures:
        lines.append(f'{{{sjisLiteral(path)}, "{path}", &ImageSet::{slot}}},')
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    listPath, out = sys.argv[1:]
    text = header(read(listPath), os.path.basename(listPath))
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
