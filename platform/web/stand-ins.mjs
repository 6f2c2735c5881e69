// Transparent pictures of the same size as sheets the page fetches behind its menu, so the
// loading screen's loads of them complete at once and their frame lists register; the page puts
// the real sheet's pixels in when it arrives.
//   node platform/web/stand-ins.mjs FROM TO FILE...
// Each FILE (a path under FROM) gets a transparent PNG of its size at the same path under TO.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { encodePng } from './png.mjs';

const [from, to, ...files] = process.argv.slice(2);
if (!to) {
  console.error('usage: stand-ins.mjs FROM TO FILE...');
  process.exit(2);
}

// The size from the PNG's header: width and height are the first two words of IHDR.
function sizeOf(bytes) {
  if (bytes.length < 24 || bytes.toString('latin1', 12, 16) !== 'IHDR') throw new Error('not a PNG');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

for (const file of files) {
  const { width, height } = sizeOf(readFileSync(join(from, file)));
  mkdirSync(dirname(join(to, file)), { recursive: true });
  writeFileSync(join(to, file), encodePng({ width, height, rgba: Buffer.alloc(width * height * 4) }));
}
