// A long memo at a new size: drawn again from its history, the board shows what a page opened at
// that size shows after the same strokes, crisp, within the antialiasing of the lines' edges; what
// the history keeps stays bounded; and the board follows a change of the screen's pixel ratio.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { engines } from './engines.mjs';
import { board, boardDifference, boardPng, keepBoard, launch, onBoard, open, serve, settle, showEverything } from './lib.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const projector = { width: 1920, height: 1080 };
const recent = 128; // the history hands its oldest segments over to the base at this many

// Strokes of 150 moves wandering over the board, a pen of its own each: thin and thick red,
// thick blue, the thin eraser, thin yellow. Lesson pixels.
function strokes() {
  const pens = [0, 4, 6, 3, 1];
  let x = 400, y = 300, heading = 0, seed = 5;
  const random = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
  return pens.map((pen) => {
    const path = [[x, y]];
    for (let i = 0; i < 150; ++i) {
      heading += (random() - 0.5) * 0.8;
      const nx = x + 4 * Math.cos(heading), ny = y + 4 * Math.sin(heading);
      if (nx < 20 || nx > 790 || ny < 20 || ny > 615) heading += 3;
      else [x, y] = [nx, ny];
      path.push([x, y]);
    }
    return { pen, path };
  });
}

// Pointer events dispatched on the board in the page, as the browser sends them: the strokes
// matter here, not the road the pointer's events take.
async function draw(page, memo) {
  await page.evaluate((memo) => {
    const canvas = document.getElementById('board');
    const r = canvas.getBoundingClientRect(), k = r.width / 813;
    const send = (type, [x, y], buttons) => canvas.dispatchEvent(new PointerEvent(type, {
      pointerId: 1, pointerType: 'mouse', isPrimary: true, button: type === 'pointermove' ? -1 : 0, buttons,
      clientX: r.left + x * k, clientY: r.top + y * k, bubbles: true }));
    for (const { pen, path } of memo) {
      document.getElementById(`penOptions${pen}`).click();
      send('pointerdown', path[0], 1);
      for (const p of path.slice(1)) send('pointermove', p, 1);
      send('pointerup', path[path.length - 1], 0);
    }
  }, memo);
  await settle(page);
}

// `shown` against `fresh`, both the board as shown (PNG) at the same size: pixels whose 3 × 3
// neighbourhood is flat in fresh and that differ in shown, and how many pixels of neither the
// board's nor a pen's colour each has. Both boards hold the same figure over the memo.
const compare = (page, shown, fresh) => page.evaluate(async ([shown, fresh]) => {
  const pixels = async (png) => {
    const image = new Image();
    image.src = png;
    await image.decode();
    const t = Object.assign(document.createElement('canvas'), { width: image.naturalWidth, height: image.naturalHeight });
    const c = t.getContext('2d');
    c.drawImage(image, 0, 0);
    return [t, c.getImageData(0, 0, t.width, t.height).data];
  };
  const [t, f] = await pixels(fresh);
  const [, s] = await pixels(shown);
  const pure = (d, i) => [[0, 128, 0], [255, 0, 0], [0, 0, 255], [255, 255, 0], [255, 255, 255]]
    .some(([r, g, b]) => d[i] === r && d[i + 1] === g && d[i + 2] === b);
  const w = t.width, h = t.height;
  const out = { width: w, height: h, flatDiffering: 0, blended: 0, freshBlended: 0 };
  for (let y = 1; y + 1 < h; ++y)
    for (let x = 1; x + 1 < w; ++x) {
      const i = 4 * (y * w + x);
      let flat = true;
      for (let dy = -1; dy <= 1 && flat; ++dy)
        for (let dx = -1; dx <= 1 && flat; ++dx) {
          const j = 4 * ((y + dy) * w + x + dx);
          flat = f[j] === f[i] && f[j + 1] === f[i + 1] && f[j + 2] === f[i + 2];
        }
      const d = Math.max(Math.abs(f[i] - s[i]), Math.abs(f[i + 1] - s[i + 1]), Math.abs(f[i + 2] - s[i + 2]));
      out.flatDiffering += flat && d > 2;
      out.blended += !pure(s, i);
      out.freshBlended += !pure(f, i);
    }
  return out;
}, [shown, fresh]);

const memoStats = (page) => page.evaluate(() => window.lessonModule.memoStats());

