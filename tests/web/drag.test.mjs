// Segment DE's lengths, its drag by touch, and the odd pointer orders a browser brings; the
// mouse drag itself is in the engines' table (engines.test.mjs), Chromium among them.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { boardDifference, colours, control, drag, hideNotice, keepBoard, labels, launch, near, onBoard, open, pixel, serve,
         settle, showEverything, shownDifference } from './lib.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

const red = (p) => near(p, colours.red);
const green = (p) => near(p, colours.board);

// The numbers on AB (AD red, on the left of the side) and AC (AE red, on the right).
async function redNumbers(page) {
  const red = (await labels(page)).filter((l) => l.colour === '#ff0000' && /^[0-9.]+$/.test(l.text));
  red.sort((a, b) => a.left - b.left);
  return red.map((l) => l.text);
}

async function showDE(page, { lengths = true } = {}) {
  await page.click('#segmentButton');
  if (lengths) await page.click('#wholeLengthsBox');
  await settle(page);
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}

test('AD and DB keep their right edge beside AB, whole or decimal, with the face the browser has', async () => {
  const page = await open(browser, server.url);
  await showDE(page);
  await page.click('#partLengthsBox');
  await settle(page);
  // The lesson places them for the layout's face: right edge 16 pixels left of the middle of
  // A and D (AD), of B and D (DB), whatever the text.
  const edges = async () => {
    const l = await labels(page);
    const ad = l.find((x) => x.colour === '#ff0000' && /^[0-9.]+$/.test(x.text) && x.left < 500);
    const db = l.find((x) => x.colour === '#0000ff' && /^[0-9.]+$/.test(x.text) && x.left < 300);
    return { ad: [ad.text, ad.left + ad.width], db: [db.text, db.left + db.width] };
  };
  const before = await edges();
  assert.equal(before.ad[0], '6');
  assert.equal(before.db[0], '3');
  assert.ok(Math.abs(before.ad[1] - ((600 + 283) / 2 - 16)) < 0.5, `AD right edge ${before.ad[1]}`);
  assert.ok(Math.abs(before.db[1] - ((124 + 283) / 2 - 16)) < 0.5, `DB right edge ${before.db[1]}`);
  await drag(page, [467, 442], [467, 542]);
  const after = await edges();
  assert.equal(after.ad[0], '8.1');
  const dx = 283 - 100 * (600 - 124) / (580 - 167);
  assert.ok(Math.abs(after.ad[1] - ((600 + dx) / 2 - 16)) < 0.5, `AD right edge ${after.ad[1]}`);
  assert.ok(Math.abs(after.db[1] - ((124 + dx) / 2 - 16)) < 0.5, `DB right edge ${after.db[1]}`);
  assert.deepEqual(page.errors, []);
});

test('a touch drag moves DE as the mouse does, and a second finger meanwhile is ignored', async () => {
  const page = await open(browser, server.url, { touch: true });
  await showDE(page);
  const cdp = await page.context().newCDPSession(page);
  const [x, y] = await onBoard(page, 467, 442);
  const [fx, fy] = await onBoard(page, 300, 100);
  await touch(cdp, 'touchStart', [[x, y]]);
  for (let i = 1; i <= 10; ++i) await touch(cdp, 'touchMove', [[x, y + 5 * i]]);
  // A second finger comes down far from DE and moves; only the first one drags.
  await touch(cdp, 'touchStart', [[x, y + 50], [fx, fy]]);
  for (let i = 1; i <= 10; ++i) await touch(cdp, 'touchMove', [[x, y + 50 + 5 * i], [fx, fy + 20 * i]]);
  await touch(cdp, 'touchEnd', [[x, y + 100]]);
  await touch(cdp, 'touchEnd', []);
  await settle(page);
  assert.ok(red(await pixel(page, 350, 542)), 'DE at 542');
  assert.ok(green(await pixel(page, 350, 442)));
  assert.deepEqual(await redNumbers(page), ['8.1', '5.4']);
  assert.deepEqual(page.errors, []);
});

