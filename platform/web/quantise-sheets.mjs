// The web's copies of the sprite sheets as palette PNGs (pngquant), so the loading screen's
// sheets cross a phone link in a fraction of the time. Same names and sizes in pixels; the native
// art pack is not touched. A sheet pngquant cannot bring up to its quality floor stays as it is.
//   node platform/web/quantise-sheets.mjs ASSETS
// ASSETS is the web build's own copy of the art pack; its sheets are replaced in place. Every
// sheet, lossless or not, gets its pixels stored uncompressed for the pack's brotli.
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { withStoredPixels } from './png.mjs';

// pngquant's quality (0-100) below which a sheet stays lossless, the quality it aims at (short
// of 100 it may use fewer colours), and how much it dithers. Flat-shaded art looks the same
// without dithering, and dithering's grain costs a fifth more bytes; the effects' soft
// translucent smoke bands without it. The UI sheets stay lossless: 256 colours cannot hold
// their many small icons, and the palette drops whole hues (the violet star goes grey).
const DEFAULT = { floor: 70, ceiling: 90, dither: 0 };
const SHEETS = {
  'Effect.png': { dither: 1 },
  'UI.png': { lossless: true },
  'UI_eng.png': { lossless: true },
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

// Replaces SHEET by its palette copy; returns why it stayed lossless, or "".
function quantise(sheet) {
  const settings = settingsOf(basename(sheet));
  if (settings.lossless) return 'its setting';
  const output = `${sheet}.quantised`;
  const run = spawnSync('pngquant', pngquantArgs(settings, output, sheet), { encoding: 'utf8' });
  if (run.error) throw run.error;
  if (run.status === 0) {
    renameSync(output, sheet);
    return '';
  }
  rmSync(output, { force: true });
  if (run.status in KEPT) return KEPT[run.status];
  throw new Error(`pngquant ${sheet}: exit ${run.status}: ${run.stderr.trim()}`);
}

function main(assets) {
  if (spawnSync('pngquant', ['--version']).error) {
    console.log('quantise-sheets.mjs: no pngquant, so the web build keeps its sprite sheets lossless (scripts/install-deps.sh installs it)');
    return;
  }
  const kept = [];
  const all = sheets(assets);
  for (const sheet of all) {
    const why = quantise(sheet);
    if (why) kept.push(`${basename(sheet)} (${why})`);
    writeFileSync(sheet, withStoredPixels(readFileSync(sheet)));
  }
  console.log(`quantise-sheets.mjs: ${all.length - kept.length} of ${all.length} sheets as palettes` +
              (kept.length ? `; lossless: ${kept.join(', ')}` : ''));
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  if (process.argv.length !== 3) {
    console.error('usage: quantise-sheets.mjs ASSETS');
    process.exit(2);
  }
  main(process.argv[2]);
}