test('a long memo grown to full screen matches one drawn there', async () => {
  const memo = strokes();
  const page = await open(browser, server.url, { screen: projector });
  await page.click('#memoButton');
  await draw(page, memo);
  const stats = await memoStats(page);
  // Made for the board filling the screen, though the page has not filled it yet.
  assert.ok(Math.abs(stats.baseScale - 1080 / 700) < 1e-9, `base at ${stats.baseScale}`);
  await page.setViewportSize(projector);
  await page.waitForFunction(() => document.getElementById('board').width > 1200);
  await settle(page);
  const grown = await boardPng(page);

  const fresh = await open(browser, server.url, { ...projector, screen: projector });
  await fresh.click('#memoButton');
  await draw(fresh, memo);
  const c = await compare(fresh, grown, await boardPng(fresh));
  assert.equal(c.width, Math.round(board.width * 1080 / 700));
  // A picture enlarged from the page's first size changes a thousand of the flat pixels and
  // spreads its edges over twice the blended pixels.
  assert.ok(c.flatDiffering <= c.width * c.height / 10000, `${c.flatDiffering} flat pixels differ`);
  assert.ok(c.blended <= 1.5 * c.freshBlended, `${c.blended} blended pixels against ${c.freshBlended}`);
  assert.deepEqual(page.errors, []);
  assert.deepEqual(fresh.errors, []);
});

// While the memo is written the picture is drawn on the board's canvas under the shapes, not on
// the underlay; once the board keeps still again it goes back there. Either way the board must
// look as a whole repaint of it does: the memo under every shape, every shape in its place.
test('a memo written across the whole figure lies under every shape, and stays so in the drag after it', async () => {
  const page = await open(browser, server.url);
  await showEverything(page);
  for (const id of ['memoButton', 'penOptions4']) await page.click(`#${id}`);
  const whole = async (name) => {
    await keepBoard(page, name);
    const { width, height } = page.viewportSize();
    for (const w of [width + 1, width]) {
      await page.setViewportSize({ width: w, height });
      await settle(page);
    }
    await keepBoard(page, `${name}, whole`);
    const d = await boardDifference(page, name, `${name}, whole`);
    assert.ok(d.largest <= 4, `${name}: ${JSON.stringify(d)}`);
  };
  // A frame a move, long enough for the still shapes to move onto a layer meanwhile.
  const [x0, y0] = await onBoard(page, 100, 150);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  for (let i = 1; i <= 80; ++i) {
    const [x, y] = await onBoard(page, 100 + 8 * i, 150 + 440 * Math.abs(Math.sin(i / 9)));
    await page.mouse.move(x, y);
    await settle(page);
  }
  await whole('written, held');
  await page.mouse.up();
  await page.click('#memoButton');
  const [x, y] = await onBoard(page, 467, 442);
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let i = 1; i <= 40; ++i) {
    const [, yi] = await onBoard(page, 467, 442 - 3 * i);
    await page.mouse.move(x, yi);
    await settle(page);
  }
  await whole('dragged after');
  await page.mouse.up();
  assert.deepEqual(page.errors, []);
});

// A pen's move changes a few pixels of the picture; the board's canvas gets those alone, so the
// browser composites that much of the board afresh, and shows what a whole repaint shows.
test('a stroke copies onto the board only what each move changed, each pen, at ratio 1 and 2', async () => {
  for (const [scale, pen] of [[1, 0], [1, 4], [1, 7], [2, 3], [2, 6], [2, 7]]) {
    const page = await open(browser, server.url, { scale });
    await showEverything(page);
    for (const id of ['memoButton', `penOptions${pen}`]) await page.click(`#${id}`);
    const [x0, y0] = await onBoard(page, 150, 200);
    await page.mouse.move(x0, y0);
    await page.mouse.down();
    const copied = [];
    for (let i = 1; i <= 40; ++i) {
      const [x, y] = await onBoard(page, 150 + 13 * i, 200 + 300 * Math.abs(Math.sin(i / 7)));
      await page.mouse.move(x, y);
      await settle(page);
      copied.push((await page.evaluate(() => window.lessonModule.paintStats())).pictureCopied);
    }
    const whole = await page.evaluate(() => document.getElementById('board').width * document.getElementById('board').height);
    // The first frames of a stroke take the whole picture, till the still shapes have left
    // the board's canvas for a layer.
    const later = copied.slice(-20);
    assert.ok(later.every((n) => n > 0 && n < whole / 20), `ratio ${scale}, pen ${pen}: ${later} of ${whole}`);
    await keepBoard(page, 'shown');
    const { width, height } = page.viewportSize();
    for (const w of [width + 1, width]) {
      await page.setViewportSize({ width: w, height });
      await settle(page);
    }
    await keepBoard(page, 'whole');
    const d = await boardDifference(page, 'shown', 'whole');
    // Within the blending of the shapes' edges, which lie on another layer once the pen rests.
    assert.ok(d.largest <= 4, `ratio ${scale}, pen ${pen}: ${JSON.stringify(d)}`);
    await page.mouse.up();
    assert.deepEqual(page.errors, []);
    await page.context().close();
  }
});