// The board follows one finger at a time, the first to press, until it is lifted; one that comes
// down after that takes it, and the mouse passing meanwhile changes nothing, as on the desktop.
const fingerOrders = [
  // what, steps (down, move or up of a finger, or a bare mouse move, at lesson pixels or on a
  // control), DE's travel
  ['a palm down first, then lifted: a new finger drags',
   [['down', 0, 100, 150], ['down', 1, 467, 442], ['move', 1, 467, 462], ['up', 0], ['move', 1, 467, 482],
    ['down', 2, 500, 442], ['move', 2, 500, 472], ['up', 2], ['up', 1]], 30],
  ['a finger on a control, then one on the board: the board follows it, the control is not pressed',
   [['down', 0, '#wholeLengthsBox'], ['down', 1, 467, 442], ['move', 1, 467, 462], ['up', 0], ['move', 1, 467, 482],
    ['up', 1]], 40],
  ['the mouse passing over the board changes nothing',
   [['down', 0, 467, 442], ['move', 0, 467, 462], ['mouse', -1, 300, 300], ['mouse', -1, 310, 320],
    ['move', 0, 467, 482], ['up', 0]], 40],
];
for (const [what, steps, travel] of fingerOrders) {
  test(`several fingers: ${what}`, async () => {
    const page = await open(browser, server.url, { touch: true });
    await showDE(page, { lengths: false });
    const cdp = await page.context().newCDPSession(page);
    const letterD = async () => (await labels(page)).find((l) => l.text === 'Ｄ').top;
    const start = await letterD();
    const down = new Map(); // finger: client point
    const send = (type, points) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([id, [x, y]]) => ({ x, y, id })) });
    for (const [kind, finger, x, y] of steps) {
      const at = kind === 'up' ? null : typeof x === 'string'
        ? await page.$eval(x, (e) => { const r = e.closest('label').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })
        : await onBoard(page, x, y);
      if (kind === 'mouse') await page.mouse.move(...at);
      if (kind === 'down' || kind === 'move') {
        down.set(finger, at);
        await send(kind === 'down' ? 'touchStart' : 'touchMove', [...down]);
      }
      if (kind === 'up') {
        // A touchEnd names the fingers it lifts; none, all of them.
        const lifted = [finger, down.get(finger)];
        down.delete(finger);
        await send('touchEnd', down.size ? [lifted] : []);
      }
    }
    await settle(page);
    assert.equal(await letterD() - start, travel);
    assert.equal(await page.isChecked('#wholeLengthsBox'), false);
    assert.deepEqual(page.errors, []);
  });
}

// The browser sends no mouse press for a finger that drags, so it gives the board no focus; the
// keys would still work the control used before, where a click or the desktop's touch moves the
// focus to the board, with no ring.
const fingerDrags = [
  // what, controls tapped first, a Tab after them, from and to (lesson pixels)
  ['DE', ['segmentButton'], false, [467, 442], [497, 482]],
  ['a memo stroke', ['memoButton'], false, [100, 300], [300, 320]],
  ["DBF's copy (after a Tab)", ['segmentButton', 'constructFButton'], true, [200, 500], [300, 300]],
];
for (const [what, tapped, tab, from, to] of fingerDrags) {
  test(`a finger's drag of ${what} gives the board the focus, with no ring`, async () => {
    const page = await open(browser, server.url, { touch: true });
    const cdp = await page.context().newCDPSession(page);
    for (const id of tapped) {
      const [x, y] = await page.$eval(`#${id}`, (e) => { const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
      await touch(cdp, 'touchStart', [[x, y]]);
      await touch(cdp, 'touchEnd', []);
    }
    if (tab) await page.keyboard.press('Tab');
    const before = await page.evaluate(() => document.activeElement.id);
    assert.notEqual(before, 'board');
    const [x0, y0] = await onBoard(page, ...from);
    const [x1, y1] = await onBoard(page, ...to);
    await touch(cdp, 'touchStart', [[x0, y0]]);
    for (let i = 1; i <= 10; ++i) await touch(cdp, 'touchMove', [[x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10]]);
    await touch(cdp, 'touchEnd', []);
    await settle(page);
    assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.activeElement.matches(':focus-visible')]),
                     ['board', false], `the focus was on ${before}`);
    assert.deepEqual(page.errors, []);
  });
}

// A page with DE shown, held at its start place and dragged 40 pixels down.
async function dragDEPartWay() {
  const page = await open(browser, server.url);
  await showDE(page, { lengths: false });
  const [x, y] = await onBoard(page, 467, 442);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x, y + 40, { steps: 4 });
  return { page, x, y };
}

