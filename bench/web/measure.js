// The web build's figures in headless Chromium: what the first load transfers, how soon the
// first frame shows, and the whole browser's CPU per frame while playing, for the game with
// each of SDL's renderers and for the floor page (a canvas cleared and presented each frame);
// and how fast level 1 walks on the tests' site with animation frames at several rates.
//
//   node bench/web/measure.js BUILD_DIR [--seconds S] [--reps N]
//
// Prints figures only; docs/performance.md says what they mean. The pages carry nothing for
// measuring: the counts come from a script this benchmark adds to each page it opens.
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { launchChromium, serveSite } from "../../tests/web/browser.js";
import { unthrottledFlags, walkSpeed } from "../../tests/web/pacing.js";
import * as s from "../../tests/web/scene.js";
import { Session } from "../../tests/web/session.js";

const build = process.argv[2];
if (!build) {
  console.error("usage: node bench/web/measure.js BUILD_DIR [--seconds S] [--reps N]");
  process.exit(2);
}
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const seconds = option("--seconds", 10);
const reps = option("--reps", 3);
const ticksPerSecond = 100; // the kernel's clock ticks in /proc/<pid>/stat

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// What a first visit fetches, raw and gzipped (as a static host serves it compressed).
function siteSizes(site) {
  const rows = [];
  for (const name of ["index.html", "milfeda.js", "milfeda.wasm", "milfeda.data", "icon-16.png"]) {
    try {
      const bytes = readFileSync(join(site, name));
      rows.push({ name, raw: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length });
    } catch {
      // the floor has no data file
    }
  }
  return rows;
}

// CPU seconds used so far by the browser and every process it started.
function browserCpuSeconds(rootPid) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "latin1");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const [pid, own] of ticks) {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) {
      if (at === rootPid) {
        total += own;
        break;
      }
    }
  }
  return total / ticksPerSecond;
}

// Counts animation frames and notes when the canvas was first presented to, from navigation.
function instrument() {
  window.benchFrames = 0;
  window.benchFirstPresent = null;
  window.benchPresentedWith = null;
  const requestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestFrame((time) => {
    window.benchFrames += 1;
    callback(time);
  });
  const note = (api) => {
    if (window.benchFirstPresent === null) window.benchFirstPresent = performance.now();
    window.benchPresentedWith = api;
  };
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    note("2d canvas");
    return putImageData.apply(this, args);
  };
  for (const context of [WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean)) {
    for (const draw of ["clear", "drawArrays", "drawElements"]) {
      const original = context.prototype[draw];
      context.prototype[draw] = function (...args) {
        note("WebGL");
        return original.apply(this, args);
      };
    }
  }
}

// One run of one site in a fresh browser: time to the first frame, then CPU per frame over
// the measured seconds; a game is first started and kept chasing a moving pointer.
async function run(site, isGame) {
  const server = await serveSite(site);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 560 });
    await page.evaluateOnNewDocument(instrument);
    await page.goto(server.url, { waitUntil: "load" });
    // No frame at all: this build cannot draw that way (SDL built without OpenGL ES has no
    // WebGL renderer, and makes no window for one).
    const presented = await page.waitForFunction(() => window.benchFirstPresent !== null, { timeout: 20000, polling: 100 })
      .then(() => true, () => false);
    if (!presented) return null;
    const firstPresentMs = await page.evaluate(() => window.benchFirstPresent);
    const box = await page.$eval("#canvas", (c) => c.getBoundingClientRect().toJSON());
    const at = (x, y) => [box.left + (x * box.width) / 640, box.top + (y * box.height) / 480];
    if (isGame) {
      await page.keyboard.press("Space");
      await sleep(500);
      await page.mouse.move(...at(100, 100));
      await page.mouse.down();
    }
    await sleep(1000);
    const pid = browser.process().pid;
    const startFrames = await page.evaluate(() => window.benchFrames);
    const startCpu = browserCpuSeconds(pid);
    const startTime = performance.now();
    // The pointer circles the field, so the character keeps turning and walking.
    const steps = seconds * 10;
    for (let i = 0; i < steps; ++i) {
      if (isGame) {
        const angle = (i / 20) * Math.PI;
        await page.mouse.move(...at(230 + 180 * Math.cos(angle), 230 + 180 * Math.sin(angle)));
      }
      await sleep(startTime + ((i + 1) * 1000 * seconds) / steps - performance.now());
    }
    const wall = (performance.now() - startTime) / 1000;
    const cpu = browserCpuSeconds(pid) - startCpu;
    const frames = (await page.evaluate(() => window.benchFrames)) - startFrames;
    if (isGame) await page.mouse.up();
    const presentedWith = await page.evaluate(() => window.benchPresentedWith);
    return { presentedWith, firstPresentMs, fps: frames / wall, cpuMsPerFrame: (cpu * 1000) / frames, corePercent: (cpu / wall) * 100 };
  } finally {
    await browser.close();
    await server.close();
  }
}

