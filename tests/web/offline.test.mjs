// The offline copy as a school meets it: a new build reaches a classroom that has the old one,
// a damaged copy says so and mends itself once online, and the archive works from a sub-folder.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { archive, colours, launch, launchProfile, near, pixel, pythonServer, serve, settle, site } from './lib.mjs';

const source = new URL('../../src/web/', import.meta.url).pathname;
let scratch, server, browser;
before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'lesson-offline-'));
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A copy of the folder whose page, script and style carry a mark, its worker stamped by the
// build's own step: a build unlike any other.
function build(mark) {
  const folder = join(scratch, mark);
  cpSync(site, folder, { recursive: true });
  const edit = (name, change) => writeFileSync(join(folder, name), change(readFileSync(join(folder, name), 'utf8')));
  edit('index.html', (t) => t.replace('</head>', `<meta name="build" content="${mark}">\n</head>`));
  edit('lesson.js', (t) => `${t}\nwindow.build = '${mark}';\n`);
  edit('lesson.css', (t) => `${t}\n:root { --build: ${mark}; }\n`);
  execFileSync(process.env.CMAKE ?? 'cmake',
               [`-DSITE=${folder}`, `-DTEMPLATE=${source}site/sw.js.in`, '-P', `${source}stamp_worker.cmake`]);
  return folder;
}

// Which build the page, its script and its style came from.
const shownBuild = (page) => page.evaluate(() => [
  document.querySelector('meta[name=build]')?.content, window.build,
  getComputedStyle(document.documentElement).getPropertyValue('--build').trim()].join(' '));

const started = (page) => page.waitForFunction(() => Number(document.getElementById('stage')?.dataset.frames) > 0);
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null);
const notice = (page, text) => page.waitForFunction(
  (text) => document.getElementById('notice')?.textContent.includes(text), text, { timeout: 30000 });
// Opens the lesson and waits until it shows and the offline worker has taken the page over.
async function openKept(page, url) {
  await page.goto(url);
  await started(page);
  await controlled(page);
}

function collectErrors(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return errors;
}

