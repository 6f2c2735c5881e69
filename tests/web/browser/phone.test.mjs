// The page as a phone game: the whole screen steers, a tab left or a phone turned sideways
// comes back to the pause menu, the first touch asks for full screen, and an address the game
// cannot use still starts it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, startBrowser, state, waitForLayer, waitForState } from './harness.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const BATTLE = '?lang=en&noads&level=1&plane=0&seed=4';
const inFlight = (page) => waitForState(page, (s) => s.front === 'battle' && s.playerY > 100 && s.steps > 150, 'a battle in flight');

async function canvasBox(page) {
  return page.evaluate(() => { const b = document.getElementById('canvas').getBoundingClientRect(); return { top: b.top, bottom: b.bottom, left: b.left, width: b.width }; });
}

test('a finger in the bands above and below the game steers the plane', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    const page = await openGame(context, web.url, BATTLE);
    const start = await inFlight(page);
    const box = await canvasBox(page);
    assert.ok(box.top > 80 && 844 - box.bottom > 80, `bands of ${box.top} and ${844 - box.bottom} px`);
    await page.screenshot({ path: '/tmp/wp-shots/phone-portrait.png' });
    const cdp = await context.newCDPSession(page);
    const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const swipe = async (y, dx) => {
      const x0 = box.left + box.width / 2;
      await send('touchStart', [{ x: x0, y, id: 1 }]);
      for (let i = 1; i <= 12; ++i) {
        await send('touchMove', [{ x: x0 + (dx * i) / 12, y, id: 1 }]);
        await page.waitForTimeout(25);
      }
      await send('touchEnd', []);
    };
    // The band below: left.
    await swipe(box.bottom + (844 - box.bottom) / 2, -90);
    const left = await waitForState(page, (s) => s.playerX < start.playerX - 60, 'the plane going left');
    // The band above: right.
    await swipe(box.top / 2, 120);
    await waitForState(page, (s) => s.playerX > left.playerX + 80, 'the plane going right');
    assert.equal((await state(page)).front, 'battle', 'a finger in the bands presses no button');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('a tab left, or the page losing focus, comes back to the pause menu', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    const page = await openGame(context, web.url, BATTLE);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const ways = [
      { name: 'hidden', leave: () => setHidden(true), back: () => setHidden(false) },
      { name: 'focus', leave: () => page.evaluate(() => window.dispatchEvent(new FocusEvent('blur'))),
        back: () => page.evaluate(() => window.dispatchEvent(new FocusEvent('focus'))) },
    ];
    for (const way of ways) {
      await inFlight(page);
      await way.leave();
      const away = await state(page);
      assert.equal(away.background, true, way.name);
      await page.waitForTimeout(300);
      assert.equal((await state(page)).steps, away.steps, `${way.name}: no step while away`);
      await way.back();
      const back = await waitForState(page, (s) => !s.background && s.steps > away.steps + 10, `${way.name}: steps again`);
      assert.equal(back.front, 'pause menu', `${way.name}: the player comes back to the pause menu`);
      await page.keyboard.press('KeyP');  // resumes
      await waitForState(page, (s) => s.front === 'battle', `${way.name}: the battle resumed`);
    }
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('?keep-running keeps playing without focus', async () => {
  const context = await web.browser.newContext({ viewport: { width: 480, height: 800 } });
  try {
    const page = await openGame(context, web.url, BATTLE + '&keep-running');
    await inFlight(page);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    const blurred = await state(page);
    assert.equal(blurred.background, false);
    await waitForState(page, (s) => s.steps > blurred.steps + 20 && s.front === 'battle', 'the battle going on');
  } finally {
    await context.close();
  }
});

test('a phone on its side shows the hint to turn it over a paused game', async () => {
  const context = await web.browser.newContext({ ...PHONE, viewport: { width: 844, height: 390 } });
  try {
    const page = await openGame(context, web.url, '?lang=en&noads&level=1&plane=0&seed=4');
    const hint = () => page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    assert.equal(await hint(), 'flex');
    const sideways = await state(page);
    assert.equal(sideways.background, true, 'the game waits while the hint covers it');
    await page.waitForTimeout(300);
    assert.equal((await state(page)).steps, sideways.steps);
    await page.screenshot({ path: '/tmp/wp-shots/landscape-hint.png' });
    await page.setViewportSize({ width: 390, height: 844 });
    const first = await waitForState(page, (s) => !s.background, 'upright');
    assert.equal(await hint(), 'none');
    assert.equal(first.front, 'pause menu', 'the battle that began sideways waits in its pause menu');
    await page.keyboard.press('KeyP');
    // Turned sideways in flight, the phone comes back to the pause menu too.
    await inFlight(page);
    await page.setViewportSize({ width: 844, height: 390 });
    await waitForState(page, (s) => s.background, 'sideways again');
    await page.setViewportSize({ width: 390, height: 844 });
    const upright = await waitForState(page, (s) => !s.background, 'upright again');
    assert.equal(upright.front, 'pause menu');
  } finally {
    await context.close();
  }
});

test('the hint to turn the phone speaks the game\'s language', async () => {
  const CASES = [
    { query: '?lang=en&noads', locale: 'zh-CN', text: 'Turn your phone upright to play' },
    { query: '?lang=zh&noads', locale: 'en-US', text: '请竖屏游戏' },
    { query: '?noads', locale: 'zh-CN', text: '请竖屏游戏' },
    { query: '?noads', locale: 'fr-FR', text: 'Turn your phone upright to play' },
  ];
  for (const c of CASES) {
    const context = await web.browser.newContext({ ...PHONE, viewport: { width: 844, height: 390 }, locale: c.locale });
    try {
      const page = await openGame(context, web.url, c.query);
      const shown = await page.evaluate(() => document.getElementById('rotate').innerText.trim());
      assert.equal(shown, c.text, `${c.locale} ${c.query}`);
    } finally {
      await context.close();
    }
  }
});

test('the first touch asks for full screen until the player leaves it', async () => {
  for (const answered of [false, true]) {
    const context = await web.browser.newContext(PHONE);
    try {
      await context.addInitScript((no) => {
        if (no) localStorage.setItem('tessaro.askFullScreen', 'no');
        window.fullScreenAsks = 0;
        const ask = Element.prototype.requestFullscreen;
        Element.prototype.requestFullscreen = function (...args) { window.fullScreenAsks++; return ask.apply(this, args); };
      }, answered);
      const page = await openGame(context, web.url, '?lang=en&noads&screen=menu');
      await page.touchscreen.tap(195, 60);
      await page.touchscreen.tap(195, 60);
      assert.equal(await page.evaluate(() => window.fullScreenAsks), answered ? 0 : 1);
    } finally {
      await context.close();
    }
  }
});

test('the button in the band turns full screen on and off and sets whether the first touch asks', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    await context.addInitScript(() => {
      window.fullScreenAsks = 0;
      const ask = Element.prototype.requestFullscreen;
      Element.prototype.requestFullscreen = function (...args) { window.fullScreenAsks++; return ask.apply(this, args); };
    });
    const page = await openGame(context, web.url, '?lang=en&noads&screen=menu');
    const button = page.locator('#fullscreen');
    await button.waitFor({ state: 'visible' });
    const place = await button.boundingBox();
    const box = await canvasBox(page);
    assert.ok(place.y + place.height <= box.top, `the button (${place.y}+${place.height}) is above the game (${box.top})`);
    // The button's own tap is not the first touch's ask: it asks once, as the player wanted.
    await button.tap();
    await page.waitForFunction(() => !!document.fullscreenElement);
    assert.equal(await page.evaluate(() => window.fullScreenAsks), 1);
    assert.equal(await page.evaluate(() => localStorage.getItem('tessaro.askFullScreen')), 'yes');
    await page.waitForFunction(() => document.getElementById('fullscreen').getAttribute('aria-pressed') === 'true');
    await button.tap();
    await page.waitForFunction(() => !document.fullscreenElement);
    assert.equal(await page.evaluate(() => localStorage.getItem('tessaro.askFullScreen')), 'no');
    await page.waitForFunction(() => document.getElementById('fullscreen').getAttribute('aria-pressed') === 'false');
    assert.equal(await button.getAttribute('title'), 'Full screen');
  } finally {
    await context.close();
  }
});

