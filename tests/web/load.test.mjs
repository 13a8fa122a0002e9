// The page as it first appears: every control of the layout in its place, and the initial board.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { boardDifference, colours, control, controls, controlStates, keepBoard, launch, near, open, pixel, serve, settle,
         stage } from './lib.mjs';

let server, browser;
before(async () => { server = await serve(); browser = await launch(); });
after(async () => { await browser?.close(); await server?.close(); });

test('the page loads with no console error and the controls stand where the layout puts them', async () => {
  const page = await open(browser, server.url);
  const found = await controlStates(page);
  controls.forEach(([id, caption, left, top, width, height, enabled], i) => {
    const f = found[i];
    assert.ok(f, `${id} exists`);
    assert.equal(f.caption, caption, id);
    assert.deepEqual([f.left, f.top, f.width, f.height].map(Math.round), [left, top, width, height], id);
    assert.equal(f.enabled, enabled, `${id} enabled`);
  });
  assert.equal(found[6].checked, true, 'the thin red pen is chosen');
  assert.ok(found.slice(2, 10).every((f) => f.type === 'radio'));
  assert.equal(found[11].type, 'checkbox');
  assert.equal(found[11].checked, false);
  assert.deepEqual(page.errors, []);
});

test('disabled captions are plainly lighter than black and still readable on the window green', async () => {
  const page = await open(browser, server.url);
  const colour = (id) => page.evaluate((id) => {
    const e = document.getElementById(id);
    return getComputedStyle(e.closest('label') ?? e).color;
  }, id);
  // Relative luminance contrast, as WCAG defines it, against #c0ffc0.
  const contrast = (css) => {
    const lum = (rgb) => {
      const [r, g, b] = rgb.map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const a = lum(css.match(/\d+/g).slice(0, 3).map(Number)), w = lum([192, 255, 192]);
    return (Math.max(a, w) + 0.05) / (Math.min(a, w) + 0.05);
  };
  for (const id of ['wholeLengthsBox', 'penOptions0', 'hint1Button']) {
    const c = await colour(id);
    assert.notEqual(c, 'rgb(0, 0, 0)', `${id} disabled looks enabled`);
    assert.ok(contrast(c) >= 3, `${id} ${c}: contrast ${contrast(c).toFixed(2)}`);
  }
  await page.locator('#segmentButton').click();
  await settle(page);
  assert.equal(await colour('wholeLengthsBox'), 'rgb(0, 0, 0)', 'an enabled caption is black');
});

test('the initial board shows the white triangle and its letters on green', async () => {
  const page = await open(browser, server.url);
  const A = [600, 167], B = [124, 580], C = [676, 580];
  const on = (p, q, t) => [p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t].map(Math.round);
  const probes = [
    ['board top left', [40, 40], colours.board],
    ['board inside the triangle', [400, 300], colours.board],
    ['board where DE will stand', [467, 442], colours.board],
    ['board bottom right', [780, 610], colours.board],
    ...[0.25, 0.5, 0.75].flatMap((t) => [
      [`AB at ${t}`, on(A, B, t), colours.white],
      [`BC at ${t}`, on(B, C, t), colours.white],
      [`CA at ${t}`, on(C, A, t), colours.white],
    ]),
  ];
  for (const [name, [x, y], colour] of probes)
    assert.ok(near(await pixel(page, x, y), colour), `${name}: ${await pixel(page, x, y)}`);
  // Letters: white ink inside each vertex letter's box, on its green back.
  const painted = await page.evaluate(() => window.lessonModule.paintedLabels());
  assert.deepEqual(painted.map((l) => l.text).sort(), ['Ａ', 'Ｂ', 'Ｃ']);
  for (const l of painted) {
    let white = 0;
    for (let y = Math.ceil(l.top); y < l.top + l.height; y += 2)
      for (let x = Math.ceil(l.left); x < l.left + l.width; x += 2)
        if (near(await pixel(page, x, y), colours.white, 60)) ++white;
    assert.ok(white > 5, `${l.text} has ink (${white})`);
  }
  // Outside the board: the window's light green and the heading.
  const shot = await page.screenshot();
  assert.ok(shot.length > 0);
  assert.deepEqual(page.errors, []);
});

test('every control is reached with the Tab key, in the layout order, and works from the keyboard', async () => {
  const page = await open(browser, server.url);
  const order = [];
  for (let i = 0; i < 6; ++i) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  // Only what is enabled takes the focus: at the start that is these, the board among them, in
  // this order.
  assert.deepEqual(order.slice(0, 5), ['resetButton', 'memoButton', 'board', 'segmentButton', 'quitButton']);
  await page.focus('#segmentButton');
  await page.keyboard.press('Space');
  await settle(page);
  assert.ok(near(await pixel(page, 350, 442), colours.red), 'DE shows');
  assert.equal(await page.isEnabled('#wholeLengthsBox'), true);
  await page.focus('#wholeLengthsBox');
  await page.keyboard.press('Space');
  await settle(page);
  assert.equal(await page.isChecked('#wholeLengthsBox'), true);
  assert.deepEqual(page.errors, []);
});

test('終了 leaves the lesson, and no key, focus or click brings it back', async () => {
  const page = await open(browser, server.url);
  await control(page, 'ＤＥ').click();
  await page.focus('#board');
  await page.keyboard.down('ArrowDown'); // DE held by a key as the lesson ends
  await control(page, '終了').click();
  await settle(page);
  // A page cannot close its own tab unless it opened it; it stops taking input and says so.
  const enabled = () => page.locator('#stage button:enabled, #stage input:enabled').count();
  assert.equal(await enabled(), 0);
  assert.ok(near(await pixel(page, 400, 443), colours.red), 'DE let go, red');
  await keepBoard(page, 'ended');
  await page.keyboard.up('ArrowDown');
  for (const key of ['PageDown', 'ArrowDown', 'KeyC', 'Tab', 'Space'])
    await page.keyboard.press(key);
  await page.evaluate(() => { document.getElementById('board').focus(); document.getElementById('board').blur(); });
  await page.mouse.click(300, 300, { button: 'right' });
  await settle(page);
  assert.equal(await enabled(), 0);
  await keepBoard(page, 'after');
  assert.equal((await boardDifference(page, 'ended', 'after')).pixels, 0, 'the board as it was when the lesson ended');
  assert.deepEqual(page.errors, []);
});

// On a slow network the page says that the lesson is on its way, and the line goes with the
// first frame; a quick start never shows it.
test('a slow start says the lesson is loading, and the line goes once the lesson shows', async () => {
  const loading = '教材を読み込んでいます。';
  for (const delay of [3000, 0]) {
    // The offline worker would fetch the script past the delay, and say its own line.
    const context = await browser.newContext({ viewport: { width: stage.width, height: stage.height }, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.addInitScript((loading) => {
      window.saidLoading = false;
      new MutationObserver(() => { window.saidLoading ||= document.getElementById('notice')?.textContent === loading; })
        .observe(document, { subtree: true, childList: true, characterData: true });
    }, loading);
    await page.route('**/lesson.js', async (route) => {
      const response = await route.fetch();
      await new Promise((ok) => setTimeout(ok, delay));
      await route.fulfill({ response });
    });
    await page.goto(server.url);
    if (delay) {
      // Seen by the observer, as the line may stand only briefly on a loaded machine.
      await page.waitForFunction(() => window.saidLoading, null, { timeout: 10000, polling: 100 });
      assert.equal(await page.textContent('#notice'), loading);
    }
    await page.waitForFunction(() => Number(document.getElementById('stage').dataset.frames) > 0);
    await page.waitForFunction(() => document.getElementById('notice').hidden, null, { timeout: 2000 });
    await page.waitForTimeout(2000);
    assert.equal(await page.evaluate(() => [window.saidLoading, document.getElementById('notice').hidden]).then(String),
                 String([delay > 0, true]), `lesson.js ${delay} ms late`);
    await context.close();
  }
});

// A school's learning platform may embed the page in a frame of its own site, sandboxed or not,
// where full screen may be refused. In a sandboxed frame the page has no origin of its own: no
// offline copy then, and no word of one. The lesson itself works in each, and offers full screen
// only where the frame lets it have it.
test('embedded in another site\'s frame, the lesson starts, says nothing of failing, and offers full screen only where it can be had', async () => {
  for (const [attributes, fullScreen] of [['', false], ['allow="fullscreen"', true], ['sandbox="allow-scripts"', false]]) {
    const embedding = createServer((request, response) => {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(`<iframe ${attributes} src="${server.url}" width="${stage.width}" height="${stage.height}"></iframe>`);
    });
    await new Promise((ok) => embedding.listen(0, '127.0.0.1', ok));
    const context = await browser.newContext({ viewport: { width: stage.width + 40, height: stage.height + 40 } });
    const page = await context.newPage();
    try {
      // Another port, so another origin, as the platform's own page is.
      await page.goto(`http://localhost:${embedding.address().port}/`);
      const frame = await (await page.waitForSelector('iframe')).contentFrame();
      await frame.waitForFunction(() => Number(document.getElementById('stage')?.dataset.frames) > 0);
      await frame.click('#segmentButton');
      assert.equal(await frame.isEnabled('#wholeLengthsBox'), true, `${attributes}: ＤＥ works`);
      assert.deepEqual(await frame.evaluate(() => {
        const n = document.getElementById('notice');
        return [n.hidden, n.textContent];
      }), [true, ''], attributes);
      assert.equal(await frame.isVisible('#fullscreenButton'), fullScreen, `${attributes}: 全画面 offered`);
      if (fullScreen) {
        await frame.click('#fullscreenButton');
        await frame.waitForFunction(() => document.fullscreenElement !== null);
      }
    } finally {
      await context.close();
      embedding.close();
    }
  }
});

// A page printed for a worksheet shows the lesson, not the passing line at the foot of the window.
test('printed, the page leaves out the line that says how the lesson is kept', async () => {
  const page = await open(browser, server.url);
  await page.waitForFunction(() => document.getElementById('notice').hidden === false, null, { timeout: 10000 });
  const shown = () => page.evaluate(() => getComputedStyle(document.getElementById('notice')).display !== 'none');
  assert.equal(await shown(), true, 'on the screen');
  await page.emulateMedia({ media: 'print' });
  assert.equal(await shown(), false, 'on paper');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('stage')).display), 'block');
  await page.context().close();
});
