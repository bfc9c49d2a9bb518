#!/usr/bin/env python3
# Writes the fuzz seed corpus: tiny valid PNGs of every colour type, depth and layout libpng reads.
# Run once and commit the output (python3 fuzz/makeCorpus.py fuzz/corpus); the fuzz run only
# reads copies of it.
import struct
import sys
import zlib
from pathlib import Path



def chunk(kind, data=b""):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def channels(colour_type):
    return {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]


def sample(x, y, c, depth, colour_type):
    """A different value for every pixel and channel, spread over the depth's whole range."""
    if colour_type == 3:
        return (x + y * 7) % (1 << depth)
    top = (1 << depth) - 1
    return ((x * 37 + y * 91 + c * 53) * 2654435761 >> 7) % (top + 1)


def pack_row(values, depth):
    if depth >= 8:
        size = depth // 8
        return b"".join(v.to_bytes(size, "big") for v in values)
    out = bytearray()
    per_byte = 8 // depth
    for i in range(0, len(values), per_byte):
        byte = 0
        group = values[i:i + per_byte]
        for j, v in enumerate(group):
            byte |= v << (8 - depth * (j + 1))
        out.append(byte)
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filter_rows(rows, bpp):
    """Each row gets the next of the five filter types, so every unfilter path runs."""
    out = bytearray()
    previous = bytes(len(rows[0])) if rows else b""
    for index, row in enumerate(rows):
        kind = index % 5
        filtered = bytearray()
        for i, value in enumerate(row):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]
            filtered.append((value - predictor) & 0xFF)
        out.append(kind)
        out += filtered
        previous = row
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def image_data(width, height, depth, colour_type, interlace):
    n = channels(colour_type)
    bpp = max(1, depth * n // 8)
    pixel = lambda x, y: [sample(x, y, c, depth, colour_type) for c in range(n)]
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    raw = bytearray()
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        rows = [pack_row([v for x in xs for v in pixel(x, y)], depth) for y in range(y0, height, dy)]
        if xs and rows:  # an empty pass has no rows at all, not even filter bytes
            raw += filter_rows(rows, bpp)
    return bytes(raw)


# Odd sizes by default, so rows of sub-byte pixels end in padding bits and Adam7 passes come
# out uneven.
def png(depth, colour_type, interlace=0, extra_before=(), extra_after=(), split_idat=1, width=7, height=5):
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    parts = [b"\x89PNG\r\n\x1a\n", chunk(b"IHDR", header)]
    parts += list(extra_before)
    data = zlib.compress(image_data(width, height, depth, colour_type, interlace), 9)
    step = -(-len(data) // split_idat)
    parts += [chunk(b"IDAT", data[i:i + step]) for i in range(0, len(data), step)]
    parts += list(extra_after)
    parts.append(chunk(b"IEND"))
    return b"".join(parts)


def palette(count):
    return chunk(b"PLTE", bytes(v for i in range(count) for v in ((i * 71) % 256, (i * 29) % 256, (i * 143) % 256)))


def transparency_for_palette(count):
    return chunk(b"tRNS", bytes((i * 97) % 256 for i in range(count)))


def icc_header():
    """The smallest ICC profile libpng accepts: a 132-byte header with no tags, D50 white."""
    header = struct.pack(">II4s4s4s4s12s4s4sI4s4sQI3I4s16s28sI",
                         132, 0, b"\x02\x10\x00\x00", b"mntr", b"RGB ", b"XYZ ", bytes(12), b"acsp",
                         b"\x00" * 4, 0, b"\x00" * 4, b"\x00" * 4, 0, 0, 0x0000F6D6, 0x00010000, 0x0000D32D,
                         b"\x00" * 4, bytes(16), bytes(28), 0)
    assert len(header) == 132
    return header


SEEDS = {
    "palette-8bit-trns.png": png(8, 3, extra_before=[palette(35), transparency_for_palette(20)]),
    "palette-4bit-trns.png": png(4, 3, extra_before=[palette(16), transparency_for_palette(16)]),
    "palette-1bit.png": png(1, 3, extra_before=[palette(2)]),
    "palette-2bit-interlaced.png": png(2, 3, 1, extra_before=[palette(4), transparency_for_palette(3)]),
    "grey-1bit.png": png(1, 0),
    "grey-2bit.png": png(2, 0),
    "grey-4bit-trns.png": png(4, 0, extra_before=[chunk(b"tRNS", struct.pack(">H", 5))]),
    "grey-8bit.png": png(8, 0),
    "grey-16bit.png": png(16, 0),
    "grey-alpha-8bit.png": png(8, 4),
    "grey-alpha-16bit.png": png(16, 4),
    "rgb-8bit.png": png(8, 2),
    "rgb-8bit-trns.png": png(8, 2, extra_before=[chunk(b"tRNS", struct.pack(">HHH", 10, 20, 30))]),
    "rgb-16bit.png": png(16, 2),
    "rgba-8bit.png": png(8, 6),
    "rgba-16bit.png": png(16, 6),
    "rgba-8bit-interlaced.png": png(8, 6, 1),
    "grey-1bit-interlaced.png": png(1, 0, 1),
    "rgba-16bit-interlaced-3x2.png": png(16, 6, 1, width=3, height=2),
    # The ancillary chunks libpng acts on, and the data split over several IDAT chunks.
    "rgb-8bit-ancillary.png": png(8, 2,
        extra_before=[chunk(b"gAMA", struct.pack(">I", 45455)), chunk(b"sRGB", b"\x00"),
                      chunk(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000)),
                      chunk(b"sBIT", b"\x05\x06\x05"), chunk(b"bKGD", struct.pack(">HHH", 1, 2, 3)),
                      chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1))],
        extra_after=[chunk(b"tEXt", b"Title\x00seed"), chunk(b"zTXt", b"Comment\x00\x00" + zlib.compress(b"seed " * 20)),
                     chunk(b"iTXt", b"Author\x00\x00\x00ja\x00\x00seed")],
        split_idat=3),
    "rgba-8bit-iccp.png": png(8, 6, extra_before=[chunk(b"iCCP", b"profile\x00\x00" + zlib.compress(icc_header()))]),
}


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "corpus")
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
