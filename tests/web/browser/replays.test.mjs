// The page runs the same logic bit for bit: every golden replay recorded by the native program
// verifies inside the page, and a session recorded inside the page verifies natively (and is
// the very file the native program records for the same options).
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { REPLAYS, openGame, runInPage, runNative, startBrowser, withTempDir } from './harness.mjs';

let web;
let page;
const logs = [];
before(async () => {
  web = await startBrowser();
  const context = await web.browser.newContext();
  page = await openGame(context, web.url, '?verify');
  page.on('console', (m) => logs.push(m.text()));
});
after(async () => { await web.close(); });

const replays = readdirSync(REPLAYS).filter((f) => f.endsWith('.replay')).sort();

test('there are golden replays to verify', () => {
  assert.ok(replays.length > 0, `no replays in ${REPLAYS}`);
});

for (const name of replays) {
  test(`the golden replay ${name} verifies in the browser`, async () => {
    const bytes = [...readFileSync(join(REPLAYS, name))];
    await page.evaluate(([file, data]) => Module.FS.writeFile(file, new Uint8Array(data)), [`/tmp/${name}`, bytes]);
    logs.length = 0;
    const status = await runInPage(page, ['--replay', `/tmp/${name}`, '--verify']);
    assert.equal(status, 0, logs.join('\n'));
    assert.ok(logs.some((l) => /verified: \d+ digests/.test(l)), logs.join('\n'));
  });
}

test('a session recorded in the browser verifies natively and equals the native recording', async () => {
  const sim = ['sim', '--level', '1', '--plane', '0', '--seed', '2'];
  // A page of its own, as the native recording is a process of its own: the runs before left
  // their calendar day behind.
  const fresh = await openGame(await web.browser.newContext(), web.url, '?verify');
  const status = await runInPage(fresh, [...sim, '--record', '/tmp/web.replay']);
  assert.equal(status, 0);
  const recorded = Buffer.from(await fresh.evaluate(() => [...Module.FS.readFile('/tmp/web.replay')]));
  withTempDir((dir) => {
    const webFile = join(dir, 'web.replay');
    writeFileSync(webFile, recorded);
    const verify = runNative(['--replay', webFile, '--verify']);
    assert.equal(verify.status, 0, verify.output);
    assert.match(verify.output, /verified: \d+ digests/);
    const nativeFile = join(dir, 'native.replay');
    const record = runNative([...sim, '--record', nativeFile]);
    assert.equal(record.status, 0, record.output);
    assert.equal(recorded.toString(), readFileSync(nativeFile, 'utf8'));
  });
});