const only = process.argv.includes("--only") ? process.argv[process.argv.indexOf("--only") + 1] : "";
const variants = [
  ["game, software renderer", "bench/game-software", true],
  ["floor, software renderer", "bench/floor-software", false],
  ["game, WebGL renderer", "bench/game-webgl", true],
  ["floor, WebGL renderer", "bench/floor-webgl", false],
].filter(([label]) => label.includes(only));

console.log("== First load of the site (bytes)");
let total = 0;
for (const { name, raw, gzipped } of siteSizes(join(build, "site"))) {
  console.log(`${name.padEnd(14)} ${String(raw).padStart(9)} raw ${String(gzipped).padStart(8)} gzipped`);
  total += gzipped;
}
console.log(`${"total".padEnd(14)} ${"".padStart(13)} ${String(total).padStart(8)} gzipped`);

// The page from navigation to its first sign of life (the first paint with content: the
// canvas at its fitted size with the loading message; its look is checked in the same frame)
// and to the menu (the game's first frame), on the local server as it is and at a slow
// connection's pace; then, after one visit, a reload with the network cut, served by the
// offline worker. Each run is a fresh browser, so a first visit is a first visit.
function loadProbe() {
  window.benchLife = null;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.name !== "first-contentful-paint" || window.benchLife !== null) continue;
      const message = document.getElementById("messageText")?.textContent ?? "";
      window.benchLife = { ms: entry.startTime, message, width: document.getElementById("canvas").getBoundingClientRect().width };
    }
  }).observe({ type: "paint", buffered: true });
}

const connections = [
  ["local server", null],
  ["1.6 Mbit/s, 150 ms", { offline: false, download: 1.6e6 / 8, upload: 1.6e6 / 8, latency: 150 }],
];

async function loadRun(site, connection) {
  const server = await serveSite(site);
  const browser = await launchChromium();
  try {
    // A context of its own keeps the offline worker, as a player's browser does.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 800, height: 560 });
    await page.evaluateOnNewDocument(instrument);
    await page.evaluateOnNewDocument(loadProbe);
    if (connection) await page.emulateNetworkConditions(connection);
    await page.goto(server.url, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => window.benchFirstPresent !== null && window.benchLife !== null, { timeout: 30000, polling: 50 });
    const life = await page.evaluate(() => window.benchLife);
    const menuMs = await page.evaluate(() => window.benchFirstPresent);
    const row = { lifeMs: life.ms, lifeMessage: life.message, lifeWidth: life.width, menuMs };
    if (connection) return row;
    // Offline: once the worker has the files, the network cut and the server gone.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    await server.close();
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => window.benchFirstPresent !== null, { timeout: 20000, polling: 50 });
    row.offlineMenuMs = await page.evaluate(() => window.benchFirstPresent);
    return row;
  } finally {
    await browser.close();
    await server.close();
  }
}

if (!only || only === "load") {
  console.log(`\n== Loading the published site in headless Chromium, median of ${reps} fresh browsers`);
  console.log("connection               first sign of life    (message, canvas width)      menu   menu offline after a visit");
  for (const [label, connection] of connections) {
    const runs = [];
    for (let rep = 0; rep < reps; ++rep) runs.push(await loadRun(join(build, "site"), connection));
    const life = median(runs.map((r) => r.lifeMs));
    const shown = runs.map((r) => `${r.lifeMessage || "no message"} ${r.lifeWidth.toFixed(0)}`);
    const offline = connection ? "" : `${median(runs.map((r) => r.offlineMenuMs)).toFixed(0)} ms`;
    console.log(`${label.padEnd(24)} ${life.toFixed(0).padStart(8)} ms    (${[...new Set(shown)].join("; ")})`.padEnd(76) +
      `${median(runs.map((r) => r.menuMs)).toFixed(0).padStart(6)} ms   ${offline}`);
    console.log(`${"".padEnd(24)} each run: life ${runs.map((r) => r.lifeMs.toFixed(0)).join(" ")} ms; menu ${runs.map((r) => r.menuMs.toFixed(0)).join(" ")} ms` +
      (connection ? "" : `; offline menu ${runs.map((r) => r.offlineMenuMs.toFixed(0)).join(" ")} ms`));
  }
}

