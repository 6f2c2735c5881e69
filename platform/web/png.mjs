// Just enough PNG for the web's copies of the sprite sheets: decoding 8-bit images (grey, RGB,
// palette with tRNS, grey+alpha, RGBA) and palettes or grey of 1, 2 or 4 bits, not interlaced,
// to RGBA; writing RGBA; storing a PNG's pixels uncompressed; measuring a copy's error against
// its original, as a whole or per frame of a frame list.
import { deflateSync, inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
// Samples per pixel of each colour type.
const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

function chunks(bytes) {
  if (!bytes.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG');
  const found = [];
  for (let at = 8; at + 8 <= bytes.length;) {
    const length = bytes.readUInt32BE(at);
    found.push({ type: bytes.toString('latin1', at + 4, at + 8), data: bytes.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return found;
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The filtered rows back to raw samples.
function unfilter(data, height, stride, bpp) {
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const type = data[y * (stride + 1)];
    const row = data.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const at = y * stride;
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? out[at + x - bpp] : 0;
      const b = y > 0 ? out[at + x - stride] : 0;
      const c = x >= bpp && y > 0 ? out[at + x - stride - bpp] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][type];
      if (predictor === undefined) throw new Error(`PNG row filter ${type}`);
      out[at + x] = (row[x] + predictor) & 255;
    }
  }
  return out;
}

// Samples of fewer than 8 bits, one byte each, grey scaled up to 0-255.
function unpack(rows, width, height, stride, depth, scale) {
  const out = Buffer.alloc(width * height);
  const mask = 2 ** depth - 1;
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const bit = x * depth;
      out[y * width + x] = ((rows[y * stride + (bit >> 3)] >> (8 - depth - (bit & 7))) & mask) * scale;
    }
  return out;
}

const TO_RGBA = {
  0: (s, i, o, p) => { o[p] = o[p + 1] = o[p + 2] = s[i]; o[p + 3] = 255; },
  2: (s, i, o, p) => { o[p] = s[i]; o[p + 1] = s[i + 1]; o[p + 2] = s[i + 2]; o[p + 3] = 255; },
  4: (s, i, o, p) => { o[p] = o[p + 1] = o[p + 2] = s[i]; o[p + 3] = s[i + 1]; },
  6: (s, i, o, p) => { s.copy(o, p, i, i + 4); },
};

export function decodePng(bytes) {
  const found = chunks(bytes);
  const header = found.find((c) => c.type === 'IHDR').data;
  const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
  const [depth, colour, , , interlace] = header.subarray(8, 13);
  const packed = depth < 8 && (colour === 0 || colour === 3) && [1, 2, 4].includes(depth);
  if ((depth !== 8 && !packed) || !(colour in CHANNELS) || interlace)
    throw new Error(`PNG depth ${depth} type ${colour} interlace ${interlace}`);
  const bpp = CHANNELS[colour];
  const data = inflateSync(Buffer.concat(found.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const stride = packed ? Math.ceil((width * depth) / 8) : width * bpp;
  let samples = unfilter(data, height, stride, packed ? 1 : bpp);
  if (packed) samples = unpack(samples, width, height, stride, depth, colour === 0 ? 255 / (2 ** depth - 1) : 1);
  const rgba = Buffer.alloc(width * height * 4);
  let put = TO_RGBA[colour];
  if (colour === 3) {
    const palette = found.find((c) => c.type === 'PLTE').data;
    const alpha = found.find((c) => c.type === 'tRNS')?.data ?? Buffer.alloc(0);
    put = (s, i, o, p) => {
      const k = s[i];
      palette.copy(o, p, k * 3, k * 3 + 3);
      o[p + 3] = k < alpha.length ? alpha[k] : 255;
    };
  }
  for (let i = 0; i < width * height; i++) put(samples, i * bpp, rgba, i * 4);
  return { width, height, rgba };
}

const CRC_TABLE = Int32Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  return c;
});

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) crc = (crc >>> 8) ^ CRC_TABLE[(crc ^ byte) & 255];
  return ~crc >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// The same PNG with its pixels in one IDAT of stored deflate blocks. A pack that is brotli'd
// as a whole compresses raw palette indices by a sixth better than zlib inside the PNG does.
export function withStoredPixels(bytes) {
  const found = chunks(bytes);
  const data = inflateSync(Buffer.concat(found.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const firstData = found.findIndex((c) => c.type === 'IDAT');
  const kept = found.filter((c) => c.type !== 'IDAT').map((c) => chunk(c.type, c.data));
  kept.splice(firstData, 0, chunk('IDAT', deflateSync(data, { level: 0 })));
  return Buffer.concat([SIGNATURE, ...kept]);
}

// The frames a frame list (.plist) places on its sheet: [{name, x, y, width, height}], a rotated
// frame with its width and height as it lies on the sheet.
export function framesOf(plist) {
  const frames = [];
  const entry = /<key>([^<]+)<\/key>\s*<dict>\s*<key>frame<\/key>\s*<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}<\/string>([\s\S]*?)<\/dict>/g;
  for (const [, name, x, y, w, h, rest] of plist.matchAll(entry)) {
    const rotated = /<key>rotated<\/key>\s*<true\/>/.test(rest);
    frames.push({ name, x: +x, y: +y, width: rotated ? +h : +w, height: rotated ? +w : +h });
  }
  return frames;
}

// RGBA as a PNG, its rows unfiltered; LEVEL 0 stores them uncompressed for the pack's brotli.
export function encodePng({ width, height, rgba }, level = 9) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; y++) rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([SIGNATURE, chunk('IHDR', header), chunk('IDAT', deflateSync(rows, { level })), chunk('IEND', Buffer.alloc(0))]);
}

// How far a copy's pixels lie from the original's: colour as the largest channel difference,
// premultiplied by alpha (a fully transparent pixel's colour is never seen), alpha on its own;
// each as the mean and the 99th percentile over the pixels either image covers.
// Within RECT ({x, y, width, height}) when given: one frame of a sheet.
export function pictureError(original, copy, rect = { x: 0, y: 0, width: original.width, height: original.height }) {
  if (original.width !== copy.width || original.height !== copy.height) throw new Error('the copy has another size');
  const colour = [], alpha = [];
  const a = original.rgba, b = copy.rgba;
  const right = Math.min(rect.x + rect.width, original.width);
  for (let y = rect.y; y < Math.min(rect.y + rect.height, original.height); y++) {
    for (let p = (y * original.width + rect.x) * 4, end = (y * original.width + right) * 4; p < end; p += 4) {
      if (a[p + 3] === 0 && b[p + 3] === 0) continue;
      let worst = 0;
      for (let c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(a[p + c] * a[p + 3] - b[p + c] * b[p + 3]) / 255);
      colour.push(worst);
      alpha.push(Math.abs(a[p + 3] - b[p + 3]));
    }
  }
  return { colour: summary(colour), alpha: summary(alpha), pixels: colour.length };
}

function summary(values) {
  if (!values.length) return { mean: 0, p99: 0 };
  const sorted = Float64Array.from(values).sort();
  const mean = sorted.reduce((sum, v) => sum + v, 0) / sorted.length;
  return { mean, p99: sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.99))] };
}
