// Debian's Chromium, headless, with a fresh profile, and a small static server for a site.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

// Serves the files under site on 127.0.0.1 at a free port through the site's own server
// (platform/web/serve.py: precompressed copies, types as a static host gives them); resolves
// to { url, close }.
export function serveSite(site) {
  const server = spawn("/usr/bin/python3", [join(root, "platform/web/serve.py"), site, "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  return new Promise((resolve, reject) => {
    let said = "";
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`the site's server ended with ${code}`)));
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const url = /Serving (http:\S+)\n/.exec(said);
      if (!url) return;
      server.removeAllListeners("exit");
      resolve({
        url: url[1],
        // Once more after it ended, it has nothing to do.
        close: () => new Promise((done) => {
          if (server.exitCode !== null || server.signalCode !== null) return done();
          server.on("exit", done);
          server.kill();
        }),
      });
    });
  });
}

// A private X server for a browser with real windows; resolves to { display, close }.
export function startXvfb() {
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  return new Promise((resolve, reject) => {
    let said = "";
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`Xvfb ended with ${code}`)));
    server.stdio[3].on("data", (chunk) => {
      said += chunk;
      if (!said.includes("\n")) return;
      server.removeAllListeners("exit");
      resolve({
        display: `:${said.trim()}`,
        close: () => new Promise((done) => {
          server.on("exit", done);
          server.kill();
        }),
      });
    });
  });
}

// Chromium as the tests and benchmarks use it: headless, no network of its own, no first-run
// work, a profile of its own that goes when the browser does. With display (an X display
// such as ":5") it runs with real windows there instead, for what only windows have: focus
// that moves from one to another. args are more flags for Chromium.
export async function launchChromium({ display, args = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "milfeda-chromium-"));
  const windows = display ? ["--ozone-platform=x11", "--window-position=0,0", "--window-size=900,700"] : [];
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    // puppeteer adds --headless itself.
    headless: !display,
    env: display ? { ...process.env, DISPLAY: display } : process.env,
    args: [
      "--no-sandbox",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
      `--user-data-dir=${profile}`,
      // Screenshots in plain sRGB, so that a picture's colour comes back exactly.
      "--force-color-profile=srgb",
      ...windows,
      ...args,
    ],
  });
  // Pages of the browser's own context load every file from the site, as on a first visit,
  // whatever service worker an earlier page left; a context of a test's own
  // (browser.createBrowserContext()) keeps service workers, for the tests of offline play.
  const newPage = browser.newPage.bind(browser);
  browser.newPage = async (...options) => {
    const page = await newPage(...options);
    await page.setBypassServiceWorker(true);
    return page;
  };
  return removedOnClose(browser, profile);
}

// The browser's profile folder goes when the browser does; returns the browser.
export function removedOnClose(browser, profile) {
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}
