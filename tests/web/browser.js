// Debian's Chromium, headless, with a fresh profile, and a small static server for a site.
import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import puppeteer from "puppeteer-core";

const contentTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

// Serves the files under root on 127.0.0.1 at a free port; resolves to { url, close }.
export function serveSite(root) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    let file = join(root, path);
    try {
      if (statSync(file).isDirectory()) file = join(file, "index.html");
      const body = readFileSync(file);
      response.writeHead(200, { "Content-Type": contentTypes[extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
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
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}
