// The stage scales uniformly to the browser window, the board's backing store has the device's
// pixels, and the folder works opened straight from a file.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { board, boardPixels, boardScale, colours, fileUrl, labels, launch, launchProfile, near, onBoard, open, pixel, serve, settle,
         stage } from './lib.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const geometry = (page) => page.evaluate(() => {
  const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
  const canvas = document.getElementById('board');
  return {
    stage: box(document.getElementById('stage')),
    canvas: box(canvas),
    store: [canvas.width, canvas.height],
    segmentButton: box(document.getElementById('segmentButton')),
    fontSize: parseFloat(getComputedStyle(document.getElementById('segmentButton')).fontSize),
  };
});

const close = (a, b, what, tolerance = 1) =>
  a.forEach((v, i) => assert.ok(Math.abs(v - b[i]) <= tolerance, `${what}: ${a} against ${b}`));

// viewport, device pixel ratio
const cases = [
  [1036, 700, 1],
  [1920, 1080, 1],
  [1036, 700, 2],
  [1920, 1080, 2],
  [800, 1280, 1], // an upright tablet: the width decides
];

for (const [width, height, ratio] of cases) {
  test(`a ${width}×${height} window at device pixel ratio ${ratio}`, async () => {
    const page = await open(browser, server.url, { width, height, scale: ratio });
    const s = Math.min(width / stage.width, height / stage.height);
    const g = await geometry(page);
    const left = (width - stage.width * s) / 2, top = (height - stage.height * s) / 2;
    close(g.stage, [left, top, stage.width * s, stage.height * s], 'stage centred');
    close(g.segmentButton, [left + 864 * s, top + 48 * s, 81 * s, 33 * s], 'ＤＥ scaled', 1.5);
    assert.ok(Math.abs(g.fontSize - 16 * s) < 0.6, `caption font ${g.fontSize} for ${16 * s}`);
    close(g.canvas.slice(2), [board.width * s, board.height * s], 'board CSS size', 1.5);
    close(g.store, [g.canvas[2] * ratio, g.canvas[3] * ratio], 'backing store', 1);

    assert.ok(near(await pixel(page, 360, 373), colours.white), 'AB');
    await page.click('#segmentButton');
    await page.click('#wholeLengthsBox');
    await settle(page);
    // A drag of 100 × s CSS pixels moves DE by 100 lesson pixels.
    const [x, y] = await onBoard(page, 467, 442);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x, y + 100 * s, { steps: 8 });
    await page.mouse.up();
    await settle(page);
    assert.ok(near(await pixel(page, 350, 542), colours.red), 'DE at 542');
    assert.ok(near(await pixel(page, 350, 442), colours.board));
    const numbers = (await labels(page)).filter((l) => l.colour === '#ff0000' && /^[0-9.]+$/.test(l.text)).map((l) => l.text).sort();
    assert.deepEqual(numbers, ['5.4', '8.1']);
    assert.deepEqual(page.errors, []);
  });
}

