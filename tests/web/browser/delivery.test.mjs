// How the site reaches a phone: one language's UI sheet, the battle's pictures behind the menu
// (a battle started before them waits on the bar), the music after them, a repeat visit that fetches next to nothing, the browser's own install check, offline play from
// the worker's cache, a new version that waits for the reload and then replaces the old cache,
// and persistent storage asked for once there is progress.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { SITE, launchProfile, startBrowserWithLog, state, waitForLayer, waitForOffline, waitForState, watchErrors } from './harness.mjs';

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const PUBLISH = new URL('../../../platform/web/publish.mjs', import.meta.url).pathname;
const PAGE_SOURCES = new URL('../../../platform/web/page', import.meta.url).pathname;
const RAW = join(SITE, '..', 'raw');

let web;
before(async () => { web = await startBrowserWithLog(); });
after(async () => { await web.close(); });

const packOf = (path) => (/\/tessaro-([\w-]+)\.[0-9a-f]{16}\.data/.exec(path) || [])[1];

// The page as a player opens it, with the game's own warnings (a file it cannot find) beside
// the page's errors.
async function open(context, url, query = '?noads') {
  const page = await context.newPage();
  page.errors = watchErrors(page);
  page.on('console', (m) => { if (m.type() === 'warning' && /^tessaro/.test(m.text())) page.errors.push(m.text()); });
  await page.goto(url + query);
  await page.waitForFunction(() => window.tessaroReadyAt || window.tessaroError, null, { timeout: 60000 });
  return page;
}

test('each language fetches its own UI sheet, the battle\'s pictures after the menu\'s data, then the music', async () => {
  const CASES = [
    { locale: 'zh-CN', query: '?noads', sheet: 'ui-zh' },
    { locale: 'en-US', query: '?noads', sheet: 'ui-en' },
    { locale: 'fr-FR', query: '?noads', sheet: 'ui-en' },
    { locale: 'zh-CN', query: '?lang=en&noads', sheet: 'ui-en' },
    { locale: 'en-GB', query: '?lang=zh&noads&screen=menu', sheet: 'ui-zh' },
  ];
  for (const c of CASES) {
    const context = await web.browser.newContext({ ...PHONE, locale: c.locale });
    try {
      web.answers.length = 0;
      const page = await open(context, web.url, c.query);
      await waitForLayer(page, 'CMainUILayer', 60000);
      await page.waitForFunction(() => window.tessaroAllDataAt, null, { timeout: 30000 });
      const packs = web.answers.map((a) => packOf(a.path)).filter(Boolean);
      const what = `${c.locale} ${c.query}: ${packs.join(' ')}`;
      assert.ok(packs.includes(c.sheet), what);
      assert.ok(!packs.includes(c.sheet === 'ui-zh' ? 'ui-en' : 'ui-zh'), what);
      assert.deepEqual(packs.filter((p) => ['core', 'sheets', 'battle'].includes(p)).sort(), ['battle', 'core', 'sheets'], what);
      if (!c.query.includes('screen')) {
        const after = (later, earlier) => packs.indexOf(later) > packs.indexOf(earlier);
        assert.ok(after('battle', 'sheets') && after('battle', c.sheet), what);
        assert.ok(after('music', 'battle'), what);
      }
      assert.deepEqual(page.errors, [], what);
    } finally {
      await context.close();
    }
  }
});

