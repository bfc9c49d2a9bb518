// One page of the test site in Chromium, driven as a player would: real mouse, keyboard and
// touch input through the browser, and the canvas read back as it is shown.
import assert from "node:assert/strict";

import { readFrame } from "./frames.js";
import * as s from "./scene.js";
import { pageProbe } from "./pacing.js";

export const gameWidth = 640;
export const gameHeight = 480;
// No wait here should come near this unless the game is stuck.
export const patience = 10000;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The game samples input once a frame, so a key let go and pressed again within one frame
// would look held; this lets a few frames pass.
export const letFramesPass = () => sleep(100);

export class Session {
  // Opens the site in a new page whose window shows the canvas at scale (a whole number) with
  // room around it: the help line below and a margin left and right of the canvas. With
  // pacing, the page's animation frames are paced so and counted (pacing.js's pageProbe).
  // With viewport (puppeteer's), the page gets that instead, and the scale is the canvas's own.
  static async open(browser, url, { scale = 1, touch = false, pacing, viewport } = {}) {
    const session = new Session();
    const page = await browser.newPage();
    session.page = page;
    session.scale = scale;
    session.problems = [];
    page.on("console", (message) => {
      if (message.type() === "error") session.problems.push(`console error: ${message.text()}`);
    });
    page.on("pageerror", (error) => session.problems.push(`page error: ${error.message}`));
    page.on("requestfailed", (request) => session.problems.push(`request failed: ${request.url()}`));
    page.on("response", (response) => {
      if (response.status() >= 400) session.problems.push(`${response.status()}: ${response.url()}`);
    });
    if (pacing !== undefined) await page.evaluateOnNewDocument(pageProbe, pacing);
    if (viewport !== undefined) {
      await page.setViewport({ ...viewport, hasTouch: touch });
      await page.goto(url, { waitUntil: "load" });
      session.scale = await page.$eval("#canvas", (canvas) => canvas.getBoundingClientRect().width) / gameWidth;
      return session;
    }
    const margin = 80;
    await page.setViewport({ width: gameWidth * scale + 2 * margin, height: gameHeight * scale + 200, hasTouch: touch });
    await page.goto(url, { waitUntil: "load" });
    // The canvas fits the room left beside the help line: give it exactly the scale asked for.
    const helpHeight = await page.$eval("#help", (help) => help.offsetHeight);
    await page.setViewport({ width: gameWidth * scale + 2 * margin, height: gameHeight * scale + helpHeight, hasTouch: touch });
    return session;
  }

  async close() {
    await this.page.close();
  }

  frame() {
    return readFrame(this.page, this.scale);
  }

  // Reads the canvas until check(frame) holds; the last frame read is kept in this.last.
  async waitForFrame(check, timeout = patience) {
    const end = Date.now() + timeout;
    do {
      this.last = await this.frame();
      if (check(this.last)) return true;
      await sleep(30);
    } while (Date.now() < end);
    return false;
  }

  // The page position over game pixel (x, y), a quarter pixel in from its top-left corner: the
  // browser truncates mouse positions to whole page pixels and rounds touch ones. It may lie
  // outside the canvas.
  async pagePoint(x, y) {
    const box = await this.page.$eval("#canvas", (canvas) => {
      const r = canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width };
    });
    const scale = box.width / gameWidth;
    return { x: box.left + (x + 0.25) * scale, y: box.top + (y + 0.25) * scale };
  }

  async holdKeyUntil(key, check) {
    await this.page.keyboard.down(key);
    try {
      return await this.waitForFrame(check);
    } finally {
      await this.page.keyboard.up(key);
    }
  }

  async press(key) {
    await this.page.keyboard.down(key);
    await letFramesPass();
    await this.page.keyboard.up(key);
    await letFramesPass();
  }

  async moveTo(x, y) {
    const point = await this.pagePoint(x, y);
    await this.page.mouse.move(point.x, point.y);
  }

  // Holds the left button at game pixel (x, y) until check holds, then lets go.
  async holdClickUntil(x, y, check) {
    await this.moveTo(x, y);
    await this.page.mouse.down();
    try {
      return await this.waitForFrame(check);
    } finally {
      await this.page.mouse.up();
    }
  }

  async pageText() {
    return this.page.$eval("body", (body) => body.innerText);
  }
}

// From the menu into play by a key, with the pointer resting over the text column, away from
// anything the tests look at.
export async function startPlaying(session) {
  assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed");
  await session.moveTo(600, 300);
  assert.ok(await session.holdKeyUntil("Space", s.showsField), "a key did not start play");
}

// Runs body with a fresh page of the site at url, closed afterwards; nothing the page saw may
// be a fault of loading.
export async function inSession(browser, url, options, body) {
  const session = await Session.open(browser, url, options);
  try {
    await body(session);
    assert.deepEqual(session.problems, [], "the page reported problems");
  } finally {
    await session.close();
  }
}
