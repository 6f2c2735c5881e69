// First and repeat visits of the site over a slow phone link, as a phone player has them:
// chromium at 390 x 844 CSS px, 3x, touch. Times from the start of the navigation to the first
// frame and to the menu; bytes the browser took from the network by the menu and in all.
//   node platform/web/delivery.mjs SITE [KBITS] [LATENCY_MS]      (defaults 1600 and 150)
//   TESSARO_SERVE=OLD/platform/web/serve.mjs node platform/web/delivery.mjs OLD/build/web/site
// The link is modelled twice: chromium's own throttling of the page (CDP
// Network.emulateNetworkConditions, which does not reach what a service worker fetches itself),
// and a proxy in front of the server that carries every byte, the worker's too, at the same
// rate and delay.
import { connect, createServer } from 'node:net';
import { launchProfile, state } from '../../tests/web/browser/harness.mjs';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [site, kbits = '1600', latency = '150'] = process.argv.slice(2);
// An older build is measured with the server of its own time: TESSARO_SERVE=path/to/serve.mjs.
const { serve } = await import(process.env.TESSARO_SERVE || './serve.mjs');
if (!site) {
  console.error('usage: delivery.mjs SITE [KBITS] [LATENCY_MS]');
  process.exit(2);
}
const BYTES_PER_SECOND = (Number(kbits) * 1000) / 8;
const LATENCY = Number(latency);
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// A link of BYTES_PER_SECOND shared by every connection, each way delayed by half the latency.
function slowLink(target) {
  const queue = [];
  let carried = 0;
  const tick = setInterval(() => {
    let budget = BYTES_PER_SECOND / 100;
    while (budget > 0 && queue.length) {
      const item = queue[0];
      if (item.due > Date.now()) break;
      if (item.end) {
        item.socket.end();
        queue.shift();
        continue;
      }
      const part = item.data.subarray(0, budget);
      item.data = item.data.subarray(part.length);
      budget -= part.length;
      carried += part.length;
      if (!item.socket.destroyed) item.socket.write(part);
      if (!item.data.length) queue.shift();
    }
  }, 10);
  const proxy = createServer((client) => {
    const upstream = connect(target);
    client.on('data', (d) => setTimeout(() => upstream.write(d), LATENCY / 2));
    upstream.on('data', (d) => queue.push({ socket: client, data: d, due: Date.now() + LATENCY / 2 }));
    const close = () => { client.destroy(); upstream.destroy(); };
    client.on('error', close);
    upstream.on('error', close);
    client.on('close', () => upstream.destroy());
    upstream.on('end', () => queue.push({ socket: client, end: true, due: Date.now() + LATENCY / 2 }));
  });
  return new Promise((done) => proxy.listen(0, '127.0.0.1', () => done({
    url: `http://127.0.0.1:${proxy.address().port}/`,
    carried: () => carried,
    close() { clearInterval(tick); proxy.close(); },
  })));
}

// One visit: the browser started on the profile, as a player who comes back later has it (its
// disk cache and service worker, nothing in memory); milliseconds to the first frame and to the
// menu, bytes from the network.
async function visit(profile, url, mode, linkBytes) {
  const context = await launchProfile(profile, PHONE);
  try {
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let cdpBytes = 0;
    cdp.on('Network.loadingFinished', (e) => { cdpBytes += e.encodedDataLength; });
    if (mode === 'cdp')
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: LATENCY, downloadThroughput: BYTES_PER_SECOND, uploadThroughput: BYTES_PER_SECOND,
      });
    const linkBefore = linkBytes();
    const started = Date.now();
    await page.goto(url, { waitUntil: 'commit' });
    let firstFrame = 0;
    let menu = 0;
    let menuBytes = null;
    while (!menu) {
      if (Date.now() - started > 120000) throw new Error('no menu within two minutes');
      const ready = await page.evaluate(() => !!window.tessaroReadyAt).catch(() => false);
      if (ready && !firstFrame) firstFrame = Date.now() - started;
      if (ready && (await state(page)).layer === 'CMainUILayer') {
        menu = Date.now() - started;
        menuBytes = { cdpBytes, linkBytes: linkBytes() - linkBefore };
      } else await page.waitForTimeout(25);
    }
    // What the page fetches after its menu (the music, the worker's copy) is part of the visit.
    await page.waitForTimeout(8000);
    const worker = await page.evaluate(() => !!(navigator.serviceWorker && navigator.serviceWorker.controller));
    return { firstFrame, menu, cdpBytes, linkBytes: linkBytes() - linkBefore, menuBytes, worker };
  } finally {
    await context.close();
  }
}

async function measure(mode) {
  const { server, url: direct } = await serve(site);
  const link = mode === 'proxy' ? await slowLink({ host: '127.0.0.1', port: server.address().port }) : null;
  const profile = mkdtempSync(join(tmpdir(), 'tessaro-delivery-'));
  try {
    const url = `${link ? link.url : direct}?noads`;
    const linkBytes = link ? link.carried : () => 0;
    const first = await visit(profile, url, mode, linkBytes);
    const repeat = await visit(profile, url, mode, linkBytes);
    return { first, repeat, worker: repeat.worker };
  } finally {
    rmSync(profile, { recursive: true, force: true });
    link?.close();
    server.close();
  }
}

const s = (ms) => `${(ms / 1000).toFixed(1)} s`;
const b = (n) => `${n.toLocaleString('en')} B`;
console.log(`${site} over ${kbits} kbit/s, ${latency} ms`);
for (const mode of ['cdp', 'proxy']) {
  const r = await measure(mode);
  const bytes = (v) => (mode === 'cdp' ? b(v.cdpBytes) : b(v.linkBytes));
  console.log(`${mode.padEnd(5)} first visit: first frame ${s(r.first.firstFrame)}, menu ${s(r.first.menu)}, ` +
              `${bytes(r.first.menuBytes)} by the menu, ${bytes(r.first)} in all`);
  console.log(`${mode.padEnd(5)} repeat visit: first frame ${s(r.repeat.firstFrame)}, menu ${s(r.repeat.menu)}, ` +
              `${bytes(r.repeat.menuBytes)} by the menu, ${bytes(r.repeat)} in all` +
              `${r.worker ? ' (service worker in control)' : ''}`);
}
