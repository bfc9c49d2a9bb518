#!/usr/bin/python3
"""Checks the Windows release zip as a player receives it.

Usage: checkZip.py ZIP SOURCE_DIR VERSION OBJDUMP WINDRES FACE LINK_MAP

One folder, milfeda/, holding exactly the exe, the readme (UTF-8 with a BOM and CRLF
line ends, naming VERSION), the pictures of app/pictureFiles.txt byte for byte, the game's own
face (small, naming its licence, and byte for byte the build's FACE, which face_coverage_tests
finds covering every character the game draws, by playing it: this check reads no source for
the texts, as the script that cut the face does) and the licence texts: one for each
component the exe really links, as its LINK_MAP names them, each holding that component's own
notice (and those of the code from elsewhere built into it), none for anything not linked,
all as Notepad reads them, none with a Linux distribution's packaging notes or naming what
the zip does not hold. Names beyond ASCII flagged as UTF-8; the exe a 64-bit x86-64 GUI
program that imports only Windows' own DLLs, naming no folder of the machine it was built on,
with the game's icon (every size, 256 px included, the committed packaging/icons/ PNGs byte for
byte), an application manifest declaring Windows 7 to 11, asInvoker and per-monitor DPI
awareness (v2), its name, version, maker and copyright in its version resource, and its
version in its PE header.
Prints each fault found and exits 1 if there was any.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "cmake"))
sys.path.insert(0, os.path.join(here, ".."))
import pictureFiles  # noqa: E402  (the game's list of pictures, read as the build reads it)
import shippedLicences  # noqa: E402  (the licence checks every release shares)

# What the exe links besides the libraries every release has (shippedLicences.LIBRARIES).
LINKED = shippedLicences.LIBRARIES + [
    # MinGW-w64 ships winpthreads under both names.
    (r"lib(win)?pthread\.a", None, "winpthreads", "Lockless Inc."),
    # GCC's runtime libraries, under the GCC Runtime Library Exception, which asks for no
    # notice; the runtime's file says so.
    (r"libgcc\.a|libgcc_eh\.a|libstdc\+\+\.a|libssp\.a|crtbegin\.o|crtend\.o", None,
     "MinGW-w64-runtime", "GCC Runtime Library Exception"),
    # MinGW-w64's start-up code, its C runtime and the import libraries of Windows' own DLLs.
    (r"crt2\.o|MinGW-w64's lib.*\.a", None, "MinGW-w64-runtime", "by the mingw-w64 project"),
    shippedLicences.GAME,
]
RUNTIME_FOLDERS = {"MinGW-w64's": ("/usr/x86_64-w64-mingw32/lib/", "/usr/lib/gcc/x86_64-w64-mingw32/")}
# DLLs every Windows from 7 on has in System32; anything else would have to ship beside the exe.
SYSTEM_DLLS = {
    "advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
    "oleaut32.dll", "setupapi.dll", "shell32.dll", "user32.dll", "version.dll", "winmm.dll",
    "dinput8.dll", "uuid.dll", "opengl32.dll", "cfgmgr32.dll", "hid.dll", "xinput1_4.dll",
}
UTF8_NAMES = 0x800
MAX_FACE_BYTES = 32 * 1024

faults = []


def fault(message):
    faults.append(message)
    print("checkZip: " + message)


def checkEntries(archive, source, wanted):
    expected = {"milfeda/", "milfeda/Image/", "milfeda/licences/", "milfeda/milfeda.exe",
                "milfeda/MilfedaColumn-Regular.otf", "milfeda/readme.txt"}
    pictures = [path for _, path in pictureFiles.read(os.path.join(source, "app", "pictureFiles.txt"))]
    expected |= {f"milfeda/{path}" for path in pictures}
    expected |= {f"milfeda/licences/{name}.txt" for name in wanted}
    names = {info.filename for info in archive.infolist()}
    for name in sorted(expected - names):
        if not name.startswith("milfeda/licences/"):
            fault(f"missing: {name}")
    for name in sorted(names - expected):
        if not name.startswith("milfeda/licences/"):
            fault(f"not expected: {name}")
    licences = {re.sub(r"^milfeda/licences/(.*)\.txt$", r"\1", name): archive.read(name) for name in names
                if name.startswith("milfeda/licences/") and not name.endswith("/")}
    shippedLicences.checkLicenceFiles(licences, "milfeda/licences/", wanted, True, "milfeda.exe", fault)
    for info in archive.infolist():
        if not info.filename.isascii() and not info.flag_bits & UTF8_NAMES:
            fault(f"{info.filename}: no UTF-8 flag, so Windows' extractor would garble the name")
    for path in pictures:
        entry = f"milfeda/{path}"
        if entry in names:
            with open(os.path.join(source, path), "rb") as f:
                if archive.read(entry) != f.read():
                    fault(f"{entry} differs from {path}")


def checkFace(archive, builtFace):
    entry = "milfeda/MilfedaColumn-Regular.otf"
    if entry not in archive.namelist():
        return
    data = archive.read(entry)
    if len(data) > MAX_FACE_BYTES:
        fault(f"the face is {len(data)} bytes: more than the game's texts' glyphs")
    with open(builtFace, "rb") as f:
        if data != f.read():
            fault(f"{entry} differs from {builtFace}, the face the coverage test checks")
    licence = "milfeda/licences/MilfedaColumn-font.txt"
    licenceText = archive.read(licence).decode("utf-8", "replace") if licence in archive.namelist() else None
    shippedLicences.checkFaceLicence(data, licence, licenceText, fault)


def checkReadme(archive, version):
    """The readme as Notepad on any Windows shows it, naming this version and what it points to."""
    entry = "milfeda/readme.txt"
    if entry not in archive.namelist():
        return
    data = archive.read(entry)
    if not data.startswith(b"\xef\xbb\xbf"):
        fault(f"{entry} has no UTF-8 byte-order mark: older Notepads would read it as ANSI")
    if data.replace(b"\r\n", b"").count(b"\n") or data.replace(b"\r\n", b"").count(b"\r"):
        fault(f"{entry} has line ends other than CRLF")
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError as error:
        fault(f"{entry} is not UTF-8: {error}")
        return
    if not re.search(rf"(?<![\d.]){re.escape(version)}(?![\d.])", text):
        fault(f"{entry} does not name version {version}")
    if re.search(r"@\w+@", text):
        fault(f"{entry} holds an unfilled @WORD@")
    if not re.search(r"[\u3040-\u30ff]", text) or "English" not in text:
        fault(f"{entry} is not in Japanese with an English summary")
    # What it tells the player to keep beside the exe, and where the licences are, must be
    # what the zip holds.
    for name in ("Image", "MilfedaColumn-Regular.otf", "licences\\Milfeda.txt", "Esc"):
        if name not in text:
            fault(f"{entry} does not mention {name}")


def peHeader(exe):
    """(machine, optional-header magic, subsystem, (major, minor) image version) of a PE file."""
    if exe[:2] != b"MZ":
        return None
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    if exe[pe:pe + 4] != b"PE\0\0":
        return None
    machine = struct.unpack_from("<H", exe, pe + 4)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", exe, optional)[0]
    imageVersion = struct.unpack_from("<HH", exe, optional + 44)
    subsystem = struct.unpack_from("<H", exe, optional + 68)[0]
    return machine, magic, subsystem, imageVersion


def peResources(exe):
    """{(type, id): data} of a PE32+ file's resources, the first language of each."""
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    sections, optionalSize = struct.unpack_from("<H12xH", exe, pe + 6)
    optional = pe + 24
    resourceRva, _ = struct.unpack_from("<II", exe, optional + 112 + 2 * 8)
    table = optional + optionalSize

    def offset(rva):
        for i in range(sections):
            size, address, rawSize, raw = struct.unpack_from("<IIII", exe, table + 40 * i + 8)
            if address <= rva < address + max(size, rawSize):
                return raw + rva - address
        raise ValueError(f"RVA {rva:#x} is in no section")

    base = offset(resourceRva) if resourceRva else None

    def entries(at):
        named, numbered = struct.unpack_from("<HH", exe, base + at + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", exe, base + at + 16 + 8 * i)
            yield name, target

    found = {}
    if base is None:
        return found
    for kind, kindDir in entries(0):
        for name, nameDir in entries(kindDir & 0x7FFFFFFF):
            for _, leaf in entries(nameDir & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", exe, base + leaf)
                found.setdefault((kind, name), exe[offset(rva):offset(rva) + size])
    return found


SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}
RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24
ICON_SIZES = [16, 32, 48, 64, 128, 256]


def checkManifestAndIcon(exe, source):
    resources = peResources(exe)
    manifest = resources.get((RT_MANIFEST, 1))
    if manifest is None:
        fault("milfeda.exe has no application manifest (RT_MANIFEST 1)")
    else:
        import xml.etree.ElementTree as ElementTree
        try:
            root = ElementTree.fromstring(manifest)
        except ElementTree.ParseError as error:
            fault(f"the manifest is not XML: {error}")
            root = None
        if root is not None:
            declared = {e.get("Id", "").lower() for e in root.iter()
                        if e.tag.endswith("}supportedOS")}
            for guid, name in SUPPORTED_OS.items():
                if guid not in declared:
                    fault(f"the manifest does not declare {name} supported")
            levels = [e.get("level") for e in root.iter() if e.tag.endswith("}requestedExecutionLevel")]
            if levels != ["asInvoker"]:
                fault(f"the manifest asks for execution levels {levels}, not asInvoker alone")
            # Sharp on scaled desktops: each monitor's DPI, not Windows' stretching.
            awareness = [e.text.split(",")[0].strip() for e in root.iter()
                         if e.tag.endswith("}dpiAwareness") and e.text]
            if awareness != ["PerMonitorV2"]:
                fault(f"the manifest's DPI awareness is {awareness}, not PerMonitorV2 first")

    group = resources.get((RT_GROUP_ICON, 1))
    if group is None:
        fault("milfeda.exe has no icon group 1")
        return
    count = struct.unpack_from("<H", group, 4)[0]
    images = {}
    for i in range(count):
        width, height, _, _, _, _, _, number = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        images[width or 256] = resources.get((RT_ICON, number), b"")
    for size in ICON_SIZES:
        if size not in images:
            fault(f"the icon has no {size} px image")
            continue
        # Byte for byte the committed icon, which packaging/make-icons.sh draws from the art.
        with open(os.path.join(source, "packaging", "icons", f"milfeda-{size}.png"), "rb") as f:
            if images[size] != f.read():
                fault(f"the icon's {size} px image is not packaging/icons/milfeda-{size}.png")
        data = images[size]
        if data[12:16] != b"IHDR" or struct.unpack_from(">II", data, 16) != (size, size):
            fault(f"the icon's {size} px image is no {size}x{size} PNG")


def checkBuildPaths(exe, source, build):
    """No folder of the machine the exe was built on: assertions' file names are mapped away."""
    folders = {source, build, os.path.expanduser("~"), "/.cache/milfeda/"}
    for folder in sorted(folders):
        for encoding in ("ascii", "utf-16-le"):
            at = exe.find(folder.encode(encoding))
            if at >= 0:
                end = exe.find(b"\0\0" if encoding != "ascii" else b"\0", at)
                shown = exe[at:end if 0 <= end - at < 200 else at + 200].decode(encoding, "replace")
                fault(f"milfeda.exe names a folder of the build machine: {shown!r}")


def checkExe(archive, version, objdump, windres, source, build):
    if "milfeda/milfeda.exe" not in archive.namelist():
        return
    exe = archive.read("milfeda/milfeda.exe")
    header = peHeader(exe)
    if header is None:
        fault("milfeda.exe is no PE program")
        return
    machine, magic, subsystem, imageVersion = header
    if machine != 0x8664:
        fault(f"milfeda.exe is built for machine {machine:#x}, not x86-64")
    if magic != 0x20B:
        fault(f"milfeda.exe is not PE32+ (magic {magic:#x})")
    if subsystem != 2:
        fault(f"milfeda.exe has subsystem {subsystem}, not the GUI (2): a console window would open")
    major, minor, patch = (version.split(".") + ["0", "0"])[:3]
    if imageVersion != (int(major), int(minor)):
        fault(f"the PE header's image version is {imageVersion[0]}.{imageVersion[1]}, not {major}.{minor}")
    checkBuildPaths(exe, source, build)

    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "milfeda.exe")
        with open(path, "wb") as f:
            f.write(exe)
        imports = subprocess.run([objdump, "-p", path], check=True, capture_output=True,
                                 text=True).stdout
        resources = subprocess.run([windres, "-i", path, "-O", "rc"], check=True,
                                   capture_output=True, text=True).stdout
    dlls = re.findall(r"DLL Name: (\S+)", imports)
    if not dlls:
        fault("milfeda.exe imports nothing: the import table was not read")
    for dll in dlls:
        if dll.lower() not in SYSTEM_DLLS:
            fault(f"milfeda.exe needs {dll}, which Windows does not have")

    if "RT_GROUP_ICON" not in resources:
        fault("milfeda.exe has no icon")
    checkManifestAndIcon(exe, source)
    strings = dict(re.findall(r'VALUE "(\w+)", (L?"[^"]*")', resources))

    def text(value):
        if value is None:
            return None
        body = value.lstrip("L")[1:-1]
        return re.sub(r"\\x([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), body)

    if text(strings.get("ProductName")) != "ミルフェダ":
        fault(f"product name is {text(strings.get('ProductName'))!r}, not ミルフェダ")
    if text(strings.get("ProductVersion")) != version:
        fault(f"product version is {text(strings.get('ProductVersion'))!r}, not {version}")
    if not re.search(rf"PRODUCTVERSION {major}, {minor}, {patch}, 0", resources):
        fault(f"the numeric product version is not {version}")
    # The maker and the copyright as the game's licence names them, and nowhere another name.
    with open(os.path.join(source, "LICENSE"), encoding="utf-8") as f:
        copyright = re.search(r"^Copyright \(c\) \d+ (.+)$", f.read(), re.M)
    if not copyright:
        fault("LICENSE has no line \"Copyright (c) YEAR MAKER\"")
        return
    for key, wanted in (("CompanyName", copyright.group(1)), ("LegalCopyright", copyright.group(0))):
        if text(strings.get(key)) != wanted:
            fault(f"the version resource's {key} is {text(strings.get(key))!r}, not {wanted!r}")


def main():
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    zipPath, source, version, objdump, windres, builtFace, linkMap = sys.argv[1:]
    source = os.path.abspath(source)
    build = os.path.dirname(os.path.abspath(zipPath))
    wanted = shippedLicences.linkedLicences(shippedLicences.linkedMembers(linkMap, fault), build, LINKED,
                                            RUNTIME_FOLDERS, "milfeda.exe", fault)
    with zipfile.ZipFile(zipPath) as archive:
        checkEntries(archive, source, wanted)
        checkFace(archive, builtFace)
        checkReadme(archive, version)
        checkExe(archive, version, objdump, windres, source, build)
    if faults:
        sys.exit(f"checkZip: {len(faults)} fault(s) in {zipPath}")
    print(f"checkZip: {zipPath} is as a player should receive it")


main()