test('a cancelled pointer ends the drag as a release does', async () => {
  const { page, x, y } = await dragDEPartWay();
  await page.evaluate(() => {
    const canvas = document.getElementById('board');
    canvas.dispatchEvent(new PointerEvent('pointercancel', { pointerId: 1, pointerType: 'mouse', bubbles: true }));
  });
  await page.mouse.move(x, y + 100, { steps: 4 }); // the button is still down, but the drag is over
  await page.mouse.up();
  await settle(page);
  assert.ok(red(await pixel(page, 350, 482)), 'DE stays red where the cancel left it');
  assert.ok(green(await pixel(page, 350, 542)));
  assert.deepEqual(page.errors, []);
});

// The browser tells a second button as a move; the desktop gets the press alone, and DBG's
// copy raises its Ｂ from 15 to 30 pixels above B only at the drag's first move.
test('a second button pressed while one is held is a press, not a move as well', async () => {
  const page = await open(browser, server.url);
  await page.click('#segmentButton');
  await page.click('#constructGButton');
  const copyB = async () => (await labels(page)).find((l) => l.text === 'Ｂ' && l.colour === '#ffc080');
  const [x, y] = await onBoard(page, 150, 500);
  await page.mouse.move(x, y);
  await page.mouse.down({ button: 'middle' });
  await page.mouse.down({ button: 'left' }); // lifts DBG's copy
  await settle(page);
  assert.equal((await copyB()).top, 565, 'Ｂ 15 above B, as lifted');
  await page.mouse.move(x + 10, y);
  await settle(page);
  assert.equal((await copyB()).top, 550, 'Ｂ 30 above B once it moves');
  await page.mouse.up({ button: 'left' });
  await page.mouse.up({ button: 'middle' });
  assert.deepEqual(page.errors, []);
});

// Chromium lets the board's capture go when one of two held buttons comes up; the button still
// held keeps the board the pointer's, as on the desktop, so the next press still counts on the
// board, wherever it is, and what it holds follows the pointer off the board.
const chords = [
  ['the middle button held, then a left click', [['down', 'middle'], ['down', 'left'], ['up', 'left']]],
  ['the left button held, then the middle one and two left releases', [['down', 'left'], ['down', 'middle'], ['up', 'left'],
                                                                     ['down', 'left'], ['up', 'left']]],
];

async function holdAfterChord(page, chord) {
  await showDE(page, { lengths: false });
  const [x, y] = await onBoard(page, 300, 250);
  await page.mouse.move(x, y);
  for (const [how, button] of chord) await page.mouse[how]({ button });
  await page.mouse.move(x + 10, y + 10);
}

for (const [name, chord] of chords)
  test(`with ${name} on the board, a left press still grabs DE and drags it off the board`, async () => {
    const page = await open(browser, server.url);
    await holdAfterChord(page, chord);
    const [dx, dy] = await onBoard(page, 390, 442);
    await page.mouse.move(dx, dy, { steps: 4 });
    await page.mouse.down({ button: 'left' });
    await settle(page);
    assert.ok(near(await pixel(page, 350, 442), colours.magenta), 'DE held');
    // Up 100 pixels over the controls right of the board.
    const [cx] = await onBoard(page, 880, 0);
    await page.mouse.move(cx, dy - 100, { steps: 4 });
    await page.mouse.up({ button: 'left' });
    await page.mouse.up({ button: 'middle' });
    await settle(page);
    assert.ok(red(await pixel(page, 420, 342)), 'DE moved up to 342');
    assert.ok(green(await pixel(page, 420, 442)));
    assert.deepEqual(page.errors, []);
  });

test(`with ${chords[1][0]} on the board, a left click on ＤＥ is the board's`, async () => {
  const page = await open(browser, server.url);
  await holdAfterChord(page, chords[1][1]);
  const box = await page.locator('#segmentButton').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 4 });
  await page.mouse.down({ button: 'left' });
  await page.mouse.up({ button: 'left' });
  await page.mouse.up({ button: 'middle' });
  await settle(page);
  assert.ok(red(await pixel(page, 420, 442)), 'DE still shown');
  assert.ok(await page.evaluate(() => !document.getElementById('hint1Button').disabled));
  assert.deepEqual(page.errors, []);
});

