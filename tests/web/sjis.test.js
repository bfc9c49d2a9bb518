// The web build's Shift-JIS conversion, run under node, over every text and file name of the
// game: each must come out as code page 932 reads it, here as the Encoding Standard's
// Shift_JIS decoder does (node's, as the page's conversion uses the browser's).
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const probe = process.env.MILFEDA_SJIS_PROBE ?? join(root, "build-web/tests/sjisProbe.js");

// Each line of the game's sources that holds string literals, as the bytes the compiler makes
// of them (adjacent literals joined), with where it is.
function gameTexts() {
  const texts = [];
  for (const folder of ["app", "game"]) {
    for (const name of readdirSync(join(root, folder)).filter((file) => /\.(cpp|h)$/.test(file))) {
      readFileSync(join(root, folder, name), "utf8").split("\n").forEach((line, index) => {
        const code = line.split("//")[0];
        if (/^\s*#/.test(code)) return;
        const bodies = [...code.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((match) => match[1]);
        if (bodies.length === 0) return;
        const bytes = bodies.join("").replace(/\\x([0-9a-fA-F]{1,2})|\\(.)/g, (_, hex, other) =>
          String.fromCharCode(hex ? parseInt(hex, 16) : { n: 10, t: 9, 0: 0 }[other] ?? other.charCodeAt(0)));
        texts.push([Buffer.from(bytes, "latin1"), `${folder}/${name}:${index + 1}`]);
      });
    }
  }
  return texts;
}

test("every Japanese text and file name of the game converts as code page 932 reads it", () => {
  const japanese = gameTexts().filter(([bytes]) => bytes.some((byte) => byte >= 0x80));
  assert.ok(japanese.length > 0, "no Shift-JIS texts found in app/ and game/");

  const converted = execFileSync("node", ["--no-experimental-fetch", probe, ...japanese.map(([bytes]) => bytes.toString("hex"))])
    .toString().trim().split("\n");
  const decoder = new TextDecoder("shift_jis", { fatal: true });
  japanese.forEach(([bytes, where], i) => {
    const expected = decoder.decode(bytes);
    const got = converted[i] === "-" ? "(refused)" : Buffer.from(converted[i], "hex").toString("utf8");
    assert.equal(got, expected, `${where}`);
  });
});
