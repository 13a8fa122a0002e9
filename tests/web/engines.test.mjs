// The lesson's core in the engine LESSON_ENGINE names (chromium, firefox or webkit; see
// engines.mjs): the same table of cases for each, at the designed stage size and device pixel ratio 1.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { engines } from './engines.mjs';
import { blendedPixels, board, boardDifference, boardPixels, colours, controls, controlStates, drag, hideNotice, keepBoard, labels, near, onBoard,
         pixel, serve, settle, showEverything, shownDifference, stage } from './lib.mjs';

const name = process.env.LESSON_ENGINE ?? 'chromium';
let server, engine;
before(async () => {
  server = await serve();
  engine = await engines[name]();
});
after(async () => { await engine?.close(); await server?.close(); });

const A = [600, 167], B = [124, 580], C = [676, 580];
const along = (p, q, y) => p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]);
const red = (p) => near(p, colours.red);
const green = (p) => near(p, colours.board);

// A pixel where the glyph colour covers about half of it or more, over the board or a side.
const ink = {
  '#ff0000': ([r, g, b]) => r >= 96 && r - g >= 64 && r - b >= 64,
  '#0000ff': ([r, g, b]) => b >= 96 && b - r >= 64 && b - g >= 64,
};

const numeric = (l) => /^-?[0-9.]+$/.test(l.text);

// The length numbers by colour, left to right: AD and AE red, DB and EC blue.
async function numbers(page) {
  const l = (await labels(page)).filter(numeric).sort((a, b) => a.left - b.left);
  const of = (colour) => l.filter((x) => x.colour === colour).map((x) => x.text);
  return { red: of('#ff0000'), white: of('#ffffff'), blue: of('#0000ff') };
}

const enabled = async (page) => Object.fromEntries((await controlStates(page)).map((s, i) => [controls[i][0], s.enabled]));
const checked = (page, id) => page.evaluate((id) => document.getElementById(id).checked, id);

// Pointer down on DE at height `from`, moved to `to` and let go.
async function dragDE(page, from, to) {
  // A quarter of the way from D, clear of DE's arrowhead in the middle.
  const onDE = (y) => Math.round((3 * along(A, B, y) + along(A, C, y)) / 4);
  await drag(page, [onDE(from), from], [onDE(from), to], 8);
  assert.ok(red(await pixel(page, onDE(to), to)), `DE red at ${to}`);
}

