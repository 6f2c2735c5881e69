// The offline copy of one version of the site, in a cache of its own. A newer version is
// fetched whole into its own cache while the old one goes on serving; it takes over when a page
// of that newer version asks (the page after a reload), and only then are older caches dropped,
// so no page ever mixes two versions. The page itself is asked of the network first, so a reload
// finds a new version at once; offline, the cached one starts. Progress (IndexedDB) and the
// page's other storage are not the worker's business.
'use strict';
const VERSION = @TESSARO_VERSION@;
const FILES = @TESSARO_FILES@;
// Each language's UI sheet is kept only for a browser that has used it.
const LANGUAGE_PACKS = @TESSARO_LANGUAGE_PACKS@;
const PREFIX = 'tessaro-';
const CACHE = PREFIX + VERSION;
const KEPT = new Set([...FILES, ...LANGUAGE_PACKS.map((p) => p.url)].map((f) => new URL(f, self.registration.scope).href));

// The page of this version, refused when the host already serves another one.
async function pageOfThisVersion() {
  const response = await fetch(new Request('./', { cache: 'no-cache' }));
  if (!response.ok) throw new Error(`the page: ${response.status}`);
  if (!(await response.clone().text()).includes(`"version":"${VERSION}"`)) throw new Error('the host serves another version');
  return response;
}

async function usedBefore(pack) {
  const stem = pack.name + '.';
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX) || name === CACHE) continue;
    const requests = await (await caches.open(name)).keys();
    if (requests.some((r) => new URL(r.url).pathname.split('/').pop().startsWith(PREFIX + stem))) return true;
  }
  return false;
}

// A language pack the page fetched before the worker ran sits in the browser's HTTP cache.
async function fromHttpCache(url) {
  try {
    const response = await fetch(url, { cache: 'only-if-cached', mode: 'same-origin' });
    return response.ok ? response : null;
  } catch {
    return null;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const page = await pageOfThisVersion();
    await cache.addAll(FILES.filter((f) => f !== './'));
    for (const pack of LANGUAGE_PACKS) {
      const cached = await fromHttpCache(pack.url);
      if (cached) await cache.put(pack.url, cached);
      else if (await usedBefore(pack)) await cache.add(pack.url);
    }
    await cache.put('./', page);
  })());
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'take-over' && event.data.version === VERSION) self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function page(request) {
  try {
    return await fetch(request);
  } catch (error) {
    const cached = await (await caches.open(CACHE)).match('./');
    if (cached) return cached;
    throw error;
  }
}

async function file(request) {
  const cache = await caches.open(CACHE);
  const cached = await cache.match(request, { ignoreVary: true });
  if (cached) return cached;
  const response = await fetch(request);
  if (response.ok && KEPT.has(request.url)) await cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin) return;
  const isPage = request.mode === 'navigate' && (url.pathname === scope.pathname || url.pathname === `${scope.pathname}index.html`);
  if (isPage) event.respondWith(page(request));
  else if (KEPT.has(url.href)) event.respondWith(file(request));
});
