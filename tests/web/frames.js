// What the player sees of the game: the canvas's pixels as the browser shows them.
import { inflateSync } from "node:zlib";

// Decodes the 8-bit, non-interlaced RGB or RGBA PNGs that Chromium's screenshots are.
export function decodePng(png) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const compressed = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString("latin1", offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colourType, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colourType];
      if (depth !== 8 || !channels || interlace !== 0) throw new Error("unexpected PNG layout");
    } else if (type === "IDAT") {
      compressed.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + i] = (line[i] + predictor) & 0xff;
    }
  }
  return { width, height, channels, rows };
}

// One picture of the canvas, in game pixels.
export class Frame {
  constructor(image, scale) {
    this.image = image;
    this.scale = scale;
  }

  // The colour of game pixel (x, y) as [red, green, blue]; at a whole-multiple scale, the
  // middle of the square that shows it.
  at(x, y) {
    const { width, channels, rows } = this.image;
    const px = Math.floor(x * this.scale + this.scale / 2);
    const py = Math.floor(y * this.scale + this.scale / 2);
    const i = (py * width + px) * channels;
    return [rows[i], rows[i + 1], rows[i + 2]];
  }
}

// Takes the canvas as it is on screen now.
export async function readFrame(page, scale = 1) {
  const box = await page.$eval("#canvas", (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const png = await page.screenshot({ clip: box, type: "png", captureBeyondViewport: false });
  return new Frame(decodePng(Buffer.from(png)), scale);
}
