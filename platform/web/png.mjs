// Just enough PNG to compare the web's copies of the sheets with the art pack's: decoding
// 8-bit images (grey, RGB, palette with tRNS, grey+alpha, RGBA; not interlaced) to RGBA, and
// writing RGBA, for pictures of the difference.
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
  if (depth !== 8 || !(colour in CHANNELS) || interlace) throw new Error(`PNG depth ${depth} type ${colour} interlace ${interlace}`);
  const bpp = CHANNELS[colour];
  const data = inflateSync(Buffer.concat(found.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const samples = unfilter(data, height, width * bpp, bpp);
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

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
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

export function encodePng({ width, height, rgba }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; y++) rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([SIGNATURE, chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

// How far a copy's pixels lie from the original's: colour as the largest channel difference,
// premultiplied by alpha (a fully transparent pixel's colour is never seen), alpha on its own;
// each as the mean and the 99th percentile over the pixels either image covers.
export function pictureError(original, copy) {
  if (original.width !== copy.width || original.height !== copy.height) throw new Error('the copy has another size');
  const colour = [], alpha = [];
  const a = original.rgba, b = copy.rgba;
  for (let p = 0; p < a.length; p += 4) {
    if (a[p + 3] === 0 && b[p + 3] === 0) continue;
    let worst = 0;
    for (let c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(a[p + c] * a[p + 3] - b[p + c] * b[p + 3]) / 255);
    colour.push(worst);
    alpha.push(Math.abs(a[p + 3] - b[p + 3]));
  }
  return { colour: summary(colour), alpha: summary(alpha), pixels: colour.length };
}

function summary(values) {
  if (!values.length) return { mean: 0, p99: 0 };
  const sorted = Float64Array.from(values).sort();
  const mean = sorted.reduce((sum, v) => sum + v, 0) / sorted.length;
  return { mean, p99: sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.99))] };
}
