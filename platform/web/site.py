#!/usr/bin/env python3
"""Finishes a built site, and packs it for game portals.

    python3 platform/web/site.py finish SITE_DIR ICON_DIR
        adds the licences page (from SITE_DIR/licences.txt, when there), favicon.ico, the web
        app manifest and its icons, the service worker that keeps the site for offline play
        (named after a hash of the files, so a new build replaces them), and beside each
        compressible file its gzip -9 copy (NAME.gz) and, when the brotli tool is there, its
        brotli copy (NAME.br)
    python3 platform/web/site.py zip SITE_DIR ZIP_FILE
        packs the site's files, index.html at the root, without the compressed copies, and
        readme.txt for the portals (platform/web/portal.txt: the frame's size to declare)
"""
import gzip
import hashlib
import html
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import zipfile

worker = "sw.js"
portalReadme = os.path.join(os.path.dirname(os.path.abspath(__file__)), "portal.txt")
manifest = "milfeda.webmanifest"
compressedSuffixes = (".gz", ".br")
# Already compressed: a second compression only costs.
keptAsIs = (".png", ".ico", ".zip")


def siteFiles(site):
    """The site's own files, by name, without the compressed copies."""
    return sorted(name for name in os.listdir(site)
                  if os.path.isfile(os.path.join(site, name)) and not name.endswith(compressedSuffixes))


def copyIcons(site, iconDir):
    sizes = []
    for name in os.listdir(iconDir):
        match = re.fullmatch(r"milfeda-(\d+)\.png", name)
        if match:
            sizes.append(int(match.group(1)))
            shutil.copyfile(os.path.join(iconDir, name), os.path.join(site, f"icon-{match.group(1)}.png"))
    return sorted(sizes)


def writeFavicon(site, iconDir, sizes):
    """favicon.ico holding the small icons as PNG pictures, which every current browser reads."""
    pictures = []
    for size in (s for s in sizes if s <= 48):
        with open(os.path.join(iconDir, f"milfeda-{size}.png"), "rb") as f:
            pictures.append((size, f.read()))
    out = struct.pack("<HHH", 0, 1, len(pictures))
    offset = 6 + 16 * len(pictures)
    for size, data in pictures:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in pictures)
    with open(os.path.join(site, "favicon.ico"), "wb") as f:
        f.write(out)


def writeLicencePage(site):
    source = os.path.join(site, "licences.txt")
    if not os.path.isfile(source):
        return
    with open(source, encoding="utf-8") as f:
        text = f.read()
    page = f"""<!doctype html>
<html lang="ja">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>ミルフェダ: ライセンス</title>
<link rel="icon" type="image/png" sizes="16x16" href="icon-16.png">
<link rel="icon" type="image/png" sizes="32x32" href="icon-32.png">
<style>
  body {{ margin: 0; padding: 8px 16px; background: #111; color: #ddd; font-family: sans-serif; }}
  a {{ color: #9ab; }}
  pre {{ white-space: pre-wrap; font-size: 13px; }}
</style>
</head>
<body>
<p><a href="./">ゲームに戻る</a> (back to the game)</p>
<h1>ライセンス</h1>
<pre lang="en">{html.escape(text)}</pre>
</body>
</html>
"""
    with open(os.path.join(site, "licences.html"), "w", encoding="utf-8") as f:
        f.write(page)


def writeManifest(site, sizes):
    content = {
        "name": "ミルフェダ",
        "short_name": "ミルフェダ",
        "lang": "ja",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#111111",
        "theme_color": "#111111",
        "icons": [{"src": f"icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png"} for s in sizes],
    }
    with open(os.path.join(site, manifest), "w", encoding="utf-8") as f:
        json.dump(content, f, ensure_ascii=False, indent=2)
        f.write("\n")


