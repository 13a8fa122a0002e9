// The browser lesson without a pointer and without sight: WCAG 2.2 A/AA as axe-core checks it,
// every control's name, the board's focus and keys, what a screen reader is told, and the whole
// lesson by keyboard alone.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { AxeBuilder } from '@axe-core/playwright';
import { engines } from './engines.mjs';
import { around, boardDifference, colours, controls, drag, keepBoard, launch, near, onBoard, open, pixel, serve, settle } from './lib.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const wcag = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'];

async function violations(page) {
  const result = await new AxeBuilder({ page }).withTags(wcag).analyze();
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// The browser's accessibility tree, as a screen reader finds it: the nodes not ignored.
async function accessible(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((n) => !n.ignored);
}

// The controls as the browser's accessibility tree names them: buttons, boxes, radios and the board.
async function named(page) {
  const focusable = (n) => (n.properties ?? []).some((p) => p.name === 'focusable' && p.value.value);
  return (await accessible(page)).filter((n) => ['button', 'checkbox', 'radio'].includes(n.role?.value) ||
                                                (n.role?.value === 'application' && focusable(n)))
    .map((n) => ({ role: n.role.value, name: n.name?.value ?? '', description: n.description?.value ?? '',
                   focused: (n.properties ?? []).some((p) => p.name === 'focused' && p.value.value) }));
}

const active = (page) => page.evaluate(() => document.activeElement?.id ?? '');
const description = (page) => page.evaluate(() => document.getElementById('boardDescription').textContent);
const announced = (page) => page.evaluate(() => document.getElementById('boardAnnouncer').textContent);

// Presses Tab until the element has the focus, as a pupil without a pointer does; the presses.
async function tabTo(page, id) {
  for (let presses = 0; presses < 40; ++presses) {
    if (await active(page) === id) return presses;
    await page.keyboard.press('Tab');
  }
  throw new Error(`Tab never reached #${id}`);
}

async function pressOn(page, id) {
  await tabTo(page, id);
  await page.keyboard.press('Space');
  await settle(page);
}

async function keys(page, key, times = 1) {
  for (let i = 0; i < times; ++i) await page.keyboard.press(key);
  await settle(page);
}

test('axe-core finds no WCAG 2.2 A/AA violation at the start, nor with DE and both lengths shown', async () => {
  const page = await open(browser, server.url);
  assert.deepEqual(await violations(page), [], 'initial screen');
  await page.click('#segmentButton');
  await page.click('#wholeLengthsBox');
  await page.click('#partLengthsBox');
  await settle(page);
  assert.match(await description(page), /長さ: AD 6, AE 4, AB 9, AC 6, DB 3, EC 2。/);
  assert.deepEqual(await violations(page), [], 'DE and both lengths');
  assert.deepEqual(page.errors, []);
});

// The palette's radios lie 16 designed pixels apart, too close for 24-pixel targets at 1×; on a
// 1920 × 1080 projector the content's 1.54× spaces them far enough.
test('axe-core finds no WCAG 2.2 A/AA violation in memo mode, the palette on, on a projector', async () => {
  const page = await open(browser, server.url, { width: 1920, height: 1080 });
  await page.click('#memoButton');
  await settle(page);
  assert.deepEqual(await violations(page), []);
});

test('the page zooms: no user-scalable=no nor maximum-scale, and the board still takes every touch', async () => {
  const page = await open(browser, server.url);
  const viewport = await page.getAttribute('meta[name="viewport"]', 'content');
  assert.doesNotMatch(viewport, /user-scalable|maximum-scale/);
  assert.equal(await page.$eval('#board', (b) => getComputedStyle(b).touchAction), 'none');
});

// A 200 % zoom of a 1036 × 700 window: half the page pixels, each two device pixels. Chromium
// measures the screen as it was, Firefox in the page's pixels, so half as large. Another screen
// at twice the ratio is no zoom: the content fits the window.
for (const [name, screenAt, zoomed] of [
  ['as Chromium zooms', () => [1036, 700], true],
  ['as Firefox zooms', (z) => [1036 / z, 700 / z], true],
  ['on another screen', (z) => (z === 1 ? [1036, 700] : [1920, 1080]), false],
]) {
  test(`the browser's zoom enlarges the content past the window, which scrolls, and a drag still lands: ${name}`, async () => {
    const page = await open(browser, server.url);
    const cdp = await page.context().newCDPSession(page);
    const zoom = (z) => {
      const [screenWidth, screenHeight] = screenAt(z);
      return cdp.send('Emulation.setDeviceMetricsOverride', {
        width: 1036 / z, height: 700 / z, deviceScaleFactor: z, mobile: false, screenWidth, screenHeight });
    };
    const stage = () => page.evaluate(() => ({
      width: document.getElementById('stage').getBoundingClientRect().width,
      scrolls: document.documentElement.scrollWidth > innerWidth }));
    await zoom(1);
    await settle(page);
    await zoom(2);
    await settle(page);
    assert.deepEqual(await stage(), zoomed ? { width: 1036, scrolls: true } : { width: 518, scrolls: false });
    if (zoomed) {
      await page.click('#segmentButton');
      await page.evaluate(() => scrollTo(0, 250));
      await drag(page, [467, 442], [467, 452]);
      assert.ok(near(await pixel(page, 400, 452), colours.red), 'DE dragged to 452');
    }
    await zoom(1);
    await settle(page);
    assert.deepEqual(await stage(), { width: 1036, scrolls: false });
    assert.deepEqual(page.errors, []);
  });
}

// Text made larger alone, as Firefox's "zoom text only" or the system's text size it follows
// does: the fonts grow but not the boxes the page sets, and the heading lay under 「初期画面」,
// the pens' captions over one another. The whole lesson grows instead, as with the browser's zoom.
test('a zoom of the text alone enlarges the whole lesson, each caption in its box (Firefox)', async () => {
  const zoom = 1.5;
  const firefox = await engines.firefox({ prefs: { 'ui.textScaleFactor': zoom * 100, 'browser.display.os-zoom-behavior': 2 } });
  try {
    const page = await firefox.open(server.url, { width: 1036, height: 700 });
    const shown = await page.evaluate((ids) => {
      const stage = document.getElementById('stage').getBoundingClientRect();
      const box = (e) => { const r = e.getBoundingClientRect(); return [r.left - stage.left, r.top - stage.top, r.right - stage.left, r.bottom - stage.top]; };
      const text = (e) => { const r = document.createRange(); r.selectNodeContents(e); return box(r); };
      const heading = document.getElementById('heading');
      return { stage: stage.width, heading: box(heading), headingText: text(heading),
               controls: ids.map((id) => { const e = document.getElementById(id); const b = e.closest('label') ?? e; return [id, box(b), text(b)]; }) };
    }, controls.map((c) => c[0]));
    assert.equal(shown.stage, 1036 * zoom);
    for (const [[id, box, text], [, , left, top, width, height]] of shown.controls.map((c, i) => [c, controls[i]])) {
      assert.deepEqual(box.map(Math.round), [left, top, left + width, top + height].map((v) => Math.round(v * zoom)), id);
      assert.ok(text[0] >= box[0] - 0.5 && text[2] <= box[2] + 0.5 && text[1] >= box[1] - 0.5 && text[3] <= box[3] + 0.5,
                `${id}: its caption ${text.map(Math.round)} outside its box ${box.map(Math.round)}`);
    }
    assert.ok(shown.headingText[2] <= shown.controls[0][1][0], `the heading reaches ${shown.headingText[2]}, 「初期画面」 starts at ${shown.controls[0][1][0]}`);
    assert.deepEqual(await page.errors(), []);
  } finally {
    await firefox.close();
  }
});

// Pixels of two PNGs (base64) of one size that differ, decoded in a page.
const differingPixels = (page, a, b) => page.evaluate(async ([a, b]) => {
  const data = async (png) => {
    const image = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], { type: 'image/png' }));
    const c = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height }).getContext('2d');
    c.drawImage(image, 0, 0);
    return c.getImageData(0, 0, image.width, image.height).data;
  };
  const [x, y] = [await data(a), await data(b)];
  let n = 0;
  for (let i = 0; i < x.length; i += 4) n += x[i] !== y[i] || x[i + 1] !== y[i + 1] || x[i + 2] !== y[i + 2];
  return n;
}, [a, b]);

