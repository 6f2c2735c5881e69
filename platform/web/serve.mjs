// A small static server for the web build, on 127.0.0.1 only, that serves it as a real static
// host would: the precompressed copy (NAME.br, NAME.gz) the client accepts, with
// Content-Encoding; hashed names (NAME.0123456789abcdef.EXT) cached for a year, everything else
// revalidated; an ETag on every answer and 304 when the client's copy is current.
//   node platform/web/serve.mjs [DIR] [PORT]    (PORT 0: any free port; the URL is printed)
// Also imported by the browser tests, which start one per run.
import { createHash } from 'node:crypto';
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
  '.jpg': 'image/jpeg',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
  '.replay': 'text/plain; charset=utf-8',
  '.gz': 'application/gzip',
  '.br': 'application/octet-stream',
};
// Best first: the first copy the client accepts is served.
const ENCODINGS = [{ coding: 'br', ext: '.br' }, { coding: 'gzip', ext: '.gz' }];
const HASHED = /\.[0-9a-f]{16}\.[a-z]+$/;
const FOR_A_YEAR = 'public, max-age=31536000, immutable';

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

// Whether an Accept-Encoding header takes `coding` (named, or by *, with a q above 0).
function accepts(header, coding) {
  let star = false;
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const wanted = !q || Number(q.slice(2)) > 0;
    if (name === coding) return wanted;
    if (name === '*') star = wanted;
  }
  return star;
}

// The copy of the file to send: its precompressed sibling when the client takes that encoding.
async function representation(root, path, acceptEncoding) {
  const file = await fileFor(root, path);
  for (const { coding, ext } of ENCODINGS) {
    if (!accepts(acceptEncoding, coding)) continue;
    try {
      return { file: await fileFor(root, path + ext), coding, compressed: true };
    } catch {
      // no such copy: the next encoding, or the file as it is
    }
  }
  const compressed = (await Promise.all(ENCODINGS.map(({ ext }) => fileFor(root, path + ext).then(() => true, () => false)))).some(Boolean);
  return { file, coding: null, compressed };
}

// Strong validators from the content, remembered while size and time stay the same.
const tags = new Map();
async function entityTag(file, info) {
  const known = tags.get(file);
  if (known && known.size === info.size && known.mtimeMs === info.mtimeMs) return known.tag;
  const tag = `"${createHash('sha256').update(await readFile(file)).digest('base64url').slice(0, 22)}"`;
  tags.set(file, { size: info.size, mtimeMs: info.mtimeMs, tag });
  return tag;
}

function matches(ifNoneMatch, tag) {
  if (!ifNoneMatch) return false;
  return ifNoneMatch.split(',').some((t) => {
    const v = t.trim();
    return v === '*' || v === tag || v === `W/${tag}`;
  });
}

async function answer(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' }).end('method not allowed');
    return;
  }
  const path = requestedPath(request.url);
  const { file, coding, compressed } = await representation(root, path, request.headers['accept-encoding']);
  const info = await stat(file);
  const tag = await entityTag(file, info);
  const headers = {
    'Cache-Control': HASHED.test(path) ? FOR_A_YEAR : 'no-cache',
    ETag: tag,
    // Cross-origin isolated: the page's clock then has microseconds, not 0.1 ms.
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
  };
  if (compressed) headers.Vary = 'Accept-Encoding';
  if (matches(request.headers['if-none-match'], tag)) {
    response.writeHead(304, headers).end();
    return;
  }
  const body = request.method === 'HEAD' ? null : await readFile(file);
  response.writeHead(200, {
    ...headers,
    'Content-Type': TYPES[extname(path)] || 'application/octet-stream',
    ...(coding ? { 'Content-Encoding': coding } : {}),
    'Content-Length': info.size,
  });
  response.end(body);
}

const REASONS = { 400: 'bad request', 403: 'forbidden', 404: 'not found', 500: 'server error' };

function refuse(response, error) {
  const status = error instanceof Refusal ? error.status : 500;
  if (response.headersSent) return response.destroy();
  response.writeHead(status, { 'Content-Type': 'text/plain' }).end(REASONS[status]);
}

// `onAnswer`, when given, hears of every answer: its path, status, encoding and body bytes.
export function serve(root, port = 0, { onAnswer } = {}) {
  const server = createServer((request, response) => {
    if (onAnswer) {
      let bytes = 0;
      const write = response.write.bind(response);
      const end = response.end.bind(response);
      const count = (chunk) => { if (chunk && typeof chunk !== 'function') bytes += Buffer.byteLength(chunk); };
      response.write = (chunk, ...rest) => { count(chunk); return write(chunk, ...rest); };
      response.end = (chunk, ...rest) => { count(chunk); return end(chunk, ...rest); };
      response.on('finish', () => onAnswer({
        path: request.url, status: response.statusCode, coding: response.getHeader('content-encoding') || null, bytes,
      }));
    }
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
