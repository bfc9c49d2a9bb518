// Screenshots of the web page for the documents: the menu, play, the quit question and the
// end of the game, with the real pictures, as a player sees the page; the page loading on a
// slow connection, the pause sign, a phone, a portal's 640x480 frame, a download that failed;
// and a corner of play at the scales the page chooses between.
//
//   node tests/web/takeScreenshots.js SITE_DIR OUT_DIR   writes OUT_DIR/screenshot-web-*.png
import { join } from "node:path";

import { launchChromium, serveSite } from "./browser.js";
import { faultyHost } from "./faultyHost.js";
import { Session, letFramesPass, patience } from "./session.js";

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node tests/web/takeScreenshots.js SITE_DIR OUT_DIR");
  process.exit(2);
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const server = await serveSite(site);
const browser = await launchChromium();
try {
  const session = await Session.open(browser, server.url);
  const { page } = session;
  const shoot = (name) => page.screenshot({ path: join(out, `screenshot-web-${name}.png`) });
  await page.waitForFunction(() => document.title === "ミルフェダ", { timeout: patience });
  await sleep(1000);
  await shoot("menu");

  await session.press("Space");
  // A chase under way: the rice ball down in the field's far corner, the character after it.
  await session.moveTo(120, 110);
  await page.mouse.down();
  await sleep(100);
  await page.mouse.up();
  await sleep(1500);
  await shoot("play");

  // The sign over a game that stands still: the window's focus taken away and given back.
  await page.evaluate(() => window.dispatchEvent(new Event("blur")));
  await sleep(300);
  await shoot("paused");
  await page.evaluate(() => window.dispatchEvent(new Event("focus")));
  await sleep(300);

  // The same corner of play (the character, the text column) at one and a half and two
  // device pixels a game pixel, smoothed and kept square.
  const corner = { x: 380, y: 0, width: 260, height: 120 };
  const scales = [
    { name: "1.5-smooth", scale: 1.5, rendering: "auto" },
    { name: "1.5-square", scale: 1.5, rendering: "pixelated" },
    { name: "2-square", scale: 2, rendering: "pixelated" },
  ];
  // Room for twice the size; the page's own fitting is then set aside for each picture, and
  // brought back by the resize afterwards.
  const room = page.viewport();
  await page.setViewport({ width: 1400, height: 1100 });
  await sleep(300);
  for (const { name, scale, rendering } of scales) {
    const at = await page.evaluate((scale, rendering) => {
      const canvas = document.getElementById("canvas");
      canvas.style.width = 640 * scale + "px";
      canvas.style.height = 480 * scale + "px";
      canvas.style.imageRendering = rendering;
      const r = canvas.getBoundingClientRect();
      return { left: r.left, top: r.top };
    }, scale, rendering);
    await page.screenshot({
      path: join(out, `screenshot-web-scale-${name}.png`),
      clip: { x: at.left + corner.x * scale, y: at.top + corner.y * scale, width: corner.width * scale, height: corner.height * scale },
    });
  }

  await page.$eval("#canvas", (canvas) => { canvas.style.imageRendering = ""; });
  await page.setViewport(room);
  await sleep(300);

  await session.press("Escape");
  await sleep(300);
  await shoot("quit");

  await letFramesPass();
  await session.press("Escape");
  await page.waitForFunction(() => document.body.innerText.includes("ゲームは終わりました"), { timeout: patience });
  await shoot("end");
  await session.close();

  // Loading on a slow connection, in a window of a laptop's shape.
  const loading = await browser.newPage();
  await loading.setViewport({ width: 1000, height: 700 });
  await loading.emulateNetworkConditions({ download: 100 * 1024, upload: 100 * 1024, latency: 40 });
  await loading.goto(server.url, { waitUntil: "domcontentloaded" });
  await loading.waitForFunction(() => /読み込み中… [1-9]\d*%/.test(document.getElementById("messageText").textContent),
    { timeout: patience });
  await loading.screenshot({ path: join(out, "screenshot-web-loading.png") });
  await loading.close();

  // A phone held upright, in play.
  const phone = await Session.open(browser, server.url, {
    touch: true, viewport: { width: 390, height: 844, isMobile: true, deviceScaleFactor: 2 },
  });
  await phone.page.waitForFunction(() => document.title === "ミルフェダ", { timeout: patience });
  await sleep(1000);
  const start = await phone.pagePoint(150, 200);
  await phone.page.touchscreen.tap(start.x, start.y);
  await sleep(300);
  const place = await phone.pagePoint(300, 120);
  await phone.page.touchscreen.tap(place.x, place.y);
  await sleep(1000);
  await phone.page.screenshot({ path: join(out, "screenshot-web-phone.png") });
  await phone.close();

  // In a portal's frame of the game's size, in play: the help folded into the corner button.
  const portal = await browser.newPage();
  await portal.setViewport({ width: 640, height: 480 });
  await portal.setContent(`<style>body { margin: 0 }</style><iframe src="${server.url}" width="640" height="480" style="border: 0; display: block"></iframe>`);
  const frame = await (await portal.waitForSelector("iframe")).contentFrame();
  await frame.waitForFunction(() => document.body.classList.contains("started"), { timeout: patience });
  await sleep(1000);
  await portal.mouse.click(200, 200);
  await sleep(300);
  await portal.mouse.click(120, 110);
  await sleep(1500);
  await portal.screenshot({ path: join(out, "screenshot-web-frame.png") });
  await portal.close();

  // The program's download cut off halfway.
  const host = await faultyHost(server.url);
  try {
    host.fault = { file: "milfeda.wasm", how: "dropped" };
    const failing = await browser.newPage();
    await failing.setViewport({ width: 1000, height: 700 });
    await failing.goto(host.url, { waitUntil: "domcontentloaded" });
    await failing.waitForFunction(() => document.getElementById("messageText").textContent.includes("読み込めませんでした"),
      { timeout: patience });
    await failing.screenshot({ path: join(out, "screenshot-web-failed.png") });
    await failing.close();
  } finally {
    await host.close();
  }
} finally {
  await browser.close();
  await server.close();
}
