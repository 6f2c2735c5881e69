// A page whose data file is missing or damaged says so instead of showing a blank canvas.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startBrowser } from './harness.mjs';

let web;
before(async () => { web = await startBrowser(); });
after(async () => { await web.close(); });

const CASES = [
  { name: 'missing', route: (r) => r.fulfill({ status: 404, body: 'not found' }), says: /could not be downloaded/ },
  { name: 'cut short', cut: 0.5, says: /data file is (incomplete|damaged)|did not load/ },
  { name: 'replaced by junk', junk: true, says: /did not load|damaged|incomplete/ },
];

for (const c of CASES) {
  test(`a ${c.name} data file gives a clear message on the page`, async () => {
    const context = await web.browser.newContext({ viewport: { width: 480, height: 800 } });
    try {
      const page = await context.newPage();
      await page.route('**/tessaro-core.*.data', async (route) => {
        if (c.route) return c.route(route);
        const response = await route.fetch();
        const body = await response.body();
        const damaged = c.junk ? Buffer.alloc(body.length, 0x5a) : body.subarray(0, Math.floor(body.length * c.cut));
        // The body comes decoded: it goes back without the encoding it was sent in.
        const { 'content-encoding': _, ...headers } = response.headers();
        return route.fulfill({ response, body: damaged, headers: { ...headers, 'content-length': String(damaged.length) } });
      });
      await page.goto(web.url + '?lang=en&noads');
      await page.waitForFunction(() => window.tessaroError, null, { timeout: 20000 });
      const shown = await page.evaluate(() => {
        const box = document.getElementById('error');
        return { text: box.textContent, visible: getComputedStyle(box).display !== 'none', ready: !!window.tessaroReadyAt };
      });
      assert.ok(shown.visible);
      assert.match(shown.text, /^Tessaro cannot start/);
      assert.match(shown.text, c.says);
      assert.equal(shown.ready, false);
    } finally {
      await context.close();
    }
  });
}
