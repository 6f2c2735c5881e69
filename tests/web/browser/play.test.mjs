// Playing on the page: taps through the menus into a battle, a drag that flies the plane, and
// progress kept in browser storage across a reload and a closed tab.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { drag, openGame, startBrowser, state, tap, waitForLayer, waitForState } from './harness.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

// Buttons in design coordinates (y up).
const SIGN_IN_CLOSE = { x: 435, y: 515 };
const FIGHTERS = { x: 58, y: 685 };
const SELECT_MISSION = { x: 240, y: 135 };
const START = { x: 240, y: 145 };
const DAY_ONE = { x: 108, y: 445 };

async function storeText(page) {
  return page.evaluate(() => {
    try {
      return new TextDecoder().decode(Module.FS.readFile('/data/UserDefault.store'));
    } catch {
      return '';
    }
  });
}

function storeValue(text, key) {
  const line = text.split('\n').find((l) => l.endsWith(' ' + key));
  return line ? line.split(' ')[1] : undefined;
}

for (const input of ['mouse', 'touch']) {
  test(`${input} taps go from the menu through the hangar and the mission wheel into a battle`, async () => {
    const touch = input === 'touch';
    const context = await web.browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: touch ? 3 : 1, hasTouch: touch, isMobile: touch });
    try {
      const page = await openGame(context, web.url, '?lang=en&noads&screen=menu&today=2026-12-25');
      const press = async (p) => {
        if (!touch) return tap(page, p.x, p.y);
        const box = await page.evaluate(() => { const b = document.getElementById('canvas').getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
        await page.touchscreen.tap(box[0] + (p.x / 480) * box[2], box[1] + (1 - p.y / 800) * box[3]);
      };
      await waitForLayer(page, 'CMainUILayer');
      await page.waitForTimeout(800);
      for (const button of [SIGN_IN_CLOSE, FIGHTERS]) {
        await press(button);
        await page.waitForTimeout(700);
      }
      await press(SELECT_MISSION);
      await waitForLayer(page, 'SelectMission');
      await page.waitForTimeout(700);
      await press(START);
      const battle = await waitForLayer(page, 'CGameLayer');
      assert.ok(battle.drawCalls > 0);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
}

test('a drag moves the plane and a second finger is ignored', async () => {
  const context = await web.browser.newContext({ viewport: { width: 480, height: 800 }, hasTouch: true });
  try {
    const page = await openGame(context, web.url, '?lang=en&noads&level=1&plane=0&seed=4');
    const start = await waitForState(page, (s) => s.playerY > 100 && s.steps > 150, 'the plane in place');
    await drag(page, { x: start.playerX, y: start.playerY }, { x: start.playerX - 150, y: start.playerY + 200 });
    const moved = await waitForState(page, (s) => s.playerX < start.playerX - 100, 'the plane following the drag');
    assert.ok(moved.playerY > start.playerY + 100, `plane at ${moved.playerX}, ${moved.playerY}`);

    // Touch: the first finger steers; a second finger's moves are not the touch.
    const cdp = await context.newCDPSession(page);
    const box = await page.evaluate(() => { const b = document.getElementById('canvas').getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
    const at = (x, y) => ({ x: box[0] + (x / 480) * box[2], y: box[1] + (1 - y / 800) * box[3] });
    const first = (x, y) => ({ ...at(x, y), id: 1 });
    const second = (x, y) => ({ ...at(x, y), id: 2 });
    const send = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    const before = await state(page);
    await send('touchStart', [first(before.playerX, before.playerY)]);
    await send('touchMove', [first(before.playerX, before.playerY), second(400, 700)]);
    for (let i = 1; i <= 10; ++i) {
      await send('touchMove', [first(before.playerX, before.playerY), second(400 - 20 * i, 700 - 40 * i)]);
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(300);
    const still = await state(page);
    assert.ok(Math.abs(still.playerX - before.playerX) < 20 && Math.abs(still.playerY - before.playerY) < 20,
      `the second finger moved the plane to ${still.playerX}, ${still.playerY}`);
    for (let i = 1; i <= 10; ++i) {
      await send('touchMove', [first(before.playerX + 12 * i, before.playerY), second(200, 300)]);
      await page.waitForTimeout(30);
    }
    await send('touchEnd', []);
    await waitForState(page, (s) => s.playerX > before.playerX + 80, 'the first finger steering');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('a collected daily sign-in survives a reload and a closed tab', async () => {
  const context = await web.browser.newContext({ viewport: { width: 480, height: 800 } });
  try {
    const query = '?lang=en&noads&screen=menu&today=2026-12-25';
    let page = await openGame(context, web.url, query);
    await waitForLayer(page, 'CMainUILayer');
    await page.waitForTimeout(800);
    assert.notEqual(storeValue(await storeText(page), 'isToDayGet'), '1');
    await tap(page, DAY_ONE.x, DAY_ONE.y);
    await waitForState(page, (s) => s.syncs >= 1, 'the store copied to browser storage');
    const collected = await storeText(page);
    assert.equal(storeValue(collected, 'isToDayGet'), '1');
    const points = storeValue(collected, 'PlayerPoint');
    assert.ok(Number(points) > 0, `points ${points}`);

    for (const again of ['reload', 'new tab']) {
      if (again === 'reload') {
        await page.reload();
      } else {
        await page.close();
        page = await context.newPage();
        await page.goto(web.url + query);
      }
      await page.waitForFunction(() => window.tessaroReadyAt);
      await waitForLayer(page, 'CMainUILayer');
      await page.waitForTimeout(800);
      // The card stays collected: tapping it again gives nothing.
      await tap(page, DAY_ONE.x, DAY_ONE.y);
      await page.waitForTimeout(500);
      const text = await storeText(page);
      assert.equal(storeValue(text, 'isToDayGet'), '1', again);
      assert.equal(storeValue(text, 'PlayerPoint'), points, again);
    }
  } finally {
    await context.close();
  }
});

test('Escape, Backspace and the back gesture are the back key; on the main menu it asks first and Quit leaves the page', async () => {
  const context = await web.browser.newContext({ viewport: { width: 480, height: 800 } });
  try {
    const page = await openGame(context, web.url, '?lang=en&screen=missions&today=2026-12-25');
    const backs = [
      { name: 'Escape', press: () => page.keyboard.press('Escape') },
      { name: 'the back gesture', press: () => page.evaluate(() => history.back()) },
    ];
    // The page keeps its history entry for the back gesture once the player has touched it.
    await tap(page, 240, 20);
    for (const back of backs) {
      await waitForLayer(page, 'SelectMission');
      await page.waitForTimeout(300);
      await back.press();
      await waitForLayer(page, 'CMainUILayer', 5000);
      // Back to the missions for the next way of pressing back.
      await page.waitForTimeout(900);
      await tap(page, 435, 515);
      await page.waitForTimeout(600);
      await tap(page, 58, 685);
      await page.waitForTimeout(900);
      await tap(page, 240, 135);
    }
    await waitForLayer(page, 'SelectMission');
    await page.keyboard.press('Escape');
    await waitForLayer(page, 'CMainUILayer');
    await page.waitForTimeout(900);
    // On the main menu Back first closes what is in front (the day's sign-in), then asks
    // before leaving, as the window does; Back again carries on.
    const asked = async () => {
      for (let i = 0; i < 3 && (await state(page)).front !== 'quit question'; ++i) {
        await page.keyboard.press('Backspace');
        await page.waitForTimeout(300);
      }
      return waitForState(page, (s) => s.front === 'quit question', 'the question before leaving', 2000);
    };
    const first = await asked();
    assert.equal(first.exitRequests, 1);
    await page.keyboard.press('Escape');
    const stayed = await waitForState(page, (s) => s.front === 'main menu', 'the game carrying on');
    await waitForState(page, (s) => s.steps > stayed.steps + 30, 'the game still running');
    assert.equal(new URL(page.url()).search, '?lang=en&screen=missions&today=2026-12-25');
    // Asked again, Quit (the left button, by the keys) leaves the page for the one before it.
    await asked();
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Enter');
    await page.waitForURL('about:blank', { timeout: 5000 });
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('a failed copy to browser storage is reported and keeps the progress saved before it', async () => {
  const context = await web.browser.newContext({ viewport: { width: 480, height: 800 } });
  try {
    const query = '?lang=en&noads&screen=menu&today=2026-12-25';
    const page = await openGame(context, web.url, query);
    await waitForLayer(page, 'CMainUILayer');
    await page.waitForTimeout(800);
    await tap(page, DAY_ONE.x, DAY_ONE.y);
    const saved = await waitForState(page, (s) => s.syncs >= 1, 'the collected card saved');
    const kept = await storeText(page);
    assert.equal(storeValue(kept, 'isToDayGet'), '1');

    // Browser storage now refuses every write (as when it is full); the store changes again.
    await page.evaluate(() => {
      IDBObjectStore.prototype.put = () => { throw new DOMException('no room', 'QuotaExceededError'); };
    });
    await page.evaluate((text) => Module.FS.writeFile('/data/UserDefault.store', text.replace(/^i (\d+) PlayerPoint$/m, 'i 999 PlayerPoint')), kept);
    const failed = await waitForState(page, (s) => s.failedSyncs === 1, 'the failed copy');
    assert.equal(failed.syncs, saved.syncs);
    assert.ok(page.errors.some((e) => /saving progress to browser storage failed/.test(e)), page.errors.join('\n'));

    const reopened = await openGame(context, web.url, query);
    await waitForLayer(reopened, 'CMainUILayer');
    assert.equal(await storeText(reopened), kept);
    assert.deepEqual(reopened.errors, []);
  } finally {
    await context.close();
  }
});
