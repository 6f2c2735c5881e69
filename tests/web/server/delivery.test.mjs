// The dev server as a static host: which copy it sends for each Accept-Encoding, the caching
// headers of hashed and plain names, validators and 304s, HEAD, and a compressed sibling that
// points out of the folder.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { serve } from '../../../platform/web/serve.mjs';

const PAGE = '<!doctype html><p>the page</p>'.repeat(40);
const PROGRAM = Buffer.from('wasm bytes '.repeat(400));
const SECRET = 'the private key';
const HASHED = 'tessaro.0123456789abcdef.wasm';

function makeSite() {
  const top = mkdtempSync(join(tmpdir(), 'tessaro-deliver-'));
  const site = join(top, 'site');
  mkdirSync(site);
  writeFileSync(join(site, 'index.html'), PAGE);
  writeFileSync(join(site, 'index.html.br'), brotliCompressSync(PAGE));
  writeFileSync(join(site, 'index.html.gz'), gzipSync(PAGE));
  writeFileSync(join(site, HASHED), PROGRAM);
  writeFileSync(join(site, `${HASHED}.gz`), gzipSync(PROGRAM));
  writeFileSync(join(site, 'notes.txt'), 'plain');
  writeFileSync(join(site, 'manifest.webmanifest'), '{}');
  writeFileSync(join(top, 'private.txt'), SECRET);
  writeFileSync(join(site, 'leak.js'), 'ok();');
  symlinkSync(join(top, 'private.txt'), join(site, 'leak.js.br'));
  return { top, site };
}

function get(port, path, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

const DECODE = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };

let folders;
let server;
let port;
before(async () => {
  folders = makeSite();
  server = (await serve(folders.site)).server;
  port = server.address().port;
});
after(() => {
  server.close();
  rmSync(folders.top, { recursive: true, force: true });
});

test('each client gets the best copy it accepts, with the type and caching of the file', async () => {
  const CASES = [
    { path: '/', accept: 'gzip, deflate, br', coding: 'br', type: /^text\/html/, cache: 'no-cache', body: PAGE },
    { path: '/index.html', accept: 'gzip', coding: 'gzip', type: /^text\/html/, cache: 'no-cache', body: PAGE },
    { path: '/index.html', accept: 'br;q=0, gzip;q=0.5', coding: 'gzip', type: /^text\/html/, cache: 'no-cache', body: PAGE },
    { path: '/index.html', accept: '*', coding: 'br', type: /^text\/html/, cache: 'no-cache', body: PAGE },
    { path: '/index.html', accept: 'identity', coding: undefined, type: /^text\/html/, cache: 'no-cache', body: PAGE },
    { path: '/index.html', accept: undefined, coding: undefined, type: /^text\/html/, cache: 'no-cache', body: PAGE },
    { path: `/${HASHED}`, accept: 'gzip, br', coding: 'gzip', type: /^application\/wasm$/, cache: 'immutable', body: PROGRAM },
    { path: `/${HASHED}`, accept: 'gzip;q=0', coding: undefined, type: /^application\/wasm$/, cache: 'immutable', body: PROGRAM },
    { path: '/notes.txt', accept: 'br, gzip', coding: undefined, type: /^text\/plain/, cache: 'no-cache', body: 'plain', vary: false },
    { path: '/manifest.webmanifest', accept: 'br', coding: undefined, type: /^application\/manifest\+json$/, cache: 'no-cache', body: '{}', vary: false },
  ];
  for (const c of CASES) {
    const what = `${c.path} with Accept-Encoding ${c.accept}`;
    const answer = await get(port, c.path, c.accept === undefined ? {} : { 'Accept-Encoding': c.accept });
    assert.equal(answer.status, 200, what);
    assert.equal(answer.headers['content-encoding'], c.coding, what);
    assert.match(answer.headers['content-type'], c.type, what);
    assert.ok(answer.headers['cache-control'].includes(c.cache), `${what}: ${answer.headers['cache-control']}`);
    assert.equal(Number(answer.headers['content-length']), answer.body.length, what);
    assert.equal(DECODE[c.coding](answer.body).toString(), c.body.toString(), what);
    assert.equal(answer.headers.vary, c.vary === false ? undefined : 'Accept-Encoding', what);
    assert.match(answer.headers.etag, /^"[\w-]+"$/, what);
  }
});

test('a current copy is answered with 304, and a changed file with a new tag', async () => {
  const first = await get(port, '/index.html', { 'Accept-Encoding': 'br' });
  const again = await get(port, '/index.html', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  assert.equal(again.headers.etag, first.headers.etag);
  assert.equal(again.headers['cache-control'], 'no-cache');
  // Each encoding is its own representation: the gzip copy is not current for a br tag.
  const other = await get(port, '/index.html', { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
  assert.equal(other.status, 200);
  assert.notEqual(other.headers.etag, first.headers.etag);
  const list = await get(port, '/index.html', { 'Accept-Encoding': 'br', 'If-None-Match': `"x", W/${first.headers.etag}` });
  assert.equal(list.status, 304);

  const plain = await get(port, '/notes.txt');
  writeFileSync(join(folders.site, 'notes.txt'), 'changed');
  utimesSync(join(folders.site, 'notes.txt'), new Date(), new Date(Date.now() + 5000));
  const changed = await get(port, '/notes.txt', { 'If-None-Match': plain.headers.etag });
  assert.equal(changed.status, 200);
  assert.equal(changed.body.toString(), 'changed');
  assert.notEqual(changed.headers.etag, plain.headers.etag);
});

test('HEAD answers the headers alone and other methods are refused', async () => {
  const head = await get(port, `/${HASHED}`, { 'Accept-Encoding': 'gzip' }, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  assert.equal(Number(head.headers['content-length']), gzipSync(PROGRAM).length);
  const post = await get(port, '/index.html', {}, 'POST');
  assert.equal(post.status, 405);
  assert.equal(post.headers.allow, 'GET, HEAD');
});

test('a compressed sibling that leads out of the folder is never sent', async () => {
  const answer = await get(port, '/leak.js', { 'Accept-Encoding': 'br' });
  assert.equal(answer.status, 200);
  assert.equal(answer.headers['content-encoding'], undefined);
  assert.equal(answer.body.toString(), 'ok();');
  assert.equal((await get(port, '/leak.js.br')).status, 403);
});