test('the music the menu asked for before its file came plays once it is in', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    // The music pack is held back until the menu is up.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await context.route('**/tessaro-music.*.data', async (route) => { await held; await route.continue(); });
    const page = await open(context, web.url, '?lang=en&noads');
    await waitForLayer(page, 'CMainUILayer', 60000);
    assert.equal(await page.evaluate(() => Module.tessaroAudio.music), null, 'no music without its file');
    release();
    await page.waitForFunction(() => Module.tessaroAudio.music, null, { timeout: 20000 });
    const music = await page.evaluate(() => ({ loop: Module.tessaroAudio.music.loop, seconds: Module.tessaroAudio.music.buffer.duration }));
    assert.equal(music.loop, true);
    assert.ok(music.seconds > 0);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

// Buttons in design coordinates (y up): the sign-in dialog's close, the hangar, the mission
// wheel, its start.
const TO_BATTLE = [{ x: 435, y: 515 }, { x: 58, y: 685 }, { x: 240, y: 135 }, { x: 240, y: 145 }];

// Share of the game's picture that is not near black: the maps fill a battle, their
// transparent stand-ins leave it dark.
async function litShare(page) {
  return page.evaluate(async () => {
    const shown = new Image();
    shown.src = await Module.tessaroCapture();
    await shown.decode();
    const c = document.createElement('canvas');
    c.width = shown.width;
    c.height = shown.height;
    const g = c.getContext('2d');
    g.drawImage(shown, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) if (Math.max(data[i], data[i + 1], data[i + 2]) > 40) ++lit;
    return lit / (c.width * c.height);
  });
}

test('the menu does not wait for the battle\'s pictures; a battle started before them waits on the bar, then shows them', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await context.route('**/tessaro-battle.*.data', async (route) => { await held; await route.continue(); });
    const page = await open(context, web.url, '?lang=en&noads&today=2026-12-25');
    await waitForLayer(page, 'CMainUILayer', 60000);
    assert.equal(await page.evaluate(() => Module.tessaroPicturesPending()), 1, 'the menu came before the battle\'s pictures');
    await page.waitForTimeout(800);
    const press = async (p) => {
      const box = await page.evaluate(() => { const b = document.getElementById('canvas').getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
      await page.touchscreen.tap(box[0] + (p.x / 480) * box[2], box[1] + (1 - p.y / 800) * box[3]);
      await page.waitForTimeout(700);
    };
    for (const button of TO_BATTLE) await press(button);
    const waiting = await state(page);
    await page.waitForTimeout(1000);
    const stillWaiting = await state(page);
    assert.equal(stillWaiting.steps, waiting.steps, 'no step runs while the battle waits');
    const bar = await page.evaluate(() => ({
      shown: getComputedStyle(document.getElementById('loading')).display !== 'none',
      text: document.getElementById('status').textContent,
    }));
    assert.ok(bar.shown && /^Loading the battle… 0 of \d+ KB$/.test(bar.text), JSON.stringify(bar));

    release();
    const battle = await waitForState(page, (s) => s.layer === 'CGameLayer' && s.steps > waiting.steps + 240, 'the battle', 30000);
    assert.ok(battle.drawCalls > 0);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none');
    const lit = await litShare(page);
    assert.ok(lit > 0.6, `the battle shows its map (${(100 * lit).toFixed(0)} % of the picture lit)`);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('the manifest and the worker meet the browser\'s install criteria', async () => {
  // Incognito windows install nothing: a profile of its own.
  const profile = mkdtempSync(join(tmpdir(), 'tessaro-profile-'));
  const context = await launchProfile(profile, PHONE);
  try {
    const page = await open(context, web.url);
    await waitForOffline(page);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const data = JSON.parse(manifest.data);
    assert.equal(data.display, 'standalone');
    assert.equal(data.orientation, 'portrait');
    assert.ok(data.name && data.theme_color && data.background_color);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    // Every icon is a real picture of the size it claims, and both sizes come maskable.
    const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
      const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
      return { sizes: icon.sizes, purpose: icon.purpose, drawn: `${bitmap.width}x${bitmap.height}` };
    })), data.icons);
    for (const icon of icons) assert.equal(icon.drawn, icon.sizes);
    for (const size of ['192x192', '512x512'])
      for (const purpose of ['any', 'maskable'])
        assert.ok(icons.some((i) => i.sizes === size && i.purpose === purpose), `${size} ${purpose}`);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

test('a repeat visit fetches no file again and the page offline still plays', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    const page = await open(context, web.url, '?lang=en&noads');
    await waitForOffline(page);
    web.answers.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.tessaroReadyAt, null, { timeout: 30000 });
    await waitForLayer(page, 'CMainUILayer', 30000);
    const sent = web.answers.filter((a) => a.status === 200);
    assert.deepEqual(sent.map((a) => a.path), [], 'every answer of a repeat visit is a 304');
    assert.ok(web.answers.reduce((sum, a) => sum + a.bytes, 0) < 50000);

    await context.setOffline(true);
    for (const query of ['?lang=en&noads', '?lang=en&noads&level=1&plane=0&seed=3']) {
      await page.goto(web.url + query);
      await page.waitForFunction(() => window.tessaroReadyAt || window.tessaroError, null, { timeout: 30000 });
      assert.equal(await page.evaluate(() => window.tessaroError), undefined, query);
    }
    await waitForState(page, (s) => s.layer === 'CGameLayer' && s.steps > 120, 'an offline battle', 30000);
    assert.deepEqual(page.errors.filter((e) => !/ERR_INTERNET_DISCONNECTED|Failed to fetch|service ?worker/i.test(e)), []);
  } finally {
    await context.close();
  }
});