console.log(`\n== Headless Chromium, median of ${reps} runs of ${seconds} s each, in alternation`);
const results = new Map(variants.map(([label]) => [label, []]));
for (let rep = 0; rep < reps; ++rep) {
  for (const [label, folder, isGame] of variants) {
    if (results.get(label).includes(null)) continue;  // it drew nothing the first time
    results.get(label).push(await run(join(build, folder), isGame));
  }
}
console.log("variant                    first frame   frames/s   CPU ms/frame   CPU % of a core   drawn through");
const summary = {};
for (const [label] of variants) {
  const runs = results.get(label).filter(Boolean);
  if (runs.length === 0) {
    console.log(`${label.padEnd(26)} no frame: not in this build`);
    continue;
  }
  const row = {
    presentedWith: runs[0].presentedWith,
    firstPresentMs: median(runs.map((r) => r.firstPresentMs)),
    fps: median(runs.map((r) => r.fps)),
    cpuMsPerFrame: median(runs.map((r) => r.cpuMsPerFrame)),
    corePercent: median(runs.map((r) => r.corePercent)),
  };
  summary[label] = row;
  console.log(`${label.padEnd(26)} ${row.firstPresentMs.toFixed(0).padStart(8)} ms ${row.fps.toFixed(1).padStart(10)}` +
    ` ${row.cpuMsPerFrame.toFixed(2).padStart(14)} ${row.corePercent.toFixed(0).padStart(17)}   ${row.presentedWith}`);
}
for (const kind of variants.length > 0 ? ["software", "WebGL"] : []) {
  const game = summary[`game, ${kind} renderer`];
  const floor = summary[`floor, ${kind} renderer`];
  if (!game || !floor) {
    console.log(`game/floor CPU per frame, ${kind} renderer: not in this build`);
    continue;
  }
  // SDL falls back to its software renderer where it was built without OpenGL ES.
  const wanted = kind === "WebGL" ? "WebGL" : "2d canvas";
  if (game.presentedWith !== wanted || floor.presentedWith !== wanted) {
    console.log(`game/floor CPU per frame, ${kind} renderer: not in this build (SDL drew through ${game.presentedWith})`);
    continue;
  }
  console.log(`game/floor CPU per frame, ${kind} renderer: ${(game.cpuMsPerFrame / floor.cpuMsPerFrame).toFixed(2)}`);
}

// Level 1 walks one pixel a step, 60 steps a second, whatever rate the animation frames come
// at: on the tests' site (whose flat-colour character is found by its colour), the speed
// read from the canvas while it walks 275 px, and the rate the page got meanwhile. A timer
// paces the frames (tests/web/pacing.js) but for "the browser's own" and the flags row, whose
// Chromium is started with the flags meant to lift its frame-rate cap.
const walkModes = [
  ["walk, frames by a timer at 30/s", 30, []],
  ["walk, frames by a timer at 60/s", 60, []],
  ["walk, frames by a timer at 120/s", 120, []],
  ["walk, frames back to back", "back to back", []],
  ["walk, the browser's own frames", "display", []],
  [`walk, the browser's own frames, ${unthrottledFlags.join(" ")}`, "display", unthrottledFlags],
].filter(([label]) => label.includes(only));

async function walkRun(site, pacing, flags) {
  const server = await serveSite(site);
  const browser = await launchChromium({ args: flags });
  try {
    const session = await Session.open(browser, server.url, { pacing });
    if (!(await session.waitForFrame(s.showsMenu))) throw new Error("the menu never showed");
    await session.moveTo(600, 300);
    if (!(await session.holdKeyUntil("Space", (f) => s.characterAt(f, s.characterStartX, s.characterStartY)))) {
      throw new Error("a key did not start play");
    }
    return await walkSpeed(session, { seconds: Math.min(seconds, 3) });
  } finally {
    await browser.close();
    await server.close();
  }
}

const testSite = join(build, "test-site");
if (walkModes.length > 0) {
  console.log(`\n== Level 1's walk on the tests' site, median of ${reps} runs (60 px/s wanted)`);
  let built = true;
  try {
    readFileSync(join(testSite, "milfeda.wasm"));
  } catch {
    built = false;
    console.log(`not in this build: no ${testSite}`);
  }
  if (built) {
    console.log("animation frames                                                        frames/s   walk px/s");
    for (const [label, pacing, flags] of walkModes) {
      const runs = [];
      for (let rep = 0; rep < reps; ++rep) runs.push(await walkRun(testSite, pacing, flags));
      const fps = median(runs.map((r) => r.fps));
      // Too fast to read while it walks: only a floor, from when it had already arrived.
      const measured = runs.filter((r) => !Number.isNaN(r.speed));
      const speed = measured.length > 0 ? median(measured.map((r) => r.speed)).toFixed(1)
        : `> ${Math.min(...runs.map((r) => r.atLeast)).toFixed(0)}`;
      console.log(`${label.replace(/^walk, /, "").padEnd(70)} ${fps.toFixed(1).padStart(10)} ${speed.padStart(11)}`);
    }
  }
}
