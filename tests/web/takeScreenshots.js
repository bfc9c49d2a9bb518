// Screenshots of the web page for the documents: the menu, play, the quit question and the
// end of the game, with the real pictures, as a player sees the page.
//
//   node tests/web/takeScreenshots.js SITE_DIR OUT_DIR   writes OUT_DIR/screenshot-web-*.png
import { join } from "node:path";

import { launchChromium, serveSite } from "./browser.js";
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

  await session.press("Escape");
  await sleep(300);
  await shoot("quit");

  await letFramesPass();
  await session.press("Escape");
  await page.waitForFunction(() => document.body.innerText.includes("ゲームは終わりました"), { timeout: patience });
  await shoot("end");
  await session.close();
} finally {
  await browser.close();
  await server.close();
}
