// The web build's Shift-JIS conversion, run under node: over the fixed table of bytes and the
// texts they must give that the platform's tests use too, and over every text and file name of
// the game, each of which must convert.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";

import { pictureFilePaths } from "./testPictures.js";
import { root, runNodeProgram } from "./webBuild.js";

// The bytes a run of adjacent C string literals makes, as latin1 characters.
function literalBytes(bodies) {
  const bytes = bodies.join("").replace(/\\x([0-9a-fA-F]{1,2})|\\(.)/g, (_, hex, other) =>
    String.fromCharCode(hex ? parseInt(hex, 16) : { n: 10, t: 9, 0: 0 }[other] ?? other.charCodeAt(0)));
  return Buffer.from(bytes, "latin1");
}

function literals(code) {
  return [...code.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((match) => match[1]);
}

// Each line of the game's sources that holds string literals, as the bytes the compiler makes
// of them (adjacent literals joined), with where it is.
function gameTexts() {
  const texts = [];
  for (const folder of ["app", "game"]) {
    for (const name of readdirSync(join(root, folder)).filter((file) => /\.(cpp|h)$/.test(file))) {
      readFileSync(join(root, folder, name), "utf8").split("\n").forEach((line, index) => {
        const code = line.split("//")[0];
        if (/^\s*#/.test(code)) return;
        const bodies = literals(code);
        if (bodies.length === 0) return;
        // The game's texts are Shift-JIS, written as escapes: a literal beyond ASCII is UTF-8.
        assert.ok(!/[^\x00-\x7f]/.test(bodies.join("")), `${folder}/${name}:${index + 1} is not Shift-JIS escapes`);
        texts.push([literalBytes(bodies), `${folder}/${name}:${index + 1}`]);
      });
    }
  }
  return texts;
}

// The fixed table the platform's tests use too: the bytes of each case and the text it must
// give, and the bytes that must be refused.
function fixedCases() {
  const source = readFileSync(join(root, "tests/platform/sjisCases.h"), "utf8");
  const [convertedPart, refusedPart] = source.split("sjisRefused[]");
  const converted = [];
  for (const line of convertedPart.split("\n")) {
    const bodies = literals(line.split("//")[0]);
    if (!/^\s*\{/.test(line) || bodies.length < 2) continue;
    converted.push([literalBytes(bodies.slice(0, -1)), bodies.at(-1)]);
  }
  const refused = refusedPart.split("\n").flatMap((line) => literals(line.split("//")[0]).map((body) => literalBytes([body])));
  return { converted, refused };
}

// The page's conversion (sjisProbe.js) of what the arguments name: each text's UTF-8, or null
// where it was refused.
function probe(args, count) {
  const run = runNodeProgram("sjisProbe", args);
  assert.equal(run.status, 0, run.output);
  return run.stdout.split("\n").slice(0, count)
    .map((line) => (line === "-" ? null : Buffer.from(line, "hex").toString("utf8")));
}

function convert(texts) {
  return probe(texts.map((bytes) => bytes.toString("hex")), texts.length);
}

test("the fixed cases convert as code page 932 reads them, and bad bytes are refused", () => {
  const { converted, refused } = fixedCases();
  assert.ok(converted.length >= 8 && refused.length >= 8, "tests/platform/sjisCases.h was not read");
  // node drops an empty argument's line as much as any other, so the empty text is its own case.
  const texts = converted.filter(([bytes]) => bytes.length > 0);
  convert(texts.map(([bytes]) => bytes)).forEach((got, i) => {
    assert.equal(got, texts[i][1], `bytes ${texts[i][0].toString("hex")}`);
  });
  convert(refused).forEach((got, i) => {
    assert.equal(got, null, `bytes ${refused[i].toString("hex")} were not refused`);
  });
});

test("every Japanese text and file name of the game converts", () => {
  const japanese = gameTexts().filter(([bytes]) => bytes.some((byte) => byte >= 0x80));
  assert.ok(japanese.length > 0, "no Shift-JIS texts found in app/ and game/");
  convert(japanese.map(([bytes]) => bytes)).forEach((got, i) => {
    assert.notEqual(got, null, `${japanese[i][1]} was refused`);
    assert.ok(!got.includes("\ufffd"), `${japanese[i][1]} gave a replacement character`);
  });
  // The pictures' names as the game passes them (app/pictureFiles.h, made from the list): each
  // gives back the name in the list.
  const paths = pictureFilePaths();
  assert.deepEqual(probe(["--pictures"], paths.length), paths);
});