// Chromium's darkening of pages on a machine that prefers dark (Android's "darken websites", a
// flag elsewhere) left the board green but turned the window dark: the heading dark green on
// green, the ring black on near black. The lesson keeps its own colours, as the desktop window
// does under a dark theme.
test('a browser that darkens pages leaves the lesson its own colours', async () => {
  const darkening = await launch(['--blink-settings=forceDarkModeEnabled=true']);
  try {
    const look = async (b, colorScheme) => {
      const page = await open(b, server.url, { colorScheme });
      await page.evaluate(() => document.getElementById('notice')?.style.setProperty('visibility', 'hidden'));
      await page.click('#segmentButton');
      await page.click('#hint1Button');
      await page.keyboard.press('Tab');
      await page.mouse.move(500, 695); // off the buttons, none hovered
      await settle(page);
      return { page, png: (await page.screenshot()).toString('base64') };
    };
    const plain = await look(browser), darkened = await look(darkening, 'dark');
    const differ = await differingPixels(plain.page, plain.png, darkened.png);
    assert.equal(differ, 0, `${differ} pixels differ`);
    assert.deepEqual(darkened.page.errors, []);
  } finally {
    await darkening.close();
  }
});

test('every control has a name and no two share one; the captions on screen stay', async () => {
  const page = await open(browser, server.url);
  const controls = await named(page);
  const names = controls.map((c) => c.name);
  assert.equal(controls.length, 23, names.join(' / ')); // 21 of the layout, full screen, the board
  assert.ok(names.every((n) => n.length > 0), names.join(' / '));
  assert.deepEqual(names.filter((n, i) => names.indexOf(n) !== i), [], 'names twice');
  for (const name of ['赤色 太字', '消しゴム 細字', '三角形DBFのコピーを消去', '三角形DBGのコピーを消去', '図: 三角形ABC'])
    assert.ok(names.includes(name), name);
  assert.equal(await page.textContent('#eraseDbfCopyButton'), 'コピーを消去');
  assert.equal(await page.$eval('#penOptions4', (i) => i.parentElement.textContent), '赤色');
});

