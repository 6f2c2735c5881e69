// Turns what the web build made into the site a static host serves.
//   node platform/web/publish.mjs RAW PAGE SITE
// RAW holds tessaro.js, tessaro.wasm, the packs (tessaro-NAME.data with file_packager's
// tessaro-NAME.js.metadata) and icons/; PAGE the page's own files. Everything the page loads
// gets its content's hash in its name, so a host may keep it for a year; index.html, sw.js,
// the manifest and its icons keep their names and are revalidated. index.html carries the
// table of hashed names and pack contents, sw.js the version and the files it keeps offline.
// Each compressible file gets .gz and .br beside it where that makes it smaller.
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { basename, extname, join } from 'node:path';
import * as zlib from 'node:zlib';

const [raw, page, site] = process.argv.slice(2);
if (!site) {
  console.error('usage: publish.mjs RAW PAGE SITE');
  process.exit(2);
}

// The packs and when the page needs them: "start" before the first frame, "menu" before the
// loading screen may go on, "behind" after it (a battle waits for it), "later" after that.
const PACKS = [
  { name: 'core', when: 'start' },
  { name: 'ui-zh', when: 'menu', lang: 'zh' },
  { name: 'ui-en', when: 'menu', lang: 'en' },
  { name: 'sheets', when: 'menu' },
  { name: 'battle', when: 'behind' },
  { name: 'music', when: 'later' },
];
const HASH_LENGTH = 16;
const HASHED_NAME = new RegExp(`\\.[0-9a-f]{${HASH_LENGTH}}\\.[a-z]+(\\.gz|\\.br)?$`);
// Names the page's files had before they carried their hash.
const UNHASHED_BEFORE = new Set(['tessaro.js', 'tessaro.wasm', 'tessaro.data', 'tessaro-page.js', 'tessaro-shell.js', 'tessaro-loader.js']);
const COMPRESSIBLE = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest']);

const digest = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, HASH_LENGTH);

mkdirSync(join(site, 'icons'), { recursive: true });
const written = new Set();

function write(name, bytes) {
  writeFileSync(join(site, name), bytes);
  written.add(name);
}

// NAME.EXT as NAME.HASH.EXT; returns the name and the size.
function publishHashed(source) {
  const bytes = readFileSync(source);
  const ext = extname(source);
  const name = `${basename(source, ext)}.${digest(bytes)}${ext}`;
  write(name, bytes);
  return { url: name, size: bytes.length };
}

const files = {
  js: publishHashed(join(raw, 'tessaro.js')),
  wasm: publishHashed(join(raw, 'tessaro.wasm')),
  page: publishHashed(join(page, 'tessaro-page.js')),
  shell: publishHashed(join(page, 'tessaro-shell.js')),
  loader: publishHashed(join(page, 'tessaro-loader.js')),
};
const packs = {};
for (const pack of PACKS) {
  const metadata = JSON.parse(readFileSync(join(raw, `tessaro-${pack.name}.js.metadata`), 'utf8'));
  packs[pack.name] = {
    ...publishHashed(join(raw, `tessaro-${pack.name}.data`)),
    when: pack.when,
    ...(pack.lang ? { lang: pack.lang } : {}),
    files: metadata.files.map((f) => [f.filename, f.start, f.end]),
  };
}
const version = digest([...Object.values(files), ...Object.values(packs)].map((f) => f.url).join('\n'));

const icons = readdirSync(join(raw, 'icons')).filter((f) => f.endsWith('.png')).sort();
for (const icon of icons) {
  copyFileSync(join(raw, 'icons', icon), join(site, 'icons', icon));
  written.add(`icons/${icon}`);
}
write('manifest.webmanifest', readFileSync(join(page, 'manifest.webmanifest')));

// Inside <script>, "</" would end the element.
const table = JSON.stringify({ version, files, packs }).replace(/<\//g, '<\\/');
const fill = (text, values) => text.replace(/@TESSARO_(\w+)@/g, (whole, key) => {
  if (!(key in values)) throw new Error(`publish.mjs: nothing to put in ${whole}`);
  return values[key];
});
write('index.html', fill(readFileSync(join(page, 'index.html'), 'utf8'), { SITE: table, PAGE_JS: files.page.url, SHELL_JS: files.shell.url, LOADER_JS: files.loader.url }));

// The worker keeps the page, its program and the packs every player needs; a language's UI
// sheet only for players who used it (see sw.js).
const shared = [files.js.url, files.wasm.url, files.page.url, files.shell.url, files.loader.url,
  ...PACKS.filter((p) => !p.lang).map((p) => packs[p.name].url)];
const perLanguage = PACKS.filter((p) => p.lang).map((p) => ({ name: p.name, url: packs[p.name].url }));
const offline = ['./', 'manifest.webmanifest', ...icons.map((i) => `icons/${i}`), ...shared];
write('sw.js', fill(readFileSync(join(page, 'sw.js'), 'utf8'), {
  VERSION: JSON.stringify(version),
  FILES: JSON.stringify(offline),
  LANGUAGE_PACKS: JSON.stringify(perLanguage),
}));

// Precompressed copies, kept only where they save something.
for (const name of [...written]) {
  if (!COMPRESSIBLE.has(extname(name))) continue;
  const bytes = readFileSync(join(site, name));
  const encoded = { gz: zlib.gzipSync(bytes, { level: 9 }) };
  // A node without brotli builds the site without .br copies.
  if (zlib.brotliCompressSync)
    encoded.br = zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    });
  for (const [ext, body] of Object.entries(encoded)) {
    if (body.length < bytes.length * 0.95) write(`${name}.${ext}`, body);
  }
}

// What an earlier build left: old hashed files and compressed copies no longer made.
for (const dir of ['', 'icons']) {
  for (const entry of readdirSync(join(site, dir), { withFileTypes: true })) {
    const name = dir ? `${dir}/${entry.name}` : entry.name;
    if (!entry.isFile() || written.has(name)) continue;
    if (HASHED_NAME.test(entry.name) || /\.(gz|br)$/.test(entry.name) || UNHASHED_BEFORE.has(name) || dir === 'icons')
      rmSync(join(site, name));
  }
}
console.log(`publish.mjs: version ${version}, ${written.size} files in ${site}`);
