// The web build of the game in headless Chromium, played as a player would (the checks of
// play that every engine passes are in playChecks.js): real input through
// the browser, and only what a player sees read back (canvas pixels, page text, the title).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";

import { launchChromium, serveSite, startXvfb } from "./browser.js";
import { faultyHost } from "./faultyHost.js";
import * as p from "./testPictures.js";
import * as s from "./scene.js";
import { Session, inSession, letFramesPass, patience, startPlaying } from "./session.js";
import { playChecks, testSite as site } from "./playChecks.js";
import { Frame, decodePng, readFrame } from "./frames.js";
import { frameRate, probeCounts, walkSpeed } from "./pacing.js";

let server;
let browser;
before(async () => {
  server = await serveSite(site);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const withSession = (options, body) => inSession(browser, server.url, options, body);

playChecks("Chromium", () => launchChromium());

// The page around the game: what it shows while the game loads or stands still.
describe("the page around the game", () => {
  test("on a slow connection a portrait phone shows the loading message at the canvas's fitted size from the start", async () => {
    const page = await browser.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(error.message));
    try {
      await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
      // About 400 KB a second: the program takes seconds to come.
      await page.emulateNetworkConditions({ download: 400 * 1024, upload: 400 * 1024, latency: 40 });
      // Each animation frame until the game runs: the canvas's box, the message, the help line.
      await page.evaluateOnNewDocument(() => {
        window.seen = [];
        const look = () => {
          const canvas = document.getElementById("canvas");
          const help = document.getElementById("help");
          if (canvas && help) {
            const box = canvas.getBoundingClientRect();
            const message = document.getElementById("message");
            if (getComputedStyle(document.getElementById("stage")).visibility === "visible") window.seen.push({
              width: box.width, height: box.height,
              message: message.hidden ? "" : document.getElementById("messageText").textContent,
              help: getComputedStyle(help).visibility,
            });
          }
          requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      });
      await page.goto(server.url, { waitUntil: "domcontentloaded" });
      await page.waitForFunction(() => /読み込み中… \d+%/.test(document.getElementById("messageText").textContent),
        { timeout: patience });
      // Pressed while loading: the page says nothing can be pressed yet.
      await page.keyboard.press("Space");
      assert.equal(await page.$eval("#messageNote", (note) => note.hidden), false, "a key pressed while loading went unremarked");
      await page.waitForFunction(() => getComputedStyle(document.getElementById("help")).visibility === "visible",
        { timeout: 4 * patience });
      await page.emulateNetworkConditions(null);
      const seen = await page.evaluate(() => window.seen);
      const loading = seen.filter((s) => s.message.startsWith("読み込み中"));
      assert.ok(loading.length >= 10, `the loading message showed in only ${loading.length} frames`);
      // The share loaded only grows, and passes through the middle on its way.
      const shares = loading.map((s) => Number(/(\d+)%/.exec(s.message)?.[1] ?? 0));
      assert.ok(shares.every((share, i) => i === 0 || share >= shares[i - 1]), `the share went back: ${shares}`);
      assert.ok(shares.some((share) => share >= 25 && share <= 75), `no share in the middle: ${[...new Set(shares)]}`);
      const running = seen.at(-1);
      assert.equal(running.message, "", "the message stayed over the running game");
      assert.ok(running.width <= 390 && running.width > 300, `the running canvas is ${running.width} px wide`);
      for (const s of seen) {
        assert.deepEqual([s.width, s.height], [running.width, running.height], "the canvas changed size while loading");
        if (s.message !== "") assert.equal(s.help, "hidden", "the help line showed before the game could take input");
      }
      assert.deepEqual(problems, []);
    } finally {
      await page.close();
    }
  });
});

// A download that fails ends the loading for good, saying which file failed and how, and the
// page's button tries again. Only faults of loading count: the page itself throws nothing.
describe("loading that fails", () => {
  let host;
  before(async () => { host = await faultyHost(server.url); });
  after(async () => { await host?.close(); });

  // Opens the page through the host with fault set; returns the page and its uncaught errors.
  const openFailing = async (fault) => {
    host.fault = fault;
    const page = await browser.newPage();
    const thrown = [];
    page.on("pageerror", (error) => thrown.push(error.message));
    await page.setViewport({ width: 800, height: 700 });
    await page.goto(host.url, { waitUntil: "domcontentloaded" });
    return { page, thrown };
  };
  const seen = (page) => page.evaluate(() => ({
    text: document.getElementById("messageText").textContent,
    note: document.getElementById("messageNote").hidden ? "" : document.getElementById("messageNote").textContent,
    again: document.getElementById("again").hidden ? "" : document.getElementById("again").textContent,
    help: getComputedStyle(document.getElementById("help")).visibility,
  }));
  // The message, which must stay as it is with no game under it while the rest of the page
  // has every chance to go on; then the file is back, and the button brings the game.
  const failsThenRetries = async ({ page, thrown }, file, how, timeout = patience) => {
    await page.waitForFunction(() => document.getElementById("messageText").textContent.includes("読み込めませんでした"),
      { timeout });
    const failed = await seen(page);
    assert.match(failed.text, new RegExp(`（${file.replace(".", "\\.")}）を読み込めませんでした`));
    assert.match(failed.note, how);
    assert.equal(failed.again, "もう一度読み込む");
    await new Promise((done) => setTimeout(done, 2000));
    assert.deepEqual(await seen(page), failed, "the message changed");
    assert.equal(failed.help, "hidden", "the help showed for a game that never started");
    const frame = await readFrame(page);
    assert.ok(!s.showsMenu(frame) && !s.showsField(frame), "the game runs under the message");
    assert.deepEqual(thrown, [], "the page threw");

    host.fault = null;
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#again")]);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("help")).visibility === "visible",
      { timeout: patience });
    assert.ok(s.showsMenu(await readFrame(page)), "no menu once the file was back");
    assert.deepEqual(thrown, [], "the page threw");
  };

  const files = ["milfeda.wasm", "milfeda.data", "milfeda.js"];
  const faults = [
    { how: 404, says: /404/ },
    { how: "dropped", says: /切れました/ },
  ];
  for (const file of files) {
    for (const { how, says } of faults) {
      test(`${file} ${typeof how === "number" ? `answered with ${how}` : how}: the page says so until it is tried again`, async () => {
        const failing = await openFailing({ file, how });
        try {
          await failsThenRetries(failing, file, says);
        } finally {
          await failing.page.close();
        }
      });
    }
  }

  test("a download that stalls ends the loading after 15 s without a byte", async () => {
    const failing = await openFailing({ file: "milfeda.data", how: "stalled" });
    try {
      const start = Date.now();
      await failsThenRetries(failing, "milfeda.data", /15 秒/, 15000 + patience);
      assert.ok(Date.now() - start >= 15000, "the page gave up before the time limit");
    } finally {
      await failing.page.close();
    }
  });

  test("opened from a file, the page says it must be served, and how", async () => {
    const page = await browser.newPage();
    const thrown = [];
    page.on("pageerror", (error) => thrown.push(error.message));
    try {
      await page.goto(`file://${join(site, "index.html")}`, { waitUntil: "load" });
      await page.waitForFunction(() => !document.getElementById("messageText").textContent.startsWith("読み込み中"),
        { timeout: patience });
      const said = await seen(page);
      assert.match(said.text, /ファイルから開かれた/);
      assert.match(said.note, /ウェブサーバーから開いてください/);
      assert.match(said.note, /bash scripts\/web\.sh/);
      assert.match(said.note, /http:\/\/127\.0\.0\.1:8000\//);
      assert.equal(said.again, "", "a button that would only fail again");
      assert.deepEqual(thrown, []);
    } finally {
      await page.close();
    }
  });
});

describe("a browser that cannot run the game", () => {
  const cases = [
    { without: "WebAssembly", prepare: (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; }),
      says: /WebAssembly に対応していない/ },
    { without: "JavaScript", prepare: (page) => page.setJavaScriptEnabled(false), says: /JavaScript を有効に/ },
  ];
  for (const { without, prepare, says } of cases) {
    test(`without ${without} the page says so in Japanese, and logs no error`, async () => {
      const page = await browser.newPage();
      const problems = [];
      page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
      page.on("console", (message) => {
        if (message.type() === "error") problems.push(`console error: ${message.text()}`);
      });
      try {
        await prepare(page);
        await page.goto(server.url, { waitUntil: "load" });
        await new Promise((done) => setTimeout(done, 500));
        const text = await page.$eval("body", (body) => body.innerText);
        assert.match(text, says);
        assert.doesNotMatch(text, /読み込み中|クリックかタップ/, "the page still speaks of the game");
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });
  }
});

describe("in a frame of another page", () => {
  test("the host keeps its keys until the player clicks into the game", async () => {
    const page = await browser.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    try {
      await page.setViewport({ width: 1000, height: 800 });
      await page.setContent(`<p>host</p><iframe src="${server.url}" width="800" height="600" style="border: 0"></iframe>
        <script>window.keys = []; addEventListener("keydown", (e) => keys.push(e.key));</script>`);
      const frame = await (await page.waitForSelector("iframe")).contentFrame();
      await frame.waitForFunction(() => document.title === "ミルフェダ" &&
        getComputedStyle(document.getElementById("help")).visibility === "visible", { timeout: patience });
      // The canvas as the host shows it, at one device pixel a game pixel.
      const canvasFrame = async () => {
        const outer = await page.$eval("iframe", (e) => e.getBoundingClientRect().toJSON());
        const inner = await frame.$eval("#canvas", (e) => e.getBoundingClientRect().toJSON());
        assert.equal(inner.width, 640);
        const png = await page.screenshot({ clip: { x: outer.left + inner.left, y: outer.top + inner.top, width: 640, height: 480 } });
        return new Frame(decodePng(Buffer.from(png)), 1);
      };
      const waitForCanvas = async (check) => {
        const end = Date.now() + patience;
        while (Date.now() < end) {
          if (check(await canvasFrame())) return true;
          await letFramesPass();
        }
        return false;
      };
      assert.ok(await waitForCanvas(s.showsMenu), "the menu never showed");
      await page.keyboard.press("Enter");
      await page.keyboard.press("Space");
      await new Promise((done) => setTimeout(done, 500));
      assert.deepEqual(await page.evaluate(() => window.keys), ["Enter", " "], "the host lost its keys");
      assert.ok(s.showsMenu(await canvasFrame()), "a key on the host reached the game");

      // A click on the frame's help line (not the canvas, where a click would start play).
      const help = await frame.$("#helpText");
      await help.click();
      await page.keyboard.down("Space");
      try {
        assert.ok(await waitForCanvas(s.showsField), "a key after a click into the frame did not start play");
      } finally {
        await page.keyboard.up("Space");
      }
      assert.deepEqual(await page.evaluate(() => window.keys), ["Enter", " "], "the host still took keys");
      assert.deepEqual(problems, []);
    } finally {
      await page.close();
    }
  });
});

// Portals show a game in a frame of the size it declares. Where the frame is about the game's
// size, the picture takes all of it at a whole scale and the help folds into a corner button.
describe("in a portal's frame", () => {
  const frames = [
    { width: 640, height: 480, scale: 1, folded: true },
    { width: 800, height: 600, scale: 1, folded: false },
    { width: 1280, height: 960, scale: 2, folded: true },
  ];
  for (const { width, height, scale, folded } of frames) {
    test(`in a ${width}x${height} frame the picture shows at exactly ${scale}x, sharp${folded ? ", filling it" : ""}`, async () => {
      const page = await browser.newPage();
      const problems = [];
      page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
      try {
        await page.setViewport({ width: 1400, height: 1100 });
        await page.setContent(`<iframe src="${server.url}" width="${width}" height="${height}" style="border: 0; display: block"></iframe>`);
        const frame = await (await page.waitForSelector("iframe")).contentFrame();
        await frame.waitForFunction(() => getComputedStyle(document.getElementById("help")).visibility === "visible", { timeout: patience });
        const outer = await page.$eval("iframe", (e) => e.getBoundingClientRect().toJSON());
        const inner = await frame.$eval("#canvas", (e) => e.getBoundingClientRect().toJSON());
        assert.deepEqual([inner.width, inner.height], [640 * scale, 480 * scale], "the canvas's size");
        const shown = (selector) => frame.evaluate((selector) => {
          const e = document.querySelector(selector);
          return e !== null && getComputedStyle(e).display !== "none" && e.getBoundingClientRect().width > 0;
        }, selector);
        assert.equal(await shown("#help"), !folded, "the help line");
        assert.equal(await shown("#helpButton"), folded, "the corner button");
        if (folded) assert.deepEqual([inner.left, inner.top], [0, 0], "the picture does not fill the frame");

        // Every device pixel of the canvas as the host shows it (one a page pixel here) is
        // that of its game pixel: a whole scale, unsmoothed. Only the corner button covers it.
        const button = folded ? await frame.$eval("#helpButton", (e) => e.getBoundingClientRect().toJSON()) : null;
        const covered = (x, y) => button !== null && x >= button.left - inner.left - 1 && x < button.right - inner.left + 1 &&
          y >= button.top - inner.top - 1 && y < button.bottom - inner.top + 1;
        const expected = s.screenOver(p.menuColour);
        const misses = async () => {
          const png = await page.screenshot({ clip: { x: outer.left + inner.left, y: outer.top + inner.top, width: inner.width, height: inner.height } });
          const { width: across, channels, rows } = decodePng(Buffer.from(png));
          let count = 0, first = "";
          for (let y = 0; y < inner.height; ++y) {
            for (let x = 0; x < inner.width; ++x) {
              if (covered(x, y)) continue;
              const want = expected(Math.floor(x / scale), Math.floor(y / scale));
              const i = (y * across + x) * channels;
              const got = [rows[i], rows[i + 1], rows[i + 2]];
              if (got.every((c, k) => c === want[k])) continue;
              if (count++ === 0) first = `device pixel (${x},${y}) is ${got}, expected ${want}`;
            }
          }
          return count === 0 ? "" : `${count} device pixels differ; first: ${first}`;
        };
        let differ = await misses();
        for (const end = Date.now() + patience; differ !== "" && Date.now() < end; differ = await misses()) await letFramesPass();
        assert.equal(differ, "");

        if (folded) {
          // The folded help opens over the picture, with its link, and closes on a press beside it.
          await frame.click("#helpButton");
          assert.equal(await shown("#help"), true, "the corner button did not open the help");
          assert.equal(await frame.$eval("#help a", (a) => a.textContent), "ライセンス");
          await page.mouse.click(outer.left + 8, outer.top + 8);
          assert.equal(await shown("#help"), false, "a press beside the open help did not close it");
        }
        assert.deepEqual(problems, []);
      } finally {
        await page.close();
      }
    });
  }
});

describe("on a phone", () => {
  // At a phone's scale the canvas is smoothed: its screens are told apart by their middles.
  const showing = (colour) => (f) => f.at(240, 240).every((c, i) => Math.abs(c - colour[i]) <= 2);
  const tapOn = async (session, selector) => {
    const box = await session.page.$eval(selector, (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await session.page.touchscreen.tap(box.x, box.y);
  };

  test("the help speaks of taps; full screen fits the canvas; the quit button asks, and asked again ends the game", async () => {
    await withSession({ touch: true, viewport: { width: 390, height: 844, isMobile: true } }, async (session) => {
      const { page } = session;
      // The menu and quit pictures worded for taps.
      assert.ok(await session.waitForFrame(showing(p.touchMenuColour)), "the touch screen's menu never showed");
      const help = await page.$eval("#helpText", (e) => e.textContent);
      assert.match(help, /タップ/);
      assert.doesNotMatch(help, /Esc|クリック/);

      const fits = () => page.evaluate(() => {
        const box = document.getElementById("canvas").getBoundingClientRect();
        const room = [window.innerWidth, window.innerHeight - document.getElementById("help").offsetHeight];
        return { box: [box.width, box.height], room, full: document.fullscreenElement !== null };
      });
      await tapOn(session, "#fullButton");
      await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: patience });
      const full = await fits();
      assert.ok(full.box[0] <= full.room[0] + 0.5 && full.box[1] <= full.room[1] + 0.5, `the canvas overflows: ${JSON.stringify(full)}`);
      assert.ok(full.box[0] >= full.room[0] - 1 || full.box[1] >= full.room[1] - 1, `the canvas does not fill: ${JSON.stringify(full)}`);
      assert.equal(await page.$eval("#fullButton", (e) => e.textContent), "全画面をやめる");

      const canvasBox = await page.$eval("#canvas", (canvas) => canvas.getBoundingClientRect().width);
      session.scale = canvasBox / 640;
      await page.touchscreen.tap(...Object.values(await session.pagePoint(100, 400)));
      assert.ok(await session.waitForFrame(showing(p.fieldColour)), "a tap did not start play");
      await letFramesPass();
      await tapOn(session, "#quitButton");
      assert.ok(await session.waitForFrame(showing(p.touchQuitColour)), "the quit button did not ask");
      await letFramesPass();
      await tapOn(session, "#quitButton");
      await page.waitForFunction(() => document.body.innerText.includes("ゲームは終わりました"), { timeout: patience });
      // With the game over, its buttons go, and the full screen they gave.
      assert.deepEqual(await page.evaluate(() => ["quitButton", "fullButton"].map((id) => document.getElementById(id).hidden)),
        [true, true], "a button of the game stayed after it ended");
      await page.waitForFunction(() => document.fullscreenElement === null, { timeout: patience });
    });
  });

  // Where the help line wraps, it breaks between phrases, never inside one, a button or the link.
  const rooms = [
    { width: 320, height: 568, touch: true },
    { width: 360, height: 640, touch: true },
    { width: 390, height: 844, touch: true },
    { width: 844, height: 390, touch: true, full: true },
    { width: 480, height: 700, touch: false },
    { width: 1366, height: 768, touch: false, full: true },
  ];
  for (const { width, height, touch, full } of rooms) {
    const where = `${width}x${height}${touch ? " by touch" : ""}${full ? " in full screen" : ""}`;
    test(`at ${where} the help line breaks between phrases only`, async () => {
      await withSession({ touch, viewport: { width, height, isMobile: touch } }, async (session) => {
        const { page } = session;
        await page.waitForFunction(() => getComputedStyle(document.getElementById("help")).visibility === "visible", { timeout: patience });
        if (full) {
          if (touch) await tapOn(session, "#fullButton");
          else await page.click("#fullButton");
          await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: patience });
        }
        const lines = await page.evaluate(() => {
          const linesOf = (element) => {
            const range = document.createRange();
            range.selectNodeContents(element);
            return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
          };
          const pieces = [...document.querySelectorAll("#help .phrase, #help button:not([hidden]), #help a")];
          // And the words a break would spoil, wherever they are in the help's text.
          const words = [];
          const walker = document.createTreeWalker(document.getElementById("help"), NodeFilter.SHOW_TEXT);
          for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            for (const word of ["「やめる」", "Escキー", "ライセンス", "全画面"]) {
              const at = node.textContent.indexOf(word);
              if (at < 0) continue;
              const range = document.createRange();
              range.setStart(node, at);
              range.setEnd(node, at + word.length);
              words.push([word, new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size]);
            }
          }
          return {
            help: linesOf(document.getElementById("help")),
            pieces: pieces.map((e) => [e.textContent, linesOf(e)]).concat(words),
          };
        });
        assert.ok(lines.pieces.some(([text]) => text === "ライセンス"), `no licence link: ${JSON.stringify(lines)}`);
        assert.ok(lines.pieces.some(([text]) => text === (touch ? "「やめる」" : "Escキー")), `no word of quitting: ${JSON.stringify(lines)}`);
        assert.deepEqual(lines.pieces.filter(([, count]) => count !== 1), [], `pieces broken at ${where}`);
        // The narrowest phone wraps the line at all, or this would show nothing.
        if (width === 320) assert.ok(lines.help >= 2, `the help takes ${lines.help} lines at ${where}`);
      });
    });
  }

  test("with a mouse and keys there is no quit button", async () => {
    await withSession({}, async (session) => {
      assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed");
      assert.equal(await session.page.$eval("#quitButton", (e) => e.hidden), true);
      assert.equal(await session.page.$eval("#fullButton", (e) => e.hidden), false, "no full-screen button");
    });
  });
});

