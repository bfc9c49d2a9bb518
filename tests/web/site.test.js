// The site as it is published: its precompressed copies served as a static host serves them,
// the licences readable in any browser, the icons, offline play after one visit, and the zip
// for game portals.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { get } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import { launchChromium, serveSite } from "./browser.js";
import * as s from "./scene.js";
import { Session, patience } from "./session.js";
import { root, testSite, webBuild as build } from "./webBuild.js";

const python = "/usr/bin/python3";

// One GET of path, with the Accept-Encoding given (none when null); resolves to
// { status, headers, body } with the body as sent.
function fetchRaw(url, path, acceptEncoding, more = {}) {
  const headers = { ...(acceptEncoding === null ? {} : { "Accept-Encoding": acceptEncoding }), ...more };
  return new Promise((done, fail) => {
    get(new URL(path, url), { headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", fail);
  });
}

function decode(response) {
  switch (response.headers["content-encoding"]) {
    case "br": return brotliDecompressSync(response.body);
    case "gzip": return gunzipSync(response.body);
    case undefined: return response.body;
    default: throw new Error(`unknown encoding ${response.headers["content-encoding"]}`);
  }
}

let server;
let browser;
before(async () => {
  server = await serveSite(testSite);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// A page in a browser context of its own (its own service workers and stores), closed
// afterwards; nothing it saw may be a fault of loading.
async function withSession(body) {
  const context = await browser.createBrowserContext();
  const session = await Session.open(context, server.url);
  try {
    await body(session, context);
    assert.deepEqual(session.problems, [], "the page reported problems");
  } finally {
    await context.close();
  }
}

describe("precompressed files", () => {
  const types = [
    ["index.html", "text/html; charset=utf-8"],
    ["milfeda.js", "text/javascript; charset=utf-8"],
    ["milfeda.wasm", "application/wasm"],
    ["milfeda.data", "application/octet-stream"],
    ["licences.txt", "text/plain; charset=utf-8"],
    ["licences.html", "text/html; charset=utf-8"],
    ["milfeda.webmanifest", "application/manifest+json; charset=utf-8"],
    ["sw.js", "text/javascript; charset=utf-8"],
  ];
  // What the browser says it takes, and what must come back.
  const offers = [
    ["gzip, deflate, br, zstd", "br"],
    ["gzip, deflate", "gzip"],
    ["br;q=0, gzip", "gzip"],
    ["identity", undefined],
    [null, undefined],
  ];

  test("each file comes with its type, in the best encoding the request accepts, and decodes to the file", async () => {
    for (const [file, type] of types) {
      const original = readFileSync(join(testSite, file));
      assert.ok(existsSync(join(testSite, `${file}.gz`)) && existsSync(join(testSite, `${file}.br`)),
        `${file} has no precompressed copies`);
      for (const [offer, encoding] of offers) {
        const response = await fetchRaw(server.url, file, offer);
        const what = `${file} asked with ${offer}`;
        assert.equal(response.status, 200, what);
        assert.equal(response.headers["content-type"], type, what);
        assert.equal(response.headers["content-encoding"], encoding, what);
        assert.equal(response.headers.vary, "Accept-Encoding", what);
        if (encoding) assert.ok(response.body.length < original.length, `${what}: not smaller`);
        assert.ok(decode(response).equals(original), `${what}: does not decode to the file`);
        // Asked again by a browser that holds this answer: nothing to send.
        const again = await fetchRaw(server.url, file, offer, { "If-None-Match": response.headers.etag });
        assert.equal(again.status, 304, `${what}, again`);
        assert.equal(again.body.length, 0, `${what}, again`);
      }
    }
    // One encoding's tag does not stand for another's.
    const gzipped = await fetchRaw(server.url, "milfeda.wasm", "gzip");
    assert.equal((await fetchRaw(server.url, "milfeda.wasm", "br", { "If-None-Match": gzipped.headers.etag })).status, 200);
    // The copies themselves are not pages of the site.
    assert.equal((await fetchRaw(server.url, "milfeda.wasm.gz", null)).status, 404);
  });

  test("the browser gets the page, program and data compressed, and the game reaches its menu", async () => {
    await withSession(async (session) => {
      const encodings = new Map();
      // The page was loaded by Session.open: load it again with the responses watched, the
      // service worker and the browser's cache (which would only ask "changed?") kept out of
      // the way.
      await session.page.setBypassServiceWorker(true);
      await session.page.setCacheEnabled(false);
      session.page.on("response", (response) => {
        const name = new URL(response.url()).pathname.slice(1) || "index.html";
        encodings.set(name, response.headers()["content-encoding"]);
      });
      await session.page.reload({ waitUntil: "load" });
      assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed");
      for (const file of ["index.html", "milfeda.js", "milfeda.wasm", "milfeda.data"]) {
        assert.match(encodings.get(file) ?? "none", /^(br|gzip)$/, `${file} came uncompressed`);
      }
    });
  });
});

describe("loading", () => {
  test("the page knows the sizes of its program and data, so that a compressed download's share can be shown", () => {
    const page = readFileSync(join(testSite, "index.html"), "utf8");
    for (const [attribute, file] of [["data-wasm-bytes", "milfeda.wasm"], ["data-data-bytes", "milfeda.data"]]) {
      const noted = new RegExp(`<html[^>]* ${attribute}="(\\d+)"`).exec(page);
      assert.ok(noted, `the page carries no ${attribute}`);
      assert.equal(Number(noted[1]), statSync(join(testSite, file)).size, attribute);
    }
  });
});

describe("licences and icons", () => {
  // Lines with letters beyond ASCII, as they read in the licences' text.
  const knownLines = [
    "ミルフェダ: the licences of the game and of everything it ships with",
    "Milfeda (ミルフェダ)",
    "Portions of this software are copyright © ",
  ];
  // What the page ships, each under its own heading with words of its own notice: the game, the
  // libraries linked into milfeda.wasm (no controllers' HIDAPI, no YUV, and of FreeType only
  // the OpenType drivers, so none of the notices of those), Emscripten's runtime and C library,
  // and the face in milfeda.data.
  const components = [
    ["Milfeda", ["MIT License", "Attribution 4.0 International"]],
    ["SDL2 (Simple DirectMedia Layer)", ["Sam Lantinga"]],
    ["SDL2_ttf", ["Sam Lantinga"]],
    ["FreeType", ["Portions of this software are copyright © ", "The FreeType Project LICENSE"]],
    ["libpng", ["PNG Reference Library"]],
    ["zlib", ["Jean-loup Gailly and Mark Adler"]],
    ["Emscripten's runtime and C and C++ libraries", ["Emscripten authors", "Rich Felker"]],
    ["The text column's face", ["Adobe", "SIL OPEN FONT LICENSE Version 1.1"]],
  ];

  test("licences.txt holds each shipped component's own licence, and no distribution's packaging notes", () => {
    const text = readFileSync(join(testSite, "licences.txt"), "utf8");
    const headings = [...text.matchAll(/^==== (.+) ====$/gm)].map((match) => match[1]);
    assert.deepEqual(headings, components.map(([heading]) => heading));
    const sections = text.split(/^==== .+ ====$/m).slice(1);
    for (const [i, [heading, notice]] of components.entries()) {
      for (const words of notice) assert.ok(sections[i].includes(words), `${heading}'s licence lacks "${words}"`);
      assert.match(sections[i], /copyright/i, `${heading}'s licence holds no copyright notice`);
    }
    for (const words of ["Files-Excluded", "On Debian systems", "/usr/share/common-licenses", "debian/", "Debian"]) {
      assert.ok(!text.includes(words), `licences.txt holds "${words}": packaging notes, not a licence`);
    }
    // The game's own licence speaks only of what the page holds.
    for (const words of ["fonts-ipafont-gothic", "IPA", "art/", "packaging/", "docs/"]) {
      assert.ok(!sections[0].includes(words), `the game's licence speaks of ${words}, which the page does not hold`);
    }
  });

  test("the licence page and the plain text both read right, from the page's link", async () => {
    await withSession(async (session) => {
      const { page } = session;
      // Left once the game has loaded: a page left while it loads stops its downloads.
      assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed");
      await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#help a")]);
      assert.match(page.url(), /licences\.html$/);
      assert.equal(await page.evaluate(() => document.characterSet), "UTF-8");
      assert.equal(await page.evaluate(() => document.documentElement.lang), "ja");
      const pageText = await session.pageText();
      for (const line of knownLines) assert.ok(pageText.includes(line), `the licence page lacks "${line}"`);

      await page.goto(new URL("licences.txt", server.url).href, { waitUntil: "load" });
      assert.equal(await page.evaluate(() => document.characterSet), "UTF-8");
      const plainText = await session.pageText();
      for (const line of knownLines) assert.ok(plainText.includes(line), `licences.txt lacks "${line}"`);
    });
  });

  test("every icon the pages and the manifest name is there, and so is favicon.ico", async () => {
    await withSession(async (session) => {
      const { page } = session;
      const icons = new Set();
      for (const address of ["", "licences.html"]) {
        await page.goto(new URL(address, server.url).href, { waitUntil: "load" });
        // Left once the game has loaded: a page left while it loads stops its downloads.
        if (address === "") assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed");
        const linked = await page.$$eval('link[rel~="icon"], link[rel="apple-touch-icon"]', (links) => links.map((l) => l.href));
        assert.ok(linked.length > 0, `${address || "index.html"} names no icon`);
        for (const icon of linked) icons.add(icon);
      }
      const manifestAddress = await page.goto(server.url).then(() => page.$eval('link[rel="manifest"]', (l) => l.href));
      const manifest = JSON.parse(decode(await fetchRaw(manifestAddress, "", "gzip")).toString("utf8"));
      assert.equal(manifest.name, "ミルフェダ");
      assert.equal(manifest.display, "fullscreen");
      assert.equal(manifest.orientation, "landscape");
      assert.ok(manifest.icons.some((icon) => icon.sizes === "256x256"), "no icon large enough to install with");
      for (const icon of manifest.icons) icons.add(new URL(icon.src, manifestAddress).href);
      for (const icon of icons) {
        const response = await fetchRaw(icon, "", null);
        assert.equal(response.status, 200, icon);
        assert.equal(response.headers["content-type"], "image/png", icon);
        assert.ok(response.body.subarray(1, 4).equals(Buffer.from("PNG")), `${icon} is no PNG`);
      }
      // What a browser asks for by itself, on a page that names no icon (the plain licences).
      const favicon = await fetchRaw(server.url, "favicon.ico", null);
      assert.equal(favicon.status, 200);
      assert.equal(favicon.headers["content-type"], "image/x-icon");
      const count = favicon.body.readUInt16LE(4);
      assert.equal(favicon.body.readUInt16LE(2), 1, "not an icon file");
      assert.ok(count >= 2, "favicon.ico holds too few sizes");
      for (let i = 0; i < count; ++i) {
        const size = favicon.body.readUInt32LE(6 + 16 * i + 8);
        const offset = favicon.body.readUInt32LE(6 + 16 * i + 12);
        assert.ok(offset + size <= favicon.body.length, `favicon.ico's picture ${i} runs past its end`);
        assert.ok(favicon.body.subarray(offset + 1, offset + 4).equals(Buffer.from("PNG")), `favicon.ico's picture ${i} is no PNG`);
      }
    });
  });
});

// Waits until the page is in the hands of a service worker that has stored the site: a
// worker takes the page only once it is installed, and it is installed only once every file
// it names is stored.
async function waitForWorker(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: patience });
}

describe("offline", () => {
  test("after one visit the game reaches its menu with the network cut", async () => {
    // A server of this test's own, stopped once the page has been there: the browser's offline
    // mode cuts the page, and the stopped server anything the worker might still ask for.
    const ownServer = await serveSite(testSite);
    const context = await browser.createBrowserContext();
    try {
      const session = await Session.open(context, ownServer.url);
      const { page } = session;
      assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed online");
      await waitForWorker(page);
      await ownServer.close();
      await page.setOfflineMode(true);
      const start = Date.now();
      await page.reload({ waitUntil: "load" });
      assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed offline");
      console.log(`offline reload to the menu: ${Date.now() - start} ms`);
      assert.deepEqual(session.problems, [], "the page reported problems");
      // The network really is cut: what the worker never stored does not come.
      const reached = await page.evaluate(() => fetch("not-stored.txt").then(() => true, () => false));
      assert.equal(reached, false, "the network was not cut");
    } finally {
      await context.close();
      await ownServer.close();
    }
  });

  test("a new build replaces the stored files, and the old store goes", async () => {
    const copy = mkdtempSync(join(tmpdir(), "milfeda-site-"));
    const finish = () => execFileSync(python, [join(root, "platform/web/site.py"), "finish", copy, join(root, "packaging/icons")]);
    const version = () => /const version = "([0-9a-f]+)"/.exec(readFileSync(join(copy, "sw.js"), "utf8"))[1];
    const ownServer = await serveSite(copy);
    const context = await browser.createBrowserContext();
    try {
      cpSync(testSite, copy, { recursive: true });
      const first = version();
      finish();
      assert.equal(version(), first, "the same files gave another version");

      const page = await context.newPage();
      await page.goto(ownServer.url, { waitUntil: "load" });
      await waitForWorker(page);
      const stored = () => page.evaluate(async () => {
        const names = await caches.keys();
        const kept = await (await caches.open(names[0])).match("index.html");
        return { names, index: kept ? await kept.text() : null };
      });
      assert.deepEqual((await stored()).names, [`milfeda-${first}`]);

      const index = join(copy, "index.html");
      writeFileSync(index, readFileSync(index, "utf8") + "<!-- a new build -->\n");
      finish();
      const second = version();
      assert.notEqual(second, first, "a changed page kept the version");
      // The browser looks for a new worker on each visit; the new one takes over and clears.
      await page.reload({ waitUntil: "load" });
      await page.waitForFunction((name) => caches.keys().then((names) => names.length === 1 && names[0] === name),
        { timeout: patience }, `milfeda-${second}`);
      assert.match((await stored()).index, /a new build/, "the stored page is the old one");
    } finally {
      await context.close();
      await ownServer.close();
      rmSync(copy, { recursive: true, force: true });
    }
  });
});

describe("the portals' zip", () => {
  test("holds index.html at its root, the licences, and every file the page loads", async () => {
    const zip = join(build, "milfeda-web.zip");
    const names = JSON.parse(execFileSync(python, ["-c",
      "import json, sys, zipfile; print(json.dumps(zipfile.ZipFile(sys.argv[1]).namelist()))", zip]));
    for (const name of ["index.html", "licences.txt", "licences.html", "milfeda.js", "milfeda.wasm", "milfeda.data"]) {
      assert.ok(names.includes(name), `the zip has no ${name} at its root`);
    }
    assert.ok(!names.some((name) => /\.(gz|br)$/.test(name)), "the zip holds compressed copies");
    // Its readme tells a portal what frame to declare, as Notepad reads it.
    const readme = execFileSync(python, ["-c",
      "import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('readme.txt'))", zip]);
    assert.ok(readme.subarray(0, 3).equals(Buffer.from([0xef, 0xbb, 0xbf])), "the readme has no byte-order mark");
    const text = readme.toString("utf8");
    assert.ok(!/[^\r]\n/.test(text), "the readme has bare LF line ends");
    assert.match(text, /640x480/);
    assert.match(text, /1280x960/);
    // Played from what the zip holds alone: every request the page makes is for a file in it.
    const unpacked = mkdtempSync(join(tmpdir(), "milfeda-zip-"));
    execFileSync(python, ["-m", "zipfile", "-e", zip, unpacked]);
    const ownServer = await serveSite(unpacked);
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const asked = new Set();
      const failed = [];
      page.on("request", (request) => asked.add(new URL(request.url()).pathname.slice(1) || "index.html"));
      page.on("response", (response) => { if (response.status() >= 400) failed.push(response.url()); });
      page.on("requestfailed", (request) => failed.push(request.url()));
      await page.goto(ownServer.url, { waitUntil: "networkidle0" });
      await waitForWorker(page);
      // The worker stores every file it names, and is ready only once all of them came.
      for (const name of ["milfeda.wasm", "milfeda.data"]) assert.ok(asked.has(name), `the page never asked for ${name}`);
      for (const name of asked) assert.ok(names.includes(name), `the page asked for ${name}, which the zip lacks`);
      assert.deepEqual(failed, []);
    } finally {
      await context.close();
      await ownServer.close();
      rmSync(unpacked, { recursive: true, force: true });
    }
  });
});