test('Tab reaches the board, which has a name and a description; a click focuses it', async () => {
  const page = await open(browser, server.url);
  assert.equal(await tabTo(page, 'board'), 3); // 初期画面, メモ, the board: the palette is off
  const board = (await named(page)).find((c) => c.focused);
  assert.deepEqual(board, { role: 'application', name: '図: 三角形ABC', description: '三角形ABC。', focused: true });
  await page.click('#segmentButton');
  assert.equal(await active(page), 'segmentButton');
  await page.click('#board', { position: { x: 100, y: 100 } });
  assert.equal(await active(page), 'board');
});

// WCAG's contrast ratio of two colours.
function contrast(a, b) {
  const l = (c) => c.map((v) => v / 255).map((v) => v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4)
    .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
  const [x, y] = [l(a), l(b)];
  return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
}

for (const [scale, width] of [[1, 3], [2, 6]]) {
  test(`the keyboard's focus ring is ${width} px of black at ${scale}×, on the controls and the board`, async () => {
    const page = await open(browser, server.url, { width: 1036 * scale, height: 700 * scale });
    await page.click('#segmentButton');
    await page.keyboard.press('Shift+Tab');
    for (const id of ['memoButton', 'board', 'segmentButton', 'wholeLengthsBox']) {
      await tabTo(page, id);
      const ring = await page.evaluate((id) => {
        const focused = document.getElementById(id);
        const ringed = focused.type === 'checkbox' ? focused.parentElement : focused;
        const s = getComputedStyle(ringed);
        return { width: s.outlineWidth, style: s.outlineStyle, colour: s.outlineColor,
                 window: getComputedStyle(document.getElementById('stage')).backgroundColor };
      }, id);
      assert.equal(ring.width, `${width}px`, id);
      assert.equal(ring.style, 'solid', id);
      const rgb = (css) => css.match(/\d+/g).slice(0, 3).map(Number);
      assert.deepEqual(rgb(ring.colour), [0, 0, 0], id);
      assert.ok(contrast(rgb(ring.colour), rgb(ring.window)) >= 3, id);
      assert.ok(contrast(rgb(ring.colour), colours.board) >= 3, id);
    }
  });
}

// Whether the ring shows, and round what: the focused control, or its caption's box.
const ringShown = (page) => page.evaluate(() => {
  const focused = document.activeElement;
  const ringed = focused.type === 'checkbox' || focused.type === 'radio' ? focused.closest('label') : focused;
  const s = getComputedStyle(ringed);
  return [focused.id, s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) > 0];
});

