// The checks of play that every engine the players use must pass alike: the page loads and
// shows the menu, and the game plays through real mouse, keyboard and touch input, read back as
// the canvas's pixels. Each engine's test file registers them with its own browser.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import { serveSite } from "./browser.js";
import * as p from "./testPictures.js";
import * as s from "./scene.js";
import { inSession, letFramesPass, patience, startPlaying } from "./session.js";
import { testSite } from "./webBuild.js";

export { testSite };

// engine names the browser in the tests' names; launch() resolves to a browser with
// puppeteer's newPage() and close() (puppeteer's own, or an engine's stand-in for them).
// lacks.touch, when the engine's automation cannot touch the page, says why; the check of
// touch is then skipped for it.
export function playChecks(engine, launch, lacks = {}) {
  describe(engine, () => {
    let server;
    let browser;
    before(async () => {
      server = await serveSite(testSite);
      browser = await launch();
    });
    after(async () => {
      await browser?.close();
      await server?.close();
    });

    const withSession = (options, body) => inSession(browser, server.url, options, body);

    describe("the web page", () => {

      test("loads with its title and help and no error, and shows the menu composed exactly", async () => {
        await withSession({}, async (session) => {
          assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed");
          // Set by the game itself from its Shift-JIS title, over the page's own.
          assert.equal(await session.page.title(), "ミルフェダ");
          assert.match(await session.pageText(), /クリック.*Esc/, "no help line under the canvas");
          // The menu copied opaque over the field, the backdrop around it, and no text anywhere.
          assert.equal(s.mismatch(session.last, s.screenOver(p.menuColour)), "");
          const focused = await session.page.evaluate(() => document.activeElement?.id);
          assert.equal(focused, "canvas", "the canvas is not focused, so keys would not reach it");
        });
      });

      test("at twice the size, each game pixel is a sharp square and a click lands under the pointer", async () => {
        await withSession({ scale: 2 }, async (session) => {
          assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed");
          assert.ok(await session.holdClickUntil(150, 100, (f) => s.showsField(f) && s.riceBallAt(f, 150, 100)),
            "a click at game pixel (150, 100) placed no rice ball there");
          // Both device pixels of each game pixel at the ball's edge hold the same colour: no blur.
          const frame = session.last;
          const device = (x, y) => {
            const { width, channels, rows } = frame.image;
            const i = (y * width + x) * channels;
            return [rows[i], rows[i + 1], rows[i + 2]];
          };
          const edge = 150 + p.riceBallRim;
          for (const y of [2 * (100 + p.riceBallRim + 5), 2 * (100 + p.riceBallRim + 5) + 1]) {
            assert.deepEqual(device(2 * edge, y), p.riceBallColour);
            assert.deepEqual(device(2 * edge + 1, y), p.riceBallColour);
            assert.deepEqual(device(2 * edge - 1, y), p.fieldColour);
            assert.deepEqual(device(2 * edge - 2, y), p.fieldColour);
          }
        });
      });
    });

    describe("play", () => {
      test("a key starts play; the character stands blended at its start before any click", async () => {
        await withSession({}, async (session) => {
          await startPlaying(session);
          assert.ok(await session.waitForFrame((f) => s.characterAt(f, s.characterStartX, s.characterStartY)));
          const scene = (x, y) => {
            const cx = x - s.characterStartX;
            const cy = y - s.characterStartY;
            const under = s.fieldOrBackdrop(x, y);
            if (!p.inSquare(cx, cy, 0, 0, p.characterSize)) return under;
            const d = p.ring(cx, cy, p.characterSize);
            if (d < p.characterRim) return under;
            if (d < p.characterRing) return s.blend(p.characterColour, p.characterHalfAlpha, under);
            return p.characterColour;
          };
          assert.equal(s.mismatch(session.last, scene, { right: s.columnLeft, tolerance: 3 }), "");
        });
      });

      test("a click on the menu starts play and places the rice ball", async () => {
        await withSession({}, async (session) => {
          assert.ok(await session.waitForFrame(s.showsMenu), "the menu never showed");
          assert.ok(await session.holdClickUntil(150, 100, (f) => s.showsField(f) && s.riceBallAt(f, 150, 100)));
        });
      });

      test("clicks place the rice ball at the pointer, kept inside the field", async () => {
        await withSession({}, async (session) => {
          await startPlaying(session);
          const clicks = [
            { at: [150, 100], want: [150, 100] },
            { at: [443, 443], want: [443, 443] },
            { at: [5, 5], want: [5, 5] },
            { at: [600, 470], want: [s.fieldMax, s.fieldMax] },
            { at: [2, 2], want: [s.fieldMin, s.fieldMin] },
            { at: [0, 479], want: [s.fieldMin, s.fieldMax] },
            { at: [639, 0], want: [s.fieldMax, s.fieldMin] },
            { at: [300, 460], want: [300, s.fieldMax] },
          ];
          for (const { at, want } of clicks) {
            assert.ok(await session.holdClickUntil(...at, (f) => s.riceBallAt(f, ...want)),
              `a click at (${at}) did not put the rice ball at (${want})`);
          }
        });
      });

      test("a drag out of the canvas keeps steering, to the bound on that side", async () => {
        await withSession({}, async (session) => {
          await startPlaying(session);
          // Left and right of the canvas lies page margin; below it, the help line.
          // Each drag stops inside the field well away from the bound, then leaves the canvas:
          // only moves seen outside the canvas can take the rice ball to the bound.
          const drags = [
            { via: [100, 200], to: [-40, 200], want: [s.fieldMin, 200] },
            { via: [400, 150], to: [700, 150], want: [s.fieldMax, 150] },
            { via: [250, 400], to: [250, 495], want: [250, s.fieldMax] },
          ];
          for (const { via, to, want } of drags) {
            await session.moveTo(...via);
            await session.page.mouse.down();
            try {
              assert.ok(await session.waitForFrame((f) => s.riceBallAt(f, ...via)), `a press at (${via}) placed no rice ball`);
              await session.moveTo(...to);
              assert.ok(await session.waitForFrame((f) => s.riceBallAt(f, ...want)),
                `a drag to (${to}) did not put the rice ball at (${want})`);
            } finally {
              await session.page.mouse.up();
            }
          }
        });
      });

      test("the character walks to the rice ball and eats it", async () => {
        await withSession({}, async (session) => {
          await startPlaying(session);
          const target = [200, s.characterStartY];
          assert.ok(await session.holdClickUntil(...target, (f) => s.riceBallAt(f, ...target)));
          assert.ok(await session.waitForFrame((f) => s.characterAt(f, ...target)), "the character never reached the rice ball");
          assert.ok(!s.riceBallAt(session.last, ...target), "the eaten rice ball is still drawn");
        });
      });

      test("the text column shows its rows while playing, and nothing on the menu or the quit screen", async () => {
        await withSession({}, async (session) => {
          assert.ok(await session.waitForFrame(s.showsMenu));
          const backdrop = () => p.backdropColour;
          assert.equal(s.mismatch(session.last, backdrop, { left: s.columnLeft }), "", "text on the menu");

          await startPlaying(session);
          assert.ok(await session.waitForFrame(s.showsText), "no text in the column while playing");
          for (const row of s.textRows) {
            assert.ok(s.whitePixels(session.last, row, row + s.textHeight) >= 5, `no white text in the row at y=${row}`);
          }
          for (const [first, last] of s.textGaps) {
            assert.equal(s.mismatch(session.last, backdrop, { left: s.columnLeft, top: first, bottom: last + 1 }), "",
              `rows ${first}..${last} of the column`);
          }

          assert.ok(await session.holdKeyUntil("Escape", s.showsQuit));
          assert.equal(s.mismatch(session.last, backdrop, { left: s.columnLeft }), "", "text on the quit screen");
        });
      });

      test("a tap starts play, and a tap or a held finger places the rice ball", { skip: lacks.touch ?? false }, async () => {
        await withSession({ touch: true }, async (session) => {
          // Where the browser takes the device for a touch screen, the menu is the one worded
          // for taps.
          const coarse = await session.page.evaluate(() => window.matchMedia("(pointer: coarse)").matches);
          assert.ok(await session.waitForFrame(coarse ? s.showsTouchMenu : s.showsMenu), "the menu never showed");
          const tap = async (x, y) => {
            const point = await session.pagePoint(x, y);
            await session.page.touchscreen.tap(point.x, point.y);
          };
          await tap(600, 300);
          assert.ok(await session.waitForFrame(s.showsField), "a tap did not start play");
          await letFramesPass();
          await tap(150, 100);
          assert.ok(await session.waitForFrame((f) => s.riceBallAt(f, 150, 100)), "a tap placed no rice ball");

          const start = await session.pagePoint(300, 300);
          await session.page.touchscreen.touchStart(start.x, start.y);
          try {
            assert.ok(await session.waitForFrame((f) => s.riceBallAt(f, 300, 300)), "a finger put down placed no rice ball");
            const moved = await session.pagePoint(350, 120);
            await session.page.touchscreen.touchMove(moved.x, moved.y);
            assert.ok(await session.waitForFrame((f) => s.riceBallAt(f, 350, 120)), "a held finger did not steer");
          } finally {
            await session.page.touchscreen.touchEnd();
          }
        });
      });

      test("Esc asks; another key goes back; Esc twice ends the game, and the page offers a new run", async () => {
        await withSession({}, async (session) => {
          await startPlaying(session);
          // Esc asks; its picture is copied opaque.
          await session.page.keyboard.down("Escape");
          assert.ok(await session.waitForFrame(s.showsQuit), "Esc did not open the quit screen");
          assert.equal(s.mismatch(session.last, s.screenOver(p.quitColour)), "");
          // Holding that Esc on is not a second press: the game keeps asking.
          await letFramesPass();
          await session.page.keyboard.up("Escape");
          await letFramesPass();
          assert.ok(s.showsQuit(await session.frame()), "an Esc held from play into the quit screen ended the game");
          // Any other key goes back to play, where Esc asks again and a second Esc ends the game.
          assert.ok(await session.holdKeyUntil("KeyA", s.showsField), "a key on the quit screen did not resume play");
          assert.ok(await session.holdKeyUntil("Escape", s.showsQuit));
          await letFramesPass();
          await session.press("Escape");
          await session.page.waitForFunction(() => document.body.innerText.includes("ゲームは終わりました"), { timeout: patience });
          assert.match(await session.pageText(), /もう一度遊ぶ/);

          // Playing again starts a new run from the menu.
          await Promise.all([session.page.waitForNavigation({ waitUntil: "load" }), session.page.click("#again")]);
          assert.ok(await session.waitForFrame(s.showsMenu), "no menu after playing again");
          assert.doesNotMatch(await session.pageText(), /ゲームは終わりました/);
          assert.ok(await session.holdKeyUntil("Space", s.showsField), "a key did not start the new run");
        });
      });
    });
  });
}
