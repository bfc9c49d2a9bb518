// The web build's Shift-JIS conversion (the C library's SHIFT_JIS, there being no CP932 there)
// over every text and file name of the game, against the browser's own Shift_JIS decoder,
// which reads code page 932 as the game's texts are written.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const probe = process.env.MILFEDA_SJIS_PROBE ?? join(root, "build-web/tests/sjisProbe.js");

function gameSources() {
  return ["app", "game"].flatMap((folder) =>
    readdirSync(join(root, folder))
      .filter((name) => /\.(cpp|h)$/.test(name))
      .map((name) => join(root, folder, name)));
}

test("every Japanese text and file name of the game converts as code page 932 reads it", () => {
  const listed = execFileSync("/usr/bin/python3", [join(root, "scripts/lib/gameTexts.py"), ...gameSources()])
    .toString().trim().split("\n").map((line) => line.split(" "));
  const japanese = listed.filter(([hex]) => Buffer.from(hex, "hex").some((byte) => byte >= 0x80));
  assert.ok(japanese.length > 0, "no Shift-JIS texts found in app/ and game/");

  const converted = execFileSync("node", ["--no-experimental-fetch", probe, ...japanese.map(([hex]) => hex)])
    .toString().trim().split("\n");
  const decoder = new TextDecoder("shift_jis", { fatal: true });
  japanese.forEach(([hex, where], i) => {
    const expected = decoder.decode(Buffer.from(hex, "hex"));
    const got = converted[i] === "-" ? "(refused)" : Buffer.from(converted[i], "hex").toString("utf8");
    assert.equal(got, expected, `${where}`);
  });
});