def writeWorker(site):
    files = [name for name in siteFiles(site) if name != worker]
    # The licences stay readable offline through their page; the plain copy is not kept twice.
    stored = [name for name in files if name != "licences.txt"]
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + str(len(data)).encode() + b"\0" + data)
    version = digest.hexdigest()[:16]
    listed = stored
    script = f"""// Keeps the site for offline play: every file is stored on the first visit, and asked from
// the store first. A new build has a new version, hence a new store, and the old one goes.
"use strict";
const version = "{version}";
const store = "milfeda-" + version;
const files = {json.dumps(listed, ensure_ascii=False)};

self.addEventListener("install", (event) => {{
  event.waitUntil(caches.open(store)
    // Each file asked again of the host, which answers for nothing what the page has just
    // loaded, and never from a cache that may hold an older build's.
    .then((cache) => cache.addAll(files.map((file) => new Request(file, {{ cache: "no-cache" }}))))
    .then(() => self.skipWaiting()));
}});

self.addEventListener("activate", (event) => {{
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith("milfeda-") && name !== store)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
}});

self.addEventListener("fetch", (event) => {{
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The site's own address ("./") is its index.html.
  const path = new URL(request.url).pathname;
  const stored = path.endsWith("/") ? new URL("index.html", request.url).href : request;
  event.respondWith(caches.open(store)
    .then((cache) => cache.match(stored, {{ ignoreSearch: true }}))
    .then((kept) => kept ?? fetch(request)));
}});
"""
    with open(os.path.join(site, worker), "w", encoding="utf-8") as f:
        f.write(script)
    return version


def readBytes(path):
    with open(path, "rb") as f:
        return f.read()


def unpacked(copy, brotli):
    if copy.endswith(".gz"):
        return gzip.decompress(readBytes(copy))
    return subprocess.run([brotli, "-d", "-c", copy], check=True, stdout=subprocess.PIPE).stdout


def compress(site):
    brotli = shutil.which("brotli")
    for name in siteFiles(site):
        if name.endswith(keptAsIs):
            continue
        source = os.path.join(site, name)
        tools = [(".gz", ["gzip", "-9", "-n", "-c", source])]
        if brotli:
            tools.append((".br", [brotli, "-q", "11", "-c", source]))
        for suffix, command in tools:
            copy = source + suffix
            # Times cannot tell a stale copy (a file copied with its old time): its content can.
            if os.path.isfile(copy) and unpacked(copy, brotli) == readBytes(source):
                continue
            data = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout
            # A copy no smaller than the file is of no use to anyone.
            if len(data) < os.path.getsize(source):
                with open(copy, "wb") as f:
                    f.write(data)
            elif os.path.exists(copy):
                os.remove(copy)
    # Copies left from files that are gone, or from a brotli tool that is.
    for name in os.listdir(site):
        gone = not os.path.isfile(os.path.join(site, name[:-3])) or (name.endswith(".br") and not brotli)
        if name.endswith(compressedSuffixes) and gone:
            os.remove(os.path.join(site, name))


def noteSizes(site):
    # The page shows the share of its script, program and data loaded, counting the bytes as
    # they are decoded; the length of a compressed transfer says nothing of them, so the page
    # is told the files' own sizes.
    page = os.path.join(site, "index.html")
    if not os.path.isfile(page):
        return
    with open(page, encoding="utf-8") as f:
        text = f.read()
    noted = text
    for attribute, name in (("data-js-bytes", "milfeda.js"), ("data-wasm-bytes", "milfeda.wasm"),
                            ("data-data-bytes", "milfeda.data")):
        file = os.path.join(site, name)
        if os.path.isfile(file):
            noted = re.sub(attribute + r'="\d*"', f'{attribute}="{os.path.getsize(file)}"', noted, count=1)
    if noted != text:
        with open(page, "w", encoding="utf-8") as f:
            f.write(noted)


def finish(site, iconDir):
    noteSizes(site)
    sizes = copyIcons(site, iconDir)
    writeFavicon(site, iconDir, sizes)
    writeLicencePage(site)
    writeManifest(site, sizes)
    version = writeWorker(site)
    compress(site)
    print(f"Finished {site} (version {version})")


def pack(site, out):
    files = siteFiles(site)
    if "index.html" not in files:
        sys.exit(f"{site} has no index.html")
    if os.path.exists(out):
        os.remove(out)
    with open(portalReadme, encoding="utf-8") as f:
        readme = f.read()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in files:
            archive.write(os.path.join(site, name), name)
        # As Notepad on any Windows reads it: a byte-order mark and CRLF line ends.
        archive.writestr("readme.txt", "\ufeff" + readme.replace("\n", "\r\n"))
    print(f"Wrote {out}")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "finish":
        finish(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "zip":
        pack(sys.argv[2], sys.argv[3])
    else:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
