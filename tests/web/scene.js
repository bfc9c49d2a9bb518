// What the screen should hold with the tests' pictures, pixel by pixel.
import * as p from "./testPictures.js";
import { gameHeight, gameWidth } from "./session.js";

export const fieldLeft = 5;
export const fieldSize = 470;
export const fieldMin = 5;
export const fieldMax = 443; // where the rice ball is clamped
export const characterStartX = 320;
export const characterStartY = 240;
// The text column right of the field: the top of each line of its table, and a line's height.
export const columnLeft = 480;
export const textRows = [5, 25, 45, 65, 105, 125, 145, 165, 185, 455];
export const textHeight = 16;
// Rows of the column that hold no line of text: the gaps of the table.
export const textGaps = [[0, 3], [86, 103], [205, 452], [474, 479]];

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
const near = (a, b, tolerance) => a.every((value, i) => Math.abs(value - b[i]) <= tolerance);

// What blending src by alpha over dst gives, give or take rounding.
export function blend(src, alpha, dst) {
  return src.map((s, i) => Math.round((s * alpha + dst[i] * (255 - alpha)) / 255));
}

export function inField(x, y) {
  return p.inSquare(x, y, fieldLeft, fieldLeft, fieldSize);
}

// The backdrop with the field over it, its transparent corner letting the backdrop through.
export function fieldOrBackdrop(x, y) {
  const corner = x < fieldLeft + p.fieldCorner && y >= fieldLeft + fieldSize - p.fieldCorner;
  return inField(x, y) && !corner ? p.fieldColour : p.backdropColour;
}

// A screen picture copied opaque over the field: its see-through squares show its own colour.
export const screenOver = (colour) => (x, y) => (inField(x, y) ? colour : p.backdropColour);

// Compares every pixel of [left, right) x [top, bottom) with expected(x, y): "" when all match,
// else how many differ and the first.
export function mismatch(frame, expected, { left = 0, top = 0, right = gameWidth, bottom = gameHeight, tolerance = 0 } = {}) {
  let misses = 0;
  let first = "";
  for (let y = top; y < bottom; ++y) {
    for (let x = left; x < right; ++x) {
      const want = expected(x, y);
      const got = frame.at(x, y);
      if (near(got, want, tolerance)) continue;
      if (misses++ === 0) first = `(${x},${y}) is ${got}, expected ${want}`;
    }
  }
  return misses === 0 ? "" : `${misses} pixels differ; first: ${first}`;
}

function showsScreen(f, colour) {
  return same(f.at(5, 5), colour) && same(f.at(474, 474), colour) && same(f.at(2, 2), p.backdropColour);
}
export const showsMenu = (f) => showsScreen(f, p.menuColour);
export const showsQuit = (f) => showsScreen(f, p.quitColour);
// The menu and quit pictures worded for taps, which the page shows on a touch screen.
export const showsTouchMenu = (f) => showsScreen(f, p.touchMenuColour);
export const showsTouchQuit = (f) => showsScreen(f, p.touchQuitColour);
// The field's top-right corner: no rice ball or character in these tests goes there.
export const showsField = (f) => same(f.at(470, 10), p.fieldColour) && same(f.at(2, 2), p.backdropColour);

// The rice ball's opaque core lies exactly at its place, its clear rim around it.
export function riceBallAt(f, x, y) {
  const first = p.riceBallRim;
  const last = p.riceBallSize - 1 - p.riceBallRim;
  const ball = p.riceBallColour;
  return same(f.at(x + first, y + first), ball) && same(f.at(x + last, y + last), ball) &&
    !same(f.at(x + first - 1, y + first), ball) && !same(f.at(x + first, y + first - 1), ball) &&
    !same(f.at(x + last + 1, y + last), ball) && !same(f.at(x + last, y + last + 1), ball);
}

// The character's opaque core lies exactly at its place, and no rice ball covers it.
export function characterAt(f, x, y) {
  const first = p.characterRing;
  const last = p.characterSize - 1 - p.characterRing;
  const middle = p.characterSize / 2;
  const body = p.characterColour;
  return same(f.at(x + first, y + first), body) && same(f.at(x + last, y + last), body) &&
    same(f.at(x + middle, y + middle), body) &&
    !same(f.at(x + first - 1, y + first), body) && !same(f.at(x + last + 1, y + last), body);
}

// Where the character's opaque core is, found by its colour in the field: [x, y] of its
// picture's top-left, or null.
export function findCharacter(f) {
  for (let y = fieldLeft; y < fieldLeft + fieldSize; ++y) {
    for (let x = fieldLeft; x < fieldLeft + fieldSize; ++x) {
      if (same(f.at(x, y), p.characterColour)) return [x - p.characterRing, y - p.characterRing];
    }
  }
  return null;
}

// How many pixels of the text column, rows top to bottom-1, are near white: the game's text
// is white, over the tests' dark backdrop.
export function whitePixels(f, top, bottom) {
  let count = 0;
  for (let y = top; y < bottom; ++y) {
    for (let x = columnLeft; x < gameWidth; ++x) {
      const [r, g, b] = f.at(x, y);
      if (r > 200 && g > 200 && b > 200) ++count;
    }
  }
  return count;
}

// Enough white in the table's first and last rows to say the column is being drawn.
export const showsText = (f) => whitePixels(f, textRows[0], textRows[0] + textHeight) > 0 &&
  whitePixels(f, 455, 455 + textHeight) > 0;
