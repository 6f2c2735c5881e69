// The dev server (platform/web/serve.mjs) run as `make serve-web` runs it, over a folder with a
// private sibling and symlinks: it serves what is inside its folder and nothing else, and a
// request it cannot read gets 400 while the server goes on answering.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

const SERVER = new URL('../../../platform/web/serve.mjs', import.meta.url).pathname;
const SECRET = 'the private key';

// <tmp>/site is served; <tmp>/site-private shares its name's prefix and must stay out of reach.
function makeFolders() {
  const top = mkdtempSync(join(tmpdir(), 'tessaro-serve-'));
  const site = join(top, 'site');
  mkdirSync(join(site, 'sub'), { recursive: true });
  mkdirSync(join(top, 'site-private'));
  writeFileSync(join(site, 'index.html'), '<p>index</p>');
  writeFileSync(join(site, 'tessaro.js'), 'game();');
  writeFileSync(join(site, 'sub', 'index.html'), '<p>sub</p>');
  writeFileSync(join(top, 'site-private', 'key.txt'), SECRET);
  symlinkSync(join(top, 'site-private'), join(site, 'private-folder'));
  symlinkSync(join(top, 'site-private', 'key.txt'), join(site, 'key.txt'));
  symlinkSync('tessaro.js', join(site, 'alias.js'));
  return { top, site };
}

function startServer(site) {
  const child = spawn(process.execPath, [SERVER, site, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const url = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (url) resolve({ child, port: Number(url[1]) });
    });
    child.on('exit', (code) => reject(new Error(`the server exited (${code}) before it listened`)));
  });
}

// The path goes out byte for byte, with no client-side normalising of dots or escapes.
function get(port, path) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path, method: 'GET' }, (res) => {
      let body = '';
      res.on('data', (chunk) => { body += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, body }));
    });
    req.on('error', reject);
    req.end();
  });
}

let folders;
let server;
before(async () => {
  folders = makeFolders();
  server = await startServer(folders.site);
});
after(() => {
  server?.child.kill();
  rmSync(folders.top, { recursive: true, force: true });
});

const CASES = [
  // What the page needs.
  { path: '/', status: 200, body: '<p>index</p>' },
  { path: '/tessaro.js', status: 200, body: 'game();' },
  { path: '/sub/', status: 200, body: '<p>sub</p>' },
  { path: '/alias.js', status: 200, body: 'game();' },
  { path: '/missing.js', status: 404 },
  { path: '/sub', status: 404 },
  // Out of the folder by dot-dots the URL parser leaves alone.
  { path: '/..%2Fsite-private/key.txt', status: 403 },
  { path: '/%2e%2e%2fsite-private%2fkey.txt', status: 403 },
  { path: '/sub/..%2F..%2Fsite-private/key.txt', status: 403 },
  { path: '/..%2F..%2F..%2F..%2Fetc/passwd', status: 403 },
  { path: '/..%2Fsite-private', status: 403 },
  // Dot-dots the URL parser folds away before the server sees them, and a doubled slash.
  { path: '/%2e%2e/site-private/key.txt', status: 404 },
  { path: '/../site-private/key.txt', status: 404 },
  { path: '/%2Fetc%2Fpasswd', status: 404 },
  // Out of the folder by a symlink inside it.
  { path: '/key.txt', status: 403 },
  { path: '/private-folder/key.txt', status: 403 },
  // Paths that do not decode, or decode to a null byte.
  { path: '/%E0%A4%A', status: 400 },
  { path: '/%', status: 400 },
  { path: '/%C0%AE%C0%AE%2Fsite-private/key.txt', status: 400 },
  { path: '/tessaro.js%00.png', status: 400 },
  { path: '/%00', status: 400 },
];

test('the server answers each path with its status and never shows the private file', async () => {
  for (const c of CASES) {
    const answer = await get(server.port, c.path);
    assert.equal(answer.status, c.status, c.path);
    if (c.body) assert.equal(answer.body, c.body, c.path);
    assert.ok(!answer.body.includes(SECRET), c.path);
  }
});

test('the server still answers after every refused request', async () => {
  for (const c of CASES.filter((x) => x.status >= 400)) await get(server.port, c.path);
  assert.equal(server.child.exitCode, null);
  assert.equal((await get(server.port, '/tessaro.js')).status, 200);
});