// The ring comes with the keyboard and goes with any pointer, as in the desktop window, however
// the focus got where it is: the browser's own kept it after a touch or a click that did not
// move the focus, and gave none to keys once a finger or a pen had focused the board.
const ringTurns = [
  // what, steps, the focus and the ring after them
  ["a finger's drag, then ↓", [['click', 'segmentButton'], ['finger', [467, 442], [467, 472]], ['key', 'ArrowDown']], 'board', true],
  ["a pen's drag, then ↓", [['click', 'segmentButton'], ['pen', [467, 442], [467, 472]], ['key', 'ArrowDown']], 'board', true],
  ['Shift+Tab to the board, then a finger on it', [['click', 'segmentButton'], ['key', 'Shift+Tab'], ['finger', [100, 300], [100, 300]]], 'board', false],
  ['Shift+Tab to the board, then a pen on it', [['click', 'segmentButton'], ['key', 'Shift+Tab'], ['pen', [100, 300], [100, 300]]], 'board', false],
  ['Tab, then a click on the margin', [['key', 'Tab'], ['at', [1030, 300]]], 'resetButton', false],
  ['Tab, then a click on a control out of use', [['key', 'Tab'], ['at', [900, 150]]], 'resetButton', false],
  ['a box clicked, then Space', [['click', 'segmentButton'], ['click', 'wholeLengthsBox'], ['key', 'Space']], 'wholeLengthsBox', true],
  ['Shift+Tab to the board, then a click on it', [['click', 'segmentButton'], ['key', 'Shift+Tab'], ['at', 'board']], 'board', false],
  ['a key while a finger drags, then a second finger', [['click', 'segmentButton'], ['finger down', [467, 442]], ['key', 'ArrowDown'],
    ['second finger', [467, 442], [200, 300]]], 'board', true],
  ['a finger beside the board, a key, then a finger that takes the board', [['click', 'segmentButton'], ['finger down', 'margin'],
    ['key', 'ArrowDown'], ['second finger', 'margin', [200, 300]]], 'board', false],
  ['a key while the mouse drags, then a second button', [['click', 'segmentButton'], ['mouse down', [467, 442]], ['key', 'ArrowDown'],
    ['right button']], 'board', false],
];
const margin = [1030, 300]; // right of the buttons, where nothing takes a press
for (const [what, steps, focus, ring] of ringTurns) {
  test(`the ring: ${what}`, async () => {
    const page = await open(browser, server.url, { touch: true });
    const cdp = await page.context().newCDPSession(page);
    for (const [kind, a, b] of steps) {
      if (kind === 'click') await page.click(`#${a}`);
      else if (kind === 'key') await page.keyboard.press(a);
      else if (kind === 'at') await page.mouse.click(...(a === 'board' ? await onBoard(page, 100, 300) : a));
      else if (kind === 'mouse down') { await page.mouse.move(...await onBoard(page, ...a)); await page.mouse.down(); }
      else if (kind === 'right button') { await page.mouse.down({ button: 'right' }); await page.mouse.up({ button: 'right' }); }
      else if (kind === 'finger down') {
        const [x, y] = a === 'margin' ? margin : await onBoard(page, ...a);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 0 }] });
      } else if (kind === 'second finger') {
        const [[x0, y0], [x1, y1]] = [a === 'margin' ? margin : await onBoard(page, ...a), await onBoard(page, ...b)];
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x0, y: y0, id: 0 }, { x: x1, y: y1, id: 1 }] });
      }
      else if (kind === 'finger') {
        const [[x0, y0], [x1, y1]] = [await onBoard(page, ...a), await onBoard(page, ...b)];
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x0, y: y0, id: 0 }] });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x1, y: y1, id: 0 }] });
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      } else {
        const [[x0, y0], [x1, y1]] = [await onBoard(page, ...a), await onBoard(page, ...b)];
        const pen = (type, x, y, buttons) => cdp.send('Input.dispatchMouseEvent',
          { type, x, y, button: type === 'mouseMoved' ? 'none' : 'left', buttons, clickCount: 1, pointerType: 'pen' });
        await pen('mousePressed', x0, y0, 1);
        await pen('mouseMoved', x1, y1, 1);
        await pen('mouseReleased', x1, y1, 0);
      }
    }
    await settle(page);
    assert.deepEqual(await ringShown(page), [focus, ring]);
    assert.deepEqual(page.errors, []);
  });
}

// Where the ring shows black on the screen, probed along the middle of each of its sides.
const ringGaps = async (page, id) => page.evaluate(async ([id, png]) => {
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const c = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height }).getContext('2d');
  c.drawImage(image, 0, 0);
  const ringed = document.getElementById(id).closest('label');
  const { left, top, right, bottom } = ringed.getBoundingClientRect();
  const half = parseFloat(getComputedStyle(ringed).outlineWidth) / 2, k = image.width / innerWidth;
  const black = (x, y) => c.getImageData(Math.floor(x * k), Math.floor(y * k), 1, 1).data.slice(0, 3).every((v) => v < 40);
  const gaps = [];
  for (const t of [0.1, 0.5, 0.9]) {
    const x = left + (right - left) * t, y = top + (bottom - top) * t;
    for (const [side, px, py] of [['top', x, top - half], ['bottom', x, bottom + half], ['left', left - half, y], ['right', right + half, y]])
      if (!black(px, py)) gaps.push(`${side} at ${t}`);
  }
  return gaps;
}, [id, (await page.screenshot()).toString('base64')]);

