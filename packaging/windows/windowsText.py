#!/usr/bin/python3
"""Writes a UTF-8 text file as Notepad on every Windows reads it: a byte-order mark (without
one, Notepad before Windows 10 1903 takes the bytes for the system's code page) and CRLF line
ends (without them, Notepad before Windows 10 1809 shows one long line).

Usage: windowsText.py IN OUT VERSION

@PROJECT_VERSION@ in IN becomes VERSION; any other @WORD@ left is a mistake.
"""
import re
import sys


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, out, version = sys.argv[1:]
    with open(source, encoding="utf-8") as f:
        text = f.read().lstrip("\ufeff")
    text = text.replace("@PROJECT_VERSION@", version)
    left = re.findall(r"@\w+@", text)
    if left:
        sys.exit(f"windowsText: {source} names {', '.join(sorted(set(left)))}, which nothing fills")
    lines = text.replace("\r\n", "\n").split("\n")
    with open(out, "wb") as f:
        f.write(b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8"))


if __name__ == "__main__":
    main()