test('the history keeps the same bytes however long the memo, within 16 MB', async () => {
  const page = await open(browser, server.url, { screen: { width: 3840, height: 2160 } });
  await page.click('#memoButton');
  const scribble = (moves) => draw(page, [{ pen: 0, path: Array.from({ length: moves + 1 }, (_, i) => [100 + (i % 600), 100 + (i % 450)]) }]);
  await scribble(recent - 1);
  const recentOnly = await memoStats(page);
  assert.equal(recentOnly.baseScale, 0);
  await scribble(recent);
  const withBase = await memoStats(page);
  await scribble(20000);
  const later = await memoStats(page);
  assert.equal(later.historyBytes, withBase.historyBytes);
  assert.ok(withBase.historyBytes > recentOnly.historyBytes);
  assert.ok(later.historyBytes <= 16e6, `${later.historyBytes} bytes`);
  await page.click('#resetButton');
  assert.equal((await memoStats(page)).historyBytes, recentOnly.historyBytes);
  assert.deepEqual(page.errors, []);
});

// Chromium's DevTools change the ratio with no event at all; Firefox changes it as a screen does.
test('the board follows a change of the device pixel ratio (Firefox)', async () => {
  const firefox = await engines.firefox();
  try {
    const page = await firefox.open(server.url, { width: 1036, height: 700 });
    assert.equal(await page.evaluate(() => document.getElementById('board').width), board.width);
    await page.setPixelRatio(2);
    // The same screen at another ratio may also be read as the browser's zoom, which enlarges the
    // page: either way the board's canvas has two device pixels to each of its CSS pixels.
    const devicePerCss = () => page.evaluate(() => {
      const b = document.getElementById('board');
      return b.width / b.getBoundingClientRect().width;
    });
    const deadline = Date.now() + 10000;
    while (Math.abs(await devicePerCss() - 2) > 0.01) {
      assert.ok(Date.now() < deadline, 'the board kept its pixels');
      await new Promise((ok) => setTimeout(ok, 50));
    }
    assert.deepEqual(await page.errors(), []);
  } finally {
    await firefox.close();
  }
});

// A window moved to and fro between screens of two densities, or zoomed in and out, all day:
// the ratio is watched by one query for each ratio met, each of which answers once a change.
test('the board follows the ratio to and fro with one watcher for each ratio (Firefox)', async () => {
  const firefox = await engines.firefox();
  try {
    const page = await firefox.open(server.url, { width: 1036, height: 700 });
    await page.evaluate(() => {
      window.watchers = { added: 0, told: 0 };
      const add = MediaQueryList.prototype.addEventListener;
      MediaQueryList.prototype.addEventListener = function (type, listener, options) {
        ++window.watchers.added;
        return add.call(this, type, (e) => { ++window.watchers.told; return listener(e); }, options);
      };
    });
    const devicePerCss = () => page.evaluate(() => {
      const b = document.getElementById('board');
      return b.width / b.getBoundingClientRect().width;
    });
    const changes = 12;
    for (let i = 0; i < changes; ++i) {
      const ratio = i % 2 ? 1 : 2;
      await page.setPixelRatio(ratio);
      const deadline = Date.now() + 10000;
      while (Math.abs(await devicePerCss() - ratio) > 0.01) {
        assert.ok(Date.now() < deadline, `change ${i + 1}: the board kept its pixels`);
        await new Promise((ok) => setTimeout(ok, 50));
      }
    }
    const watchers = await page.evaluate(() => window.watchers);
    // Ratio 1 was watched from the start; ratio 2 adds one, whose query hears every change.
    assert.ok(watchers.added <= 1, `${watchers.added} watchers added over ${changes} changes`);
    assert.ok(watchers.told <= changes, `${watchers.told} calls of them over ${changes} changes`);
    assert.deepEqual(await page.errors(), []);
  } finally {
    await firefox.close();
  }
});