// The palette's entries overlap their neighbours by a pixel, and the row below the row above:
// an entry laid later must not cover the ring round the one focused, as on the desktop.
test('the focus ring shows whole round every palette entry, over the entries beside and below', async () => {
  const page = await open(browser, server.url);
  await page.click('#memoButton');
  for (let i = 0; i < 8; ++i) {
    await page.click(`#penOptions${i}`);
    await page.focus('#memoButton');
    await page.keyboard.press('Tab'); // to the group's chosen entry
    assert.equal(await active(page), `penOptions${i}`);
    assert.deepEqual(await ringGaps(page, `penOptions${i}`), [], `penOptions${i}`);
  }
});

async function showDE(page, { lengths = true } = {}) {
  await page.click('#segmentButton');
  if (lengths) await page.click('#wholeLengthsBox');
  await settle(page);
}

test('thirty ↓ on the board move DE down, thirty ↑ bring it back to 442, each move read out once', async () => {
  const page = await open(browser, server.url);
  await showDE(page);
  await page.focus('#board');
  await page.keyboard.down('ArrowDown');
  await settle(page);
  assert.ok(await around(page, 400, 443, colours.magenta), 'magenta while the key is down');
  await page.keyboard.up('ArrowDown');
  await keys(page, 'ArrowDown', 29);
  assert.ok(await around(page, 400, 472, colours.red), 'DE at 472');
  assert.ok(near(await pixel(page, 467, 442), colours.board), 'gone from 442');
  assert.equal(await announced(page), 'AD 6.6, AE 4.4, AB 9, AC 6');
  assert.match(await description(page), /長さ: AD 6.6, AE 4.4, AB 9, AC 6。/);
  await keys(page, 'ArrowUp', 30);
  assert.ok(near(await pixel(page, 400, 442), colours.red), 'back at 442');
  assert.ok(near(await pixel(page, 467, 472), colours.board), 'gone from 472');
  assert.equal(await announced(page), 'AD 6, AE 4, AB 9, AC 6');
  await keys(page, 'Shift+ArrowDown', 2);
  assert.ok(near(await pixel(page, 400, 462), colours.red), 'Shift: 10 pixels a press');
  assert.deepEqual(page.errors, []);
});

// The board focused, with DE and F shown: what C lifts.
async function boardWithF() {
  const page = await open(browser, server.url);
  await showDE(page);
  await page.click('#constructFButton');
  await page.focus('#board');
  return page;
}

test('what a key holds stays with the keys while the mouse passes over the board with no button down', async () => {
  const page = await boardWithF();
  // The board's pixels, unchanged by the mouse passing over it.
  const hoverChangesNothing = async (what) => {
    await settle(page);
    await keepBoard(page, 'before');
    for (const [x, y] of [[300, 100], [500, 300], [200, 600], [400, 450]])
      await page.mouse.move(...await onBoard(page, x, y), { steps: 3 });
    await settle(page);
    await keepBoard(page, 'hovered');
    assert.equal((await boardDifference(page, 'before', 'hovered')).pixels, 0, what);
  };
  await page.keyboard.press('KeyC'); // DBF's copy lifted, held until laid down
  await hoverChangesNothing('the copy where the key left it');
  await page.keyboard.press('Enter');
  await page.keyboard.down('ArrowDown'); // DE held while the key is down
  await hoverChangesNothing('DE where the key left it');
  await page.keyboard.up('ArrowDown');
  await settle(page);
  assert.ok(await around(page, 400, 443, colours.red), 'DE let go at 443');
  assert.deepEqual(page.errors, []);
});

// The desktop answers these keys as the browser does (tests/window/access_test.cpp, the same table).
test('Enter presses a button, not a box; the palette is one Tab stop whose arrows choose the pen, round the ends', async () => {
  const page = await open(browser, server.url);
  await page.focus('#segmentButton');
  await keys(page, 'Enter');
  assert.ok(await around(page, 400, 442, colours.red), 'DE shown');
  await page.focus('#wholeLengthsBox');
  await keys(page, 'Enter');
  assert.equal(await page.isChecked('#wholeLengthsBox'), false);

  await page.click('#memoButton');
  await keys(page, 'Tab');
  assert.equal(await active(page), 'penOptions0', 'thin red, chosen at the start');
  await keys(page, 'Tab');
  assert.equal(await active(page), 'board');
  await keys(page, 'Shift+Tab');
  for (const [key, chosen] of [['ArrowRight', 1], ['ArrowDown', 2], ['ArrowDown', 3], ['ArrowRight', 4],
                               ['ArrowLeft', 3], ['ArrowUp', 2], ['ArrowRight', 3]]) {
    await keys(page, key);
    assert.equal(await active(page), `penOptions${chosen}`, key);
    assert.equal(await page.isChecked(`#penOptions${chosen}`), true, key);
  }
  await keys(page, 'Tab');
  assert.equal(await active(page), 'board');
  await keys(page, 'Shift+Tab');
  assert.equal(await active(page), 'penOptions3', 'the stop follows the choice');
  assert.deepEqual(page.errors, []);
});

