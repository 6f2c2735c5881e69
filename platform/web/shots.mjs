// Screenshots of the page in Debian's chromium: the menu, a battle and a boss, in Chinese
// and English, at a phone size (390 x 844 CSS px at 3x) and a desktop size; on the phone also
// the game's loading screen with the page's bar at its foot, and what the browser's install
// check says of the manifest, beside its icons (the maskable ones under a circular mask).
//   node platform/web/shots.mjs [SITE] [OUT] [phone|desktop|install]   (takes a few minutes: the
// boss comes at two minutes of battle, and the page plays in real time; install: only the
// loading screen and the install check)
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchProfile, openGame, startBrowser, state, waitForOffline, waitForState } from '../../tests/web/browser/harness.mjs';

const site = process.argv[2] || 'build/web/site';
const out = process.argv[3] || 'build/web/shots';
mkdirSync(out, { recursive: true });
const SIZES = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  desktop: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 },
};

const web = await startBrowser(site);
const runs = [];
const only = process.argv[4];
for (const [size, options] of Object.entries(SIZES).filter(([name]) => !only || name === only))
  for (const lang of ['zh', 'en']) {
    runs.push((async () => {
      const context = await web.browser.newContext(options);
      const menu = await openGame(context, web.url, `?lang=${lang}&noads&screen=menu&today=2026-12-25`);
      await menu.waitForTimeout(2500);
      await menu.screenshot({ path: join(out, `${size}-${lang}-menu.png`) });
      await menu.close();
      const battle = await openGame(context, web.url, `?lang=${lang}&noads&level=1&plane=0&seed=3`);
      await waitForState(battle, (s) => s.steps >= 600, 'ten seconds of battle', 60000);
      await battle.screenshot({ path: join(out, `${size}-${lang}-battle.png`) });
      await battle.close();
      // The boss: the golden replay of a level-6 boss fight, flown by the simulator's autopilot.
      const boss = await openGame(context, web.url, `?replay=level6-boss-fight.replay&lang=${lang}`);
      await waitForState(boss, (s) => s.steps >= 60 * 132, 'the boss', 900000);
      await boss.screenshot({ path: join(out, `${size}-${lang}-boss.png`) });
      console.log(size, lang, JSON.stringify(await state(boss)));
      await context.close();
    })());
  }
if (!only || only === 'phone' || only === 'install') runs.push(loadingAndInstall());
await Promise.all(runs);
await web.close();

async function loadingAndInstall() {
  const profile = mkdtempSync(join(tmpdir(), 'tessaro-shots-'));
  const context = await launchProfile(profile, SIZES.phone);
  try {
    const page = context.pages()[0] || await context.newPage();
    // The sheets held back: the loading screen with the bar still counting.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await page.route('**/tessaro-sheets.*.data', async (route) => { await held; await route.continue(); });
    await page.goto(`${web.url}?lang=en&noads`);
    await page.waitForFunction(() => window.tessaroReadyAt);
    await page.waitForTimeout(500);
    await page.screenshot({ path: join(out, 'phone-en-loading.png') });
    release();
    await waitForOffline(page);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const data = JSON.parse(manifest.data);
    const report = await context.newPage();
    await report.goto(web.url + 'manifest.webmanifest');
    await report.setContent(`<body style="background:#fff;font:15px sans-serif;margin:16px">
      <h3>Page.getAppManifest: ${manifest.errors.length} errors; Page.getInstallabilityErrors: ${JSON.stringify(installabilityErrors)}</h3>
      <p>name ${data.name}, display ${data.display}, orientation ${data.orientation}, theme ${data.theme_color}, start ${data.start_url}</p>
      ${data.icons.map((i) => `<figure style="display:inline-block;margin:6px"><img src="${new URL(i.src, web.url)}"
        style="width:160px;height:160px;${i.purpose === 'maskable' ? 'border-radius:50%' : ''}">
        <figcaption>${i.sizes} ${i.purpose}</figcaption></figure>`).join('')}</body>`);
    await report.waitForTimeout(300);
    await report.screenshot({ path: join(out, 'phone-install-check.png') });
    console.log('install check', JSON.stringify({ errors: manifest.errors, installabilityErrors }));
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
