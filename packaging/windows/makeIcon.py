#!/usr/bin/python3
"""Packs the game's PNG icons into one Windows .ico for the exe's resources.

Usage: makeIcon.py OUT.ico ICON.png...

Each picture goes in as PNG data, which Windows reads in icons since Vista, so nothing needs
converting; the sizes are read from each PNG's header.
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def pngSize(data, name):
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        sys.exit(f"makeIcon: {name} is not a PNG")
    width, height = struct.unpack(">II", data[16:24])
    if not (1 <= width <= 256 and 1 <= height <= 256):
        sys.exit(f"makeIcon: {name} is {width}x{height}; an icon is at most 256 a side")
    return width, height


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out, names = sys.argv[1], sys.argv[2:]
    pictures = []
    for name in names:
        with open(name, "rb") as f:
            data = f.read()
        pictures.append((pngSize(data, name), data))
    pictures.sort(key=lambda p: p[0])

    header = struct.pack("<HHH", 0, 1, len(pictures))  # reserved, type 1 = icon, count
    offset = len(header) + 16 * len(pictures)
    entries = b""
    for (width, height), data in pictures:
        # A side of 256 is written as 0; 32 bits per pixel, one plane, no palette.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                               len(data), offset)
        offset += len(data)
    with open(out, "wb") as f:
        f.write(header + entries + b"".join(data for _, data in pictures))


if __name__ == "__main__":
    main()