// No engine here drives a pen's eraser end, so its events are sent as a pen sends them.
test('a pen\'s eraser end writes the memo as its tip does, as Qt gives it to the desktop', async () => {
  const page = await open(browser, server.url);
  await page.click('#memoButton');
  const pen = async (type, button, buttons, x, y) => page.evaluate(([type, button, buttons, [x, y]]) => {
    document.getElementById('board').dispatchEvent(new PointerEvent(type, {
      pointerId: 1, pointerType: 'pen', isPrimary: true, button, buttons, pressure: buttons ? 0.5 : 0,
      clientX: x, clientY: y, bubbles: true, cancelable: true }));
  }, [type, button, buttons, await onBoard(page, x, y)]);
  await pen('pointerdown', 5, 32, 100, 300);
  for (const x of [150, 200, 250, 300]) await pen('pointermove', -1, 32, x, 300);
  await pen('pointerup', 5, 0, 300, 300);
  await pen('pointermove', -1, 0, 300, 350); // lifted: nothing more
  await settle(page);
  assert.ok(red(await pixel(page, 200, 300)), 'the red pen\'s stroke');
  assert.ok(green(await pixel(page, 300, 330)), 'nothing once lifted');
  assert.deepEqual(page.errors, []);
});

// A pen's release the page never got: its hover, which the desktop takes for the release, must
// not drag DE on nor go on writing.
const lostPenReleases = [
  // what, buttons pressed first, the pen from and on to (lesson pixels), where it must stay green
  ['DE', ['#segmentButton'], [467, 442], [467, 462], [[350, 502], [350, 542]]],
  ['a memo stroke', ['#memoButton'], [100, 300], [200, 300], [[250, 300], [300, 300]]],
];
for (const [what, buttons, from, to, untouched] of lostPenReleases) {
  test(`a pen whose release was lost lets go of ${what} at its first hover`, async () => {
    const page = await open(browser, server.url);
    for (const b of buttons) await page.click(b);
    const pen = async (type, buttons, [x, y]) => page.evaluate(([type, buttons, [x, y]]) => {
      document.getElementById('board').dispatchEvent(new PointerEvent(type, {
        pointerId: 1, pointerType: 'pen', isPrimary: true, button: type === 'pointerdown' ? 0 : -1, buttons,
        pressure: buttons ? 0.5 : 0, clientX: x, clientY: y, bubbles: true, cancelable: true }));
    }, [type, buttons, await onBoard(page, x, y)]);
    await pen('pointerdown', 1, from);
    await pen('pointermove', 1, to);
    for (const at of untouched) await pen('pointermove', 0, at);
    await settle(page);
    for (const [x, y] of untouched) assert.ok(green(await pixel(page, x, y)), `(${x}, ${y}) after the lifted pen`);
    assert.ok(red(await pixel(page, ...(what === 'DE' ? [350, 462] : [150, 300]))), 'where the pen was down');
    assert.deepEqual(page.errors, []);
  });
}

test('a control used from the keyboard during a drag first ends the drag', async () => {
  const { page, x, y } = await dragDEPartWay();
  await page.focus('#wholeLengthsBox');
  await page.keyboard.press('Space');
  await page.mouse.move(x, y + 100, { steps: 4 });
  await page.mouse.up();
  await settle(page);
  assert.equal(await page.isChecked('#wholeLengthsBox'), true);
  assert.ok(red(await pixel(page, 350, 482)), 'DE ended red at 482');
  assert.ok(green(await pixel(page, 350, 542)));
  assert.deepEqual(await redNumbers(page), ['6.9', '4.6']);
  assert.deepEqual(page.errors, []);
});

test('初期画面 and a right press on the board both return to the initial screen', async () => {
  for (const back of [async (page) => page.click('#resetButton'),
                      async (page) => { const [x, y] = await onBoard(page, 400, 300); await page.mouse.click(x, y, { button: 'right' }); }]) {
    const page = await open(browser, server.url);
    await showDE(page);
    await drag(page, [467, 442], [467, 492]);
    await page.click('#constructFButton');
    await back(page);
    await settle(page);
    assert.ok(green(await pixel(page, 350, 492)), 'DE is gone');
    assert.deepEqual((await labels(page)).map((l) => l.text).sort(), ['Ａ', 'Ｂ', 'Ｃ']);
    assert.equal(await page.isChecked('#wholeLengthsBox'), false);
    assert.equal(await page.isEnabled('#wholeLengthsBox'), false);
    assert.equal(await page.isEnabled('#constructFButton'), false);
    // The next showing of DE starts red at its start height again.
    await page.click('#segmentButton');
    await settle(page);
    assert.ok(red(await pixel(page, 350, 442)));
    assert.deepEqual(page.errors, []);
  }
});