test('the full screen button shows only while the band above the game has room for it', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    const page = await openGame(context, web.url, '?lang=en&noads&screen=menu');
    const button = page.locator('#fullscreen');
    await button.waitFor({ state: 'visible' });
    // The game's own shape: no band, so nothing may cover the game.
    await page.setViewportSize({ width: 390, height: 650 });
    await button.waitFor({ state: 'hidden' });
    await page.setViewportSize({ width: 390, height: 844 });
    await button.waitFor({ state: 'visible' });
  } finally {
    await context.close();
  }
});

test('options of the address the game cannot use are ignored with a notice, and the game starts', async () => {
  const context = await web.browser.newContext(PHONE);
  try {
    const queries = [
      { query: '?lang=fr&noads&screen=menu', says: /'lang' is ignored/ },
      { query: '?seed=abc&noads&screen=menu', says: /'seed' is ignored/ },
      { query: '?noads&x=' + 'a'.repeat(3000), says: /longer than 2048 bytes/ },
    ];
    for (const { query, says } of queries) {
      const page = await openGame(context, web.url, query);
      assert.equal(await page.evaluate(() => window.tessaroError), undefined, query.slice(0, 30));
      await waitForLayer(page, 'CMainUILayer');
      const notices = await page.evaluate(() => window.tessaroNotices || []);
      assert.ok(notices.some((n) => says.test(n)), `${query.slice(0, 30)}: ${notices.join(' | ')}`);
      if (query.startsWith('?lang')) await page.screenshot({ path: '/tmp/wp-shots/query-notice.png' });
      await page.close();
    }
  } finally {
    await context.close();
  }
});