test('a press on the window\'s margin leaves the focus on the board, and the copy a key lifted', async () => {
  const page = await boardWithF();
  await keys(page, 'KeyC');
  await keepBoard(page, 'lifted');
  await page.mouse.click(850, 620); // beside the right column, below its last button
  await page.mouse.click(80, 24);   // on the heading
  assert.equal(await active(page), 'board');
  await keys(page, 'ArrowRight');
  await keepBoard(page, 'moved');
  assert.ok((await boardDifference(page, 'lifted', 'moved')).pixels > 0, 'the arrow still moves the copy');
  assert.deepEqual(page.errors, []);
});

// As on the desktop, where a disabled widget takes no press: Tab still starts from the first
// control, and Space then still presses 「メモ」.
for (const [what, id] of [['a button', 'hint1Button'], ['a box', 'wholeLengthsBox'], ['a pen', 'penOptions1']]) {
  test(`a press on ${what} out of use leaves the focus where it is, and where Tab goes on from`, async () => {
    const page = await open(browser, server.url);
    assert.equal(await page.isDisabled(`#${id}`), true);
    const [x, y] = await page.evaluate((id) => {
      const e = document.getElementById(id), r = (e.closest('label') ?? e).getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    }, id);
    await page.mouse.click(x, y);
    await keys(page, 'Tab');
    assert.equal(await active(page), 'resetButton');
    await keys(page, 'Tab');
    await page.mouse.click(x, y);
    assert.equal(await active(page), 'memoButton');
    await keys(page, 'Space');
    assert.equal(await page.isDisabled('#penOptions1'), false, 'Space pressed 「メモ」');
    assert.deepEqual(page.errors, []);
  });
}

// As Firefox sends a press on the window's very edge: to the document itself.
test('a press that reaches the document itself, on no element, leaves the focus on the board', async () => {
  const page = await boardWithF();
  const kept = await page.evaluate(() => {
    const press = new MouseEvent('mousedown', { bubbles: true, cancelable: true });
    document.dispatchEvent(press);
    return press.defaultPrevented;
  });
  assert.deepEqual(page.errors, []);
  assert.equal(kept, true, 'kept from taking the focus, as a press on the margin');
  assert.equal(await active(page), 'board');
});

test('PageDown, as a presenter\'s remote sends it, moves DE a tenth of AE from whatever has the focus', async () => {
  const page = await open(browser, server.url);
  await showDE(page);
  await page.focus('#hint1Button');
  await keys(page, 'PageDown', 3);
  assert.equal(await announced(page), 'AD 6.5, AE 4.3, AB 9, AC 6');
  assert.equal(await active(page), 'hint1Button');
  await keys(page, 'PageUp', 3);
  assert.equal(await announced(page), 'AD 6, AE 4, AB 9, AC 6');
  await keys(page, 'ArrowDown', 5);
  assert.ok(near(await pixel(page, 400, 442), colours.red), 'arrows move DE only from the board');
});

// With Num Lock off the keypad's keys are the arrows and the pages by what they mean, as the
// desktop takes them, though their place is the keypad's.
test('the keypad\'s arrows and pages with Num Lock off work the board as the others do', async () => {
  const page = await open(browser, server.url);
  await showDE(page);
  await page.focus('#board');
  const cdp = await page.context().newCDPSession(page);
  const press = async (code, key, keyCode, times) => {
    for (let i = 0; i < times; ++i)
      for (const type of ['rawKeyDown', 'keyUp'])
        await cdp.send('Input.dispatchKeyEvent', { type, code, key, windowsVirtualKeyCode: keyCode, location: 3 });
    await settle(page);
  };
  await press('Numpad2', 'ArrowDown', 40, 10);
  assert.ok(await around(page, 400, 452, colours.red), 'DE at 452');
  await press('Numpad8', 'ArrowUp', 38, 10);
  assert.ok(near(await pixel(page, 400, 442), colours.red), 'back at 442');
  await press('Numpad3', 'PageDown', 34, 3);
  assert.equal(await announced(page), 'AD 6.5, AE 4.3, AB 9, AC 6');
  assert.deepEqual(page.errors, []);
});

