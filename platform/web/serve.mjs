// A small static server for the web build, on 127.0.0.1 only.
//   node platform/web/serve.mjs [DIR] [PORT]    (PORT 0: any free port; the URL is printed)
// Also imported by the browser tests, which start one per run.
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

class Refusal extends Error {
  constructor(status) {
    super(String(status));
    this.status = status;
  }
}

// The request's path, decoded; a path that does not decode, or decodes to a null byte, is the
// client's error.
function requestedPath(url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    throw new Refusal(400);
  }
  if (path.includes('\0')) throw new Refusal(400);
  return path.endsWith('/') ? path + 'index.html' : path;
}

function inside(folder, path) {
  return path === folder || path.startsWith(folder + sep);
}

// The file a path names, if it lies in the folder both as written and once every symlink on
// the way is followed.
async function fileFor(root, path) {
  const base = resolve(root);
  const file = join(base, path);
  if (!inside(base, file)) throw new Refusal(403);
  let real;
  try {
    real = await realpath(file);
  } catch {
    throw new Refusal(404);
  }
  if (!inside(await realpath(base), real)) throw new Refusal(403);
  if (!(await stat(real)).isFile()) throw new Refusal(404);
  return real;
}

async function answer(root, request, response) {
  const path = requestedPath(request.url);
  const body = await readFile(await fileFor(root, path));
  response.writeHead(200, {
    'Content-Type': TYPES[extname(path)] || 'application/octet-stream',
    'Content-Length': body.length,
    'Cache-Control': 'no-cache',
    // Cross-origin isolated: the page's clock then has microseconds, not 0.1 ms.
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
  });
  response.end(body);
}

const REASONS = { 400: 'bad request', 403: 'forbidden', 404: 'not found', 500: 'server error' };

function refuse(response, error) {
  const status = error instanceof Refusal ? error.status : 500;
  if (response.headersSent) return response.destroy();
  response.writeHead(status, { 'Content-Type': 'text/plain' }).end(REASONS[status]);
}

export function serve(root, port = 0) {
  const server = createServer((request, response) => {
    answer(root, request, response).catch((error) => refuse(response, error));
  });
  return new Promise((done) => {
    server.listen(port, '127.0.0.1', () => done({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build/web/site';
  const port = Number(process.argv[3] || 8016);
  serve(root, port).then(({ url }) => console.log(`Tessaro on ${url} (Ctrl+C stops)`));
}
