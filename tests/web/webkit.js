// WebKitGTK (Safari's engine) for the checks of play: its MiniBrowser in a real window on a
// private X server, driven through WebKitWebDriver by W3C WebDriver (classic), behind a
// stand-in for the part of puppeteer's Browser and Page that session.js and playChecks.js use.
//
// What WebDriver classic cannot tell, the stand-in does not pretend to. "console" and
// "pageerror" come from a hook each document gets once it has loaded, so nothing said while it
// loads is seen. "response" (HTTP errors only) and "requestfailed" come from the same hook's
// watch on fetch(), so they see only the page's fetches after load: this WebKit's resource
// timing has no response status. There is no touchscreen: WebKitGTK's WebDriver turns a touch
// pointer into mouse events, so a "tap" would be a click.
import { spawn } from "node:child_process";
import { createServer } from "node:net";

import { startXvfb } from "./browser.js";
import { decodePng } from "./frames.js";
import { pngOfRows } from "./testPictures.js";

const driverPath = "/usr/bin/WebKitWebDriver";
const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function ended(child) {
  return new Promise((done) => {
    if (child.exitCode !== null || child.signalCode !== null) return done();
    child.on("exit", done);
    child.kill();
  });
}

// One WebDriver session: command(method, path, body) resolves to the reply's value, or throws
// the driver's error.
class Driver {
  constructor(url) {
    this.url = url;
  }

  async command(method, path, body) {
    const reply = await fetch(this.url + path, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await reply.json();
    if (!reply.ok) throw new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
    return value;
  }

  session(method, path, body) {
    return this.command(method, `/session/${this.id}${path}`, body);
  }
}

// puppeteer's key names for the keys the tests press, as WebDriver's key values.
const keyValues = { Space: " ", Escape: "\uE00C", Enter: "\uE007", Tab: "\uE004", Backspace: "\uE003",
  ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015" };
function keyValue(key) {
  if (keyValues[key]) return keyValues[key];
  const letter = /^Key([A-Z])$/.exec(key) ?? /^Digit([0-9])$/.exec(key);
  if (letter) return letter[1].toLowerCase();
  if ([...key].length === 1) return key;
  throw new Error(`no WebDriver key for ${key}`);
}

// Installed in each document once it has loaded: keeps what the page says and throws, and the
// page's fetches that fail or come back with an HTTP error, until the stand-in takes them.
function installHook() {
  if (window.__milfeda) return;
  const hook = { said: [] };
  window.__milfeda = hook;
  window.addEventListener("error", (event) => hook.said.push({ kind: "pageerror", text: event.message }));
  window.addEventListener("unhandledrejection", (event) =>
    hook.said.push({ kind: "pageerror", text: String(event.reason?.message ?? event.reason) }));
  for (const type of ["error", "warn", "log", "info"]) {
    const original = console[type];
    console[type] = (...args) => {
      hook.said.push({ kind: "console", type: type === "warn" ? "warning" : type, text: args.map(String).join(" ") });
      original.apply(console, args);
    };
  }
  const fetch = window.fetch;
  window.fetch = (...args) => fetch(...args).then((response) => {
    if (response.status >= 400) hook.said.push({ kind: "response", status: response.status, text: response.url });
    return response;
  }, (error) => {
    hook.said.push({ kind: "requestfailed", text: String(args[0]?.url ?? args[0]) });
    throw error;
  });
  hook.take = () => hook.said.splice(0);
}

// A PNG of the rows and columns [x, x + width) x [y, y + height) of a decoded image, 8-bit RGB.
function cropPng(image, x, y, width, height) {
  const { channels, rows } = image;
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let row = 0; row < height; ++row) {
    const from = ((y + row) * image.width + x) * channels;
    const to = row * (width * 3 + 1) + 1;
    for (let column = 0; column < width; ++column) {
      for (let c = 0; c < 3; ++c) raw[to + column * 3 + c] = rows[from + column * channels + c];
    }
  }
  // Fast rather than small: it is decoded again at once.
  return pngOfRows(width, height, 3, raw, 1);
}

class Page {
  // chrome: the window's size around the viewport, the same for every window, measured by
  // setViewport.
  constructor(driver, handle, chrome) {
    this.driver = driver;
    this.handle = handle;
    this.listeners = { console: [], pageerror: [], requestfailed: [], response: [] };
    this.chrome = chrome;
    this.keyboard = {
      down: (key) => this.actions({ type: "key", id: "keys", actions: [{ type: "keyDown", value: keyValue(key) }] }),
      up: (key) => this.actions({ type: "key", id: "keys", actions: [{ type: "keyUp", value: keyValue(key) }] }),
      press: (key) => this.actions({ type: "key", id: "keys",
        actions: [{ type: "keyDown", value: keyValue(key) }, { type: "keyUp", value: keyValue(key) }] }),
    };
    // WebDriver keeps each input source's state between calls: a held button stays held.
    const mouse = (...actions) => this.actions({ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions });
    this.mouse = {
      // Whole page pixels, truncated as Chromium does.
      move: (x, y) => mouse({ type: "pointerMove", origin: "viewport", duration: 0, x: Math.floor(x), y: Math.floor(y) }),
      down: () => mouse({ type: "pointerDown", button: 0 }),
      up: () => mouse({ type: "pointerUp", button: 0 }),
    };
  }

