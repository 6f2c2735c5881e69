// What every browser test needs: the web build served on 127.0.0.1, Debian's chromium through
// playwright-core, the game's own state line, taps in design coordinates, and the native
// program for pictures and replays to compare with.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../../../platform/web/serve.mjs';

export const SITE = process.env.TESSARO_SITE || new URL('../../../build/web/site', import.meta.url).pathname;
export const EXE = process.env.TESSARO_EXE || new URL('../../../build/release/tessaro', import.meta.url).pathname;
export const REPLAYS = process.env.TESSARO_REPLAYS || new URL('../../replays', import.meta.url).pathname;
export const DESIGN = { width: 480, height: 800 };

const CHROMIUM_ARGS = [
  '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=document-user-activation-required',
];

export async function startBrowser(site = SITE) {
  const { server, url } = await serve(site);
  const browser = await chromium.launch({ executablePath: process.env.TESSARO_CHROMIUM || '/usr/bin/chromium', args: CHROMIUM_ARGS });
  return {
    browser, url,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// Console errors and uncaught exceptions of a page, as they come.
export function watchErrors(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return errors;
}

export async function openGame(context, url, query) {
  const page = await context.newPage();
  page.errors = watchErrors(page);
  await page.goto(url + query);
  await page.waitForFunction(() => window.tessaroReadyAt || window.tessaroError, null, { timeout: 30000 });
  return page;
}

export async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._tessaro_state())));
}

export async function waitForState(page, test, what, timeout = 15000) {
  const until = Date.now() + timeout;
  let last;
  while (Date.now() < until) {
    last = await state(page);
    if (test(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

export const waitForLayer = (page, layer, timeout) =>
  waitForState(page, (s) => s.layer === layer, `the ${layer} screen`, timeout);

// A design point (y up) as a point on the page.
export async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (x / DESIGN.width) * r.width, y: r.top + (1 - y / DESIGN.height) * r.height };
}

export async function tap(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.mouse.click(p.x, p.y);
}

export async function drag(page, from, to, moves = 20) {
  const a = await pagePoint(page, from.x, from.y);
  const b = await pagePoint(page, to.x, to.y);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  for (let i = 1; i <= moves; ++i) {
    await page.mouse.move(a.x + ((b.x - a.x) * i) / moves, a.y + ((b.y - a.y) * i) / moves);
    await page.waitForTimeout(16);
  }
  await page.mouse.up();
}

// The native program, run to the end; its output and exit code.
export function runNative(args) {
  const result = spawnSync(EXE, args, { encoding: 'utf8', timeout: 120000 });
  return { status: result.status, output: (result.stdout || '') + (result.stderr || '') };
}

export function withTempDir(body) {
  const dir = mkdtempSync(join(tmpdir(), 'tessaro-web-'));
  try {
    return body(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The native offscreen picture of the same options.
export function nativeScreenshot(args) {
  return withTempDir((dir) => {
    const file = join(dir, 'native.png');
    const run = runNative(['--screenshot', file, '--data-dir', join(dir, 'store'), ...args]);
    if (run.status !== 0) throw new Error(`native screenshot failed: ${run.output}`);
    return readFileSync(file);
  });
}

// Compares the game's canvas with a PNG, both at the design size: the mean absolute difference
// of the colour channels (0..255) and the share of pixels that differ by more than 48 in one.
export async function compareWithCanvas(page, png) {
  return page.evaluate(async (dataUrl) => {
    const image = new Image();
    image.src = dataUrl;
    await image.decode();
    const w = image.width, h = image.height;
    const read = (source) => {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.drawImage(source, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    // The canvas keeps no picture after it is shown: the game hands one over from its frame.
    const shown = new Image();
    shown.src = await Module.tessaroCapture();
    await shown.decode();
    const a = read(image), b = read(shown);
    let sum = 0, far = 0;
    for (let i = 0; i < a.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(a[i + k] - b[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) ++far;
    }
    return { mean: sum / (w * h * 3), farShare: far / (w * h), width: w, height: h };
  }, 'data:image/png;base64,' + png.toString('base64'));
}

// Runs a headless command line inside the page (one that opened with ?verify).
export async function runInPage(page, args) {
  return page.evaluate((lines) => Module.ccall('tessaro_run_headless', 'number', ['string'], [lines.join('\n')]), args);
}

// As startBrowser, with every answer the server gives in `answers` ({path, status, coding,
// bytes}); `answers.length = 0` starts a new count.
export async function startBrowserWithLog(site = SITE) {
  const answers = [];
  const { server, url } = await serve(site, 0, { onAnswer: (a) => answers.push(a) });
  const browser = await chromium.launch({ executablePath: process.env.TESSARO_CHROMIUM || '/usr/bin/chromium', args: CHROMIUM_ARGS });
  return {
    browser, url, answers,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// Until the page's data is all in and the offline worker controls the page.
export async function waitForOffline(page, timeout = 60000) {
  await page.waitForFunction(() => window.tessaroAllDataAt && navigator.serviceWorker.controller, null, { timeout });
  await page.evaluate(() => navigator.serviceWorker.ready);
}

// A browser profile in `dir` rather than an incognito context, for what browsers allow only
// outside incognito (installing the web app).
export function launchProfile(dir, options = {}) {
  return chromium.launchPersistentContext(dir, {
    executablePath: process.env.TESSARO_CHROMIUM || '/usr/bin/chromium', args: CHROMIUM_ARGS, ...options,
  });
}
