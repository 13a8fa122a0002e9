// The lesson as an app to install: Chromium's own check, the icons a tablet or a Chromebook
// shows, and what an iPad's home screen reads from the page.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, launchProfile, open, serve, site } from './lib.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));

// Every pixel of a served image, decoded by the browser: width, height and RGBA bytes.
const decode = (page, src) => page.evaluate(async (src) => {
  const image = new Image();
  image.src = src;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const c = canvas.getContext('2d');
  c.drawImage(image, 0, 0);
  return { width: canvas.width, height: canvas.height, data: Array.from(c.getImageData(0, 0, canvas.width, canvas.height).data) };
}, src);

test('Chromium finds the lesson installable from this machine, with nothing to say of its manifest', async () => {
  // A browser profile of its own: in a throwaway one Chromium installs nothing.
  const folder = mkdtempSync(join(tmpdir(), 'lesson-profile-'));
  const context = await launchProfile(folder);
  try {
    const page = context.pages()[0];
    await page.goto(server.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const cdp = await context.newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, []);
  } finally {
    await context.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('the manifest has an id and PNG icons of 192 and 512 pixels, one of them maskable, each the size it says', async () => {
  assert.ok(manifest.id, 'an id');
  const pngs = manifest.icons.filter((i) => i.type === 'image/png');
  const sides = pngs.map((i) => Number(i.sizes.split('x')[0]));
  assert.ok(sides.some((s) => s >= 192) && sides.some((s) => s >= 512), `PNG sizes ${sides}`);
  assert.ok(pngs.some((i) => i.purpose.split(' ').includes('maskable') && Number(i.sizes.split('x')[0]) >= 512));
  const page = await open(browser, server.url);
  for (const icon of pngs) {
    const { width, height } = await decode(page, icon.src);
    assert.equal(`${width}x${height}`, icon.sizes, icon.src);
  }
  await page.context().close();
});

test('the maskable icon fills its square and draws only inside the circle every mask keeps', async () => {
  const page = await open(browser, server.url);
  const icon = manifest.icons.find((i) => i.purpose.split(' ').includes('maskable'));
  const { width, data } = await decode(page, icon.src);
  const background = data.slice(0, 4);
  let outside = 0, inside = 0;
  for (let i = 0; i < data.length; i += 4) {
    assert.equal(data[i + 3], 255, 'opaque');
    const x = (i / 4) % width + 0.5 - width / 2, y = Math.floor(i / 4 / width) + 0.5 - width / 2;
    // The rounded square drawn on the same green leaves a seam a level or two off it.
    const drawn = data.slice(i, i + 3).some((v, k) => Math.abs(v - background[k]) > 8);
    if (Math.hypot(x, y) > 0.4 * width) outside += drawn;
    else inside += drawn;
  }
  assert.equal(outside, 0, 'pixels drawn beyond the safe circle');
  assert.ok(inside > width * width * 0.05, `the drawing is there (${inside} pixels)`);
  await page.context().close();
});

test('the page names an opaque 180 pixel PNG for an iPad home screen, a description and a title there', async () => {
  const page = await open(browser, server.url);
  const head = await page.evaluate(() => ({
    touchIcon: document.querySelector('link[rel=apple-touch-icon]')?.getAttribute('href'),
    description: document.querySelector('meta[name=description]')?.content,
    capable: document.querySelector('meta[name=apple-mobile-web-app-capable]')?.content,
    title: document.querySelector('meta[name=apple-mobile-web-app-title]')?.content,
  }));
  assert.ok(head.touchIcon?.endsWith('.png'), `apple-touch-icon ${head.touchIcon}`);
  const { width, height, data } = await decode(page, head.touchIcon);
  assert.deepEqual([width, height], [180, 180]);
  // The home screen shows a transparent corner as black.
  assert.ok(data.every((v, i) => i % 4 !== 3 || v === 255), 'opaque');
  assert.ok(head.description?.length > 10);
  assert.equal(head.capable, 'yes');
  assert.equal(head.title, '相似と比');
  await page.context().close();
});