// The dotted separators: square dots of whole device pixels, all alike, with two dots' gap
// between them, as on the desktop; none longer than another, none soft.
for (const [width, height, ratio] of [[1920, 1080, 1], [1366, 768, 1], [1036, 700, 2], [1920, 1080, 2], [1366, 768, 2],
                                      [1036, 700, 1.25], [1036, 700, 1.5], [1036, 700, 1.75], [1366, 768, 1.5],
                                      [1368, 768, 1.5], [1370, 768, 1.25], [1037, 700, 1.25], [1367, 768, 1.75]]) {
  test(`the separators are even dots of whole device pixels in a ${width}×${height} window at ratio ${ratio}`, async () => {
    const page = await open(browser, server.url, { width, height, scale: ratio });
    const png = (await page.screenshot()).toString('base64');
    const s = Math.min(width / stage.width, height / stage.height);
    const dot = Math.max(1, Math.round(s * ratio));
    const rows = await page.evaluate(async ([png, ratio]) => {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const c = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height }).getContext('2d');
      c.drawImage(image, 0, 0);
      return [...document.querySelectorAll('#stage .separator')].map((e) => {
        const r = e.getBoundingClientRect();
        const x = Math.round(r.left * ratio) - 3, y = Math.round(r.top * ratio) - 3;
        const w = Math.round(r.width * ratio) + 6, h = Math.round(r.height * ratio) + 6;
        const d = c.getImageData(x, y, w, h).data;
        return Array.from({ length: h }, (_, row) => Array.from({ length: w }, (_, i) => [...d.slice((row * w + i) * 4, (row * w + i) * 4 + 3)]));
      });
    }, [png, ratio]);
    assert.equal(rows.length, 2);
    for (const [n, area] of rows.entries()) {
      const patterns = area.map((row) => row.map((p) => {
        if (near(p, [0, 0, 128], 24)) return '#';
        assert.ok(near(p, colours.window, 24), `separator ${n}: a soft pixel ${p}`);
        return '.';
      }).join('')).filter((row) => row.includes('#'));
      assert.equal(patterns.length, dot, `separator ${n}: rows with dots`);
      assert.ok(patterns.every((row) => row === patterns[0]), `separator ${n}: rows differ`);
      const row = patterns[0];
      const dots = row.split('.').filter(Boolean), gaps = row.slice(row.indexOf('#'), row.lastIndexOf('#')).split('#').filter(Boolean);
      assert.ok(dots.length > 10, row);
      assert.ok(dots.slice(0, -1).every((d) => d.length === dot) && gaps.every((g) => g.length === 2 * dot), `separator ${n}: ${row}`);
    }
  });
}

// Where each box's and pen's caption starts, from the box's right edge, in page pixels.
const captionGaps = (page) => page.evaluate(() => [...document.querySelectorAll('#stage label input')].map((input) => {
  const caption = document.createRange();
  caption.setStartAfter(input);
  caption.setEndAfter(input.closest('label').lastChild);
  return caption.getBoundingClientRect().left - input.getBoundingClientRect().right;
}));

// The gap was the box's own em, of the browser's form-control font: it kept its 3.3 pixels
// at any size of the content, and grew with the browser's default font size (Chromium's
// "Font size" setting), which sizes none of the lesson's captions, moving them off their places.
test('a caption stands off its box by a gap that grows with the content, whatever the default font size', async () => {
  const page = await open(browser, server.url, { width: 1036, height: 700 });
  const designed = await captionGaps(page);
  assert.equal(designed.length, 10); // 長さ１, 長さ２ and the eight pens
  await page.setViewportSize({ width: 2072, height: 1400 });
  await page.waitForFunction(() => document.getElementById('board').width > 1600);
  close(await captionGaps(page), designed.map((g) => 2 * g), 'at twice the size', 0.1);
  const folder = mkdtempSync(join(tmpdir(), 'lesson-profile-'));
  mkdirSync(join(folder, 'Default'));
  writeFileSync(join(folder, 'Default', 'Preferences'), JSON.stringify({ webkit: { webprefs: { default_font_size: 24 } } }));
  const context = await launchProfile(folder);
  try {
    const large = context.pages()[0];
    await large.goto(server.url);
    await large.waitForFunction(() => Number(document.getElementById('stage').dataset.frames) > 0);
    assert.equal(await large.evaluate(() => parseFloat(getComputedStyle(document.body).fontSize)), 24, 'the default font size taken');
    close(await captionGaps(large), designed, 'with a default font size of 24', 0.1);
  } finally {
    await context.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

// The browser's largest zoom on an 8k screen gives the board more device pixels than a canvas
// may have: it is drawn at 8192 pixels a side, as the desktop keeps its picture, and shown
// enlarged, not left unstarted.
test('a device pixel ratio past the largest canvas still shows the board, and DE drags', async () => {
  const page = await open(browser, server.url, { width: 1036, height: 700, scale: 24 });
  const g = await geometry(page);
  assert.deepEqual(g.store, [8192, 6419], 'backing store');
  close(g.canvas.slice(2), [board.width, board.height], 'board CSS size', 1.5);
  assert.ok(near(await pixel(page, 360, 373), colours.white), 'AB');
  await page.click('#segmentButton');
  await settle(page);
  const [x, y] = await onBoard(page, 467, 442);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x, y + 100, { steps: 4 });
  await page.mouse.up();
  await settle(page);
  assert.ok(near(await pixel(page, 350, 542), colours.red), 'DE at 542');
  assert.deepEqual(page.errors, []);
});

test('a memo stroke stays crisp when the window grows', async () => {
  const page = await open(browser, server.url, { width: 1036, height: 700 });
  await page.click('#memoButton');
  const [x0, y0] = await onBoard(page, 100, 300);
  const [x1, y1] = await onBoard(page, 400, 300);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await page.mouse.move(x1, y1, { steps: 6 });
  await page.mouse.up();
  await page.setViewportSize({ width: 2072, height: 1400 });
  await page.waitForFunction(() => document.getElementById('board').width > 1600);
  await settle(page);
  // At s = 2 the 3-pixel stroke covers 6 device rows: solid red in the middle two, not a blur.
  const k = await boardScale(page);
  const column = await boardPixels(page, Math.round(250 * k), Math.round(294 * k), 1, Math.round(12 * k));
  const solid = column.filter((p) => near(p, colours.red, 8)).length;
  const between = column.filter((p) => !near(p, colours.red, 8) && !near(p, colours.board, 8)).length;
  assert.ok(solid >= 4, `solid red rows: ${solid}`);
  assert.ok(between <= 2, `edge rows: ${between}`);
  assert.deepEqual(page.errors, []);
});

test('the board is shown pixel for pixel, and smoothly while pinched larger', async () => {
  const page = await open(browser, server.url, { width: 1036, height: 700 });
  const rendering = () => page.evaluate(() => getComputedStyle(document.getElementById('board')).imageRendering);
  assert.equal(await rendering(), 'pixelated');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2 });
  await page.waitForFunction(() => visualViewport.scale > 1.5);
  await settle(page);
  assert.equal(await rendering(), 'auto');
  await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
  await page.waitForFunction(() => visualViewport.scale === 1);
  await settle(page);
  assert.equal(await rendering(), 'pixelated');
  assert.deepEqual(page.errors, []);
});

