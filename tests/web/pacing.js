// The page's animation frames at a chosen rate, and counts of what the page hands the
// browser to show, for checks that the game keeps its speed whatever the display's rate and
// rests when nothing moves.
import * as s from "./scene.js";

// Chromium's flags that lift the cap on its animation frames: no frame-rate limit, no wait for
// the vertical retrace. Headless, Debian's Chromium gives 60 a second without them; with them
// (the first is the one that counts) still about 57 while nothing on the page changes, and
// as many as it can make, some hundreds, while the page draws in every frame: a rate set by
// the page and the machine's load, which the benchmark measures rather than assumes.
// "back to back" pacing below is the page with no cap at all.
export const unthrottledFlags = ["--disable-frame-rate-limit", "--disable-gpu-vsync"];

// Runs in the page before its own scripts (as page.evaluateOnNewDocument(pageProbe, pacing)),
// so it must stand alone. pacing says what drives requestAnimationFrame: "display", the
// browser's own frames; a number, a timer at that many frames a second, as a display of that
// rate would; "back to back", each frame as soon as the last one's work is done. Driven frames
// call every callback asked for before the frame, with one timestamp, on a fixed grid of times
// whose slots a busy page misses rather than catching up in a burst.
// Whatever the pacing, counts in window.milfedaProbe what the browser offers and what the page
// does with it: frames (animation frames, counted by a loop of its own) and uploads
// (putImageData or drawImage on a 2d canvas, texture uploads and draws on a WebGL one).
export function pageProbe(pacing) {
  if (pacing !== "display" && pacing !== "back to back" && !(pacing > 0)) {
    throw new Error(`no such pacing: ${pacing}`);
  }
  const probe = { frames: 0, uploads: 0 };
  window.milfedaProbe = probe;
  if (pacing !== "display") {
    // Timers nested deeper than a few levels wait at least 4 ms; a message does not.
    const channel = new MessageChannel();
    const soon = (work) => {
      channel.port1.onmessage = work;
      channel.port2.postMessage(0);
    };
    const period = pacing === "back to back" ? 0 : 1000 / pacing;
    let waiting = [];
    let nextId = 1;
    const start = performance.now();
    let slot = 0;
    const frame = () => {
      const now = performance.now();
      const due = waiting;
      waiting = [];
      for (const { callback } of due) {
        try {
          callback(now);
        } catch (error) {
          setTimeout(() => { throw error; });
        }
      }
      if (period === 0) {
        soon(frame);
        return;
      }
      // The next slot of the grid still ahead: a slot missed is skipped, as a display's
      // retrace would pass by a page that was busy.
      slot = Math.max(slot + 1, Math.ceil((performance.now() - start) / period));
      const wait = start + slot * period - performance.now();
      if (wait > 0) setTimeout(frame, wait);
      else soon(frame);
    };
    setTimeout(frame, period);
    window.requestAnimationFrame = (callback) => {
      waiting.push({ id: nextId, callback });
      return nextId++;
    };
    window.cancelAnimationFrame = (id) => {
      waiting = waiting.filter((entry) => entry.id !== id);
    };
  }
  const counter = () => {
    probe.frames += 1;
    window.requestAnimationFrame(counter);
  };
  window.requestAnimationFrame(counter);

  const counted = (prototype, names) => {
    for (const name of names) {
      const original = prototype[name];
      prototype[name] = function (...args) {
        probe.uploads += 1;
        return original.apply(this, args);
      };
    }
  };
  counted(CanvasRenderingContext2D.prototype, ["putImageData", "drawImage"]);
  for (const context of [window.WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean)) {
    counted(context.prototype, ["texImage2D", "texSubImage2D", "clear", "drawArrays", "drawElements"]);
  }
}

// The probe's counts now, and the page's time.
export function probeCounts(page) {
  return page.evaluate(() => ({ ...window.milfedaProbe, now: performance.now() }));
}

// Animation frames a second between two probeCounts.
export const frameRate = (from, to) => ((to.frames - from.frames) * 1000) / (to.now - from.now);

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// With play started and the character at its start, a click at the field's left edge on the
// character's row sends it walking straight left; its place is read from the canvas for about
// `seconds`, or until it nears the rice ball. Resolves to { speed, readings, fps, atLeast }:
// speed in px a second by least squares over the readings taken while it walked (NaN with
// fewer than 3), readings as { at (s), walked (px) }, fps the animation frames a second the
// page was offered meanwhile, and atLeast a floor on the speed from the time since the press
// when it had already come near the rice ball (0 if it never did).
export async function walkSpeed(session, { seconds = 2 } = {}) {
  const target = [s.fieldMin, s.characterStartY];
  const before = await probeCounts(session.page);
  const pressed = performance.now();
  // The press is let go as soon as the rice ball shows: one click.
  if (!(await session.holdClickUntil(...target, (f) => s.riceBallAt(f, ...target)))) {
    throw new Error("a click placed no rice ball");
  }
  const readings = [];
  let atLeast = 0;
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const asked = performance.now();
    const frame = await session.frame();
    // The picture was taken somewhere between the asking and the answer.
    const at = (asked + performance.now()) / 2000;
    const place = s.findCharacter(frame);
    if (!place) throw new Error("no character on the canvas");
    if (place[1] !== s.characterStartY) throw new Error(`the character left its row: at (${place})`);
    const walked = s.characterStartX - place[0];
    // Near the rice ball it stops, which would bend the line.
    if (place[0] <= target[0] + 40) {
      atLeast = walked / (performance.now() / 1000 - pressed / 1000);
      break;
    }
    readings.push({ at, walked });
    await sleep(20);
  }
  const after = await probeCounts(session.page);
  const fps = frameRate(before, after);
  const moving = readings.filter((r) => r.walked > 0);
  const n = moving.length;
  if (n < 3) return { speed: NaN, readings, fps, atLeast };
  const meanAt = moving.reduce((sum, r) => sum + r.at, 0) / n;
  const meanWalked = moving.reduce((sum, r) => sum + r.walked, 0) / n;
  let covariance = 0;
  let variance = 0;
  for (const r of moving) {
    covariance += (r.at - meanAt) * (r.walked - meanWalked);
    variance += (r.at - meanAt) ** 2;
  }
  return { speed: covariance / variance, readings, fps, atLeast };
}
