// Progress in browser storage with the game open in two tabs, and a browser that refuses to
// save: one tab writes at a time, a second one says so on screen, and nothing saved is lost.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, startBrowser, state, tap, waitForLayer, waitForState } from './harness.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

const DAY_ONE = { x: 108, y: 445 };
const QUERY = '?lang=en&noads&screen=menu&today=2026-12-25';
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

async function storeValue(page, key) {
  const text = await page.evaluate(() => {
    try { return new TextDecoder().decode(Module.FS.readFile('/data/UserDefault.store')); } catch { return ''; }
  });
  const line = text.split('\n').find((l) => l.endsWith(' ' + key));
  return line ? line.split(' ')[1] : undefined;
}

// Without Web Locks the tabs settle it over a BroadcastChannel.
const WITHOUT_LOCKS = () => Object.defineProperty(navigator, 'locks', { configurable: true, get: () => undefined });

// The game open in two tabs of `context`, the first opened first, both on the main menu.
async function twoTabsOnTheMenu(context, way) {
  if (way === 'BroadcastChannel') await context.addInitScript(WITHOUT_LOCKS);
  const first = await openGame(context, web.url, QUERY);
  const second = await openGame(context, web.url, QUERY);
  await waitForLayer(first, 'CMainUILayer');
  await waitForLayer(second, 'CMainUILayer');
  return [first, second];
}

for (const way of ['Web Locks', 'BroadcastChannel']) {
  test(`with ${way}, a second tab plays read-only and cannot undo the first tab's sign-in`, async () => {
    const context = await web.browser.newContext(PHONE);
    try {
      const [first, second] = await twoTabsOnTheMenu(context, way);
      const a = await state(first), b = await state(second);
      assert.equal(a.readOnly, false);
      assert.equal(a.saveNotice, false);
      assert.equal(b.readOnly, true);
      assert.equal(b.saveNotice, true, 'the second tab says on screen that it saves nothing');
      await second.screenshot({ path: '/tmp/wp-shots/read-only-band.png' });

      // The first tab collects the day's card; the second, which read the store before, plays on.
      await first.waitForTimeout(800);
      await tap(first, DAY_ONE.x, DAY_ONE.y);
      await waitForState(first, (s) => s.syncs >= 1, 'the card saved');
      assert.equal(await storeValue(first, 'isToDayGet'), '1');
      await second.waitForTimeout(800);
      await tap(second, DAY_ONE.x, DAY_ONE.y);
      await second.waitForTimeout(1500);
      const late = await state(second);
      assert.equal(late.syncs, 0, 'a read-only tab copies nothing to browser storage');

      // Both closed, a new tab finds the first tab's progress.
      await first.close();
      await second.close();
      const third = await openGame(context, web.url, QUERY);
      await waitForLayer(third, 'CMainUILayer');
      assert.equal((await state(third)).readOnly, false, 'the lock is free again once the tabs are gone');
      assert.equal(await storeValue(third, 'isToDayGet'), '1');
      assert.deepEqual(third.errors, []);
    } finally {
      await context.close();
    }
  });
}

for (const way of ['Web Locks', 'BroadcastChannel']) {
  test(`with ${way}, a read-only tab takes over once the writing tab closes, from the progress it saved`, async () => {
    const context = await web.browser.newContext(PHONE);
    try {
      const [first, second] = await twoTabsOnTheMenu(context, way);
      assert.equal((await state(second)).readOnly, true);
      // Saved by the first tab after the second read the store: the second's copy is older.
      await first.waitForTimeout(800);
      await tap(first, DAY_ONE.x, DAY_ONE.y);
      await waitForState(first, (s) => s.syncs >= 1, 'the card saved');
      assert.equal(await storeValue(second, 'isToDayGet'), '0');

      await first.close();
      await second.waitForFunction(() => (window.tessaroNotices || []).includes('This tab keeps the progress now.'), null, { timeout: 20000 });
      await waitForLayer(second, 'CMainUILayer');
      const took = await state(second);
      assert.equal(took.readOnly, false);
      assert.equal(took.saveNotice, false, 'the read-only band is gone');
      assert.equal(await storeValue(second, 'isToDayGet'), '1', 'it started from what the first tab saved');
      // And it writes: a change of the store reaches browser storage.
      await second.evaluate(() => {
        const text = new TextDecoder().decode(Module.FS.readFile('/data/UserDefault.store'));
        Module.FS.writeFile('/data/UserDefault.store', text + '\n');
      });
      await waitForState(second, (s) => s.syncs >= 1, 'a save of the tab that took over');
      assert.deepEqual(second.errors, []);
    } finally {
      await context.close();
    }
  });
}

test('a save the browser refuses is told once on screen and in the console, and what was saved stays', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    // Browser storage that aborts its writes while told to, as a full one does.
    await context.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        if (window.tessaroRefuseSaves) this.transaction.abort();
        return request;
      };
    });
    const page = await openGame(context, web.url, QUERY);
    await waitForLayer(page, 'CMainUILayer');
    await page.waitForTimeout(800);
    await page.evaluate(() => { window.tessaroRefuseSaves = true; });
    await tap(page, DAY_ONE.x, DAY_ONE.y);
    // The refusal comes back between frames; the band is drawn with the next one.
    await waitForState(page, (s) => s.failedSyncs >= 1, 'the refused save');
    await waitForState(page, (s) => s.saveNotice, 'the player seeing that progress is not being saved', 2000);
    await page.screenshot({ path: '/tmp/wp-shots/save-refused-band.png' });
    // Another change, refused again: the console says it once for the run of failures.
    await page.evaluate(() => {
      const text = new TextDecoder().decode(Module.FS.readFile('/data/UserDefault.store'));
      Module.FS.writeFile('/data/UserDefault.store', text + '\n');
    });
    await waitForState(page, (s) => s.failedSyncs >= 2, 'the second refused save');
    const told = page.errors.filter((e) => /saving progress to browser storage failed/.test(e));
    assert.equal(told.length, 1, page.errors.join('\n'));

    // Storage takes writes again: the next save clears the band.
    await page.evaluate(() => { window.tessaroRefuseSaves = false; });
    await page.evaluate(() => {
      const text = new TextDecoder().decode(Module.FS.readFile('/data/UserDefault.store'));
      Module.FS.writeFile('/data/UserDefault.store', text.trimEnd() + '\n');
    });
    await waitForState(page, (s) => s.syncs >= 1 && !s.saveNotice, 'a good save clearing the band');
  } finally {
    await context.close();
  }
});
