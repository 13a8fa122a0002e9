// Touch gestures beside the board: a swipe never takes the browser away from the lesson, and
// two fingers may still enlarge the page there, but not on the board, which keeps its touches.
// Nor do the mouse's back and forward buttons, which the desktop window ignores.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, open, serve, settle } from './lib.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

// Each finger moves from its start to its end in even steps, a display frame apart.
async function gesture(cdp, fingers, steps = 20) {
  const at = (i) => fingers.map(([from, to], id) =>
    ({ x: from[0] + (to[0] - from[0]) * i / steps, y: from[1] + (to[1] - from[1]) * i / steps, id }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i <= steps; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i) });
    await new Promise((done) => setTimeout(done, 16));
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const onBoard = (page, [x, y]) => page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.tagName === 'CANVAS', [x, y]);

// where, from, to (page pixels of the designed 1036 × 700 stage)
const swipes = [
  ['the heading, rightwards', [300, 20], [900, 20]],
  ['the heading, leftwards', [900, 20], [100, 20]],
  ['the right margin, leftwards', [1010, 620], [300, 620]],
  ['the right margin, rightwards', [850, 620], [1030, 620]],
];

test('a one-finger swipe beside the board, either way, leaves the lesson where it is', async () => {
  const page = await open(browser, server.url, { touch: true });
  const cdp = await page.context().newCDPSession(page);
  for (const [where, from, to] of swipes) {
    // A page before and one after, so that a swipe either way would have somewhere to go.
    await page.goto(`${server.url}?before`);
    await page.goto(server.url);
    await page.goto(`${server.url}?after`);
    await page.goBack();
    await page.waitForFunction(() => Number(document.getElementById('stage')?.dataset.frames) > 0);
    assert.equal(await onBoard(page, from), false, `${where} starts off the board`);
    const navigated = page.waitForEvent('framenavigated', { timeout: 1500 }).then(() => true, () => false);
    await gesture(cdp, [[from, to]]);
    assert.equal(await navigated, false, `a swipe on ${where} navigated to ${page.url()}`);
    assert.equal(page.url(), server.url);
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1], where);
  }
  assert.deepEqual(page.errors, []);
});

test('two fingers spread beside the board enlarge the page, and on the board they do not', async () => {
  // where, the centre of the pinch, whether the page grows
  for (const [where, [x, y], grows] of [['beside the board', [950, 620], true], ['on the board', [400, 400], false]]) {
    const page = await open(browser, server.url, { touch: true, mobile: true });
    const cdp = await page.context().newCDPSession(page);
    await gesture(cdp, [[[x - 20, y], [x - 120, y]], [[x + 20, y], [x + 120, y]]]);
    await settle(page);
    const scale = await page.evaluate(() => visualViewport.scale);
    assert.equal(scale > 1.5, grows, `${where}: scale ${scale}`);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  }
});

test('the mouse\'s back and forward buttons, on the board or beside it, leave the lesson where it is', async () => {
  const page = await open(browser, server.url);
  const cdp = await page.context().newCDPSession(page);
  // where, page pixels of the designed 1036 × 700 stage
  for (const [where, [x, y]] of [['the board', [300, 300]], ['the right margin', [1020, 620]]]) {
    for (const [button, bit] of [['back', 8], ['forward', 16]]) {
      await page.goto(`${server.url}?before`);
      await page.goto(server.url);
      await page.goto(`${server.url}?after`);
      await page.goBack();
      await page.waitForFunction(() => Number(document.getElementById('stage')?.dataset.frames) > 0);
      const navigated = page.waitForEvent('framenavigated', { timeout: 1500 }).then(() => true, () => false);
      await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
      await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button, buttons: bit, clickCount: 1 });
      await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button, buttons: 0, clickCount: 1 });
      assert.equal(await navigated, false, `${button} on ${where} navigated to ${page.url()}`);
      assert.equal(page.url(), server.url);
    }
  }
  assert.deepEqual(page.errors, []);
});