  on(event, handler) {
    this.listeners[event].push(handler);
    return this;
  }

  actions(source) {
    return this.driver.session("POST", "/actions", { actions: [source] });
  }

  // Runs fn(...args) in the page, awaited if it returns a promise, and passes on what the
  // page's hook took meanwhile.
  async run(fn, args) {
    const script = `const done = arguments[arguments.length - 1];
      const take = () => (window.__milfeda ? window.__milfeda.take() : []);
      Promise.resolve().then(() => (${fn})(...arguments[0])).then(
        (value) => done({ value, said: take() }),
        (error) => done({ error: String(error && error.stack || error), said: take() }));`;
    const { value, error, said } = await this.driver.session("POST", "/execute/async", { script, args: [args] });
    this.report(said);
    if (error !== undefined) throw new Error(`in the page: ${error}`);
    return value;
  }

  report(said) {
    for (const { kind, type, text, status } of said) {
      const message = kind === "console" ? { type: () => type, text: () => text }
        : kind === "pageerror" ? new Error(text)
        : { status: () => status, url: () => text };  // a response, or a failed request
      for (const handler of this.listeners[kind]) handler(message);
    }
  }

  evaluate(fn, ...args) {
    return this.run(fn, args);
  }

  $eval(selector, fn, ...args) {
    return this.run(`(selector, ...rest) => {
      const element = document.querySelector(selector);
      if (!element) throw new Error("no element matches " + selector);
      return (${fn})(element, ...rest);
    }`, [selector, ...args]);
  }

  // Until fn() is truthy, looked at on each animation frame.
  async waitForFunction(fn, { timeout = 30000 } = {}) {
    await this.driver.session("POST", "/timeouts", { script: timeout + 5000 });
    const ok = await this.run(`(timeout) => new Promise((resolve) => {
      const end = performance.now() + timeout;
      const look = () => {
        if ((${fn})()) resolve(true);
        else if (performance.now() > end) resolve(false);
        else requestAnimationFrame(look);
      };
      look();
    })`, [timeout]);
    if (!ok) throw new Error(`waitForFunction timed out after ${timeout} ms`);
  }

  async setViewport({ width, height }) {
    // The window holds the viewport and the browser's own bars, measured the first time. The
    // page learns its new size a little after the window has it: a size that has not come
    // within a second is taken as the size the window gives. There is no touch to emulate
    // (hasTouch).
    for (let tries = 0; tries < 3; ++tries) {
      await this.driver.session("POST", "/window/rect", { x: 0, y: 0, width: width + this.chrome.width, height: height + this.chrome.height });
      const inner = await this.run(`(width, height) => new Promise((resolve) => {
        const end = performance.now() + 1000;
        const look = () => {
          if ((innerWidth === width && innerHeight === height) || performance.now() > end) resolve([innerWidth, innerHeight]);
          else setTimeout(look, 10);
        };
        look();
      })`, [width, height]);
      if (inner[0] === width && inner[1] === height) return;
      this.chrome.width += width - inner[0];
      this.chrome.height += height - inner[1];
    }
    throw new Error(`the viewport is not ${width}x${height}`);
  }

