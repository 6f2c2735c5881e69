// Screenshots of the page in Debian's chromium: the menu, a battle and a boss, in Chinese
// and English, at a phone size (390 x 844 CSS px at 3x) and a desktop size.
//   node platform/web/shots.mjs [SITE] [OUT] [phone|desktop]     (takes a few minutes: the boss
// comes at two minutes of battle, and the page plays in real time)
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { openGame, startBrowser, state, waitForState } from '../../tests/web/browser/harness.mjs';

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
await Promise.all(runs);
await web.close();