describe("sharpness", () => {
  // Rooms of common displays, with the canvas's width and whether it is kept square-pixelled:
  // a whole number of device pixels a game pixel where that keeps 80% of the fit.
  const rooms = [
    { width: 1920, height: 1080, ratio: 1, canvas: 1280, sharp: true },
    { width: 700, height: 560, ratio: 1, canvas: 640, sharp: true },
    { width: 800, height: 700, ratio: 2, canvas: 640, sharp: true },
    { width: 1000, height: 800, ratio: 1.5, canvas: 1280 / 1.5, sharp: true },
    { width: 1366, height: 768, ratio: 1, canvas: [900, 990], sharp: false },
    { width: 390, height: 844, ratio: 3, canvas: 390, sharp: false },
    // About the game's size: the help line folds away, for a whole scale.
    { width: 640, height: 480, ratio: 1, canvas: 640, sharp: true },
    { width: 800, height: 600, ratio: 1, canvas: 640, sharp: true },
    { width: 1280, height: 960, ratio: 1, canvas: 1280, sharp: true },
    { width: 640, height: 480, ratio: 2, canvas: 640, sharp: true },
  ];
  test("the canvas takes a whole number of device pixels a game pixel where that fits well", async () => {
    await withSession({}, async (session) => {
      const { page } = session;
      assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed");
      for (const room of rooms) {
        await page.setViewport({ width: room.width, height: room.height, deviceScaleFactor: room.ratio });
        await letFramesPass();
        const seen = await page.$eval("#canvas", (canvas) => ({
          width: canvas.getBoundingClientRect().width,
          rendering: getComputedStyle(canvas).imageRendering,
        }));
        const where = `${room.width}x${room.height} at ${room.ratio}: ${JSON.stringify(seen)}`;
        if (Array.isArray(room.canvas)) {
          assert.ok(seen.width > room.canvas[0] && seen.width < room.canvas[1], where);
        } else {
          assert.ok(Math.abs(seen.width - room.canvas) < 0.01, where);
        }
        assert.equal(seen.rendering === "pixelated", room.sharp, where);
      }
    });
  });
});

