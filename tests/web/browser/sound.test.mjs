// Sound on the page: held until the first gesture, then the menu's music through Web Audio
// (decoded by the game, not the browser); a hidden tab pauses the music and a shown one
// resumes it where it was.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, startBrowser, tap, waitForLayer, waitForState } from './harness.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

const audio = (page) => page.evaluate(() => {
  const a = Module.tessaroAudio;
  const m = a.music;
  return {
    context: a.ctx.state,
    music: m ? { seconds: m.buffer.duration, loop: m.loop, paused: m.paused } : null,
    buffers: Object.keys(a.buffers).length,
    musicGain: a.musicGain.gain.value,
    effectGain: a.effectGain.gain.value,
  };
});

test('music starts on the first gesture and pauses while the tab is hidden', async () => {
  const context = await web.browser.newContext({ viewport: { width: 480, height: 800 } });
  try {
    const page = await openGame(context, web.url, '?lang=en&noads&screen=menu&today=2026-12-25');
    await waitForLayer(page, 'CMainUILayer');
    // Browsers hold a page's audio until a gesture (headless chromium does not, so the test
    // holds it the same way).
    await page.evaluate(() => Module.tessaroAudio.ctx.suspend());
    const silent = await audio(page);
    assert.equal(silent.context, 'suspended');
    assert.ok(silent.buffers >= 4, `${silent.buffers} sounds decoded`);
    assert.ok(silent.music && silent.music.seconds > 0 && silent.music.loop, 'the menu music is queued');

    await tap(page, 240, 40);  // the empty bottom of the menu
    await page.waitForFunction(() => Module.tessaroAudio.ctx.state === 'running');
    const playing = await audio(page);
    assert.equal(playing.music.paused, false);
    assert.ok(playing.musicGain > 0);

    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    assert.equal((await audio(page)).music.paused, true);
    await setHidden(false);
    assert.equal((await audio(page)).music.paused, false);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('the music and sound toggles set the two volumes and are stored for the next visit', async () => {
  const context = await web.browser.newContext({ viewport: { width: 480, height: 800 } });
  try {
    const query = '?lang=en&noads&screen=menu&today=2026-12-25';
    const page = await openGame(context, web.url, query);
    await waitForLayer(page, 'CMainUILayer');
    await page.waitForTimeout(800);
    const on = await audio(page);
    assert.ok(on.musicGain > 0 && on.effectGain > 0);
    await tap(page, 435, 515);  // the sign-in dialog goes
    await page.waitForTimeout(500);
    await tap(page, 450, 680);  // settings
    await page.waitForTimeout(500);
    const MUSIC = { x: 305, y: 490 }, SOUND = { x: 305, y: 416 };
    const steps = [
      { toggle: MUSIC, music: 0, effects: on.effectGain },
      { toggle: SOUND, music: 0, effects: 0 },
      { toggle: MUSIC, music: on.musicGain, effects: 0 },
      { toggle: MUSIC, music: 0, effects: 0 },
    ];
    for (const step of steps) {
      await tap(page, step.toggle.x, step.toggle.y);
      await page.waitForTimeout(300);
      const now = await audio(page);
      assert.deepEqual([now.musicGain, now.effectGain], [step.music, step.effects]);
    }
    await waitForState(page, (s) => s.syncs >= 1, 'the options saved');
    // The next visit reads the options back (the game applies them when they are toggled, on
    // the desktop as here).
    const again = await openGame(context, web.url, query);
    await waitForLayer(again, 'CMainUILayer');
    const store = await again.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/data/UserDefault.store')));
    assert.match(store, /^b 0 Music$/m);
    assert.match(store, /^b 0 FX$/m);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
