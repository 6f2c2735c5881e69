// The page opens cleanly and shows what the native offscreen renderer shows for the same options.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { compareWithCanvas, nativeScreenshot, openGame, startBrowser, state, waitForState } from './harness.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

// Options shared by both sides; the page holds its picture after `frames` steps, as the native
// screenshot is taken after them.
const PICTURES = [
  { name: 'menu', query: 'lang=en&seed=3&noads&screen=menu&today=2026-12-25', frames: 120, layer: 'CMainUILayer' },
  { name: 'battle', query: 'lang=en&seed=3&noads&level=1&plane=0&today=2026-12-25', frames: 420, layer: 'CGameLayer' },
];

function nativeArgs(query, frames) {
  const args = ['--frames', String(frames)];
  for (const [name, value] of new URLSearchParams(query)) {
    args.push(name === 'noads' ? '--no-ads' : `--${name}`);
    if (value !== '') args.push(value);
  }
  return args;
}

for (const picture of PICTURES) {
  test(`the ${picture.name} matches the native picture and the page logs no error`, async () => {
    const context = await web.browser.newContext({ viewport: { width: 480, height: 800 }, deviceScaleFactor: 1 });
    try {
      const page = await openGame(context, web.url, `?${picture.query}&frames=${picture.frames}`);
      const held = await waitForState(page, (s) => s.steps === picture.frames, `${picture.frames} steps`);
      assert.equal(held.layer, picture.layer);
      assert.deepEqual([held.pixelWidth, held.pixelHeight], [480, 800]);
      await page.waitForTimeout(200);  // a few frames of the held picture
      const diff = await compareWithCanvas(page, nativeScreenshot(nativeArgs(picture.query, picture.frames)));
      console.log(`${picture.name}: mean difference ${diff.mean.toFixed(2)} of 255, ` +
                  `${(100 * diff.farShare).toFixed(2)}% of pixels differ by more than 48`);
      assert.deepEqual([diff.width, diff.height], [480, 800]);
      // Text is drawn by different font rasterisers and JPEG by different decoders; the rest
      // is the same picture.
      assert.ok(diff.mean < 4, `mean difference ${diff.mean}`);
      assert.ok(diff.farShare < 0.03, `share of far pixels ${diff.farShare}`);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
}

test('the frame fills the viewport at the screen density, letterboxed', async () => {
  const sizes = [
    // A 3x phone is drawn at 2x: its GPU could not fill three times the pixels at 60 frames a second.
    { viewport: { width: 390, height: 844 }, dpr: 3, css: [390, 650], pixels: [780, 1300] },
    { viewport: { width: 1280, height: 720 }, dpr: 1, css: [432, 720], pixels: [432, 720] },
  ];
  for (const size of sizes) {
    const context = await web.browser.newContext({ viewport: size.viewport, deviceScaleFactor: size.dpr, hasTouch: size.dpr > 1 });
    try {
      const page = await openGame(context, web.url, '?lang=en&noads&screen=menu');
      const s = await state(page);
      const box = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return [b.left, b.top, b.width, b.height];
      });
      assert.deepEqual([s.pixelWidth, s.pixelHeight], size.pixels);
      assert.deepEqual(box.slice(2), size.css);
      // Centred: the bars on either side are equal.
      assert.ok(Math.abs(box[0] * 2 + box[2] - size.viewport.width) <= 1, `left ${box[0]}`);
      assert.ok(Math.abs(box[1] * 2 + box[3] - size.viewport.height) <= 1, `top ${box[1]}`);
      const scrolls = await page.evaluate(() => [document.documentElement.scrollHeight <= innerHeight,
        getComputedStyle(document.body).touchAction, getComputedStyle(document.body).userSelect]);
      assert.deepEqual(scrolls, [true, 'none', 'none']);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  }
});

test('a hidden tab sends the game to the background and a shown one brings it back', async () => {
  const context = await web.browser.newContext({ viewport: { width: 480, height: 800 } });
  try {
    const page = await openGame(context, web.url, '?lang=en&noads&level=1&plane=0');
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await waitForState(page, (s) => s.steps > 30, 'a running battle');
    await setHidden(true);
    const hidden = await state(page);
    assert.equal(hidden.background, true);
    await page.waitForTimeout(500);
    assert.equal((await state(page)).steps, hidden.steps, 'no step while hidden');
    await setHidden(false);
    await waitForState(page, (s) => !s.background && s.steps > hidden.steps + 10, 'steps after showing');
  } finally {
    await context.close();
  }
});
