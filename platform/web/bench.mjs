// The battle benchmark in the browser beside the native one, in the same run on this machine.
//   node platform/web/bench.mjs SITE NATIVE_BENCH [FILTER]
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { startBrowser, state } from '../../tests/web/browser/harness.mjs';

const [site, nativeBench, filter = 'BM_BattleCruise|BM_BattleBossStress'] = process.argv.slice(2);

function medians(json) {
  const report = JSON.parse(json.slice(json.indexOf('{')));
  return Object.fromEntries(report.benchmarks.map((b) => [b.name.split('/')[0], { p50: b.p50_us, p99: b.p99_us, mean: b.real_time }]));
}

const native = spawnSync(nativeBench, [`--benchmark_filter=${filter}`, '--benchmark_format=json'], { encoding: 'utf8' });
if (native.status !== 0) throw new Error(native.stderr);
const web = await startBrowser(site);
const page = await web.browser.newPage();
await page.goto(`${web.url}bench/?filter=${encodeURIComponent(filter)}`);
await page.waitForFunction(() => window.benchDone, null, { timeout: 600000 });
const done = await page.evaluate(() => window.benchDone);

// From navigation to the first frame (the loading screen) and to the main menu, which the
// game's loading screen brings in after its own 4 s.
const times = [];
for (let run = 0; run < 3; ++run) {
  const game = await web.browser.newPage();
  await game.goto(`${web.url}?lang=en&noads`);
  await game.waitForFunction(() => window.tessaroReadyAt);
  let menuAt = 0;
  while (!menuAt) {
    if ((await state(game)).layer === 'CMainUILayer') menuAt = await game.evaluate(() => performance.now());
    else await game.waitForTimeout(20);
  }
  times.push({ firstFrame: await game.evaluate(() => window.tessaroReadyAt), menu: menuAt });
  await game.close();
}
await web.close();
for (const t of times) console.log(`page to first frame ${t.firstFrame.toFixed(0)} ms, to the main menu ${t.menu.toFixed(0)} ms`);

// Each file the page loads, as built and as a host sends it compressed.
const size = (file) => (existsSync(file) ? `${(statSync(file).size / 1048576).toFixed(2)} MB` : '-');
for (const file of readdirSync(site).filter((f) => /\.[0-9a-f]{16}\.[a-z]+$/.test(f)).sort()) {
  const path = join(site, file);
  console.log(`${file.padEnd(40)} ${size(path)} raw, ${size(`${path}.br`)} br, ${size(`${path}.gz`)} gzip`);
}

const n = medians(native.stdout), w = medians(done.json);
const isolated = done.isolated ? 'cross-origin isolated page' : 'page clock coarsened to 0.1 ms';
console.log(`per frame, us (${isolated})   native p50 / p99 / mean     browser p50 / p99 / mean    browser/native (p50, mean)`);
const f = (x) => x.toFixed(1).padStart(7);
for (const name of Object.keys(n)) {
  if (!w[name]) continue;
  console.log(`${name.padEnd(22)} ${f(n[name].p50)} ${f(n[name].p99)} ${f(n[name].mean)}    ${f(w[name].p50)} ${f(w[name].p99)} ${f(w[name].mean)}` +
              `    ${(w[name].p50 / n[name].p50).toFixed(2)}x ${(w[name].mean / n[name].mean).toFixed(2)}x`);
}