// Each frame of a drag repaints only what moved; after a long drag up and down across the
// figure, with everything shown and both copies lifted aside, the board must look as a whole
// repaint of the same state does (a window resize repaints it whole). Antialiased edges drawn
// on a transparent layer and then composited round once more: a channel may differ by a few
// levels, where a shape drawn in the wrong order differs by a hundred or more. On a large
// screen at three device pixels a pixel the labels' sprites fill their atlas during the drag, and it begins afresh; held below
// BC, a lifted copy's sides lie partly between the layers, so their corners are met by two canvases.
// Where the board lies on whole device pixels, the screen must show what its layers hold. A
// browser without offscreen canvases keeps its still layers on canvases of their own. At the
// ratios laptops have, a CSS pixel is no whole number of device pixels.
const longDrags = [
  { scale: 1, width: 1036, height: 700, sweeps: [300, 560, 380, 500], shown: true },
  { scale: 2, width: 1036, height: 700, sweeps: [300, 560, 380, 500], shown: true },
  { scale: 3, width: 1920, height: 1080, sweeps: [300, 560, 150, 630], fillsAtlas: true },
  { scale: 2, width: 1036, height: 700, sweeps: [300, 560, 380, 500], shown: true, without: ['OffscreenCanvas'] },
  { scale: 1.25, width: 1036, height: 700, sweeps: [300, 560, 380, 500] },
  { scale: 1.5, width: 1036, height: 700, sweeps: [300, 560, 380, 500], shown: true },
  { scale: 1.75, width: 1036, height: 700, sweeps: [300, 560, 380, 500] },
];
for (const { scale, width, height, sweeps, fillsAtlas, shown, without = [] } of longDrags) {
  test(`a long drag of DE with everything shown ends as a whole repaint shows it, ${width}×${height}, device pixel ratio ${scale}${without.length ? `, without ${without}` : ''}`, async () => {
    const page = await open(browser, server.url, { scale, width, height, without });
    const drawnInPlace = await page.evaluate(() => document.querySelector('#stage canvas.underlay').getContext('2d') !== null);
    assert.equal(drawnInPlace, without.includes('OffscreenCanvas'), 'the still layers drawn on their own canvases');
    await showEverything(page);
    await drag(page, [260, 520], [620, 300], 4);
    await drag(page, [150, 520], [560, 250], 4);
    const repaintWhole = async (w) => {
      const frames = await page.evaluate(() => window.lessonModule.framesPainted());
      await page.setViewportSize({ width: w, height });
      await settle(page);
      assert.ok(await page.evaluate(() => window.lessonModule.framesPainted()) > frames, 'repainted');
    };
    const [x, y] = await onBoard(page, 467, 442);
    await page.mouse.move(x, y);
    await page.mouse.down();
    for (const to of sweeps) {
      const [, y1] = await onBoard(page, 467, to);
      await page.mouse.move(x, y1, { steps: 30 });
      await settle(page);
    }
    if (fillsAtlas)
      assert.ok((await page.evaluate(() => window.lessonModule.paintStats())).atlasFills > 0, 'the atlas filled');
    await keepBoard(page, 'held');
    if (shown) {
      await hideNotice(page);
      const difference = await shownDifference(page, 'held', (await page.screenshot()).toString('base64'));
      assert.ok(difference.largest <= 4, `held, as shown: ${JSON.stringify(difference)}`);
    }
    await repaintWhole(width + 1);
    await keepBoard(page, 'held, whole');
    const differenceHeld = await boardDifference(page, 'held', 'held, whole');
    assert.ok(differenceHeld.largest <= 4, `held: ${JSON.stringify(differenceHeld)}`);

    await page.mouse.move(x, y, { steps: 20 });
    await page.mouse.up();
    await settle(page);
    await keepBoard(page, 'released');
    await repaintWhole(width);
    await keepBoard(page, 'released, whole');
    const differenceReleased = await boardDifference(page, 'released', 'released, whole');
    assert.ok(differenceReleased.largest <= 4, `released: ${JSON.stringify(differenceReleased)}`);
    assert.deepEqual(page.errors, []);
  });
}
