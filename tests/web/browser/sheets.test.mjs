// The site's sprite sheets are palette copies of the art pack's: the same pictures to the eye.
// Each sheet in the site's packs is read out of the pack the page fetches and set against the
// native build's own sheet, pixel by pixel: as a whole, and frame by frame, since a small icon
// whose hue the palette lost hardly moves the whole sheet's figures.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { decodePng, framesOf, pictureError } from '../../../platform/web/png.mjs';
import { EXE, SITE, withTempDir } from './harness.mjs';

// Set by looking at the sheets beside their palette copies: pngquant at its quality floor stays
// under these (its worst, the player's planes, at a mean of 4.3 and a 99th percentile of 19 in
// colour); a palette of 64 colours, which shows as blotches and lost highlights, does not. Per
// frame: the worst kept, the dithered pumpkin bomb, has a colour mean of 11; the UI sheet's
// palette, which turns the violet star grey and the tick's outline blue, 14 to 19.
const LIMITS = { colour: { mean: 5, p99: 22 }, alpha: { mean: 2.5, p99: 16 } };
const FRAME_LIMITS = { colour: { mean: 12 }, alpha: { mean: 8 } };
const SHEET_PACKS = ['sheets', 'battle', 'ui-en', 'ui-zh'];
const STAND_INS = '/stand-ins/';
const ORIGINALS = join(dirname(EXE), 'assets');

function siteTable() {
  const html = readFileSync(join(SITE, 'index.html'), 'utf8');
  return JSON.parse(/<script id="tessaro-site" type="application\/json">(.*?)<\/script>/s.exec(html)[1]);
}

// Every PNG of the packs that hold sheets, as the page would write it: [path, bytes].
function shippedPictures() {
  const { packs } = siteTable();
  return SHEET_PACKS.flatMap((name) => {
    const data = readFileSync(join(SITE, packs[name].url));
    return packs[name].files.filter(([path]) => path.endsWith('.png')).map(([path, start, end]) => [path, data.subarray(start, end)]);
  });
}
const shippedSheets = () => shippedPictures().filter(([path]) => !path.startsWith(STAND_INS));

const originalPath = (path) => join(ORIGINALS, path.replace(/^\/?assets\//, ''));

// What is over LIMITS in ERROR, as "sheet: colour p99 30 > 22".
function overLimits(name, error, limits) {
  const over = [];
  for (const [what, stats] of Object.entries(limits))
    for (const [stat, limit] of Object.entries(stats))
      if (error[what][stat] > limit) over.push(`${name}: ${what} ${stat} ${error[what][stat].toFixed(2)} > ${limit}`);
  return over;
}

// A copy's faults against the original sheet at ORIGINAL (a path in the art pack): the sheet's,
// then each frame's of its frame list.
function faults(original, copyBytes) {
  const before = decodePng(readFileSync(original));
  const after = decodePng(copyBytes);
  const frames = framesOf(readFileSync(original.replace(/\.png$/, '.plist'), 'utf8'));
  assert.ok(frames.length > 0, `frames of ${original}`);
  return [...overLimits(original, pictureError(before, after), LIMITS),
    ...frames.flatMap((f) => overLimits(`${original} ${f.name}`, pictureError(before, after, f), FRAME_LIMITS))];
}

test('every sprite sheet of the site stays within the limits of its original', () => {
  const sheets = shippedSheets();
  assert.ok(sheets.length >= 15, `${sheets.length} sheets in the packs`);
  assert.deepEqual(sheets.flatMap(([path, bytes]) => faults(originalPath(path), bytes)), []);
});

// The loading screen decodes a stand-in where a sheet comes behind the menu: the frame lists
// place their frames in a picture of the sheet's size, which must show nothing.
test('each sheet fetched behind the menu has a transparent stand-in of its size, and no other sheet has one', () => {
  const pictures = shippedPictures();
  const standIns = pictures.filter(([path]) => path.startsWith(STAND_INS));
  const { packs } = siteTable();
  const behind = Object.values(packs).filter((p) => p.when === 'behind')
    .flatMap((p) => p.files.map(([path]) => path).filter((path) => path.endsWith('.png')));
  assert.ok(behind.length > 0, 'sheets fetched behind the menu');
  assert.deepEqual(standIns.map(([path]) => path.slice(STAND_INS.length - 1)).sort(), [...behind].sort());
  for (const [path, bytes] of standIns) {
    const standIn = decodePng(bytes);
    const sheet = decodePng(readFileSync(originalPath(path.slice(STAND_INS.length - 1))));
    assert.deepEqual([standIn.width, standIn.height], [sheet.width, sheet.height], path);
    assert.ok(standIn.rgba.every((v) => v === 0), `${path} is transparent`);
  }
});

test('the limits catch crude palettes and a lost hue, and pass a fine palette', { skip: spawnSync('pngquant', ['--version']).error && 'no pngquant' }, () => {
  const CASES = [
    { sheet: 'player/Player.png', args: ['64'], passes: false },
    { sheet: 'UI/UI_eng.png', args: ['64'], passes: false },
    { sheet: 'level/Level01.png', args: ['16'], passes: false },
    { sheet: 'item/Item.png', args: ['32', '--nofs'], passes: false },
    // Fine as a whole sheet, but it loses the star's violet: only its frame tells.
    { sheet: 'UI/UI_eng.png', args: ['--quality', '70-90', '--nofs'], passes: false },
    { sheet: 'army/Army.png', args: ['--quality', '70-90', '--nofs'], passes: true },
    { sheet: 'player/Player.png', args: null, passes: true },
  ];
  withTempDir((dir) => {
    for (const c of CASES) {
      const source = join(ORIGINALS, c.sheet);
      let copy = source;
      if (c.args) {
        copy = join(dir, 'copy.png');
        const run = spawnSync('pngquant', [...c.args, '--force', '--output', copy, '--', source]);
        assert.equal(run.status, 0, `pngquant ${c.args.join(' ')} ${c.sheet}`);
      }
      const found = faults(source, readFileSync(copy));
      assert.equal(found.length === 0, c.passes, `${c.sheet} ${c.args}: ${found.slice(0, 5).join('; ')}`);
    }
  });
});
