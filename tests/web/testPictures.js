// The end-to-end tests' flat-colour pictures (the same as tests/e2e/testPictures.cpp paints),
// for exact pixel checks in the browser, and the colours the checks expect.
//
//   node tests/web/testPictures.js DIR   writes DIR/Image/*.png under the names the game loads,
//                                        and the touch screen's menu and quit in DIR/Image/touch/
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";
import { pathToFileURL } from "node:url";

export const backdropColour = [20, 30, 90]; // dark, so white text stands out on it
export const fieldColour = [60, 150, 60];
export const characterColour = [210, 50, 50];
export const riceBallColour = [250, 170, 20];
export const menuColour = [130, 60, 170];
export const quitColour = [40, 150, 160];
// The menu and quit pictures the page shows on a touch screen.
export const touchMenuColour = [190, 120, 40];
export const touchQuitColour = [110, 110, 210];
// Painted into fully transparent pixels: if it is ever seen, alpha was ignored.
export const hiddenColour = [255, 0, 255];

// Character, 40x40: a 5-pixel rim of alpha 0, a 5-pixel ring of alpha 128, an opaque core.
export const characterSize = 40;
export const characterRim = 5;
export const characterRing = 10;
export const characterHalfAlpha = 128;
// Rice ball, 24x24: a 4-pixel rim of alpha 0 around an opaque core.
export const riceBallSize = 24;
export const riceBallRim = 4;
// Field, 470x470 at (5, 5): its bottom-left 10x10 corner is fully transparent.
export const fieldCorner = 10;
// Menu and quit pictures: one colour, but a square of alpha 96 and one of alpha 0, which an
// opaque copy must not show.
export const screenHalf = { left: 100, top: 100, size: 100, alpha: 96 };
export const screenClear = { left: 300, top: 300, size: 50 };

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// An 8-bit PNG of width x height from its rows as PNG stores them (each row a filter byte,
// 0, then its pixels): channels 4 for RGBA, 3 for RGB. level is zlib's.
export function pngOfRows(width, height, channels, raw, level = 6) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, channels === 4 ? 6 : 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(raw, { level })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

// An 8-bit RGBA PNG of width x height, pixel (x, y) being at(x, y) = [r, g, b, a].
export function encodePng(width, height, at) {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) raw.set(at(x, y), y * (width * 4 + 1) + 1 + x * 4);
  }
  return pngOfRows(width, height, 4, raw);
}

// Distance from the picture's nearest edge: 0 on the outermost ring.
export function ring(x, y, size) {
  return Math.min(x, y, size - 1 - x, size - 1 - y);
}

export function inSquare(x, y, left, top, size) {
  return x >= left && x < left + size && y >= top && y < top + size;
}

function screenPicture(colour) {
  return (x, y) => {
    if (inSquare(x, y, screenHalf.left, screenHalf.top, screenHalf.size)) return [...colour, screenHalf.alpha];
    if (inSquare(x, y, screenClear.left, screenClear.top, screenClear.size)) return [...colour, 0];
    return [...colour, 255];
  };
}

// In the game's load order: character, rice ball, field, backdrop, menu, quit. The files'
// names come from the game's own list of them.
const painters = [
  [characterSize, characterSize, (x, y) => {
    const d = ring(x, y, characterSize);
    if (d < characterRim) return [...hiddenColour, 0];
    return [...characterColour, d < characterRing ? characterHalfAlpha : 255];
  }],
  [riceBallSize, riceBallSize, (x, y) =>
    ring(x, y, riceBallSize) < riceBallRim ? [...hiddenColour, 0] : [...riceBallColour, 255]],
  [470, 470, (x, y) =>
    x < fieldCorner && y >= 470 - fieldCorner ? [...hiddenColour, 0] : [...fieldColour, 255]],
  [640, 480, () => [...backdropColour, 255]],
  [470, 470, screenPicture(menuColour)],
  [470, 470, screenPicture(quitColour)],
];

// The pictures' paths, in load order, from the game's list of them (app/pictureFiles.txt: a
// slot, a space and a path a line, and # comments).
export function pictureFilePaths() {
  const list = readFileSync(new URL("../../app/pictureFiles.txt", import.meta.url), "utf8");
  return list.split("\n").filter((line) => line.trim() && !line.startsWith("#"))
    .map((line) => line.slice(line.indexOf(" ") + 1));
}

// The touch variant of a picture's path: the same name in a touch/ folder beside it.
export const touchPath = (path) => path.replace(/[^/]+$/, (name) => `touch/${name}`);

export function writeTestPictures(dir) {
  const paths = pictureFilePaths();
  if (paths.length !== painters.length) {
    throw new Error(`the game loads ${paths.length} pictures, the tests paint ${painters.length}`);
  }
  mkdirSync(join(dir, "Image", "touch"), { recursive: true });
  paths.forEach((path, i) => {
    const [width, height, at] = painters[i];
    writeFileSync(join(dir, path), encodePng(width, height, at));
  });
  const [, , , , menu, quit] = paths;
  writeFileSync(join(dir, touchPath(menu)), encodePng(470, 470, screenPicture(touchMenuColour)));
  writeFileSync(join(dir, touchPath(quit)), encodePng(470, 470, screenPicture(touchQuitColour)));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (process.argv.length !== 3) {
    console.error("usage: node testPictures.js DIR");
    process.exit(2);
  }
  writeTestPictures(process.argv[2]);
}
