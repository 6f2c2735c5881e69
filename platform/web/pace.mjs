// Frames a second of the page at phone densities during a boss fight: a golden replay (by
// default the level-6 boss, measured from the step the boss is on screen), played in real time
// in Debian's chromium (swiftshader) at 390x844 CSS pixels.
//   node platform/web/pace.mjs SITE [SECONDS] [DENSITIES] [REPLAY FROM_STEP]
//   e.g. ... build/web/site 60 1,2,3
// The level-6 replay holds 76 s of its boss; longer runs take the endless level's, which fights
// two bosses one after the other: ... build/web/site 300 1,2,3 endless-two-bosses.replay 4500
// A replay stops at its last step, which would read as steps behind: the run must end before.
// For each density: the median and the 5th percentile of frames a second (one-second windows),
// how far the game's steps fell behind real time (60 steps a second), draw calls a frame, the
// page's time in each frame callback, the longest gap between frames and how many passed 50 ms,
// and the GPU's time a frame where the browser can time it.
import { startBrowser, state, waitForState } from '../../tests/web/browser/harness.mjs';

const [site, seconds = '60', densities = '1,2,3', replay = 'level6-boss-fight.replay', from = String(60 * 132)] =
  process.argv.slice(2);
const BOSS_STEP = Number(from);  // the level-6 boss is on screen from 132 s

// In the page: every animation frame's time and how long its callbacks ran.
function watchFrames() {
  const frames = (window.paceFrames = []);
  const calls = (window.paceCallbackMs = []);
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const begin = performance.now();
    callback(t);
    calls.push(performance.now() - begin);
  });
  const tick = (t) => { frames.push(t); raf(tick); };
  raf(tick);
}

// GPU time of one frame through EXT_disjoint_timer_query_webgl2, where there is one.
async function gpuFrameMs(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const gl = Module.canvas.getContext('webgl2');
    const ext = gl && gl.getExtension('EXT_disjoint_timer_query_webgl2');
    if (!ext) { resolve(null); return; }
    const query = gl.createQuery();
    requestAnimationFrame(() => {
      gl.beginQuery(ext.TIME_ELAPSED_EXT, query);
      requestAnimationFrame(() => {
        gl.endQuery(ext.TIME_ELAPSED_EXT);
        const poll = () => gl.getQueryParameter(query, gl.QUERY_RESULT_AVAILABLE)
          ? resolve(gl.getQueryParameter(query, gl.QUERY_RESULT) / 1e6) : setTimeout(poll, 20);
        poll();
      });
    });
  }));
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
};

const web = await startBrowser(site);
const replayText = await (await fetch(`${web.url}replays/${encodeURIComponent(replay)}`)).text();
const lastStep = Number((/^# end (\d+)$/m.exec(replayText) || [])[1]);
// The run's seconds and a second a minute for the page's answers in between.
if (!(BOSS_STEP + Number(seconds) * 61 < lastStep)) {
  console.error(`${replay} ends at step ${lastStep}: ${seconds} s from step ${BOSS_STEP} do not fit`);
  process.exit(2);
}
const results = [];
for (const density of densities.split(',').map(Number)) {
  const context = await web.browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: density, hasTouch: true, isMobile: true });
  await context.addInitScript(watchFrames);
  const page = await context.newPage();
  await page.goto(`${web.url}?replay=${encodeURIComponent(replay)}&lang=en`);
  await page.waitForFunction(() => window.tessaroReadyAt || window.tessaroError, null, { timeout: 60000 });
  await waitForState(page, (s) => s.steps >= BOSS_STEP, 'the boss', 600000);
  const start = await state(page);
  const startAt = await page.evaluate(() => { window.paceFrames.length = 0; window.paceCallbackMs.length = 0; return performance.now(); });
  const draws = [];
  for (let i = 0; i < Number(seconds); ++i) {
    await page.waitForTimeout(1000);
    const now = await state(page);
    draws.push(now.drawCalls);
    if (now.layer !== 'CGameLayer') throw new Error(`the battle ended ${i} s into the run; take a shorter run or a longer replay`);
  }
  const end = await state(page);
  if (end.steps >= lastStep) throw new Error('the replay ended during the run');
  const { frames, callbacks, endAt } = await page.evaluate(() => ({ frames: window.paceFrames, callbacks: window.paceCallbackMs, endAt: performance.now() }));
  const perSecond = [];
  for (let t = frames[0]; t + 1000 <= frames[frames.length - 1]; t += 1000) perSecond.push(frames.filter((f) => f >= t && f < t + 1000).length);
  const realSteps = ((endAt - startAt) / 1000) * 60;
  const gaps = frames.slice(1).map((t, i) => t - frames[i]);
  results.push({
    density, pixels: `${end.pixelWidth}x${end.pixelHeight}`,
    fpsMedian: quantile(perSecond, 0.5), fpsP5: quantile(perSecond, 0.05),
    behindSteps: Math.round(realSteps - (end.steps - start.steps)),
    drawCalls: quantile(draws, 0.5), callbackMsMedian: +quantile(callbacks, 0.5).toFixed(2),
    longestFrameMs: Math.round(Math.max(...gaps)), framesOver50ms: gaps.filter((g) => g > 50).length,
    gpuFrameMs: await gpuFrameMs(page), seconds: Number(seconds),
  });
  console.log(JSON.stringify(results[results.length - 1]));
  await context.close();
}
await web.close();