  // The document now showing, once it has loaded: its hook installed, and its identity kept so
  // that a later navigation can be told from it.
  async loaded() {
    this.origin = await this.run(`() => ((${installHook})(), performance.timeOrigin)`, []);
  }

  async goto(url) {
    await this.driver.session("POST", "/url", { url });
    await this.loaded();
  }

  // Until another document than the last one seen has loaded.
  async waitForNavigation({ timeout = 30000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const [origin, state] = await this.driver.session("POST", "/execute/sync",
        { script: "return [performance.timeOrigin, document.readyState]", args: [] }).catch(() => [this.origin, ""]);
      if (origin !== this.origin && state === "complete") return this.loaded();
      if (Date.now() > end) throw new Error(`no navigation within ${timeout} ms`);
      await new Promise((done) => setTimeout(done, 50));
    }
  }

  async click(selector) {
    const element = await this.driver.session("POST", "/element", { using: "css selector", value: selector });
    await this.driver.session("POST", `/element/${Object.values(element)[0]}/click`, {});
  }

  title() {
    return this.driver.session("GET", "/title");
  }

  // The viewport's picture, or the clip of it (in page pixels), at device pixels.
  async screenshot({ clip } = {}) {
    const png = Buffer.from(await this.driver.session("GET", "/screenshot"), "base64");
    if (!clip) return png;
    const ratio = await this.driver.session("POST", "/execute/sync", { script: "return devicePixelRatio", args: [] });
    const image = decodePng(png);
    const x = Math.round(clip.x * ratio);
    const y = Math.round(clip.y * ratio);
    return cropPng(image, x, y, Math.round((clip.x + clip.width) * ratio) - x, Math.round((clip.y + clip.height) * ratio) - y);
  }

  async close() {
    await this.driver.session("POST", "/window", { handle: this.handle });
    await this.driver.session("DELETE", "/window");
    const [rest] = await this.driver.session("GET", "/window/handles");
    await this.driver.session("POST", "/window", { handle: rest });
  }
}

// Starts Xvfb, openbox on it, WebKitWebDriver and a MiniBrowser; resolves to a stand-in with
// newPage() and close(), the latter stopping all of them.
export async function launchWebKit() {
  const started = [];
  const x = await startXvfb();
  const stopAll = async () => {
    for (const child of started.reverse()) await ended(child);
    await x.close();
  };
  try {
    const env = { ...process.env, DISPLAY: x.display };
    started.push(spawn("openbox", ["--sm-disable"], { env, stdio: "ignore" }));
    const port = await freePort();
    const driverProcess = spawn(driverPath, [`--port=${port}`], { env, stdio: ["ignore", "ignore", "inherit"] });
    started.push(driverProcess);
    const driver = new Driver(`http://127.0.0.1:${port}`);
    // The driver answers once it listens.
    for (let tries = 0; ; ++tries) {
      try {
        if ((await driver.command("GET", "/status")).ready) break;
      } catch (error) {
        if (tries > 100 || driverProcess.exitCode !== null) throw error;
      }
      await new Promise((done) => setTimeout(done, 50));
    }
    const { sessionId } = await driver.command("POST", "/session", { capabilities: { alwaysMatch: {
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] },
    } } });
    driver.id = sessionId;
    const chrome = { width: 0, height: 0 };
    return {
      // Each page a window of its own (a tab behind another is not drawn, so its screenshot
      // never comes), the first blank one kept so that the session outlives them. Commands go
      // to the page opened last: one page at a time.
      async newPage() {
        const { handle } = await driver.session("POST", "/window/new", { type: "window" });
        await driver.session("POST", "/window", { handle });
        return new Page(driver, handle, chrome);
      },
      async close() {
        await driver.session("DELETE", "").catch(() => {});
        await stopAll();
      },
    };
  } catch (error) {
    await stopAll();
    throw error;
  }
}