// A copy of the site and a second version of it: the same build with one page file changed.
function publishNewVersion(site) {
  const pageDir = mkdtempSync(join(tmpdir(), 'tessaro-page-'));
  try {
    cpSync(PAGE_SOURCES, pageDir, { recursive: true });
    appendFileSync(join(pageDir, 'tessaro-loader.js'), '\n// the next version\n');
    const run = spawnSync(process.execPath, [PUBLISH, RAW, pageDir, site], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
  } finally {
    rmSync(pageDir, { recursive: true, force: true });
  }
}

test('a new version waits until the reload, then replaces the old cache whole', async () => {
  const site = mkdtempSync(join(tmpdir(), 'tessaro-site-'));
  cpSync(SITE, site, { recursive: true });
  const copy = await startBrowserWithLog(site);
  const context = await copy.browser.newContext(PHONE);
  try {
    const page = await open(context, copy.url, '?lang=en&noads');
    await waitForOffline(page);
    const caches = () => page.evaluate(async () => (await caches.keys()).sort());
    const first = await page.evaluate(() => window.tessaroSite.version);
    assert.deepEqual(await caches(), [`tessaro-${first}`]);

    publishNewVersion(site);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing || registration.waiting;
      if (worker && worker.state !== 'installed')
        await new Promise((done) => worker.addEventListener('statechange', () => { if (worker.state === 'installed') done(); }));
    });
    // Installed beside the old one, which goes on serving the page that runs.
    const both = await caches();
    assert.equal(both.length, 2);
    assert.ok(both.includes(`tessaro-${first}`));
    const steps = (await state(page)).steps;
    await waitForState(page, (s) => s.steps > steps + 30, 'the old version running on');
    assert.equal(await page.evaluate(() => window.tessaroSite.version), first);

    await page.reload();
    await page.waitForFunction(() => window.tessaroReadyAt, null, { timeout: 30000 });
    const second = await page.evaluate(() => window.tessaroSite.version);
    assert.notEqual(second, first);
    await page.waitForFunction(async (v) => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === `tessaro-${v}`;
    }, second, { timeout: 30000 });
    // The new cache holds all of the new version: it plays offline.
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.tessaroReadyAt || window.tessaroError, null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => window.tessaroSite.version), second);
    await waitForLayer(page, 'CMainUILayer', 30000);
  } finally {
    await context.close();
    await copy.close();
    rmSync(site, { recursive: true, force: true });
  }
});

test('persistent storage is asked for once, after progress was saved', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    await context.addInitScript(() => {
      window.persistAsked = 0;
      if (navigator.storage) {
        navigator.storage.persisted = async () => false;
        navigator.storage.persist = async () => { window.persistAsked++; return false; };
      }
    });
    const page = await open(context, web.url, '?lang=en&noads');
    await waitForState(page, (s) => s.syncs > 0, 'saved progress', 30000);
    await page.waitForFunction(() => window.persistAsked === 1, null, { timeout: 10000 });
    await page.reload();
    await page.waitForFunction(() => window.tessaroReadyAt, null, { timeout: 30000 });
    await waitForState(page, (s) => s.syncs > 0, 'saved progress again', 30000);
    await page.waitForTimeout(2500);
    assert.equal(await page.evaluate(() => window.persistAsked), 0, 'not asked again');
  } finally {
    await context.close();
  }
});
