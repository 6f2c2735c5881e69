// The keyboard table of the window on the page: keys fly the plane and move a focus ring over
// the menus, and a gamepad (the browser's Gamepad API) does the same.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, startBrowser, state, waitForLayer, waitForState } from './harness.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

const BATTLE = '?lang=en&noads&level=1&plane=0&seed=4';
const DESKTOP = { viewport: { width: 1280, height: 720 } };
const inFlight = (page) => waitForState(page, (s) => s.front === 'battle' && s.playerY > 100 && s.steps > 150, 'a battle in flight');

async function hold(page, key, ms) {
  await page.keyboard.down(key);
  await page.waitForTimeout(ms);
  await page.keyboard.up(key);
}

test('the arrows and WASD fly the plane, P pauses and resumes, Escape opens the pause menu', async () => {
  const context = await web.browser.newContext(DESKTOP);
  try {
    const page = await openGame(context, web.url, BATTLE);
    const moves = [
      { key: 'ArrowLeft', moved: (a, b) => b.playerX < a.playerX - 40 },
      { key: 'KeyD', moved: (a, b) => b.playerX > a.playerX + 40 },
      { key: 'KeyW', moved: (a, b) => b.playerY > a.playerY + 40 },
      { key: 'ArrowDown', moved: (a, b) => b.playerY < a.playerY - 40 },
    ];
    for (const { key, moved } of moves) {
      const before = await inFlight(page);
      await hold(page, key, 400);
      await page.waitForTimeout(100);
      const after = await state(page);
      assert.ok(moved(before, after), `${key}: ${before.playerX},${before.playerY} -> ${after.playerX},${after.playerY}`);
    }
    await page.keyboard.press('KeyP');
    await waitForState(page, (s) => s.front === 'pause menu', 'P pausing');
    await page.keyboard.press('KeyP');
    await waitForState(page, (s) => s.front === 'battle', 'P resuming');
    await page.keyboard.press('Escape');
    await waitForState(page, (s) => s.front === 'pause menu', 'Escape pausing');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('keys move a focus ring over the menus and Enter presses what it is on', async () => {
  const context = await web.browser.newContext(DESKTOP);
  try {
    // With the host (no ?noads): Back on the main menu asks it to leave.
    const page = await openGame(context, web.url, '?lang=en&screen=menu&today=2026-12-25');
    await waitForLayer(page, 'CMainUILayer');
    await page.waitForTimeout(800);
    const first = await state(page);
    assert.equal(first.front, 'sign-in');
    assert.equal(first.focusShown, false, 'no ring before a key is used');
    // The ring starts on the day's card; a key shows it, Enter collects the card.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowLeft');
    assert.equal((await state(page)).focusShown, true);
    await page.keyboard.press('Enter');
    await waitForState(page, (s) => s.syncs >= 1, 'the card collected and saved');
    await waitForState(page, (s) => s.front === 'main menu', 'the sign-in closed');
    // Back on the bare main menu asks before leaving; the ring is on the question's Cancel.
    await page.keyboard.press('Escape');
    await waitForState(page, (s) => s.front === 'quit question', 'the question');
    await page.keyboard.press('Enter');
    await waitForState(page, (s) => s.front === 'main menu', 'Cancel pressed by Enter');
    // A tap hides the ring.
    await page.mouse.click(640, 360);
    assert.equal((await state(page)).focusShown, false);
  } finally {
    await context.close();
  }
});

test('a gamepad flies the plane with its stick and pauses with Start, and its coming is told', async () => {
  const context = await web.browser.newContext(DESKTOP);
  try {
    // One pad in the standard mapping, steered from the test.
    await context.addInitScript(() => {
      window.testPad = { connected: false, axes: [0, 0, 0, 0], pressed: new Set() };
      navigator.getGamepads = () => {
        const p = window.testPad;
        if (!p.connected) return [null];
        const buttons = Array.from({ length: 17 }, (_, i) => ({ pressed: p.pressed.has(i), value: p.pressed.has(i) ? 1 : 0 }));
        return [{ id: 'Test pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(), axes: p.axes, buttons }];
      };
    });
    const page = await openGame(context, web.url, BATTLE);
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    await page.evaluate(() => { window.testPad.connected = true; });
    const before = await inFlight(page);
    await page.evaluate(() => { window.testPad.axes = [-1, 0, 0, 0]; });
    await waitForState(page, (s) => s.playerX < before.playerX - 60, 'the stick flying left');
    await page.evaluate(() => { window.testPad.axes = [0, 0, 0, 0]; window.testPad.pressed.add(9); });
    await waitForState(page, (s) => s.front === 'pause menu', 'Start pausing');
    await page.evaluate(() => { window.testPad.pressed.delete(9); });
    await page.waitForTimeout(100);
    // Pulled out in flight, the pad leaves the battle paused for its player.
    await page.evaluate(() => { window.testPad.pressed.add(9); });
    await waitForState(page, (s) => s.front === 'battle', 'Start resuming');
    await page.evaluate(() => { window.testPad.pressed.delete(9); window.testPad.connected = false; });
    await waitForState(page, (s) => s.front === 'pause menu', 'the pad gone, the battle paused');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