// A control that goes out of use under the keyboard's focus hands it on to the next one, as the
// desktop does; the focus left on the page itself would be read as nothing at all.
for (const [pressed, next] of [['eraseDbfCopyButton', 'constructGButton'], ['eraseDbgCopyButton', 'quitButton']]) {
  test(`Space on ${pressed}, which it disables, hands the focus on to ${next}`, async () => {
    const page = await boardWithF();
    await page.click('#constructGButton');
    await page.focus('#board');
    await keys(page, 'KeyC');
    await keys(page, 'Enter');
    await keys(page, 'Shift+KeyC');
    await keys(page, 'Enter');
    await pressOn(page, pressed);
    assert.equal(await page.isDisabled(`#${pressed}`), true);
    assert.equal(await active(page), next);
    await keys(page, 'Tab');
    assert.notEqual(await active(page), next, 'Tab goes on from there');
  });
}

// The desktop's window goes; the page stays, and a screen reader must hear that the lesson ended
// and find nothing left to work.
test('終了 from the keyboard is told as an alert, and Tab then reaches nothing of the lesson', async () => {
  const page = await open(browser, server.url);
  await pressOn(page, 'segmentButton');
  await pressOn(page, 'quitButton');
  assert.equal(await page.getByRole('alert').textContent(), '終了しました。このページを閉じてください。');
  for (let i = 0; i < 6; ++i) {
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.getElementById('stage').contains(document.activeElement)), false,
                 await active(page));
  }
  assert.deepEqual(page.errors, []);
});

// What a screen reader reading on through the page finds as text: no lengths the board no longer
// shows, and the board's description only as the board's, not a second time.
test('the page holds no stale lengths as text, nor the board\'s description twice', async () => {
  const page = await open(browser, server.url);
  const texts = async () =>
    (await accessible(page)).filter((n) => n.role?.value === 'StaticText').map((n) => n.name?.value ?? '');
  const board = async () => (await named(page)).find((c) => c.name === '図: 三角形ABC');
  await pressOn(page, 'segmentButton');
  await pressOn(page, 'wholeLengthsBox');
  assert.equal((await board()).description, '三角形ABC。BCに平行な線分DE。長さ: AD 6, AE 4, AB 9, AC 6。');
  assert.ok(!(await texts()).some((t) => t.startsWith('三角形ABC。')), 'the description as text of its own');
  for (const [step, id] of [['長さ１ off', 'wholeLengthsBox'], ['初期画面', 'resetButton']]) {
    if (step === '初期画面') {
      await pressOn(page, 'wholeLengthsBox');
      assert.equal(await announced(page), 'AD 6, AE 4, AB 9, AC 6', 'told again once shown again');
    }
    await pressOn(page, id);
    assert.deepEqual((await texts()).filter((t) => t.includes('AD ')), [], step);
  }
  assert.equal((await board()).description, '三角形ABC。');
});

// The layers drawn under and over the board are the board's; a screen reader must not find them
// as drawings of their own, without a name.
// The toggles' pressed states in the accessibility tree, by caption; none for a plain button.
async function pressedStates(page) {
  const states = {};
  for (const n of await accessible(page)) {
    if (n.role?.value !== 'button') continue;
    const pressed = (n.properties ?? []).find((p) => p.name === 'pressed');
    states[n.name?.value ?? ''] = pressed ? pressed.value.value : null;
  }
  return states;
}

test('the buttons that put something on are toggle buttons, pressed while it is on, and keep their look', async () => {
  const page = await open(browser, server.url);
  const toggles = ['メモ', 'ＤＥ', 'ＤＦ', 'ＢＧ', 'Hint1', 'Hint2', 'Hint3'];
  const expect = async (on, step) => {
    const states = await pressedStates(page);
    assert.deepEqual(toggles.map((t) => states[t]), toggles.map((t) => (on.includes(t) ? 'true' : 'false')), step);
    assert.equal(states['初期画面'], null, '初期画面 is a plain button');
  };
  await expect([], 'start');
  const look = await page.locator('#segmentButton').screenshot();
  const click = async (id) => { await page.click(`#${id}`); await settle(page); };
  await click('segmentButton');
  await expect(['ＤＥ'], 'DE shown');
  await click('constructFButton');
  await click('hint2Button');
  await click('memoButton');
  await expect(['ＤＥ', 'ＤＦ', 'Hint2', 'メモ'], 'F, its hint and the memo on');
  await click('memoButton');
  await click('constructFButton'); // takes hint 2's outline with F
  await expect(['ＤＥ'], 'F taken off');
  assert.ok((await page.locator('#segmentButton').screenshot()).equals(look), 'ＤＥ pressed looks as it did');
  await page.mouse.click(...(await onBoard(page, 300, 300)), { button: 'right' });
  await settle(page);
  await expect([], 'back at the start by a right press');
});

