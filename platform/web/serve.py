#!/usr/bin/env python3
"""Serves a built site on 127.0.0.1 as a static host should: each file with its type (a
charset for text, wasm as application/wasm), and its precompressed copy (NAME.br, NAME.gz
beside it) with Content-Encoding when the browser accepts that encoding.

    python3 platform/web/serve.py SITE_DIR [PORT]   PORT 0 picks a free one

Prints "Serving http://127.0.0.1:PORT/" once it listens.
"""
import http.server
import os
import posixpath
import sys
import urllib.parse

types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
    ".webmanifest": "application/manifest+json; charset=utf-8",
    ".zip": "application/zip",
}
# Best first: brotli is the smaller where both exist.
encodings = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header allows (a q of 0 refuses one)."""
    allowed = set()
    for part in header.split(","):
        name, *parameters = [piece.strip() for piece in part.split(";")]
        refused = any(p.replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000") for p in parameters)
        if name and not refused:
            allowed.add(name.lower())
    return allowed


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def answer(self, withBody):
        path = posixpath.normpath(urllib.parse.unquote(urllib.parse.urlsplit(self.path).path))
        parts = [p for p in path.split("/") if p and p not in (".", "..")]
        file = os.path.join(self.root, *parts)
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        if not os.path.isfile(file) or file.endswith((".gz", ".br")):
            self.send_error(404)
            return
        kind = types.get(os.path.splitext(file)[1], "application/octet-stream")
        allowed = accepted(self.headers.get("Accept-Encoding", ""))
        sent, encoding = file, None
        for name, suffix in encodings:
            if name in allowed and os.path.isfile(file + suffix):
                sent, encoding = file + suffix, name
                break
        # The answer depends on Accept-Encoding for every file that has a compressed copy.
        varies = any(os.path.isfile(file + suffix) for _, suffix in encodings)
        stat = os.stat(sent)
        # Names this very answer, so that a browser that has it asks again for nothing.
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}-{encoding or "identity"}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            if varies:
                self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        with open(sent, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", tag)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if varies:
            self.send_header("Vary", "Accept-Encoding")
        # Always asked again (an unchanged file costs a 304), so a new build shows at once;
        # the service worker keeps the files for offline play.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if withBody:
            self.wfile.write(body)

    def log_message(self, format, *args):
        if os.environ.get("MILFEDA_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    Handler.root = os.path.abspath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"Serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
