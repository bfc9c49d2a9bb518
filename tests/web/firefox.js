// Debian's Firefox ESR, driven over WebDriver BiDi, headless, with a fresh profile.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

import { removedOnClose } from "./browser.js";

// Beyond puppeteer's own automation profile (no updates, no data reporting, no safe browsing,
// focusmanager.testmode): whatever else Firefox would fetch or show on its own. Remote
// settings otherwise ask Mozilla's server again and again (hundreds of tries a run, seen
// through a logging proxy); their server can be set only with non-local connections barred
// (MOZ_DISABLE_NONLOCAL_CONNECTIONS), which also refuses anything else that tries to go out.
const quiet = {
  "services.settings.server": "data:,#remote-settings-dummy/v1",
  "browser.aboutwelcome.enabled": false,
  "browser.discovery.enabled": false,
  "browser.newtabpage.activity-stream.feeds.section.topstories": false,
  "browser.newtabpage.activity-stream.telemetry": false,
  "browser.region.network.url": "",
  "browser.region.update.enabled": false,
  "captivedetect.canonicalURL": "",
  "extensions.blocklist.enabled": false,
  "extensions.systemAddon.update.enabled": false,
  "network.captive-portal-service.enabled": false,
  "network.connectivity-service.enabled": false,
  "network.dns.disablePrefetch": true,
  "network.prefetch-next": false,
  "network.trr.mode": 5,
  "toolkit.telemetry.enabled": false,
  "toolkit.telemetry.server": "",
  "toolkit.telemetry.unified": false,
};

// Pictures exactly as the page drew them: no colour management (headless, it changes nothing
// today; a display profile would), and one device pixel a CSS pixel unless a page's viewport
// asks otherwise (puppeteer's deviceScaleFactor still wins over this).
const plain = {
  "gfx.color_management.mode": 0,
  "layout.css.devPixelsPerPx": "1.0",
};

// What puppeteer's WebDriver BiDi input lacks for Firefox, made up on each page:
// - its BiDi key table has no "Space" (its CDP one, for Chromium, has): " " is that key;
// - a finger it puts down has an altitude angle but no azimuth, which Firefox refuses
//   (NS_ERROR_ILLEGAL_VALUE); at its upright altitude (pi/2) any azimuth is the same pose.
function fillInInput(page) {
  const keyboard = page.keyboard;
  const key = (name) => (name === "Space" ? " " : name);
  for (const method of ["down", "up", "press"]) {
    const original = keyboard[method].bind(keyboard);
    keyboard[method] = (name, ...rest) => original(key(name), ...rest);
  }
  const context = page.mainFrame().browsingContext;
  const performActions = context.performActions.bind(context);
  context.performActions = (sources, ...rest) => performActions(sources.map((source) => ({
    ...source,
    actions: source.actions.map((action) =>
      action.altitudeAngle !== undefined && action.azimuthAngle === undefined ? { ...action, azimuthAngle: 0 } : action),
  })), ...rest);
}

// Firefox ESR as the tests use it: headless, no network of its own, no first-run work, a
// profile of its own that goes when the browser does.
export async function launchFirefox() {
  const profile = mkdtempSync(join(tmpdir(), "milfeda-firefox-"));
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: "firefox",
      executablePath: process.env.FIREFOX ?? "/usr/bin/firefox-esr",
      protocol: "webDriverBiDi",
      headless: true,
      env: { ...process.env, MOZ_DISABLE_NONLOCAL_CONNECTIONS: "1" },
      args: ["--profile", profile],
      extraPrefsFirefox: { ...quiet, ...plain },
    });
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  // WebDriver BiDi cannot bypass service workers as Chromium's pages do; a page in a context
  // of its own loads every file from the site all the same, as on a first visit, whatever
  // service worker an earlier page left. The context goes with the page.
  browser.newPage = async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    fillInInput(page);
    const closePage = page.close.bind(page);
    page.close = async (...options) => {
      await closePage(...options);
      await context.close();
    };
    return page;
  };
  return removedOnClose(browser, profile);
}
