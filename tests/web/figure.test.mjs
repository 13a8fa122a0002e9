// The braces of 長さ１, the constructions F and G, a lifted copy, and the memo pen with its eraser.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { around, colours, drag, labels, launch, near, open, pixel, serve, settle, whiteLight } from './lib.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

// The braces along AB and AC, each a chain from vertex to vertex with a gap for the side's number.
const braces = [
  [[600, 167], [518, 162], [365, 246], [290, 305]], [[263, 330], [227, 365], [154, 475], [124, 580]],
  [[600, 167], [648, 177], [700, 256], [715, 295]], [[723, 338], [723, 394], [700, 500], [676, 580]],
];

test('長さ１ draws the thin white braces along AB and AC, and takes them away', async () => {
  const page = await open(browser, server.url);
  await page.click('#segmentButton');
  await settle(page);
  // Along every segment clear of its ends, where the sides, the letters and the numbers stand.
  const probes = braces.flatMap((chain) => chain.slice(1).flatMap(([x2, y2], i) => {
    const [x1, y1] = chain[i];
    return [0.3, 0.5, 0.7].map((t) => [x1 + (x2 - x1) * t, y1 + (y2 - y1) * t]);
  }));
  const lights = async () => Promise.all(probes.map(([x, y]) => whiteLight(page, x, y)));
  const unlit = (light) => light === 0;
  assert.ok((await lights()).every(unlit), 'no braces before');
  await page.click('#wholeLengthsBox');
  await settle(page);
  const shown = await lights();
  shown.forEach((light, i) => assert.ok(light >= 1.5, `brace at ${probes[i]} holds ${light}`));
  // At the designed size the upright one is a single whole column of white, not a pair of
  // half-lit ones.
  for (let dx = -2; dx <= 2; ++dx) {
    const shownThere = await pixel(page, 723 + dx, 366);
    assert.ok(near(shownThere, dx === 0 ? colours.white : colours.board, 8), `${723 + dx}, 366: ${shownThere}`);
  }
  await page.click('#wholeLengthsBox');
  await settle(page);
  assert.ok((await lights()).every(unlit), 'no braces after');
  assert.deepEqual(page.errors, []);
});

test('ＤＦ and ＢＧ construct F and G in blue with their letters, and both follow DE', async () => {
  const page = await open(browser, server.url);
  await page.click('#segmentButton');
  await page.click('#constructFButton');
  await page.click('#constructGButton');
  await settle(page);
  // With DE at 442: F = (308.4, 580), G = (98.6, 442).
  assert.ok(await around(page, 302, 545, colours.blue), 'FD');
  assert.ok(!(await around(page, 216, 580, colours.blue)), 'BF waits for Hint2');
  assert.ok(await around(page, 117, 545, colours.blue), 'GB');
  const letters = (await labels(page)).filter((l) => l.text === 'Ｆ' || l.text === 'Ｇ');
  assert.deepEqual(letters.map((l) => [l.text, Math.round(l.left), Math.round(l.top)]).sort(),
                   [['Ｆ', 308, 585], ['Ｇ', 59, 427]].sort());
  assert.equal(await page.isEnabled('#hint2Button'), true);
  assert.equal(await page.isEnabled('#hint3Button'), true);
  await page.click('#hint2Button');
  await settle(page);
  assert.ok(await around(page, 216, 580, colours.blue), 'Hint2 outlines DBF: BF on BC');

  await drag(page, [467, 442], [467, 392]);
  const moved = (await labels(page)).find((l) => l.text === 'Ｆ');
  assert.ok(moved.left > 330, `F moved right along BC: ${moved.left}`);
  assert.deepEqual(page.errors, []);
});

test('a copy of DBF lifts off, drags across the board and is erased by its button', async () => {
  const page = await open(browser, server.url);
  await page.click('#segmentButton');
  await page.click('#constructFButton');
  assert.equal(await page.isEnabled('#eraseDbfCopyButton'), false);
  // In the band between DE and BC, right of the middle of DB: the DBF copy.
  await drag(page, [260, 520], [460, 270]);
  // The copy's BF, from (124, 580)-(308, 580), now lies at y 330.
  assert.ok(await around(page, 416, 330, colours.orange), 'the moved copy');
  assert.ok(await around(page, 302, 545, colours.blue), 'the figure stays');
  assert.equal(await page.isEnabled('#eraseDbfCopyButton'), true);
  await page.click('#eraseDbfCopyButton');
  await settle(page);
  assert.ok(await around(page, 416, 330, colours.board), 'erased');
  assert.equal(await page.isEnabled('#eraseDbfCopyButton'), false);
  assert.deepEqual(page.errors, []);
});

test('a copy of DBG lifts off left of the middle of DB', async () => {
  const page = await open(browser, server.url);
  await page.click('#segmentButton');
  await page.click('#constructGButton');
  await drag(page, [150, 520], [450, 520]);
  // The copy's GB, from (98.6, 442)-(124, 580), moved 300 to the right.
  assert.ok(await around(page, 417, 545, colours.lightOrange), 'the moved copy');
  assert.equal(await page.isEnabled('#eraseDbgCopyButton'), true);
  assert.deepEqual(page.errors, []);
});

test('the memo pen draws strokes that the eraser and the initial screen remove', async () => {
  const page = await open(browser, server.url);
  await page.click('#memoButton');
  assert.equal(await page.isEnabled('#penOptions3'), true);
  await drag(page, [100, 100], [300, 100]);
  assert.ok(await around(page, 200, 100, colours.red), 'thin red stroke');
  assert.ok(await around(page, 200, 106, colours.board), 'three pixels wide');

  await page.check('#penOptions5'); // thick yellow
  await drag(page, [100, 200], [300, 200]);
  assert.ok(await around(page, 200, 202, colours.yellow), 'thick yellow stroke');
  // At the designed size either pen covers whole rows, none half-lit.
  const across = async (y, from, to) => Promise.all(Array.from({ length: to - from + 1 }, (_, i) => pixel(page, 200, y + from + i)));
  for (const [y, colour, from, to] of [[100, colours.red, -1, 1], [200, colours.yellow, -3, 2]]) {
    const shown = await across(y, from - 1, to + 1);
    shown.forEach((c, i) => assert.ok(near(c, i === 0 || i === shown.length - 1 ? colours.board : colour, 8),
                                      `row ${y + from - 1 + i}: ${c}`));
  }

  await page.check('#penOptions3'); // thin eraser
  await drag(page, [150, 100], [250, 100]);
  assert.ok(await around(page, 200, 100, colours.board), 'erased');
  assert.ok(await around(page, 120, 100, colours.red), 'the rest stays');

  await page.click('#resetButton');
  await settle(page);
  assert.ok(await around(page, 120, 100, colours.board), 'gone on the initial screen');
  assert.ok(await around(page, 200, 200, colours.board));
  assert.equal(await page.isChecked('#penOptions3'), true, 'the chosen pen stays');
  assert.equal(await page.isEnabled('#penOptions3'), false);
  assert.deepEqual(page.errors, []);
});