test('the board is the only drawing in the accessibility tree', async () => {
  const page = await open(browser, server.url);
  const drawings = (await accessible(page)).filter((n) => ['Canvas', 'canvas', 'application'].includes(n.role?.value) &&
                                                          n.name?.value !== '相似と比');
  assert.deepEqual(drawings.map((n) => n.name?.value ?? ''), ['図: 三角形ABC']);
});

// Every change of the live region, as a screen reader hears them.
async function listen(page) {
  await page.evaluate(() => {
    window.told = [];
    new MutationObserver(() => window.told.push(document.getElementById('boardAnnouncer').textContent))
      .observe(document.getElementById('boardAnnouncer'), { childList: true, characterData: true, subtree: true });
  });
}

test('a pointer drag is read out once, at its end, and never while it moves', async () => {
  const page = await open(browser, server.url);
  await showDE(page);
  await listen(page);
  await drag(page, [467, 442], [467, 542], 20);
  assert.deepEqual(await page.evaluate(() => window.told), ['AD 8.1, AE 5.4, AB 9, AC 6']);
  await page.focus('#board');
  await keys(page, 'ArrowUp');
  await keys(page, 'ArrowDown');
  assert.deepEqual(await page.evaluate(() => window.told),
                   ['AD 8.1, AE 5.4, AB 9, AC 6', 'AD 8.1, AE 5.4, AB 9, AC 6', 'AD 8.1, AE 5.4, AB 9, AC 6'],
                   'each key move, the same lengths too');
});

test('the whole lesson by keyboard alone, but writing', async () => {
  const page = await open(browser, server.url);
  await pressOn(page, 'segmentButton');
  assert.ok(near(await pixel(page, 400, 442), colours.red), 'DE shown');
  await pressOn(page, 'wholeLengthsBox');
  await pressOn(page, 'partLengthsBox');
  assert.match(await description(page), /長さ: AD 6, AE 4, AB 9, AC 6, DB 3, EC 2。/);

  await tabTo(page, 'board');
  await keys(page, 'ArrowDown', 30);
  assert.ok(await around(page, 400, 472, colours.red), 'DE at 472');
  await keys(page, 'ArrowUp', 30);
  assert.ok(near(await pixel(page, 400, 442), colours.red), 'DE back at 442');

  for (const [id, adds] of [['constructFButton', '点F（DFはCAに平行）。'], ['constructGButton', '点G（BGはCAに平行）。'],
                            ['hint1Button', 'ヒント1: 三角形ADE。'], ['hint2Button', 'ヒント2: 三角形DBF。'],
                            ['hint3Button', 'ヒント3: 三角形DBG。']]) {
    await pressOn(page, id);
    assert.ok((await description(page)).includes(adds), adds);
  }
  assert.ok(await around(page, 302, 545.5, colours.blue), 'FD');
  assert.ok(await around(page, 441.5, 304.5, colours.red), 'hint 1 on AB');

  // The DBF copy onto ADE: 317 right, 275 up; its BF lies on height 305 from AB to AC.
  await tabTo(page, 'board');
  await keys(page, 'c');
  await keys(page, 'Shift+ArrowRight', 31);
  await keys(page, 'ArrowRight', 7);
  await keys(page, 'Shift+ArrowUp', 27);
  await keys(page, 'ArrowUp', 5);
  await keys(page, 'Enter');
  for (const x of [500, 580]) assert.ok(await around(page, x, 305, colours.orange), `DBF copy's BF at ${x}`);
  // The DBG copy 100 up: its DG from (283, 342) to G at (98.61, 342).
  await keys(page, 'Shift+C');
  await keys(page, 'Shift+ArrowUp', 10);
  await keys(page, 'Escape');
  assert.ok(await around(page, 190, 342, colours.lightOrange), "DBG copy's DG");
  assert.ok((await description(page)).includes('三角形DBFのコピー。三角形DBGのコピー。'));

  await pressOn(page, 'eraseDbfCopyButton');
  await pressOn(page, 'eraseDbgCopyButton');
  assert.ok(near(await pixel(page, 500, 305), colours.board), 'DBF copy erased');
  assert.ok(near(await pixel(page, 190, 342), colours.board), 'DBG copy erased');
  await pressOn(page, 'resetButton');
  assert.equal(await description(page), '三角形ABC。');
  assert.ok(near(await pixel(page, 400, 442), colours.board), 'no DE');
  assert.deepEqual(page.errors, []);
});
