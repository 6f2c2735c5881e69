// The web's copies of the sprite sheets as palette PNGs (pngquant), so the loading screen's
// sheets cross a phone link in a fraction of the time. Same names and sizes in pixels; the native
// art pack is not touched. A sheet pngquant cannot bring up to its quality floor stays as it is.
//   node platform/web/quantise-sheets.mjs ASSETS
// ASSETS is the web build's own copy of the art pack; its sheets are replaced in place. Every
// sheet, lossless or not, gets its pixels stored uncompressed for the pack's brotli, which
// packs them a sixth smaller than zlib inside the PNG does.
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { decodePng, encodePng, framesOf, pictureError, withStoredPixels } from './png.mjs';

// pngquant's quality (0-100) below which a sheet stays lossless, the quality it aims at (short
// of 100 it may use fewer colours), and how much it dithers. Flat-shaded art looks the same
// without dithering, and dithering's grain costs a fifth more bytes; the effects' soft
// translucent smoke bands without it. 256 colours cannot hold the UI sheets' many small icons
// (the violet star goes grey), so there each frame the palette misses keeps its own pixels
// (`repair`), and the sheet is RGBA with the palette's colours elsewhere. In the effects only the
// few small bright frames (the bomb, the muzzle flash) lose their colours; the blasts' soft
// gradients read the same dithered, so only frames far off are mended there.
const DEFAULT = { floor: 70, ceiling: 90, dither: 0 };
// A frame the palette misses: its mean colour or alpha error over these (png.mjs pictureError);
// by looking, round buttons over a colour mean of 4 show their gradients in bands.
const REPAIR_OVER = { colour: 4, alpha: 4 };
const SHEETS = {
  'Effect.png': { dither: 1, repair: { colour: 9, alpha: 6 } },
  'UI.png': { repair: REPAIR_OVER },
  'UI_eng.png': { repair: REPAIR_OVER },
};
// pngquant's exit codes for "not smaller" and "below the floor": the original stays.
const KEPT = { 98: 'no smaller', 99: 'below its quality floor' };

const settingsOf = (name) => ({ ...DEFAULT, ...SHEETS[name] });

// A sheet is a PNG beside the frame list of the same name.
function sheets(dir) {
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...sheets(path));
    else if (entry.name.endsWith('.png') && existsSync(path.replace(/\.png$/, '.plist'))) found.push(path);
  }
  return found.sort();
}

function pngquantArgs({ floor, ceiling, dither }, output, input) {
  return ['--quality', `${floor}-${ceiling}`, '--speed', '1', '--strip', '--skip-if-larger', '--force',
    dither ? `--floyd=${dither}` : '--nofs', '--output', output, '--', input];
}

// The palette copy with the original's pixels in every frame it misses, as stored RGBA.
function repaired(sheet, quantised, over) {
  const original = decodePng(readFileSync(sheet));
  const copy = decodePng(quantised);
  const frames = framesOf(readFileSync(sheet.replace(/\.png$/, '.plist'), 'utf8'));
  const missed = frames.filter((f) => {
    const error = pictureError(original, copy, f);
    return error.colour.mean > over.colour || error.alpha.mean > over.alpha;
  });
  for (const f of missed)
    for (let y = f.y; y < f.y + f.height; y++) {
      const from = (y * original.width + f.x) * 4;
      original.rgba.copy(copy.rgba, from, from, from + f.width * 4);
    }
  return { bytes: encodePng(copy, 0), missed: missed.length };
}

// Replaces SHEET by its palette copy; returns why it stayed lossless, or "".
function quantise(sheet) {
  const settings = settingsOf(basename(sheet));
  const output = `${sheet}.quantised`;
  const run = spawnSync('pngquant', pngquantArgs(settings, output, sheet), { encoding: 'utf8' });
  if (run.error) throw run.error;
  if (run.status === 0) {
    if (settings.repair) {
      const { bytes, missed } = repaired(sheet, readFileSync(output), settings.repair);
      writeFileSync(sheet, bytes);
      rmSync(output);
      return { repaired: missed };
    }
    renameSync(output, sheet);
    writeFileSync(sheet, withStoredPixels(readFileSync(sheet)));
    return {};
  }
  rmSync(output, { force: true });
  if (run.status in KEPT) {
    writeFileSync(sheet, withStoredPixels(readFileSync(sheet)));
    return { kept: KEPT[run.status] };
  }
  throw new Error(`pngquant ${sheet}: exit ${run.status}: ${run.stderr.trim()}`);
}

function main(assets) {
  if (spawnSync('pngquant', ['--version']).error) {
    console.log('quantise-sheets.mjs: no pngquant, so the web build keeps its sprite sheets lossless (scripts/install-deps.sh installs it)');
    return;
  }
  const notes = [];
  const all = sheets(assets);
  let kept = 0;
  for (const sheet of all) {
    const result = quantise(sheet);
    if (result.kept) kept++;
    if (result.kept) notes.push(`${basename(sheet)} lossless (${result.kept})`);
    if (result.repaired) notes.push(`${basename(sheet)} with ${result.repaired} frames of its own pixels`);
  }
  console.log(`quantise-sheets.mjs: ${all.length - kept} of ${all.length} sheets as palettes` +
              (notes.length ? `; ${notes.join(', ')}` : ''));
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  if (process.argv.length !== 3) {
    console.error('usage: quantise-sheets.mjs ASSETS');
    process.exit(2);
  }
  main(process.argv[2]);
}