describe("turning away", () => {
  // Two ways a player turns away: to another tab, which hides the page (it then gets no
  // animation frames at all), and to another window beside it, where the page stays in view
  // and keeps its animation frames, only without focus. Headless Chromium has no window focus,
  // so the second runs in Chromium with real windows, in a private X server.
  const turnAways = [
    {
      way: "another tab",
      browser: () => browser,
      open: (other) => other.newPage(),
      visible: "hidden",
    },
    {
      way: "another window beside it",
      browser: async () => {
        const x = await startXvfb();
        const windowed = await launchChromium({ display: x.display });
        const close = windowed.close;
        windowed.close = async () => {
          await close();
          await x.close();
        };
        return windowed;
      },
      open: async (other) => {
        const session = await other.target().createCDPSession();
        const url = "data:text/html,<title>another window</title>";
        await session.send("Target.createTarget", { url, newWindow: true, left: 950, top: 0, width: 400, height: 300 });
        const target = await other.waitForTarget((t) => t.type() === "page" && t.url() === url);
        return target.page();
      },
      visible: "visible",
    },
  ];
  for (const { way, browser: browserFor, open, visible } of turnAways) {
    test(`while the player turns to ${way} the game stands still, and the page still answers`, async () => {
      const used = await browserFor();
      try {
        const session = await Session.open(used, server.url);
        try {
          await session.page.bringToFront();
          await startPlaying(session);
          // A long walk: from the start to the far corner takes seconds at one step a frame.
          assert.ok(await session.holdClickUntil(5, 5, (f) => s.riceBallAt(f, 5, 5)));
          const before = s.findCharacter(await session.frame());
          assert.ok(before, "no character found");

          const other = await open(used);
          await other.bringToFront();
          const answered = await Promise.race([
            session.page.evaluate(() => [document.hasFocus(), document.visibilityState]),
            new Promise((done) => setTimeout(() => done("no answer"), patience)),
          ]);
          assert.deepEqual(answered, [false, visible], "the page did not answer, or was not turned away from");
          const pauseSign = () => session.page.evaluate(() => {
            const sign = document.getElementById("paused");
            return sign.hidden ? "" : sign.innerText.replace(/\s+/g, " ");
          });
          assert.match(await pauseSign(), /一時停止中.*クリックで再開/, "no pause sign over the game");
          if (visible === "visible") {
            // In view, the page can be watched meanwhile: not one step in a second and a half.
            const still = s.findCharacter(await session.frame());
            await new Promise((done) => setTimeout(done, 1500));
            assert.deepEqual(s.findCharacter(await session.frame()), still, "the character walked while the page had no focus");
          } else {
            await new Promise((done) => setTimeout(done, 3000));
          }
          assert.equal(await session.page.evaluate(() => document.hasFocus()), false);
          await other.close();
          await session.page.bringToFront();

          // Back again: the character takes up its walk from about where it stood, not some
          // three seconds (180 px at one step a frame) on.
          const back = s.findCharacter(await session.frame());
          assert.ok(back, "no character found after coming back");
          const walked = Math.max(Math.abs(back[0] - before[0]), Math.abs(back[1] - before[1]));
          assert.ok(walked < 60, `the character walked ${walked} px while the page had no focus`);
          await session.page.waitForFunction(() => document.getElementById("paused").hidden, { timeout: patience });
          assert.ok(await session.waitForFrame((f) => {
            const now = s.findCharacter(f);
            return now && Math.max(Math.abs(now[0] - back[0]), Math.abs(now[1] - back[1])) >= 10;
          }), "the character did not walk on once the page had focus again");
          assert.deepEqual(session.problems, [], "the page reported problems");
        } finally {
          await session.close();
        }
      } finally {
        if (used !== browser) await used.close();
      }
    });
  }
});

