// The pictures the page's tests compare: cube-render's frames (32-bit BMPs) and the browser's
// screenshots (PNGs), both as rows of 0xRRGGBB words.
import { inflateSync } from 'node:zlib';

// An image: width, height and its pixels, row by row from the top.
export class Picture {
  constructor(width, height, pixels = new Uint32Array(width * height)) {
    this.width = width;
    this.height = height;
    this.pixels = pixels;
  }
  at(x, y) {
    return this.pixels[y * this.width + x];
  }
}

// A BMP of 32 bits a pixel, as cube-render writes them, bottom-up or top-down.
export function readBmp(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (view.getUint16(0, true) !== 0x4d42) throw new Error('not a BMP');
  const offset = view.getUint32(10, true);
  const width = view.getInt32(18, true);
  const rawHeight = view.getInt32(22, true);
  if (view.getUint16(28, true) !== 32) throw new Error('not 32 bits a pixel');
  const height = Math.abs(rawHeight);
  const picture = new Picture(width, height);
  for (let y = 0; y < height; ++y) {
    const row = rawHeight < 0 ? y : height - 1 - y;
    for (let x = 0; x < width; ++x)
      picture.pixels[y * width + x] = view.getUint32(offset + (row * width + x) * 4, true) & 0xffffff;
  }
  return picture;
}

// A PNG of 8-bit RGB or RGBA, not interlaced, as Chromium writes its screenshots.
export function readPng(bytes) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('not an 8-bit progressive PNG');
      channels = {2: 3, 6: 4}[body[9]];
      if (!channels) throw new Error('not an RGB PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const previous = new Uint8Array(stride);
  const current = new Uint8Array(stride);
  const picture = new Picture(width, height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? current[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      current[i] = (line[i] + predictor) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      const p = x * channels;
      picture.pixels[y * width + x] = (current[p] << 16) | (current[p + 1] << 8) | current[p + 2];
    }
    previous.set(current);
  }
  return picture;
}

// Where the frame shown differs from the expected one in Region ({x, y, width, height} of frame
// pixels), each frame pixel a Scale x Scale block of Shown whose frame starts at (Left, Top): the
// count, and the first few places.
export function differences(shown, left, top, scale, expected, region) {
  let count = 0;
  const first = [];
  for (let y = region.y; y < region.y + region.height; ++y)
    for (let x = region.x; x < region.x + region.width; ++x) {
      const want = expected.at(x, y);
      for (let dy = 0; dy < scale; ++dy)
        for (let dx = 0; dx < scale; ++dx) {
          const got = shown.at(left + x * scale + dx, top + y * scale + dy);
          if (got !== want && ++count <= 5)
            first.push(`(${x}, ${y}) +${dx},${dy}: ${hex(got)} for ${hex(want)}`);
        }
    }
  return {count, first};
}

function hex(word) {
  return word.toString(16).padStart(6, '0');
}
