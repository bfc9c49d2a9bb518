"""Writes code page 932's double-byte table as C++ data, for the Shift-JIS decoder that stands in
where the system's iconv has no CP932 (platform/sjisTable.cpp).

    python3 cmake/sjisTable.py OUTPUT.inc

Python's cp932 codec is the table: the same characters Windows and iconv's CP932 give for
every text the game has. Entry [lead][trail - 0x40] is the UTF-16 unit, 0 where the pair is no
character.
"""
import os
import sys

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = range(0x40, 0xFD)


def unit(lead, trail):
    try:
        text = bytes([lead, trail]).decode("cp932")
    except UnicodeDecodeError:
        return 0
    return ord(text) if len(text) == 1 and ord(text) <= 0xFFFF else 0


def main():
    rows = []
    for lead in LEADS:
        units = [unit(lead, trail) for trail in TRAILS]
        rows.append("    {" + ",".join(str(u) for u in units) + "},  // 0x%02X" % lead)
    text = ("// Made by cmake/sjisTable.py from Python's cp932 codec; do not edit.\n"
            "constexpr int sjisLeadCount = %d;\n"
            "constexpr int sjisTrailCount = %d;\n"
            "constexpr unsigned short sjisDoubleByteUnits[sjisLeadCount][sjisTrailCount] = {\n%s\n};\n"
            % (len(LEADS), len(TRAILS), "\n".join(rows)))
    try:
        with open(sys.argv[1], encoding="utf-8") as old:
            if old.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[1])), exist_ok=True)
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