// How the length numbers and letter Ｄ stand against the sides and DE at DE's height h. For each
// of the four numbers, its glyph pixels (of its colour, nearer its box than any other label's,
// off DE) within `reach` of its box, and the closest of them to AB's or AC's centre line; the
// points of the side beside it in that neighbourhood that do not show the side's white; and
// the red pixels 3 to 5 rows above DE left of D, where the letter Ｄ must not reach.
async function placement(page, h) {
  const reach = 12;
  const painted = await labels(page);
  const four = painted.filter((l) => numeric(l) && ink[l.colour]);
  const boxDistance = (l, x, y) => Math.hypot(Math.max(l.left - x, 0, x - l.left - l.width),
                                             Math.max(l.top - y, 0, y - l.top - l.height));
  const lineDistance = (p, q, x, y) =>
    Math.abs((q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])) / Math.hypot(q[0] - p[0], q[1] - p[1]);
  const result = { numbers: [], letterD: 0 };
  for (const l of four) {
    const x0 = Math.max(0, Math.floor(l.left - reach)), y0 = Math.max(0, Math.floor(l.top - reach));
    const x1 = Math.min(board.width, Math.ceil(l.left + l.width + reach));
    const y1 = Math.min(board.height, Math.ceil(l.top + l.height + reach));
    const px = await boardPixels(page, x0, y0, x1 - x0, y1 - y0);
    const at = (x, y) => px[(y - y0) * (x1 - x0) + (x - x0)];
    const rivals = painted.filter((o) => o !== l && o.colour === l.colour);
    let closest = Infinity, glyph = 0;
    for (let y = y0; y < y1; ++y)
      for (let x = x0; x < x1; ++x) {
        const cx = x + 0.5, cy = y + 0.5;
        if (!ink[l.colour](at(x, y)) || Math.abs(cy - h) <= 3) continue;
        if (rivals.some((o) => boxDistance(o, cx, cy) < boxDistance(l, cx, cy))) continue;
        ++glyph;
        closest = Math.min(closest, lineDistance(A, B, cx, cy), lineDistance(A, C, cx, cy));
      }
    // The side beside the number, sampled row by row where it crosses the neighbourhood, off
    // DE's joint and off the letters' boxes.
    const side = lineDistance(A, B, l.left + l.width / 2, l.top + l.height / 2) <
                 lineDistance(A, C, l.left + l.width / 2, l.top + l.height / 2) ? B : C;
    const others = painted.filter((o) => !four.includes(o));
    const cut = [];
    let sampled = 0;
    for (let y = Math.max(y0, A[1]); y < Math.min(y1, side[1]); ++y) {
      const x = Math.floor(along(A, side, y + 0.5));
      if (x < x0 || x >= x1 || Math.abs(y + 0.5 - h) <= 4 || others.some((o) => boxDistance(o, x + 0.5, y + 0.5) === 0)) continue;
      ++sampled;
      if (!near(at(x, y), colours.white)) cut.push([x, y]);
    }
    result.numbers.push({ text: l.text, colour: l.colour, side: side === B ? 'AB' : 'AC', glyph, closest, sampled, cut });
  }
  const d = along(A, B, h);
  const strip = await boardPixels(page, Math.floor(d - 50), h - 5, 48, 3);
  result.letterD = strip.filter(ink['#ff0000']).length;
  return result;
}

// The viewport's pixels in a rectangle of stage pixels, from a PNG of it: RGB triples by row.
const viewportPixels = (page, png, x, y, w, h) => page.evaluate(async ([png, x, y, w, h]) => {
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const c = Object.assign(document.createElement('canvas'), { width: w, height: h }).getContext('2d');
  c.drawImage(image, -x, -y);
  const d = c.getImageData(0, 0, w, h).data;
  return Array.from({ length: h }, (_, r) => Array.from({ length: w }, (_, i) => [...d.slice((r * w + i) * 4, (r * w + i) * 4 + 3)]));
}, [png, x, y, w, h]);

