// Sound on the page: held until the first gesture, then the menu's music through Web Audio
// (decoded by the game, not the browser); a hidden tab pauses the music and a shown one
// resumes it where it was.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openGame, startBrowser, tap, waitForLayer } from './harness.mjs';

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