// The game keeps its own time: 60 steps a second whatever rate the browser's animation frames
// come at (a display's refresh rate), and none at all while nothing can change.
describe("pace", () => {
  // Level 1 walks one pixel a step. The page's frames come from a timer at the rate (see
  // pacing.js); the browser's own would be 60 a second here, the rate the game was made for.
  for (const rate of [30, 120]) {
    test(`with animation frames at ${rate} a second, level 1 walks 60 px a second`, async () => {
      await withSession({ pacing: rate }, async (session) => {
        await startPlaying(session);
        assert.ok(await session.waitForFrame((f) => s.characterAt(f, s.characterStartX, s.characterStartY)),
          "the character is not at its start");
        const walk = await walkSpeed(session, { seconds: 2 });
        const seen = walk.readings.map((r) => `${r.at.toFixed(2)}s:${r.walked}`).join(" ");
        // The pace asked for, or the check below says nothing about that rate.
        assert.ok(walk.fps > rate * 0.75 && walk.fps < rate * 1.1, `the page got ${walk.fps.toFixed(1)} frames a second`);
        assert.ok(walk.speed >= 54 && walk.speed <= 66,
          `level 1 walked ${walk.speed.toFixed(1)} px a second at ${walk.fps.toFixed(1)} frames a second (${seen})`);
      });
    });
  }

  // At rest the page is still offered its animation frames, and the game hands the canvas
  // nothing in them: the menu, play before the first click (nothing walks, the clock of the
  // chase has not started), the quit screen.
  test("at rest, on the menu, in play before any click and on the quit screen, frames pass and nothing is drawn to the canvas", async () => {
    await withSession({ pacing: "display" }, async (session) => {
      const restsFor = async (where) => {
        // What the last input asked for is drawn by now.
        await letFramesPass();
        const from = await probeCounts(session.page);
        await new Promise((done) => setTimeout(done, 1500));
        const to = await probeCounts(session.page);
        assert.ok(to.frames - from.frames >= 30,
          `${where}: the page was offered ${to.frames - from.frames} animation frames in 1.5 s`);
        assert.equal(to.uploads - from.uploads, 0,
          `${where}: ${to.uploads - from.uploads} uploads to the canvas in ${to.frames - from.frames} animation frames ` +
          `(${frameRate(from, to).toFixed(1)} a second)`);
      };
      assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed");
      await restsFor("on the menu");
      await startPlaying(session);
      assert.ok(await session.waitForFrame((f) => s.characterAt(f, s.characterStartX, s.characterStartY) && s.showsText(f)));
      await restsFor("in play before any click");
      assert.ok(await session.holdKeyUntil("Escape", s.showsQuit), "Esc did not open the quit screen");
      await restsFor("on the quit screen");
      assert.ok(await session.holdKeyUntil("KeyA", s.showsField), "a key on the quit screen did not resume play");
      // Not a probe that sees nothing: a chase draws.
      const from = await probeCounts(session.page);
      assert.ok(await session.holdClickUntil(200, 100, (f) => s.riceBallAt(f, 200, 100)));
      assert.ok((await probeCounts(session.page)).uploads > from.uploads, "a click drew nothing that the probe saw");
    });
  });
});