const cases = [
  ['the page shows every control in its place and a painted board', async (page) => {
    const found = await controlStates(page);
    controls.forEach(([id, caption, left, top, width, height, on], i) => {
      const f = found[i];
      assert.ok(f, `${id} exists`);
      assert.equal(f.caption, caption, id);
      assert.deepEqual([f.left, f.top, f.width, f.height].map(Math.round), [left, top, width, height], id);
      assert.equal(f.enabled, on, `${id} enabled`);
    });
    for (const t of [0.25, 0.5, 0.75])
      for (const [p, q] of [[A, B], [B, C], [C, A]]) {
        const at = [p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t].map(Math.round);
        assert.ok(near(await pixel(page, ...at), colours.white), `side at ${at}`);
      }
    for (const at of [[40, 40], [400, 300], [467, 442], [780, 610]])
      assert.ok(green(await pixel(page, ...at)), `board at ${at}`);
    const letters = await labels(page);
    assert.deepEqual(letters.map((l) => l.text).sort(), ['Ａ', 'Ｂ', 'Ｃ']);
    for (const l of letters) {
      const px = await boardPixels(page, Math.floor(l.left), Math.floor(l.top), Math.ceil(l.width), Math.ceil(l.height));
      const white = px.filter((p) => near(p, colours.white, 60)).length;
      assert.ok(white > 20, `${l.text} has ink (${white} pixels)`);
    }
  }],

  ['the separators are navy dots, one pixel on and two off, as on the desktop', async (page) => {
    const png = await page.screenshot();
    const navy = [0, 0, 128];
    for (const y of [232, 416]) {
      const [row] = await viewportPixels(page, png, 840, y, 184, 1);
      const wrong = row.map((p, i) => [i, p]).filter(([i, p]) => !near(p, i % 3 === 0 ? navy : colours.window, 24));
      assert.deepEqual(wrong.slice(0, 5), [], `separator at ${y}: ${wrong.length} of 184 pixels off the dots`);
    }
  }],

  ['the board\'s frame is the desktop\'s sunken panel, grey above and left and white below and right', async (page) => {
    const png = await page.screenshot();
    // Its two pixels across, at each side of the board's place, (8, 48) 817 × 641.
    const grey = [0x9f, 0x9f, 0x9f], white = [255, 255, 255];
    for (const [side, x, y, w, h, colour] of [['above', 400, 48, 1, 2, grey], ['left', 8, 300, 2, 1, grey],
                                              ['below', 400, 687, 1, 2, white], ['right', 823, 300, 2, 1, white]]) {
      const shown = (await viewportPixels(page, png, x, y, w, h)).flat();
      assert.ok(shown.every((p) => near(p, colour, 8)), `${side}: ${JSON.stringify(shown)}`);
    }
  }],

  ['an enabled button\'s caption is black and a disabled one\'s the lighter grey, as on the desktop', async (page) => {
    const png = await page.screenshot();
    // The darkest pixel of each caption: black where the control works, the lighter grey where not.
    const darkest = async (id) => {
      const r = await page.evaluate((id) => document.getElementById(id).getBoundingClientRect().toJSON(), id);
      const rows = await viewportPixels(page, png, Math.round(r.left) + 3, Math.round(r.top) + 3,
                                        Math.round(r.width) - 6, Math.round(r.height) - 6);
      return Math.min(...rows.flat().map(([r, g, b]) => Math.max(r, g, b)));
    };
    for (const id of ['memoButton', 'segmentButton', 'quitButton'])
      assert.ok(await darkest(id) <= 30, `${id} caption at ${await darkest(id)}`);
    assert.ok(await darkest('hint1Button') >= 90, `disabled hint1Button caption at ${await darkest('hint1Button')}`);
  }],

  ['the controls open the lesson step by step, and ＤＥ again returns to the start', async (page) => {
    await page.click('#segmentButton');
    await settle(page);
    assert.ok(red(await pixel(page, 350, 442)), 'DE shows');
    let on = await enabled(page);
    for (const id of ['wholeLengthsBox', 'partLengthsBox', 'hint1Button', 'constructFButton', 'constructGButton'])
      assert.equal(on[id], true, `${id} after ＤＥ`);
    for (const id of ['hint2Button', 'hint3Button', 'eraseDbfCopyButton', 'eraseDbgCopyButton', 'penOptions0'])
      assert.equal(on[id], false, `${id} after ＤＥ`);
    await page.click('#wholeLengthsBox');
    await page.click('#partLengthsBox');
    assert.equal(await checked(page, 'wholeLengthsBox'), true);
    assert.equal(await checked(page, 'partLengthsBox'), true);
    await page.click('#constructFButton');
    assert.equal((await enabled(page)).hint2Button, true, 'Hint2 after ＤＦ');
    assert.equal((await enabled(page)).hint3Button, false, 'Hint3 waits for ＢＧ');
    await page.click('#constructGButton');
    assert.equal((await enabled(page)).hint3Button, true, 'Hint3 after ＢＧ');
    await settle(page);
    assert.deepEqual((await labels(page)).filter((l) => !numeric(l)).map((l) => l.text).sort(),
                     ['Ａ', 'Ｂ', 'Ｃ', 'Ｄ', 'Ｅ', 'Ｆ', 'Ｇ']);

    await page.click('#segmentButton');
    await settle(page);
    assert.ok(green(await pixel(page, 350, 442)), 'DE is gone');
    on = await enabled(page);
    controls.forEach(([id, , , , , , start]) => assert.equal(on[id], start, `${id} back as at the start`));
    assert.equal(await checked(page, 'wholeLengthsBox'), false);
    assert.deepEqual((await labels(page)).map((l) => l.text).sort(), ['Ａ', 'Ｂ', 'Ｃ']);
  }],

  ['a drag of DE by the pointer moves it, magenta while held, and its lengths follow', async (page) => {
    await page.click('#segmentButton');
    await page.click('#wholeLengthsBox');
    await settle(page);
    assert.deepEqual((await numbers(page)).red, ['6', '4']);
    const [x, y] = await onBoard(page, 467, 442);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x, y + 50, { steps: 5 });
    await settle(page);
    assert.ok(near(await pixel(page, 350, 492), colours.magenta), 'magenta while held');
    await page.mouse.move(x + 30, y + 100, { steps: 5 }); // sideways movement is ignored
    await page.mouse.up();
    await settle(page);
    assert.ok(red(await pixel(page, 350, 542)), 'red at 542');
    assert.ok(green(await pixel(page, 350, 442)), 'gone from 442');
    assert.deepEqual((await numbers(page)).red, ['8.1', '5.4']);
  }],

  ['a release the page never got ends the drag at the mouse\'s first move with no button down', async (page) => {
    await page.click('#segmentButton');
    await page.evaluate(() => document.getElementById('board').addEventListener('pointerdown', (e) => {
      window.pressed = e.pointerId;
    }, { once: true }));
    const [x, y] = await onBoard(page, 467, 442);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x, y + 20, { steps: 2 });
    await settle(page);
    assert.ok(near(await pixel(page, 350, 462), colours.magenta), 'held at 462');
    // As when the window was hidden while the button came up: the moves come back with none down.
    await page.evaluate(([x, y]) => {
      for (const dy of [10, 40])
        document.getElementById('board').dispatchEvent(new PointerEvent('pointermove', {
          pointerId: window.pressed, pointerType: 'mouse', isPrimary: true, button: -1, buttons: 0, clientX: x, clientY: y + dy, bubbles: true }));
    }, [x, y + 20]);
    await settle(page);
    assert.ok(red(await pixel(page, 350, 462)), 'let go where it was');
    assert.ok(green(await pixel(page, 350, 502)), 'not after the bare pointer');
    await page.mouse.up();
  }],

  // The button still down after a control ended its drag keeps the pointer the board's, as the
  // desktop's grab does: a right press with it returns to the initial screen, over the board or
  // off it. A left button pressed first beside the board makes the right press nobody's.
  ...[['on DE, the right press on the board', [467, 442], [400, 300], true],
      ['on DE, the right press over the controls', [467, 442], [880, 300], true],
      ['beside the board, the right press on it', [-10, 300], [400, 300], false]].map(([where, from, to, initial]) =>
    [`the left button held ${where}, after a control from the keys`, async (page, t) => {
      // WebKitWebDriver loses the release of a right button that brought a context menu event,
      // and the button stays down for every later case.
      if (name === 'webkit') return t.skip('a right press leaves WebKit\'s driver with the button held');
      await page.click('#segmentButton');
      // After the page's own listener: whether the browser's menu would open.
      await page.evaluate(() => {
        window.menus = [];
        addEventListener('contextmenu', (e) => window.menus.push(e.defaultPrevented));
      });
      await page.mouse.move(...await onBoard(page, ...from));
      await page.mouse.down();
      await page.evaluate(() => document.getElementById('partLengthsBox').focus());
      await page.keyboard.down(' ');
      await page.keyboard.up(' ');
      await page.mouse.move(...await onBoard(page, ...to), { steps: 4 });
      await page.mouse.down({ button: 'right' });
      await page.mouse.up({ button: 'right' });
      await page.mouse.up();
      await settle(page);
      assert.equal(green(await pixel(page, 350, 442)), initial, 'DE gone');
      assert.equal((await enabled(page)).partLengthsBox, !initial, '長さ２ out of use');
      assert.deepEqual(await page.evaluate(() => window.menus), [true], 'no menu');
    }]),

  // The left button held on a control while the middle goes down or up, on the margin or on
  // the control itself: the left one's release over the control clicks it once, as on the desktop.
  ...[['pressed and let go on the window\'s margin', [4, 400], false],
      ['pressed and let go on 長さ１ itself', [920, 108], false],
      ['held on 長さ１ before, let go meanwhile', [920, 108], true]].map(([what, at, middleFirst]) =>
    [`the left button held on 長さ１, the middle ${what}: the left release clicks 長さ１ once`, async (page, t) => {
      if (name === 'webkit') return t.skip('a middle press leaves WebKit\'s driver with the button held');
      await page.click('#segmentButton');
      if (middleFirst) {
        await page.mouse.move(...at);
        await page.mouse.down({ button: 'middle' });
      }
      await page.mouse.move(920, 108);
      await page.mouse.down();
      await page.mouse.move(...at, { steps: 2 });
      if (!middleFirst)
        await page.mouse.down({ button: 'middle' });
      await page.mouse.up({ button: 'middle' });
      await page.mouse.move(912, 104, { steps: 2 });
      await page.mouse.up();
      await settle(page);
      await new Promise((done) => setTimeout(done, 50)); // past any click that comes late
      assert.equal(await checked(page, 'wholeLengthsBox'), true, '長さ１ checked');
      assert.ok((await numbers(page)).white.length > 0, 'the whole lengths shown');
    }]),

  // A press on a box's caption focuses the box at once, by any button, with no ring, as on the
  // desktop, also when the button comes up off the caption and nothing is clicked; one on a
  // caption out of use leaves the focus where it was.
  ...[['left', [920, 108], 'wholeLengthsBox'],
      ['middle', [920, 108], 'wholeLengthsBox'],
      ['right', [920, 108], 'wholeLengthsBox'],
      ['left', [600, 16], 'segmentButton']].map(([button, at, focused]) =>
    [`a ${button} press on ${focused === 'segmentButton' ? 'a pen\'s caption out of use' : '長さ１\'s caption'}, let go below it, leaves the focus on ${focused}`, async (page, t) => {
      if (name === 'webkit' && button !== 'left') return t.skip(`WebKit's driver loses the ${button} button's release`);
      await page.click('#segmentButton');
      await page.mouse.move(...at);
      await page.mouse.down({ button });
      await page.mouse.move(at[0], at[1] + 32, { steps: 2 });
      await page.mouse.up({ button });
      await settle(page);
      assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.querySelector(':focus-visible')?.id ?? null]),
                       [focused, null], 'the focus, with no ring');
      assert.equal(await checked(page, 'wholeLengthsBox'), false, '長さ１ not clicked');
    }]),

  // The desktop's grab: whatever the first button went down on has the mouse until the last
  // comes up, so a left click meanwhile over another control neither clicks nor focuses it;
  // over the same control it is that control's.
  ...[['on the window\'s margin', [4, 400], false],
      ['on ＤＥ', [904, 64], false],
      ['on 長さ２\'s caption', [920, 196], false],
      ['on the board', [300, 400], false],
      ['on 長さ１\'s own caption', [920, 108], true]].map(([where, at, clicked]) =>
    [`the middle button held ${where}, a left click on 長さ１ is ${clicked ? 'its own' : 'nobody\'s'}`, async (page, t) => {
      // WebKitWebDriver loses the middle button's release too, and it stays down for every later case.
      if (name === 'webkit') return t.skip('a middle press leaves WebKit\'s driver with the button held');
      await page.click('#segmentButton');
      await page.mouse.move(...at);
      await page.mouse.down({ button: 'middle' });
      await page.mouse.move(920, 108, { steps: 2 });
      await page.mouse.down();
      await page.mouse.up();
      await page.mouse.up({ button: 'middle' });
      await settle(page);
      assert.equal(await checked(page, 'wholeLengthsBox'), clicked, '長さ１ checked');
      assert.equal(await page.evaluate(() => document.activeElement.id === 'wholeLengthsBox'), clicked, 'the focus on 長さ１');
    }]),

  ['the screen shows what the board\'s layers hold, in the middle of a long drag with everything shown', async (page) => {
    await showEverything(page);
    const [x, y] = await onBoard(page, 467, 442);
    await page.mouse.move(x, y);
    await page.mouse.down();
    for (let i = 1; i <= 60; ++i) { // a frame each
      await page.mouse.move(x, y - 2 * i);
      await settle(page);
    }
    // Long enough for the still shapes to be put on the layers under and over the moving ones.
    const layered = await page.evaluate(() => window.lessonModule.paintStats().underlayBuilds);
    assert.ok(layered >= 2, `underlays drawn: ${layered}`);
    await hideNotice(page);
    await keepBoard(page, 'held');
    const shown = await shownDifference(page, 'held', await page.screenshot());
    await page.mouse.up();
    assert.ok(shown.largest <= 4, `as shown: ${JSON.stringify(shown)}`);
  }],

  ['長さ１ and 長さ２ show the lengths, painted in their colours, and a drag rewrites them', async (page) => {
    await page.click('#segmentButton');
    await page.click('#wholeLengthsBox');
    await page.click('#partLengthsBox');
    await settle(page);
    assert.deepEqual(await numbers(page), { red: ['6', '4'], white: ['9', '6'], blue: ['3', '2'] });
    for (const l of (await labels(page)).filter(numeric)) {
      // Generous round the box: where the glyph lands is the placement case's matter.
      const px = await boardPixels(page, Math.floor(l.left) - 8, Math.floor(l.top) - 8,
                                   Math.ceil(l.width) + 16, Math.ceil(l.height) + 16);
      const own = l.colour === '#ffffff' ? (p) => near(p, colours.white, 60) : ink[l.colour];
      assert.ok(px.filter(own).length > 20, `${l.text} ${l.colour} is painted`);
    }
    await dragDE(page, 442, 542);
    assert.deepEqual(await numbers(page), { red: ['8.1', '5.4'], white: ['9', '6'], blue: ['0.9', '0.6'] });
  }],

  ['a memo stroke leaves the pen colour on the board, thin red and thick blue, and a still pen nothing', async (page) => {
    const band = async (y, half, colour) =>
      (await boardPixels(page, 120, y - half, 160, 2 * half + 1)).filter((p) => near(p, colour)).length;
    assert.equal(await band(100, 6, colours.red), 0);
    await page.click('#memoButton');
    await drag(page, [100, 100], [300, 100]);
    // About 3 pixels wide over the 160 looked at, and no wider than that.
    const thin = await band(100, 6, colours.red);
    assert.ok(thin >= 2 * 160 && thin <= 4 * 160, `thin red stroke: ${thin} pixels`);
    await page.click('#penOptions6');
    await drag(page, [100, 200], [300, 200]);
    const thick = await band(200, 8, colours.blue);
    assert.ok(thick > thin, `thick blue stroke: ${thick} pixels against ${thin}`);

    // A pointer held still, as a pen whose pressure changes, sends moves to the very point it
    // went down at: nothing shows there, as on the desktop.
    const [x, y] = await onBoard(page, 200, 150);
    await page.evaluate(() => document.getElementById('board').addEventListener('pointerdown', (e) => {
      window.stillPointer = { id: e.pointerId, type: e.pointerType, x: e.clientX, y: e.clientY };
    }, { once: true }));
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.evaluate(() => {
      const { id, type, x, y } = window.stillPointer;
      for (const pressure of [0.4, 0.6, 0.8])
        document.getElementById('board').dispatchEvent(new PointerEvent('pointermove', {
          pointerId: id, pointerType: type, isPrimary: true, button: -1, buttons: 1, pressure, clientX: x, clientY: y, bubbles: true }));
    });
    await page.mouse.up();
    await settle(page);
    assert.equal((await boardPixels(page, 190, 140, 21, 21)).filter((p) => !green(p)).length, 0, 'a still pen leaves no dot');
  }],

  ['a double or triple click on a caption selects none of its text, as on the desktop', async (page) => {
    await page.click('#segmentButton');
    await page.click('#memoButton');
    for (const id of ['wholeLengthsBox', 'penOptions6', 'heading'])
      for (const n of [2, 3]) {
        const [x, y] = await page.evaluate((id) => {
          const e = document.getElementById(id).closest('label') ?? document.getElementById(id);
          const r = e.getBoundingClientRect();
          getSelection().removeAllRanges();
          return [r.right - 12, r.top + r.height / 2]; // on the caption's last letter
        }, id);
        await page.clicks(x, y, n);
        assert.equal(await page.evaluate(() => String(getSelection())), '', `${n} clicks on ${id}'s caption`);
      }
  }],

  ['the arrows on the pen palette choose the next or the previous pen, round the ends', async (page) => {
    await page.click('#memoButton');
    await page.click('#penOptions3');
    await page.evaluate(() => document.getElementById('penOptions3').focus());
    const chosen = () => page.evaluate(() => [document.activeElement.id, document.querySelector('input[name=pen]:checked')?.id]);
    // From the last pen in the Tab order to the first and back, then a step inside.
    for (const [key, pen] of [['ArrowRight', 4], ['ArrowLeft', 3], ['ArrowDown', 4], ['ArrowUp', 3], ['ArrowUp', 2]]) {
      await page.keyboard.down(key);
      await page.keyboard.up(key);
      assert.deepEqual(await chosen(), [`penOptions${pen}`, `penOptions${pen}`], key);
    }
  }],

  ['a key that holds DE comes up with Ctrl, Alt or Meta down meanwhile: DE is let go, red again', async (page) => {
    await page.click('#segmentButton');
    await page.evaluate(() => document.getElementById('board').focus());
    for (const [i, modifier] of ['Control', 'Alt', 'Meta'].entries()) {
      await page.keyboard.down('ArrowDown');
      await settle(page);
      assert.ok(near(await pixel(page, 400, 443 + i), colours.magenta), `held by ↓ (${modifier})`);
      await page.keyboard.down(modifier);
      await page.keyboard.up('ArrowDown');
      await page.keyboard.up(modifier);
      await settle(page);
      assert.ok(red(await pixel(page, 400, 443 + i)), `let go as ↓ came up under ${modifier}`);
    }
  }],

  ['keys an input method composes are left to it: DE and the copies stay, the page keeps the key', async (page) => {
    await page.click('#segmentButton');
    await page.click('#constructFButton');
    await page.evaluate(() => document.getElementById('board').focus());
    // A key down and up on the board, as the browser gives it: whether the page's own use was stopped.
    const type = (init, keyCode) => page.evaluate(([init, keyCode]) => {
      const board = document.getElementById('board');
      let stopped = false;
      for (const kind of ['keydown', 'keyup']) {
        const e = new KeyboardEvent(kind, { bubbles: true, cancelable: true, ...init });
        if (keyCode) Object.defineProperty(e, 'keyCode', { get: () => keyCode });
        board.dispatchEvent(e);
        stopped ||= e.defaultPrevented;
      }
      return stopped;
    }, [init, keyCode]);
    await settle(page);
    await keepBoard(page, 'before');
    for (const [what, init, keyCode] of [
      ['↓ while composing', { key: 'ArrowDown', code: 'ArrowDown', isComposing: true }],
      ['↓ as Process', { key: 'Process', code: 'ArrowDown' }, 229],
      ['C while composing', { key: 'c', code: 'KeyC', isComposing: true }],
      ['C as Process', { key: 'Process', code: 'KeyC' }, 229],
      ['PageDown while composing', { key: 'PageDown', code: 'PageDown', isComposing: true }],
    ]) {
      assert.equal(await type(init, keyCode), false, `${what}: the page's own`);
      await settle(page);
      await keepBoard(page, 'after');
      assert.equal((await boardDifference(page, 'before', 'after')).pixels, 0, `${what} leaves the board as it was`);
    }
    assert.equal(await type({ key: 'c', code: 'KeyC' }), true, 'a plain C is the board\'s');
    await settle(page);
    await keepBoard(page, 'after');
    assert.ok((await boardDifference(page, 'before', 'after')).pixels > 0, 'a plain C lifts the copy');
  }],

  ['the length numbers keep off the sides and the letter Ｄ off DE, at the start and after drags', async (page, t) => {
    await page.click('#segmentButton');
    await page.click('#wholeLengthsBox');
    await page.click('#partLengthsBox');
    await settle(page);
    assert.equal(await page.evaluate(() => document.getElementById('board').width), board.width, 'one device pixel per board pixel');
    const heights = [442, ...Array.from({ length: 8 }, (_, i) => Math.round(250 + i * (520 - 250) / 7))];
    const faults = [], figures = [];
    let closest = Infinity;
    for (let i = 0; i < heights.length; ++i) {
      const h = heights[i];
      if (i > 0) await dragDE(page, heights[i - 1], h);
      const p = await placement(page, h);
      assert.equal(p.numbers.length, 4, `four numbers at ${h}`);
      for (const n of p.numbers) {
        assert.ok(n.glyph > 20 && n.sampled > 0, `at ${h}, ${n.text} is painted and ${n.side} passes by: ${JSON.stringify(n)}`);
        if (n.closest < 2.5) faults.push(`at ${h}, ${n.text} comes ${n.closest.toFixed(2)} px from ${n.side}`);
        if (n.cut.length) faults.push(`at ${h}, ${n.text} cuts ${n.side} at ${n.cut.length} of ${n.sampled} points, first ${n.cut[0]}`);
      }
      if (p.letterD) faults.push(`at ${h}, ${p.letterD} red pixels 3–5 px above DE left of D`);
      const nearest = Math.min(...p.numbers.map((n) => n.closest));
      closest = Math.min(closest, nearest);
      figures.push(`${h}: ${nearest.toFixed(2)}${p.letterD ? `, Ｄ ${p.letterD}` : ''}`);
    }
    const summary = `closest glyph pixel to a side ${closest.toFixed(2)} px (by height: ${figures.join('; ')})`;
    t.diagnostic(`${engine.version}: ${summary}`);
    assert.deepEqual(faults, [], summary);
  }],
];