test('the full-screen control asks the browser for full screen', async () => {
  const page = await open(browser, server.url);
  await page.click('#fullscreenButton');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.click('#fullscreenButton');
  await page.waitForFunction(() => document.fullscreenElement === null);
  assert.deepEqual(page.errors, []);
});

test('opened from a file the lesson runs, without the parts that need a server', async () => {
  const page = await open(browser, fileUrl());
  await page.click('#segmentButton');
  await settle(page);
  assert.ok(near(await pixel(page, 350, 442), colours.red));
  assert.equal(await page.evaluate(() => document.querySelector('link[rel=manifest]')), null);
  assert.deepEqual(page.errors, []);
});

test('behind a strict Content-Security-Policy the lesson runs and keeps its offline copy', async () => {
  const strict = await serve(undefined, { headers: { 'Content-Security-Policy': "script-src 'self' 'wasm-unsafe-eval'" } });
  try {
    const page = await open(browser, strict.url);
    await page.click('#segmentButton');
    await settle(page);
    assert.ok(near(await pixel(page, 350, 442), colours.red), 'DE shows');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    assert.deepEqual(page.errors, []);
  } finally {
    await strict.close();
  }
});

test('in a browser without WebAssembly the page says the browser cannot open it, not to find a network', async () => {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.addInitScript(() => { delete window.WebAssembly; });
    await page.goto(server.url);
    await page.waitForFunction(() => document.getElementById('notice')?.hidden === false);
    assert.equal(await page.textContent('#notice'), 'このブラウザでは教材を開けません。新しいブラウザで開いてください。');
  } finally {
    await context.close();
  }
});

test('served over http the page installs its manifest and offline worker', async () => {
  const page = await open(browser, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cached = await page.evaluate(async () => {
    const keys = await caches.keys();
    const cache = await caches.open(keys[0]);
    return (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
  });
  assert.ok(cached.includes('/lesson.js') && cached.includes('/index.html'), String(cached));
  const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
  assert.equal(manifest.short_name, '相似と比');
  // With the server gone the page still comes, from the worker's cache.
  await server.close();
  await page.reload();
  await page.waitForFunction(() => Number(document.getElementById('stage').dataset.frames) > 0);
  assert.deepEqual(page.errors, []);
  server = await serve();
});