test('a new build reaches a page that has the old one, though the server lets old copies pass for fresh', async () => {
  const old = build('old'), fresh = build('new');
  const served = join(scratch, 'served');
  cpSync(old, served, { recursive: true });
  const tenDaysAgo = Date.now() / 1000 - 10 * 24 * 3600;
  for (const name of readdirSync(served))
    utimesSync(join(served, name), tenDaysAgo, tenDaysAgo);
  const python = await pythonServer(served);
  const profile = join(scratch, 'profile');
  let context = await launchProfile(profile);
  try {
    const page = context.pages()[0];
    const errors = collectErrors(page);
    await openKept(page, python.url);
    await notice(page, 'ネットワークなしでも使える');
    await page.reload();
    await started(page);
    assert.equal(await shownBuild(page), 'old old old');

    rmSync(served, { recursive: true });
    cpSync(fresh, served, { recursive: true });
    const shown = [];
    for (let load = 1; load <= 3; ++load) {
      await page.reload();
      await started(page);
      shown.push(await shownBuild(page));
      if (shown.at(-1) === 'new new new')
        break;
      // The old page hears of the new version once the browser has looked for one.
      await notice(page, '新しい版を用意しました');
    }
    assert.equal(shown.at(-1), 'new new new', `the loads showed ${shown.join(', ')}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await python.close();
  }

  // The browser started again with no server to reach.
  context = await launchProfile(profile);
  try {
    await context.setOffline(true);
    const page = context.pages()[0];
    await page.goto(python.url);
    await started(page);
    assert.equal(await shownBuild(page), 'new new new');
    assert.equal((await page.evaluate(() => caches.keys())).length, 1, "the old version's cache is gone");
  } finally {
    await context.close();
  }
});

test('a lesson open since the first visit stays as it is when another tab brings a new version, and says so', async () => {
  const served = join(scratch, 'served-two-tabs');
  cpSync(build('first'), served, { recursive: true });
  const folderServer = await serve(served);
  const context = await launchProfile(join(scratch, 'two-tabs-profile'));
  try {
    const lesson = context.pages()[0];
    const errors = collectErrors(lesson);
    await openKept(lesson, folderServer.url);
    await notice(lesson, 'ネットワークなしでも使える');
    await lesson.click('#segmentButton');
    await settle(lesson);

    rmSync(served, { recursive: true });
    cpSync(build('second'), served, { recursive: true });
    const other = await context.newPage();
    await other.goto(folderServer.url);
    await started(other);
    await notice(lesson, '新しい版を用意しました');
    assert.equal(await shownBuild(lesson), 'first first first');
    assert.ok(near(await pixel(lesson, 350, 442), colours.red), 'DE still shows');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await folderServer.close();
  }
});

// Online, but the server not answering yet when a damaged file is fetched again (a network
// just joined, a server starting up): the page tries again by itself until the lesson starts.
const notAnswering = [
  ['page', 'index.html', '教材のファイルが壊れています'],
  ['script', 'lesson.js', '教材を開けませんでした'],
];
for (const [what, file, message] of notAnswering)
  test(`a damaged ${what} kept offline mends itself once the server answers, though it did not when the network came`, async () => {
    const folder = build(`retried-${what}`);
    const folderServer = await serve(folder);
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await openKept(page, folderServer.url);
      await page.evaluate(async (file) => {
        const cache = await caches.open((await caches.keys())[0]);
        await cache.put(file, new Response('\u0000garbage', { headers: { 'Content-Type': 'text/plain' } }));
      }, file);
      const whole = readFileSync(join(folder, file));
      rmSync(join(folder, file));
      await page.reload();
      await page.waitForFunction((text) => document.body.textContent.includes(text), message);
      writeFileSync(join(folder, file), whole);
      await started(page);
      assert.equal(await shownBuild(page), Array(3).fill(`retried-${what}`).join(' '));
    } finally {
      await context.close();
      await folderServer.close();
    }
  });

// what, the file, what the cache holds instead (null: nothing), what the page says offline, and
// whether the lesson still starts beneath it
const damages = [
  ['the script replaced by garbage', 'lesson.js', '\u0000garbage{', '教材を開けませんでした', false],
  ['the script missing', 'lesson.js', null, '教材を開けませんでした', false],
  ['the page replaced by garbage', 'index.html', '\u0000garbage', '教材のファイルが壊れています', false],
  ['the style sheet missing', 'lesson.css', null, '教材を開けませんでした', true],
];

for (const [what, file, garbage, message, starts] of damages) {
  test(`an offline copy with ${what} says so offline and mends itself online`, async () => {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await openKept(page, server.url);
      await page.evaluate(async ([file, garbage]) => {
        const cache = await caches.open((await caches.keys())[0]);
        if (garbage === null)
          await cache.delete(file);
        else
          await cache.put(file, new Response(garbage, { headers: { 'Content-Type': 'text/javascript' } }));
      }, [file, garbage]);

      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction((text) => document.body.textContent.includes(text), message);
      if (!starts)
        assert.equal(await page.evaluate(() => document.getElementById('stage')?.dataset.frames), undefined,
                     'the lesson did not start');

      // Back online, the page loads itself again.
      const reloaded = page.waitForEvent('load');
      await context.setOffline(false);
      await reloaded;
      await started(page);
      const kept = await page.evaluate(async (file) => {
        const cache = await caches.open((await caches.keys())[0]);
        return (await cache.match(file))?.text();
      }, file);
      assert.ok(kept === readFileSync(join(site, file), 'utf8'), `${file} is whole again in the cache`);
    } finally {
      await context.close();
    }
  });
}

test('a damaged copy that full storage cannot replace is served fresh online, and the lesson starts', async () => {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const errors = collectErrors(page);
    await openKept(page, server.url);
    await page.evaluate(async () => {
      const cache = await caches.open((await caches.keys())[0]);
      await cache.put('lesson.js', new Response('\u0000garbage{', { headers: { 'Content-Type': 'text/javascript' } }));
    });
    // No room left beyond what is kept already.
    const cdp = await context.newCDPSession(page);
    const used = await page.evaluate(async () => (await navigator.storage.estimate()).usage);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(server.url).origin, quotaSize: used });
    errors.length = 0;
    await page.reload();
    await started(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the archive unpacked into a sub-folder of a plain server runs there, installs for that folder, and works offline', async () => {
  const www = join(scratch, 'www');
  execFileSync('python3', ['-m', 'zipfile', '-e', archive, www]);
  const [folder, ...others] = readdirSync(www);
  assert.deepEqual(others, [], 'the archive holds one folder');
  assert.deepEqual(readdirSync(join(www, folder)).sort(), readdirSync(site).sort());
  const python = await pythonServer(www);
  const context = await launchProfile(join(scratch, 'archive-profile'));
  try {
    const page = context.pages()[0];
    const url = `${python.url}${folder}/`;
    await openKept(page, url);
    assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).scope), url);
    const cdp = await context.newCDPSession(page);
    const { manifest } = await cdp.send('Page.getAppManifest');
    // Installed from any folder, it is the same app: a copy moved on the server replaces the old.
    assert.equal(manifest.id, new URL('/similarity-lesson', url).href);
    assert.deepEqual([manifest.startUrl, manifest.scope], [url, url]);
    await python.close();
    await context.setOffline(true);
    await page.reload();
    await started(page);
  } finally {
    await context.close();
    await python.close();
  }
});