for (const [title, run] of cases)
  test(`${name}: ${title}`, async (t) => {
    const page = await engine.open(server.url, stage);
    try {
      await run(page, t);
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });

// Full screen on a 1080p projector and a 1600 × 900 laptop put the board at a fraction of a
// pixel: its canvases must still lie on whole device pixels, shown one to one, not resampled.
for (const [width, height] of [[1920, 1080], [1600, 900]])
  test(`${name}: in a ${width}×${height} window the screen shows the board's pixels one to one`, async () => {
    const page = await engine.open(server.url, { width, height });
    try {
      await showEverything(page);
      await hideNotice(page);
      await settle(page);
      await keepBoard(page, 'held');
      const shown = await shownDifference(page, 'held', await page.screenshot());
      assert.ok(shown.largest <= 4, `as shown: ${JSON.stringify(shown)}`);
      assert.deepEqual(await page.errors(), []);
    } finally {
      await page.close();
    }
  });

// At a fractional device pixel ratio (a Chromebook at 125 %) the browser puts the board at a
// fraction of a device pixel whatever its place: shown pixel for pixel all the same, not soft.
// GTK scales WebKit's MiniBrowser by whole numbers only.
for (const [width, height] of [[1536, 864], [1280, 720]])
  test(`${name}: in a ${width}×${height} window at 125 % the board is shown pixel for pixel, not soft`,
       { skip: name === 'webkit' && 'GTK scales by whole numbers only' }, async () => {
    const scaled = await engines[name]({ scale: 1.25 });
    try {
      const page = await scaled.open(server.url, { width, height });
      await showEverything(page);
      await hideNotice(page);
      await settle(page);
      const { shown, held } = await blendedPixels(page, await page.screenshot());
      assert.ok(shown <= 1.05 * held, `${shown} blended pixels shown against ${held} held`);
      assert.deepEqual(await page.errors(), []);
    } finally {
      await scaled.close();
    }
  });
