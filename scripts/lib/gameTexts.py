#!/usr/bin/python3
"""The game's texts as the bytes it hands the platform: every C string literal of the sources.

    gameTexts.py FILE...   prints one line per source line holding literals: the bytes in hex,
                           then FILE:LINE

Adjacent literals on one line ("\\x94\\x77" "470.png") are one string to the compiler, so they
are joined; #include lines are left out. The game's texts are Shift-JIS, spelled as escapes.
"""

import re
import sys
from pathlib import Path

literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
escape = re.compile(rb"\\(x[0-9a-fA-F]{1,2}|[0-7]{1,3}|.)")
simple = {b"n": b"\n", b"t": b"\t", b"\\": b"\\", b'"': b'"', b"'": b"'"}


def cBytes(body):
    """The bytes a C string literal's body stands for (hex, octal and simple escapes)."""

    def one(match):
        code = match.group(1)
        if code[:1] == b"x":
            return bytes([int(code[1:], 16)])
        if code[:1].isdigit():
            return bytes([int(code, 8)])
        return simple.get(code, code)

    return escape.sub(one, body.encode("latin-1"))


def texts(paths):
    """(bytes, "FILE:LINE") for each line of the sources that holds string literals."""
    found = []
    for path in paths:
        for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
            code = line.split("//", 1)[0]
            if code.lstrip().startswith("#"):
                continue
            bodies = literal.findall(code)
            if bodies:
                found.append((b"".join(cBytes(body) for body in bodies), f"{path}:{number}"))
    return found


if __name__ == "__main__":
    for raw, where in texts(sys.argv[1:]):
        print(raw.hex(), where)
